#pragma once

#include <QObject>
#include <QString>

// The figures of the selection against the pedal (memory fill, files) and the
// checks that stop a write before the pedal is touched. Its owner passes every
// input in (the interface binds them to the model and the pedal's figures);
// nothing here reads a global. In normal mode the figures are those read from
// the pedal ("online"); in update mode the write replaces the whole memory, so
// they are those of the whole selection.
class WriteChecks : public QObject
{
    Q_OBJECT
    // Inputs.
    Q_PROPERTY(bool connected MEMBER m_connected NOTIFY inputsChanged)
    Q_PROPERTY(bool normalMode MEMBER m_normalMode NOTIFY inputsChanged)
    Q_PROPERTY(int checkedEffects MEMBER m_checkedEffects NOTIFY inputsChanged)
    Q_PROPERTY(int dependencyFiles MEMBER m_dependencyFiles NOTIFY inputsChanged)
    // Files on the pedal that the library does not manage (normal mode).
    Q_PROPERTY(int otherFilesOnPedal MEMBER m_otherFilesOnPedal NOTIFY inputsChanged)
    // Files every update-mode image carries, and the drum set's files when drums are written.
    Q_PROPERTY(int metadataFiles MEMBER m_metadataFiles NOTIFY inputsChanged)
    Q_PROPERTY(bool writeDrums MEMBER m_writeDrums NOTIFY inputsChanged)
    Q_PROPERTY(int drumsetFiles MEMBER m_drumsetFiles NOTIFY inputsChanged)
    Q_PROPERTY(int maxFiles MEMBER m_maxFiles NOTIFY inputsChanged)
    Q_PROPERTY(int checkedPages MEMBER m_checkedPages NOTIFY inputsChanged)
    Q_PROPERTY(int checkedPagesOnline MEMBER m_checkedPagesOnline NOTIFY inputsChanged)
    Q_PROPERTY(int effectPages MEMBER m_effectPages NOTIFY inputsChanged)
    Q_PROPERTY(int effectPagesOnline MEMBER m_effectPagesOnline NOTIFY inputsChanged)
    // What a normal-mode write would change on the pedal.
    Q_PROPERTY(int uploads MEMBER m_uploads NOTIFY inputsChanged)
    Q_PROPERTY(int deletions MEMBER m_deletions NOTIFY inputsChanged)
    Q_PROPERTY(int updates MEMBER m_updates NOTIFY inputsChanged)
    Q_PROPERTY(bool listRewriteNeeded MEMBER m_listRewriteNeeded NOTIFY inputsChanged)
    // The last import broke off: the pending counts say nothing (the write itself refuses).
    Q_PROPERTY(bool importFailed MEMBER m_importFailed NOTIFY inputsChanged)

    // Figures.
    Q_PROPERTY(int selectedPages READ selectedPages NOTIFY inputsChanged)
    Q_PROPERTY(int freePages READ freePages NOTIFY inputsChanged)
    Q_PROPERTY(qreal memoryFill READ memoryFill NOTIFY inputsChanged)
    Q_PROPERTY(bool memoryExceeded READ memoryExceeded NOTIFY inputsChanged)
    Q_PROPERTY(int fileCount READ fileCount NOTIFY inputsChanged)
    Q_PROPERTY(bool fileLimitExceeded READ fileLimitExceeded NOTIFY inputsChanged)

    // The first check that stops a write, and its text (read when asked, in the current language).
    Q_PROPERTY(Blocker blocker READ blocker NOTIFY inputsChanged)
    Q_PROPERTY(QString blockerText READ blockerText NOTIFY inputsChanged)
    // The blocker only says that there is nothing to do: information, not an error.
    Q_PROPERTY(bool blockerIsInformation READ blockerIsInformation NOTIFY inputsChanged)
public:
    enum Blocker { NoBlocker, NotConnected, NothingSelected, MemoryExceeded, NothingToWrite, FileLimitExceeded };
    Q_ENUM(Blocker)

    explicit WriteChecks(QObject *parent = nullptr);

    int selectedPages() const;
    int freePages() const;
    // Share of the effect memory the selection takes, in percent with one decimal;
    // with no memory at all any selection shows just over full.
    qreal memoryFill() const;
    // Decided on the pages, not on the rounded share: a selection a page over a
    // large budget still shows 100.0 but does not fit.
    bool memoryExceeded() const;
    // Files the pedal would hold after the write.
    int fileCount() const;
    bool fileLimitExceeded() const;

    Blocker blocker() const;
    QString blockerText() const;
    bool blockerIsInformation() const { return blocker() == NothingToWrite; }

    static QString memoryExceededText(int needed, int free);
    static QString fileLimitText(int count, int limit);

signals:
    void inputsChanged();

private:
    bool m_connected = false;
    bool m_normalMode = true;
    int m_checkedEffects = 0;
    int m_dependencyFiles = 0;
    int m_otherFilesOnPedal = 0;
    int m_metadataFiles = 0;
    bool m_writeDrums = false;
    int m_drumsetFiles = 0;
    int m_maxFiles = 0;
    int m_checkedPages = 0;
    int m_checkedPagesOnline = 0;
    int m_effectPages = 0;
    int m_effectPagesOnline = 0;
    int m_uploads = 0;
    int m_deletions = 0;
    int m_updates = 0;
    bool m_listRewriteNeeded = false;
    bool m_importFailed = false;
};

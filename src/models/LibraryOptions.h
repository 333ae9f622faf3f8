#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QSettings;

// Where a generation's effect files kept in the user's own folder come from.
struct LibraryFolder
{
    bool read = false;       // add the folder's files to the library
    QString folderUrl;
    bool preferFolder = false; // a folder file replaces the built-in one of the same name
};

// The library's inputs that the user chooses: the effect generation on screen,
// the write options, the interface's language and the user's effect folders.
// The program's owner of these values keeps the process-wide one current; the
// library is given one and follows its change signals.
class LibraryOptions : public QObject
{
    Q_OBJECT

public:
    // Reads the folder of a generation (1 or 2) when asked: a library of that
    // generation is built, or an effect list is saved.
    using FolderSource = std::function<LibraryFolder(quint8 generation)>;

    explicit LibraryOptions(QObject *parent = nullptr);

    // The program's options (the ones the interface edits).
    static LibraryOptions *program();
    // A generation's effect folder as the user set it in the settings store.
    static LibraryFolder storedFolder(const QSettings &settings, quint8 generation);

    quint8 generation() const { return m_generation; }
    bool preferShrinked() const { return m_preferShrinked; }
    bool checkNewerVersion() const { return m_checkNewerVersion; }
    bool checkSmallerSize() const { return m_checkSmallerSize; }
    QString language() const { return m_language; }
    // No folder is read until a source is given.
    LibraryFolder folder(quint8 generation) const;

    void setGeneration(quint8 value);
    void setPreferShrinked(bool value);
    void setCheckNewerVersion(bool value);
    void setCheckSmallerSize(bool value);
    void setLanguage(const QString &value);
    void setFolderSource(const FolderSource &source);

signals:
    void generationChanged();
    void preferShrinkedChanged();
    void checkNewerVersionChanged();
    void checkSmallerSizeChanged();
    void languageChanged();

private:
    quint8 m_generation = 0;
    bool m_preferShrinked = true;
    bool m_checkNewerVersion = true;
    bool m_checkSmallerSize = true;
    QString m_language;
    FolderSource m_folderSource;
};

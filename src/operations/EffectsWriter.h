#pragma once

#include "base/FlashPages.h"
#include "midi/Midi.h"

#include "operations/EffectListBuilder.h"

#include <QObject>
#include <QString>
#include <QVector>

#include <optional>

class Effect;
class EffectFile;
class EffectModel;
struct WritePlan;

// Brings the pedal in line with the effect model. In normal mode it edits the
// pedal's file system file by file: a list without the effects to delete or
// replace, the deletions, the uploads, then the final list, moving each effect
// to NoneAction as soon as its own step is done, so that an interrupted write
// leaves the pedal's list naming only files it holds and exactly the unfinished
// work in the model. A pedal in firmware-update mode gets a whole file-system
// image instead (EffectsWriterUpdateMode.cpp). Lives on a thread of its own for
// one write (ThreadManager).
class EffectsWriter : public QObject
{
    Q_OBJECT
public:
    static const QString ok;
    static constexpr int flashPageSize = FlashPages::pageBytes;

    explicit EffectsWriter(QObject *parent = nullptr);

    // What the last import of this pedal found, set before the write starts: the
    // list entries of kept files go into every list written, and no upload may
    // take a kept file's name. None when no import ended: then a normal-mode write
    // of a second-generation pedal is refused, since it cannot see those entries.
    void setImportFindings(const std::optional<ImportFindings> &findings) { m_importFindings = findings; }

    // The file-system image an update-mode write sends for the current selection and model,
    // built without asking the pedal anything; error says why there is none.
    struct UpdateModeImage
    {
        QByteArray image;
        QString error;
        QVector<int> leftOut; // rows the pedal model cannot take
    };
    static UpdateModeImage updateModeImage(const std::optional<ImportFindings> &findings);
    // The flash ranges (bytes) that write erases and writes for an image of IMAGEBYTES:
    // an MS pedal's trial range first, then the image.
    static QVector<quint32> updateModeFlashRanges(quint32 imageBytes);

public slots:
    void writeEffects();

signals:
    void writeEnded(QString result);
    void writeProgress(QString message, float completionPercent);
    // Top: the current step; bottom: the whole write.
    void writeDoubleProgress(QString messageTop, float completionPercentTop, QString messageBottom,
                             float completionPercentBottom);

private:
    QString writeInNormalMode();
    QString writeInUpdateMode();
    // Empty when the plan's effects can go to the pedal; otherwise why not. Asks nothing of the pedal.
    static QString planError(const EffectModel &model, const WritePlan &plan, const EffectListBuilder::Options &list,
                             bool withEffectList, const std::optional<ImportFindings> &findings);

    // How one replacement of the pedal's effect list ended.
    enum class ListOutcome { Written, Unreadable, Failed };
    // The effect list of these rows, named as the pedal holds their files now.
    QByteArray effectList(const EffectModel &model, const QVector<int> &rows) const;
    // Deletes the pedal's effect list, writes the new one and reads it back.
    ListOutcome replaceEffectList(const QByteArray &list, QString &error);
    // Replaces the effect list; after a failure puts fallback in its place once
    // (a list that names only files on the pedal) and reports the first error.
    QString putEffectList(const QByteArray &list, const QByteArray &fallback);

    // Ends a step that failed: logs "Error: " and the text, hands the text back.
    QString failed(const QString &error);
    // Ends a deletion or upload that failed once the pedal was changed: the failure, then what
    // the pedal holds now and what to do.
    QString failedPartWay(const QString &error);
public:
    // What a normal-mode write that broke off in its deletions or uploads leaves on the pedal.
    static QString partWayAdvice();
private:
    // Deletes a file; one that is already gone counts as deleted, so that a
    // write interrupted after a deletion can be run again.
    QString removeFromPedal(const QString &fileName);
    // Writes a file. The pedal refuses to open a name it already holds; a write
    // whose opening reply was lost, or that broke off mid-file, leaves such a
    // file behind (empty or partial). The name is the one this write is to
    // hold, so after a refusal the leftover is deleted and the file written once more.
    QString writeToPedal(const QString &fileName, const QByteArray &data);
    // Bytes of an effect's chosen file as they go to the pedal; false when the
    // source cannot be read.
    bool effectBytes(const Effect *effect, const EffectFile *file, QByteArray &data) const;
    // The write would send demo bytes to a pedal that is not the simulated one.
    bool wouldSendDemoData() const;
    void reportTotal(const QString &top, float topValue);
    // The bottom bar's value for DONE finished effects (a fraction, below 1 until the end).
    float totalFraction(float done) const;

    Midi m_midi;
    std::optional<ImportFindings> m_importFindings;
    EffectListBuilder::Options m_listOptions;
    int m_done = 0;
    int m_total = 0;
    bool m_forwardFileProgress = false;
};

#pragma once

#include "midi/Midi.h"
#include "operations/NormalWritePlan.h"
#include "operations/PedalFilesFolder.h"
#include "operations/UpdateModeWritePlan.h"

#include <QObject>
#include <QString>

#include <optional>

// Carries out a write worked out beforehand (see ThreadManager::writeEffects). In
// normal mode it edits the pedal's file system file by file: a list without the
// effects to delete or replace, the deletions, the uploads, then the final list,
// reporting each file as soon as it is deleted or written, so that the model
// moves that effect to NoneAction and an interrupted write leaves the pedal's list
// naming only files it holds and exactly the unfinished work in the model. A pedal
// in firmware-update mode gets a whole file-system image instead
// (EffectsWriterUpdateMode.cpp). Lives on a thread of its own for one write.
class EffectsWriter : public QObject
{
    Q_OBJECT
public:
    static const QString ok;

    explicit EffectsWriter(QObject *parent = nullptr);

    // Puts the pedal back as an undo folder (loaded and checked beforehand) says it was:
    // the stored files and effect list back, the added files gone. The plan is worked out
    // on the pedal as it is found, then written like any normal-mode write, which keeps
    // its own undo folder (RECORDING), so an undo is undone the same way.
    struct Undo
    {
        PedalFilesManifest manifest;
        PedalFilesFolder::Files files;
        UndoRecording recording;
        bool msPlus = false;
    };

    // The write the next writeEffects() carries out; set before it starts.
    void setPlan(const NormalWritePlan &plan);
    void setPlan(const UpdateModeWritePlan &plan);
    void setPlan(const Undo &undo);

    // What a normal-mode write that broke off in its deletions or uploads leaves on the pedal.
    static QString partWayAdvice();

public slots:
    void writeEffects();

signals:
    void writeEnded(QString result);
    void writeProgress(QString message, float completionPercent);
    // Top: the current step; bottom: the whole write.
    void writeDoubleProgress(QString messageTop, float completionPercentTop, QString messageBottom,
                             float completionPercentBottom);
    // The pedal no longer holds the file of the effect at ROW (named EFFECTNAME when the plan was made).
    void fileDeleted(int row, QString effectName);
    // The pedal holds the effect's new file, whole.
    void fileWritten(int row, QString effectName, QString pedalName, uint pageSize, uint byteSize, QString version);
    // The pedal's effect list names every file the write left on the pedal, read back whole.
    void effectListWritten();

private:
    QString writeInNormalMode(const NormalWritePlan &plan);
    QString undoInNormalMode(const Undo &undo);
    // Opens the ports and checks the pedal is one this write may go to and is in normal
    // mode; IDENTITY gets the pedal's identity reply.
    QString openForNormalWrite(bool msPlus, bool carriesDemoData, MidiMessage *identity);
    // Reads what the plan deletes or replaces and the effect list, and saves them in a
    // new undo folder; nothing on the pedal has changed yet (EffectsWriterUndo.cpp).
    QString recordUndo(const NormalWritePlan &plan, const MidiMessage &identity);
    // The deletions, uploads and lists of a plan, on a pedal already opened and checked.
    QString carryOut(const NormalWritePlan &plan);
    QString writeInUpdateMode(const UpdateModeWritePlan &plan);

    // How one replacement of the pedal's effect list ended.
    enum class ListOutcome { Written, Unreadable, Failed };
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
    // Deletes a file; one that is already gone counts as deleted, so that a
    // write interrupted after a deletion can be run again.
    QString removeFromPedal(const QString &fileName);
    // Writes a file. The pedal refuses to open a name it already holds; a write
    // whose opening reply was lost, or that broke off mid-file, leaves such a
    // file behind (empty or partial). The name is the one this write is to
    // hold, so after a refusal the leftover is deleted and the file written once
    // more, unless KEPTFILES (files the import kept, the user's) names it.
    QString writeToPedal(const QString &fileName, const QByteArray &data, const QStringList &keptFiles = {});
    void reportTotal(const QString &top, float topValue);
    // The bottom bar's value for DONE finished effects (a fraction, below 1 until the end).
    float totalFraction(float done) const;

    Midi m_midi;
    std::optional<NormalWritePlan> m_normalPlan;
    std::optional<UpdateModeWritePlan> m_updatePlan;
    std::optional<Undo> m_undo;
    int m_done = 0;
    int m_total = 0;
    bool m_forwardFileProgress = false;
    // The write under way is an undo (its advice after a failure differs).
    bool m_undoing = false;
};

#pragma once

#include "midi/Midi.h"
#include "operations/NormalWritePlan.h"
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

    // The write the next writeEffects() carries out; set before it starts.
    void setPlan(const NormalWritePlan &plan);
    void setPlan(const UpdateModeWritePlan &plan);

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
    int m_done = 0;
    int m_total = 0;
    bool m_forwardFileProgress = false;
};

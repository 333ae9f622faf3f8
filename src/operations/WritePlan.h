#pragma once

#include "midi/ImportFindings.h"
#include "operations/EffectListBuilder.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

class Effect;
class EffectModel;

// What a write does with each effect of the model, decided from the model alone
// before the pedal is contacted. An effect the selected pedal model cannot take
// (not available) is never written, whatever its stored action; one of those
// already on the pedal is kept as it is.
struct WritePlan
{
    QVector<int> kept;     // on the pedal and staying as it is
    QVector<int> removed;  // on the pedal, its file is deleted (DeleteAction)
    QVector<int> replaced; // on the pedal, its file is deleted and written anew (UpdateAction)
    QVector<int> uploaded; // written to the pedal (UploadAction)
    QVector<int> leftOut;  // checked, but the pedal model cannot take it: never written

    // A pedal in normal mode, edited file by file along the model's actions.
    static WritePlan forNormalMode(const EffectModel &model);
    // A pedal in firmware-update mode: every checked effect it can take is written.
    static WritePlan forUpdateMode(const EffectModel &model);

    // Rows whose files the pedal holds once the write is done, in row order.
    QVector<int> finalRows() const;
    // Rows whose files the pedal holds before the write, in row order.
    QVector<int> rowsBefore() const;
    // Rows deleted before the uploads (removed and replaced), in row order.
    QVector<int> deletions() const;
    // Rows written (replaced and uploaded), in row order.
    QVector<int> writes() const;
};

// An effect of the selection and the name its file has (or will have) on the pedal.
struct PedalNamedEffect
{
    QString effectName;
    QString pedalName;
};

namespace WriteSelectionCheck {

// The name the pedal gives a file: what goes on the wire (at most 12
// characters), compared without regard to case.
QString pedalKey(const QString &pedalName);

// The effects the pedal holds after a write of the plan, with their names there:
// kept effects under the name the pedal has for them, written ones under their
// chosen file's name.
QVector<PedalNamedEffect> namedEffects(const EffectModel &model, const WritePlan &plan);

// Empty when every name is unique on the pedal; otherwise a message that names
// the first two effects that would share one file.
QString duplicateNames(const QVector<PedalNamedEffect> &effects);

// Empty when no effect would take the name of a file kept on the pedal that the
// library does not know (KEPTFILES, as the import found them); otherwise a
// message that names the first such effect and the pedal's file.
QString takesKeptFile(const QVector<PedalNamedEffect> &effects, const QStringList &keptFiles);

// Empty when the plan's effects can go to the pedal; otherwise why not, from the
// selection alone: two effects sharing a file name, one taking the name of a file
// the import kept (FINDINGS), or (WITHEFFECTLIST) more effects than the pedal's
// effect list can name.
QString selectionError(const EffectModel &model, const WritePlan &plan, const EffectListBuilder::Options &list,
                       bool withEffectList, const std::optional<ImportFindings> &findings);

}

/*
 * Sorts each row of the model by what a write does with it: kept, removed, replaced, uploaded or
 * left out, decided by the effect's action, whether it is checked and whether it has a file that
 * can be written. The combined lists are sorted merges of these. WriteSelectionCheck then looks at
 * the names the final rows would have on the pedal and stops the write with a message when two
 * names share a key, when a name takes the key of a file the library does not know, or when the
 * effect list cannot name them all.
 */
#include "operations/WritePlan.h"

#include "library/Effect.h"
#include "library/EffectFile.h"
#include "models/EffectModel.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>

namespace {

constexpr int pedalNameLength = 12;

// Concatenates and sorts without removing duplicates; the plan builders here put each row in at
// most one list, so none arise.
QVector<int> merged(QVector<int> a, const QVector<int> &b)
{
    a += b;
    std::sort(a.begin(), a.end());
    return a;
}

}

WritePlan WritePlan::forNormalMode(const EffectModel &model)
{
    WritePlan plan;
    for (int row = 0; row < model.rowCount(); ++row) {
        const Effect *effect = model.effect(row);
        // An effect can be written only when it is available and has a current file.
        const bool canTake = effect->available() && effect->currentEffectFile();
        switch (effect->action()) {
        // Removed whether or not it is checked.
        case Effect::DeleteAction:
            plan.removed.append(row);
            break;
        case Effect::UpdateAction:
            // Its older file stays when the newer one cannot be written.
            if (!effect->checked())
                plan.removed.append(row);
            else if (canTake)
                plan.replaced.append(row);
            else
                plan.kept.append(row);
            break;
        case Effect::UploadAction:
            // An unchecked upload lands in no list: it is neither on the pedal nor written.
            if (effect->checked() && canTake)
                plan.uploaded.append(row);
            else if (effect->checked())
                plan.leftOut.append(row);
            break;
        case Effect::NoneAction:
            if (effect->checked())
                plan.kept.append(row);
            break;
        case Effect::UndefinedAction:
            break;
        }
    }
    return plan;
}

WritePlan WritePlan::forUpdateMode(const EffectModel &model)
{
    WritePlan plan;
    for (int row = 0; row < model.rowCount(); ++row) {
        const Effect *effect = model.effect(row);
        // The action is ignored here, because the image replaces the whole memory: every checked
        // effect that can be written is uploaded.
        if (!effect->checked())
            continue;
        if (effect->available() && effect->currentEffectFile())
            plan.uploaded.append(row);
        else
            plan.leftOut.append(row);
    }
    return plan;
}

QVector<int> WritePlan::finalRows() const
{
    // Example: kept {2}, replaced {5} and uploaded {1} give final rows {1, 2, 5}.
    return merged(merged(kept, replaced), uploaded);
}

QVector<int> WritePlan::rowsBefore() const
{
    return merged(merged(kept, removed), replaced);
}

QVector<int> WritePlan::deletions() const
{
    return merged(removed, replaced);
}

QVector<int> WritePlan::writes() const
{
    return merged(replaced, uploaded);
}

namespace WriteSelectionCheck {

QString pedalKey(const QString &pedalName)
{
    // Two names clash when their first 12 characters match regardless of case; for example
    // "SuperDelay01.ZD2" and "superdelay01B.ZD2" both give "SUPERDELAY01".
    return pedalName.left(pedalNameLength).toUpper();
}

QVector<PedalNamedEffect> namedEffects(const EffectModel &model, const WritePlan &plan)
{
    QVector<PedalNamedEffect> effects;
    for (int row : plan.finalRows()) {
        const Effect *effect = model.effect(row);
        const EffectFile *file = effect->currentEffectFile();
        // A kept row keeps the name it already has on the pedal; any other row, or a kept row
        // without such a name, takes its current file's name, or an empty name when it has no
        // file.
        const bool keptAsItIs = plan.kept.contains(row) && !effect->fileNameInDevice().isEmpty();
        const QString name = keptAsItIs ? effect->fileNameInDevice() : file ? file->inDeviceFileName() : QString();
        effects.append({effect->name(), name});
    }
    return effects;
}

QString duplicateNames(const QVector<PedalNamedEffect> &effects)
{
    QHash<QString, int> firstWithKey;
    for (int i = 0; i < effects.size(); ++i) {
        const QString key = pedalKey(effects.at(i).pedalName);
        // Rows without a name never clash.
        if (key.isEmpty())
            continue;
        const auto earlier = firstWithKey.constFind(key);
        // Remembers the first row for each key, so the message names the first pair found in row
        // order.
        if (earlier == firstWithKey.constEnd()) {
            firstWithKey.insert(key, i);
            continue;
        }
        const PedalNamedEffect &first = effects.at(earlier.value());
        return QCoreApplication::translate("EffectsWriter",
                                           "The effects \"%1\" and \"%2\" would both be stored on the pedal as %3, "
                                           "so nothing was written; leave one of them out and write again.")
            .arg(first.effectName, effects.at(i).effectName, key);
    }
    return {};
}

QString takesKeptFile(const QVector<PedalNamedEffect> &effects, const QStringList &keptFiles)
{
    QHash<QString, QString> keptByKey;
    // When several kept names share a key, the last one wins in the hash and is the one named in
    // the message.
    for (const QString &name : keptFiles)
        keptByKey.insert(pedalKey(name), name);
    for (const PedalNamedEffect &effect : effects) {
        const QString key = pedalKey(effect.pedalName);
        if (key.isEmpty() || !keptByKey.contains(key))
            continue;
        return QCoreApplication::translate("EffectsWriter",
                                           "The effect \"%1\" would be stored on the pedal as %2, the name of a file "
                                           "on the pedal that the library does not know, so nothing was written; "
                                           "leave the effect out, or delete that file from the pedal first.")
            .arg(effect.effectName, keptByKey.value(key));
    }
    return {};
}

QString selectionError(const EffectModel &model, const WritePlan &plan, const EffectListBuilder::Options &list,
                       bool withEffectList, const std::optional<ImportFindings> &findings)
{
    const QVector<PedalNamedEffect> named = namedEffects(model, plan);
    const QString duplicates = duplicateNames(named);
    if (!duplicates.isEmpty())
        return duplicates;
    // The check against unknown pedal files runs only once an import has ended.
    if (findings) {
        const QString taken = takesKeptFile(named, findings->keptNames());
        if (!taken.isEmpty())
            return taken;
    }
    QVector<const Effect *> effects;
    for (int row : plan.finalRows())
        effects.append(model.effect(row));
    // The checks run in a fixed order (duplicate names, then unknown files, then the list size),
    // and the first failure is the one reported.
    if (withEffectList && !EffectListBuilder::fits(effects, list))
        return QCoreApplication::translate("EffectsWriter",
                                           "The pedal's effect list cannot name so many effects, so nothing was "
                                           "written; choose fewer effects and write again.");
    return {};
}

}

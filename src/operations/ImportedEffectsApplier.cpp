/*
 * Carries the outcome of a pedal import into an EffectModel. lookupOf gathers the tables an import
 * needs, including each row's current effect identifier. apply changes the model only when the
 * import ended and the row count still matches. Generation 1 only sets checked flags row by row.
 * Generation 2 marks each found effect with its on-pedal version, pages and file name, works out
 * update offers, and finally gives every unchecked row no action.
 */
#include "operations/ImportedEffectsApplier.h"

#include "library/Effect.h"
#include "library/EffectFile.h"
#include "midi/Midi.h"
#include "models/EffectModel.h"

namespace ImportedEffectsApplier {

LibraryLookup lookupOf(const EffectModel &model, const QHash<quint32, int> &rowOfEffectId,
                       const QHash<QString, int> &rowOfFileName)
{
    LibraryLookup lookup;
    lookup.rowOfEffectId = rowOfEffectId;
    lookup.rowOfFileName = rowOfFileName;
    lookup.effectIdOfRow.reserve(model.rowCount());
    for (int row = 0; row < model.rowCount(); ++row) {
        const EffectFile *file = model.currentEffectFile(row);
        // Rows without a file get 0, so list positions still match model rows.
        lookup.effectIdOfRow.append(file ? file->effectIndex() : 0u);
    }
    return lookup;
}

namespace {

// A library effect the pedal carries: checked, with what the pedal holds, and
// offered for update where the library's file is newer or smaller.
void markFound(EffectModel &model, const ImportedEffects::Found &found, const UpdateChecks &checks)
{
    const QModelIndex index = model.index(found.row);
    model.setData(index, found.version, EffectModel::VersionInDeviceRole);
    model.setData(index, found.pages, EffectModel::PageSizeInDeviceRole);
    model.setData(index, found.fileName, EffectModel::FileNameInDeviceRole);
    model.setData(index, true, EffectModel::CheckedRole);
    const EffectFile *file = model.currentEffectFile(found.row);
    const Effect *effect = model.effect(found.row);
    // The flags are stored through setData first, because the lines below read them back from the
    // effect.
    if (file && checks.newerVersion)
        model.setData(index, Midi::versionIsOlder(effect->versionInDevice(), file->version()),
                      EffectModel::VersionUpdateAvailableRole);
    if (file && checks.smallerSize)
        model.setData(index, file->pageSize() < effect->pageSizeInDevice(), EffectModel::SmallSizeUpdateAvailableRole);
    // An update offer counts only when its check is wanted and the user has not chosen to skip it.
    // Example: a newer version that is marked as skipped, with the size check off, leaves the
    // action at none.
    const bool versionUpdate =
        checks.newerVersion && effect->versionUpdateAvailable() && !effect->skipVersionUpdate();
    const bool sizeUpdate = checks.smallerSize && effect->smallSizeUpdateAvailable() && !effect->skipSmallSizeUpdate();
    model.setData(index, int(versionUpdate || sizeUpdate ? Effect::UpdateAction : Effect::NoneAction),
                  EffectModel::ActionRole);
}

}

void apply(EffectModel &model, int rows, const ImportedEffects &imported, const UpdateChecks &checks)
{
    // A model whose rows changed since the import began is left wholly untouched, not partly
    // marked.
    if (!imported.ended || model.rowCount() != rows)
        return;
    if (imported.generation == 1) {
        // Rows beyond installedRows keep their checked state.
        for (int row = 0; row < imported.installedRows.size() && row < rows; ++row)
            model.setData(model.index(row), imported.installedRows.at(row), EffectModel::CheckedRole);
        return;
    }
    for (const ImportedEffects::Found &found : imported.found) {
        // Found rows outside the model are ignored rather than indexed.
        if (found.row >= 0 && found.row < rows)
            markFound(model, found, checks);
    }
    model.setData(model.index(0), imported.otherFiles, EffectModel::OtherFilesInFsCountOnlineRole);
    // Only now every effect has an action: a write refuses a model whose import did not end here.
    for (int row = 0; row < rows; ++row) {
        // Checked rows keep the action markFound or earlier steps gave them.
        if (!model.effect(row)->checked())
            model.setData(model.index(row), int(Effect::NoneAction), EffectModel::ActionRole);
    }
}

}

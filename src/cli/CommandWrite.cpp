// write LIST.stv: makes the pedal carry the effects of an effect list, written as the
// interface writes: the import the write needs first (normal mode), the list read into
// the library as the whole selection, the interface's checks (memory, file count,
// mode), then the program's one write.
#include "cli/CliCommands.h"

#include "cli/CliPedal.h"
#include "cli/CliProgress.h"
#include "device/DrumManager.h"
#include "device/PedalSelection.h"
#include "library/Effect.h"
#include "models/EffectLibrarySet.h"
#include "models/EffectManager.h"
#include "models/EffectModel.h"
#include "models/LibraryOptions.h"
#include "operations/EffectsWriter.h"
#include "operations/ThreadManager.h"
#include "operations/WriteChecks.h"

#include <QFileInfo>
#include <QUrl>

namespace {

// The checks the interface makes before a write, fed as its effects frame feeds them.
void feed(WriteChecks &checks, const EffectModel &model, const DeviceManager &devices, bool normalMode,
          bool writeDrums, bool importFailed)
{
    // feed is called only after requirePedal has succeeded, so connected is set true without a
    // test.
    checks.setProperty("connected", true);
    checks.setProperty("normalMode", normalMode);
    checks.setProperty("checkedEffects", model.checkedEffectsCount());
    // The int casts make each stored property a plain int, whatever type the model or device
    // manager returns.
    checks.setProperty("dependencyFiles", int(model.dependenciesFilesCount()));
    checks.setProperty("otherFilesOnPedal", int(model.otherFilesInFsCountOnline()));
    checks.setProperty("metadataFiles", int(devices.currentDeviceMetadataFilesCount()));
    checks.setProperty("writeDrums", writeDrums);
    checks.setProperty("drumsetFiles", int(DrumManager::instance()->drumsetFileCount(devices.currentDeviceDrumsetName())));
    checks.setProperty("maxFiles", int(devices.currentDeviceMaxFilesInFs()));
    // Page totals are given twice, offline and online, both for the checked effects and for the
    // file system.
    checks.setProperty("checkedPages", model.checkedEffectsPageSize());
    checks.setProperty("checkedPagesOnline", model.checkedEffectsPageSizeOnline());
    checks.setProperty("effectPages", int(devices.currentFsPageSize()));
    checks.setProperty("effectPagesOnline", int(devices.currentFsPageSizeOnline()));
    checks.setProperty("uploads", model.forUploadEffectsCountOnline());
    checks.setProperty("deletions", model.forDeleteEffectsCountOnline());
    checks.setProperty("updates", model.forUpdateEffectsCountOnline());
    checks.setProperty("listRewriteNeeded", model.effectListRewriteNeeded());
    // importFailed lets the checks see that the read of the pedal before this write did not
    // succeed.
    checks.setProperty("importFailed", importFailed);
}

}

// Checks the list file and the pedal mode, imports what the pedal carries in normal mode, and
// makes the list the only selection. It then runs WriteChecks and asks for --yes before deletions,
// and writes; every refusal returns before writeEffects is called.
CliResult CliCommands::write(CliContext &context)
{
    const QString list = context.request.operands.value(0);
    const QFileInfo listInfo(list);
    // A missing operand gives an empty path, which is not a file, so it fails here with the same
    // message.
    if (!listInfo.isFile() || !listInfo.isReadable())
        return CliResult::failure(CliExit::failed, tr("cannot read the effect list %1; check its name").arg(list));
    const CliResult chosen = context.requirePedal();
    if (!chosen.succeeded())
        return chosen;
    const bool normalMode = context.pedal.chosen().normalMode;
    const QString pedalName = CliPedal::nameOf(context.pedal.chosen().number);
    // The two mode checks mirror each other: each mode is refused when the current device does not
    // support writing effects in it.
    if (normalMode && !context.devices.currentDeviceNormalModeWriteEffectsSupport())
        return CliResult::failure(CliExit::failed,
                                  tr("the %1 cannot be written while it runs normally; start it in firmware-update "
                                     "mode and try again").arg(pedalName));
    if (!normalMode && !context.devices.currentDeviceFirmwareUpdateModeWriteEffectsSupport())
        return CliResult::failure(CliExit::failed,
                                  tr("the %1 cannot be written in firmware-update mode; switch it off and on again so "
                                     "that it runs normally, then try again").arg(pedalName));
    // Asked before the import and the list read, so without --yes nothing else is done.
    if (!normalMode && !context.request.yes)
        return CliResult::failure(CliExit::failed,
                                  tr("the pedal is in firmware-update mode: the write erases its whole effect memory "
                                     "and writes the list in its place; add --yes to go on"));
    // In normal mode the write changes what the pedal carries: it is read first.
    if (normalMode) {
        const CliResult imported = importInstalled(context);
        if (!imported.succeeded())
            return imported;
    }
    EffectManager *library = EffectManager::instance();
    const quint8 generation = LibraryOptions::program()->generation();
    // The list is the whole selection: what the import found selected and the list
    // leaves out goes from the pedal (as the deletions say), as in an update-mode write.
    EffectModel *selection = library->librarySet(generation)->effectModel;
    // Clearing CheckedRole and LockedRole on every row first means only the effects the list names
    // end up checked.
    for (int row = 0; row < selection->rowCount(); ++row) {
        selection->setData(selection->index(row), false, EffectModel::CheckedRole);
        selection->setData(selection->index(row), false, EffectModel::LockedRole);
    }
    // The list is passed as a file URL string built from the absolute path, read for the program's
    // generation.
    const QString read = library->readEffectListFromFile(
        QUrl::fromLocalFile(listInfo.absoluteFilePath()).toString(), generation);
    // The reader reports success with "Ok", unlike the writer's EffectsWriter::ok; any other text
    // is whitespace-simplified into the message.
    if (read != QLatin1String("Ok"))
        return CliResult::failure(CliExit::failed,
                                  tr("cannot use the effect list %1: %2").arg(list, read.simplified()));
    EffectModel *model = library->effectModel();
    ThreadManager *manager = ThreadManager::instance();
    WriteChecks checks;
    // The checks read the library's effect model after the list has been read, so their counts
    // describe this write.
    feed(checks, *model, context.devices, normalMode, context.devices.selection()->writeDrums(),
         manager->importOutcome() == ThreadManager::ImportFailed);
    CliResult result;
    result.json.insert(QStringLiteral("list"), listInfo.absoluteFilePath());
    result.json.insert(QStringLiteral("mode"), normalMode ? QStringLiteral("normal") : QStringLiteral("update"));
    result.json.insert(QStringLiteral("effects"), model->checkedEffectsCount());
    // Nothing to write counts as a success, with written false and the checks' text as the only
    // line.
    if (checks.blocker() == WriteChecks::NothingToWrite) {
        result.json.insert(QStringLiteral("written"), false);
        result.lines << checks.blockerText();
        return result;
    }
    // Any other blocker is a failure carrying its text.
    if (checks.blocker() != WriteChecks::NoBlocker)
        return CliResult::failure(CliExit::failed, checks.blockerText());
    // Effects the pedal carries that the list leaves out go only when the user says so.
    if (normalMode && model->forDeleteEffectsCountOnline() > 0 && !context.request.yes) {
        QStringList leaving;
        // Names of rows whose action is DeleteAction are gathered so the refusal says which
        // effects would go; with 2 such rows the message reads 2 effects and both names joined by
        // commas.
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->data(model->index(row), EffectModel::ActionRole).toInt() == int(Effect::DeleteAction))
                leaving << model->data(model->index(row), EffectModel::NameRole).toString();
        return CliResult::failure(CliExit::failed,
                                  tr("the list leaves out %1 effects the pedal carries (%2), so the write would delete "
                                     "them; nothing was changed: add --yes to go on (undo puts them back)")
                                      .arg(leaving.size())
                                      .arg(leaving.join(QStringLiteral(", "))));
    }
    // What changes file by file; an update-mode write replaces the whole memory instead.
    if (normalMode) {
        result.json.insert(QStringLiteral("uploads"), model->forUploadEffectsCountOnline());
        result.json.insert(QStringLiteral("deletions"), model->forDeleteEffectsCountOnline());
        result.json.insert(QStringLiteral("updates"), model->forUpdateEffectsCountOnline());
    }

    context.progress.follow(manager->progress());
    manager->progress()->begin();
    // writeEffects runs between begin and end so the followed progress shows it; its text is
    // compared with EffectsWriter::ok.
    const QString written = manager->writeEffects();
    manager->progress()->end();
    if (written != EffectsWriter::ok)
        return CliResult::failure(CliExit::failed, tr("the write did not end: %1").arg(written.simplified()));
    result.json.insert(QStringLiteral("written"), true);
    // The line counts the model's checked effects, the same number stored under effects.
    result.lines << tr("%1 effects written to the %2").arg(model->checkedEffectsCount()).arg(pedalName);
    return result;
}

// restore DIR: makes the pedal hold exactly the files of a backup. The backup is checked
// before the pedal is contacted; without --yes the changes are only shown.
#include "cli/CliCommands.h"

#include "cli/CliProgress.h"
#include "operations/EffectsWriter.h"
#include "operations/PedalFilesFolder.h"
#include "operations/ThreadManager.h"

#include <QFileInfo>
#include <QJsonArray>

// Checks the backup, chooses the pedal, prepares the restore and reads its planned changes. It
// then either refuses without --yes when something would change or runs restoreBackup; both
// outcomes carry the folder and the changes in json.
CliResult CliCommands::restore(CliContext &context)
{
    const QString folder = QFileInfo(context.request.operands.value(0)).absoluteFilePath();
    // A backup that was changed or cut short is refused before any pedal is asked.
    PedalFilesManifest manifest;
    PedalFilesFolder::Files files;
    // load returns an empty string on success and an error text otherwise; that text becomes the
    // failure message as it stands.
    const QString loaded = PedalFilesFolder::load(folder, &manifest, &files);
    if (!loaded.isEmpty())
        return CliResult::failure(CliExit::failed, loaded);

    const CliResult chosen = context.requirePedal();
    if (!chosen.succeeded())
        return chosen;
    ThreadManager *manager = ThreadManager::instance();
    context.progress.follow(manager->progress());
    // begin and end bracket each ThreadManager step so that the followed progress reports it; the
    // same pair wraps restoreBackup below.
    manager->progress()->begin();
    const QString prepared = manager->prepareRestore(folder);
    manager->progress()->end();
    // Only this one marker is turned into advice; any other text that is not "ok" is passed on as
    // the error.
    if (prepared == QLatin1String("SwitchToNormalMode"))
        return CliResult::failure(CliExit::failed,
                                  tr("the pedal is in firmware-update mode; switch it off and on again so that it "
                                     "runs normally, then try again"));
    if (prepared != QLatin1String("ok"))
        return CliResult::failure(CliExit::failed, prepared);

    const QVariantMap changes = manager->restoreChanges();
    CliResult result;
    QJsonObject shown;
    // A key missing from the map gives an empty string list, so its JSON array is empty rather
    // than absent.
    for (const char *key : {"added", "replaced", "deleted"})
        shown.insert(QLatin1String(key), QJsonArray::fromStringList(changes.value(QLatin1String(key)).toStringList()));
    shown.insert(QStringLiteral("unchanged"), changes.value(QStringLiteral("unchanged")).toInt());
    shown.insert(QStringLiteral("listChanged"), changes.value(QStringLiteral("listChanged")).toBool());
    result.json.insert(QStringLiteral("folder"), folder);
    result.json.insert(QStringLiteral("changes"), shown);
    result.lines << changes.value(QStringLiteral("summary")).toString();
    // The unchanged count plays no part: with all three lists empty, listChanged false and, say,
    // 12 unchanged files, any is false and the restore goes on without --yes.
    const bool any = !shown.value(QStringLiteral("added")).toArray().isEmpty()
                     || !shown.value(QStringLiteral("replaced")).toArray().isEmpty()
                     || !shown.value(QStringLiteral("deleted")).toArray().isEmpty()
                     || shown.value(QStringLiteral("listChanged")).toBool();
    if (any && !context.request.yes) {
        CliResult asked = CliResult::failure(
            CliExit::failed, tr("nothing was changed: restoring changes the pedal as shown; add --yes to restore"));
        // The refusal keeps the preview in both json and lines, so the user sees what --yes would
        // do.
        asked.json = result.json;
        asked.lines = result.lines;
        return asked;
    }
    // restoreBackup runs even when any is false, so with nothing to change the command still
    // succeeds and reports restored as false.
    manager->progress()->begin();
    const QString restored = manager->restoreBackup();
    manager->progress()->end();
    if (restored != EffectsWriter::ok)
        return CliResult::failure(CliExit::failed, restored);
    result.json.insert(QStringLiteral("restored"), any);
    // The report is added once, and not at all when it equals the summary line already shown.
    if (!manager->pedalFilesReport().isEmpty() && !result.lines.contains(manager->pedalFilesReport()))
        result.lines << manager->pedalFilesReport();
    return result;
}

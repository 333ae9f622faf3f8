// backup DIR: every file of the pedal with its manifest, as the interface's "Back up pedal" saves them.
#include "cli/CliCommands.h"

#include "cli/CliProgress.h"
#include "operations/ThreadManager.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Where the backup went: DIR itself, or the one new folder in it that holds a manifest.
QString backupFolderIn(const QString &chosen, const QStringList &before)
{
    // A manifest.json straight in DIR that was not there before means the backup went into DIR
    // itself. Example: DIR held "old" before and now holds "old" and a new folder with a manifest,
    // so that new folder's absolute path is returned.
    const QDir dir(chosen);
    if (QFileInfo::exists(dir.filePath(QStringLiteral("manifest.json"))) && !before.contains(QStringLiteral("manifest.json")))
        return dir.absolutePath();
    for (const QString &name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (!before.contains(name) && QFileInfo::exists(dir.filePath(name + QStringLiteral("/manifest.json"))))
            return dir.absoluteFilePath(name);
    // When nothing new with a manifest is found, DIR itself is reported.
    return dir.absolutePath();
}

}

CliResult CliCommands::backup(CliContext &context)
{
    const QString folder = context.request.operands.value(0);
    const CliResult chosen = context.requirePedal();
    if (!chosen.succeeded())
        return chosen;
    // Listed before the backup so that backupFolderIn() can tell new entries from old; a missing
    // folder lists as empty.
    const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    ThreadManager *manager = ThreadManager::instance();
    context.progress.follow(manager->progress());
    // begin() and end() bracket the backup so its progress signals drive the bar followed on the
    // line above.
    manager->progress()->begin();
    const QString saved = manager->backupPedal(QFileInfo(folder).absoluteFilePath());
    manager->progress()->end();
    // This one result text is turned into advice; any other text that is not "ok" becomes the
    // error as it stands.
    if (saved == QLatin1String("SwitchToNormalMode"))
        return CliResult::failure(CliExit::failed,
                                  tr("the pedal is in firmware-update mode; switch it off and on again so that it "
                                     "runs normally, then try again"));
    if (saved != QLatin1String("ok"))
        return CliResult::failure(CliExit::failed, saved);
    CliResult result;
    result.json.insert(QStringLiteral("folder"), backupFolderIn(folder, before));
    result.json.insert(QStringLiteral("report"), manager->pedalFilesReport());
    result.lines << manager->pedalFilesReport();
    return result;
}

// undo: puts the pedal back as it was before the last write to its model, from the
// undo folder that write kept (the interface's "Undo last write"); undoing again redoes.
#include "cli/CliCommands.h"

#include "cli/CliProgress.h"
#include "operations/EffectsWriter.h"
#include "operations/ThreadManager.h"

#include <QJsonArray>

CliResult CliCommands::undo(CliContext &context)
{
    const CliResult chosen = context.requirePedal();
    if (!chosen.succeeded())
        return chosen;
    ThreadManager *manager = ThreadManager::instance();
    // What the undo puts back, told before it starts; its folder is checked here too.
    const QVariantMap summary = manager->lastWriteUndoSummary();
    if (summary.contains(QStringLiteral("error")))
        return CliResult::failure(CliExit::failed, summary.value(QStringLiteral("error")).toString());
    context.progress.follow(manager->progress());
    manager->progress()->begin();
    const QString undone = manager->undoLastWrite();
    manager->progress()->end();
    if (undone != EffectsWriter::ok)
        return CliResult::failure(CliExit::failed, undone);
    CliResult result;
    for (const char *key : {"deleted", "added", "replaced"})
        result.json.insert(QLatin1String(key),
                           QJsonArray::fromStringList(summary.value(QLatin1String(key)).toStringList()));
    result.json.insert(QStringLiteral("folder"), summary.value(QStringLiteral("folder")).toString());
    result.lines << tr("the pedal is back as it was before the write of %1: %2 files put back, %3 removed, %4 "
                       "replaced")
                        .arg(summary.value(QStringLiteral("created")).toString())
                        .arg(summary.value(QStringLiteral("deleted")).toStringList().size())
                        .arg(summary.value(QStringLiteral("added")).toStringList().size())
                        .arg(summary.value(QStringLiteral("replaced")).toStringList().size());
    return result;
}

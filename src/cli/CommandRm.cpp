// rm NAME: deletes one file on the pedal (its own files only with --force).
#include "cli/CliCommands.h"

#include "cli/CliPedal.h"
#include "library/PedalFileName.h"
#include "midi/Midi.h"

CliResult CliCommands::rm(CliContext &context)
{
    const QString name = context.request.operands.value(0);
    // The name is judged before any port opens, so a bad or pedal-owned name fails with the usage
    // exit and the pedal is never contacted.
    const QString nameError = PedalFileName::check(name);
    if (!nameError.isEmpty())
        return CliResult::failure(CliExit::usage, tr("no file on the pedal can be called \"%1\": %2").arg(name, nameError));
    if (PedalFileName::isPedalOwnedName(name) && !context.request.force)
        return CliResult::failure(CliExit::usage,
                                  tr("%1 is one of the pedal's own files; add --force if you really mean to delete it")
                                      .arg(name));
    Midi midi;
    const CliResult opened = openFileSystem(context, midi);
    if (!opened.succeeded())
        return opened;
    const QVariantMap info = midi.getFileInfo(name);
    QString deleted = info.value(QStringLiteral("result")).toString();
    const bool exists = info.value(QStringLiteral("fileExist")).toBool();
    // Deletion runs only after a successful lookup that found the file; otherwise deleted keeps
    // the lookup result.
    if (deleted == Midi::ok && exists)
        deleted = midi.deleteFile(name);
    // Ports are closed on every path past opening, before any outcome is returned.
    midi.closePorts();
    if (deleted != Midi::ok)
        return pedalFailure(tr("cannot delete %1 on the pedal").arg(name), deleted);
    // Reached only when the lookup succeeded, so a missing file is reported apart from a pedal
    // error.
    if (!exists)
        return CliResult::failure(CliExit::failed,
                                  tr("there is no file %1 on the pedal; see the names with \"ls\"").arg(name));
    CliResult result;
    result.json.insert(QStringLiteral("name"), name);
    result.lines << tr("%1 deleted on the pedal").arg(name);
    return result;
}

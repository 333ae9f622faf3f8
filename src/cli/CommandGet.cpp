// get NAME [FILE]: copies one file from the pedal; an existing FILE is replaced only with --replace.
#include "cli/CliCommands.h"

#include "cli/CliPedal.h"
#include "library/PedalFileName.h"
#include "midi/Midi.h"

#include <QFileInfo>
#include <QSaveFile>

CliResult CliCommands::get(CliContext &context)
{
    const QString name = context.request.operands.value(0);
    // Without FILE the copy goes to NAME, relative to the current directory.
    const QString target = context.request.operands.value(1, name);
    const QString nameError = PedalFileName::check(name);
    if (!nameError.isEmpty())
        return CliResult::failure(CliExit::usage, tr("no file on the pedal can be called \"%1\": %2").arg(name, nameError));
    // Checked before the pedal is opened, so a refusal costs no pedal traffic.
    if (QFileInfo::exists(target) && !context.request.replace)
        return CliResult::failure(CliExit::failed,
                                  tr("%1 exists; add --replace to overwrite it, or name another file").arg(target));
    Midi midi;
    const CliResult opened = openFileSystem(context, midi);
    if (!opened.succeeded())
        return opened;
    const QVariantMap info = midi.getFileInfo(name);
    QByteArray data;
    QString read = info.value(QStringLiteral("result")).toString();
    // The file is read only when the info request succeeded and the file exists; otherwise read
    // keeps the info result.
    if (read == Midi::ok && info.value(QStringLiteral("fileExist")).toBool())
        read = midi.readFile(name, data);
    // Ports are closed before any result is judged, so every path below leaves them closed.
    midi.closePorts();
    // A communication failure is reported before a missing file; a missing file leaves read at
    // Midi::ok and fails just below.
    if (read != Midi::ok)
        return pedalFailure(tr("cannot read %1 from the pedal").arg(name), read);
    if (!info.value(QStringLiteral("fileExist")).toBool())
        return CliResult::failure(CliExit::failed,
                                  tr("there is no file %1 on the pedal; see the names with \"ls\"").arg(name));
    // Written whole or not at all: an earlier file of that name stays as it was on failure.
    QSaveFile file(target);
    // commit() replaces TARGET only after every byte was written; the error text comes from the
    // QSaveFile.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        return CliResult::failure(CliExit::failed,
                                  tr("cannot write %1 (%2); choose a folder you can write to").arg(target, file.errorString()));
    CliResult result;
    result.json.insert(QStringLiteral("name"), name);
    result.json.insert(QStringLiteral("file"), QFileInfo(target).absoluteFilePath());
    result.json.insert(QStringLiteral("size"), data.size());
    result.lines << tr("%1 (%2 bytes) copied to %3").arg(name).arg(data.size()).arg(target);
    return result;
}

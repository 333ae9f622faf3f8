// put FILE [NAME]: writes one file to the pedal. A name the pedal cannot take, or one
// of its own files, is refused before the pedal is asked; an existing file is replaced
// only with --replace, and then put back when the new one cannot be written.
#include "cli/CliCommands.h"

#include "cli/CliPedal.h"
#include "library/PedalFileName.h"
#include "midi/Midi.h"
#include "operations/DemoGuard.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Keeps bytes the pedal no longer holds where the user can find them; empty when that failed.
QString keepAside(const QString &name, const QByteArray &data)
{
    // The name is the local time to the second, then NAME; two keeps of the same NAME within one
    // second go to the same path.
    const QString path = QDir(QDir::tempPath())
                             .filePath(QStringLiteral("stompvault-cli-%1-%2")
                                           .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss")),
                                                name));
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit())
        return path;
    return QString();
}

}

CliResult CliCommands::put(CliContext &context)
{
    const QString source = context.request.operands.value(0);
    // Without NAME the pedal file takes the source file's own name.
    const QString name = context.request.operands.value(1, QFileInfo(source).fileName());
    const QString nameError = PedalFileName::check(name);
    if (!nameError.isEmpty())
        return CliResult::failure(CliExit::usage,
                                  tr("the pedal cannot take the name \"%1\": %2; give another name after the file")
                                      .arg(name, nameError));
    if (PedalFileName::isPedalOwnedName(name) && !context.request.force)
        return CliResult::failure(CliExit::usage,
                                  tr("%1 is one of the pedal's own files; add --force if you really mean to write it")
                                      .arg(name));
    QFile file(source);
    // The whole file is read before the pedal is opened, so a missing or unreadable source costs
    // no pedal traffic.
    if (!file.open(QIODevice::ReadOnly))
        return CliResult::failure(CliExit::failed, tr("cannot read %1 (%2)").arg(source, file.errorString()));
    const QByteArray data = file.readAll();
    file.close();

    Midi midi;
    bool simulator = false;
    const CliResult opened = openFileSystem(context, midi, &simulator);
    if (!opened.succeeded())
        return opened;
    // Demo data is refused except on a simulator; from here on each early return closes the ports
    // first.
    if (DemoGuard::isDemoData(data) && !simulator) {
        midi.closePorts();
        return CliResult::failure(CliExit::failed, DemoGuard::refusalText());
    }
    const QVariantMap info = midi.getFileInfo(name);
    if (info.value(QStringLiteral("result")).toString() != Midi::ok) {
        midi.closePorts();
        return pedalFailure(tr("cannot write %1 to the pedal").arg(name), info.value(QStringLiteral("result")).toString());
    }
    const bool exists = info.value(QStringLiteral("fileExist")).toBool();
    // Without --replace an existing pedal file is left untouched and nothing is written.
    if (exists && !context.request.replace) {
        midi.closePorts();
        return CliResult::failure(CliExit::failed,
                                  tr("%1 exists on the pedal; add --replace to replace it, or give another name")
                                      .arg(name));
    }
    // The pedal takes no file over an existing one: the old one is read first, so that
    // it can be put back when the new one cannot be written.
    QByteArray old;
    if (exists) {
        const QString read = midi.readFile(name, old);
        if (read != Midi::ok) {
            midi.closePorts();
            return pedalFailure(tr("cannot read the %1 on the pedal before replacing it").arg(name), read);
        }
        // Deleted only after the old bytes are safely in memory, so they can be written back.
        const QString deleted = midi.deleteFile(name);
        if (deleted != Midi::ok) {
            midi.closePorts();
            return pedalFailure(tr("cannot replace %1 on the pedal").arg(name), deleted);
        }
    }
    const QString written = midi.writeFile(name, data);
    if (written != Midi::ok) {
        // A new name has nothing to restore, so a failed write just reports the pedal's answer.
        if (!exists) {
            midi.closePorts();
            return pedalFailure(tr("cannot write %1 to the pedal").arg(name), written);
        }
        // Writes the old bytes back under the same name to undo the delete.
        const QString back = midi.writeFile(name, old);
        midi.closePorts();
        if (back == Midi::ok)
            return CliResult::failure(CliExit::failed,
                                      tr("cannot write %1 to the pedal (%2); the old file was put back, try again")
                                          .arg(name, written.simplified()));
        // Used only when putting the old file back also failed; an empty path is shown as "no
        // file".
        const QString kept = keepAside(name, old);
        return CliResult::failure(CliExit::failed,
                                  tr("cannot write %1 to the pedal (%2), nor put the old file back; the old file is "
                                     "kept in %3: put it back with \"put\" once the pedal answers again")
                                      .arg(name, written.simplified(), kept.isEmpty() ? tr("no file") : kept));
    }
    midi.closePorts();
    CliResult result;
    result.json.insert(QStringLiteral("name"), name);
    result.json.insert(QStringLiteral("size"), data.size());
    // Tells a script whether an existing pedal file was replaced rather than newly written.
    result.json.insert(QStringLiteral("replaced"), exists);
    result.lines << (exists ? tr("%1 (%2 bytes) replaced on the pedal") : tr("%1 (%2 bytes) written to the pedal"))
                            .arg(name)
                            .arg(data.size());
    return result;
}

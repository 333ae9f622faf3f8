// What a normal-mode write keeps for undo, and the undo itself: before the
// first change the writer reads the files the write deletes or replaces and the
// pedal's effect list into a new undo folder; an undo makes the pedal hold that
// folder's files again through the same write, which keeps a folder of its own.
#include "operations/EffectsWriter.h"

#include "base/Logger.h"
#include "library/PedalFileName.h"
#include "midi/IdentityReply.h"
#include "operations/DemoGuard.h"
#include "operations/PedalFilesSync.h"
#include "operations/UndoStore.h"
#include "operations/WritePlan.h"

#include <QDir>
#include <QSet>

namespace {

const QString effectListName = QString::fromLatin1(PedalFileName::effectListZt2);

void logLine(const QString &message)
{
    Logger::instance()->log(message);
}

}

QString EffectsWriter::recordUndo(const NormalWritePlan &plan, const MidiMessage &identity)
{
    if (!plan.undo.enabled())
        return ok;
    logLine(QStringLiteral("Keeping for undo what the write removes"));
    using Change = PedalFilesManifest::Change;
    PedalFilesManifest manifest;
    manifest.kind = QString::fromLatin1(PedalFilesManifest::undoKind);
    manifest.model = plan.undo.model;
    manifest.firmware = IdentityReply::firmwareVersion(identity);
    manifest.fromSimulator = DemoGuard::isSimulator(identity);
    manifest.created = QDateTime::currentDateTimeUtc();
    PedalFilesFolder::Files files;
    QSet<QString> recorded;

    // The files that go or are replaced, then the list every write replaces: nothing else
    // is read (reading costs more than writing), so the uploads are named, not read.
    struct ToRead
    {
        QString name;
        Change change;
    };
    QVector<ToRead> toRead;
    for (const NormalWritePlan::Deletion &deletion : plan.deletions)
        toRead.append({deletion.pedalName, deletion.endsEffect ? Change::Deleted : Change::Replaced});
    if (plan.undo.knownList.isEmpty()) {
        toRead.append({effectListName, Change::Replaced});
    } else {
        logLine(QStringLiteral("FLST_SEQ.ZT2 kept as last read or written"));
        manifest.files.append(PedalFilesFolder::entry(effectListName, plan.undo.knownList, Change::Replaced));
        files.insert(effectListName, plan.undo.knownList);
        recorded.insert(WriteSelectionCheck::pedalKey(effectListName));
    }

    const auto couldNotKeep = [this](const QString &name, const QString &error) {
        return failed(tr("The write was stopped before anything on the pedal changed: %1 could not be read from the "
                         "pedal to keep it for undo (%2). Check the connection and write again.")
                          .arg(name, error));
    };
    int done = 0;
    for (const ToRead &file : qAsConst(toRead)) {
        const QString key = WriteSelectionCheck::pedalKey(file.name);
        if (recorded.contains(key))
            continue;
        recorded.insert(key);
        emit writeDoubleProgress(tr("Keeping for undo: %1").arg(file.name), float(done++) / float(toRead.size()),
                                 tr("Total progress:"), 0);
        QByteArray bytes;
        const QString result = m_midi.readFile(file.name, bytes);
        if (result == ok) {
            manifest.files.append(PedalFilesFolder::entry(file.name, bytes, file.change));
            files.insert(file.name, bytes);
            continue;
        }
        // A file that is not there is not removed by the write: nothing to keep of it.
        const QVariantMap info = m_midi.getFileInfo(file.name);
        if (info.value(QStringLiteral("result")).toString() != ok || info.value(QStringLiteral("fileExist")).toBool())
            return couldNotKeep(file.name, result);
        logLine(QStringLiteral("Not on the pedal, nothing to keep: ") + file.name);
        // A pedal without an effect list gets one: undoing the write takes it away again.
        if (file.name == effectListName)
            manifest.files.append(PedalFilesFolder::entry(file.name, plan.finalList, Change::Added));
    }
    for (const NormalWritePlan::Upload &upload : plan.uploads) {
        const QString key = WriteSelectionCheck::pedalKey(upload.pedalName);
        if (recorded.contains(key))
            continue;
        recorded.insert(key);
        manifest.files.append(PedalFilesFolder::entry(upload.pedalName, upload.bytes, Change::Added));
    }

    const UndoStore store(plan.undo.root);
    const QString folder = store.newFolder(plan.undo.model, manifest.created);
    const QString error = PedalFilesFolder::save(folder, manifest, files);
    if (!error.isEmpty()) {
        // The folder is this write's own (a new name): a part of it would only mislead.
        QDir(folder).removeRecursively();
        return failed(tr("The write was stopped before anything on the pedal changed, because what it would remove "
                         "could not be kept for undo: %1 Free some disk space or make the documents folder writable, "
                         "then write again.")
                          .arg(error));
    }
    logLine(QStringLiteral("Kept for undo in ") + QDir::toNativeSeparators(folder));
    const QString pruneError = store.prune(plan.undo.model, plan.undo.kept);
    if (!pruneError.isEmpty())
        logLine(pruneError);
    return ok;
}

QString EffectsWriter::undoInNormalMode(const Undo &undo)
{
    m_done = 0;
    m_total = 0;
    m_undoing = true;
    logLine(QStringLiteral("- Start undoing the last write!"));
    emit writeDoubleProgress(tr("Preparation"), 0, tr("Total progress:"), 0);

    PedalFilesSync::Target target;
    bool carriesDemoData = false;
    for (const PedalFilesManifest::File &file : undo.manifest.files) {
        if (file.stored()) {
            const QByteArray bytes = undo.files.value(file.name);
            target.files.insert(file.name, bytes);
            carriesDemoData = carriesDemoData || DemoGuard::isDemoData(bytes);
        } else {
            target.absent << file.name;
        }
    }

    MidiMessage identity;
    QString result = openForNormalWrite(undo.msPlus, carriesDemoData, &identity);
    if (result != ok)
        return result;
    if (undo.manifest.fromSimulator && !DemoGuard::isSimulator(identity))
        return failed(tr("The last write was made on the simulated pedal, and its files never go to a real pedal; "
                         "nothing was changed."));

    // The pedal as it is now: its files and its effect list.
    const QVariantMap listing = m_midi.getFileList();
    result = listing.value(QStringLiteral("result")).toString();
    if (result != ok)
        return failed(result);
    PedalFilesSync::Pedal pedal;
    const QStringList names = listing.value(QStringLiteral("fileList")).toStringList();
    const QVariantList sizes = listing.value(QStringLiteral("byteSizeList")).toList();
    for (int index = 0; index < names.size(); ++index)
        pedal.sizes.insert(names.at(index), index < sizes.size() ? sizes.at(index).toLongLong() : 0);
    UndoRecording recording = undo.recording;
    const QByteArray known = recording.knownList;
    recording.knownList.clear();
    for (const QString &name : names) {
        if (WriteSelectionCheck::pedalKey(name) != WriteSelectionCheck::pedalKey(effectListName))
            continue;
        QByteArray list = known;
        if (list.isEmpty()) {
            result = m_midi.readFile(name, list);
            if (result != ok)
                return failed(tr("The pedal's effect list could not be read (%1); nothing was changed. Check the "
                                 "connection and try again.").arg(result));
        }
        pedal.bytes.insert(name, list);
        // Read once: the undo keeps this list for its own undo.
        recording.knownList = list;
    }

    NormalWritePlan plan = PedalFilesSync::plan(pedal, target);
    if (!plan.error.isEmpty())
        return failed(plan.error);
    plan.msPlus = undo.msPlus;
    plan.carriesDemoData = carriesDemoData;
    plan.undo = recording;
    result = recordUndo(plan, identity);
    if (result != ok)
        return result;
    return carryOut(plan);
}

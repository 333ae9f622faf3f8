// Backing up a whole pedal into a folder and making the pedal hold exactly a
// backup's files again: the backup is checked before the pedal is contacted,
// the pedal is read (PedalFilesReader), the user is shown what changes, and the
// restore is carried out by the writer of every write (EffectsWriter).
#include "operations/ThreadManager.h"

#include "device/PedalSelection.h"
#include "operations/BackupFolder.h"
#include "operations/DemoGuard.h"
#include "operations/EffectsWriter.h"
#include "operations/PedalFilesFolder.h"
#include "operations/PedalFilesReader.h"
#include "operations/PedalOperation.h"
#include "operations/PreparedRestore.h"
#include "operations/WritePlan.h"

#include <QDir>
#include <QFileInfo>

namespace {
// The silence after which a read or the restore's write is given up (every chunk is progress).
constexpr int readTimeoutMs = 12000;
constexpr int restoreTimeoutMs = 80000;

// Runs the reader with INPUT as one blocking operation; READ receives what it read.
QString readPedal(ThreadManager *owner, QThread *&thread, PedalFilesReader *&reader,
                  const PedalFilesReader::Input &input, PedalFilesReader::Read *read)
{
    auto done = std::make_shared<std::optional<PedalFilesReader::Read>>();
    PedalOperation<PedalFilesReader> operation(owner, thread, reader, &PedalFilesReader::readEnded, readTimeoutMs);
    operation.prepare([owner, done](PedalFilesReader *worker) {
        QObject::connect(worker, &PedalFilesReader::readProgress, owner, &ThreadManager::readProgressSignal,
                         Qt::DirectConnection);
        // Queued like the end signal and sent before it, so it is here when the run returns.
        QObject::connect(worker, &PedalFilesReader::readDone, owner,
                         [done](const PedalFilesReader::Read &value) { *done = value; });
    });
    // The worker's thread has not started yet.
    reader->setInput(input);
    operation.restartOn(&PedalFilesReader::readProgress);
    PedalFilesReader *worker = reader;
    const QString result = operation.run([worker] {
        QMetaObject::invokeMethod(worker, &PedalFilesReader::read, Qt::QueuedConnection);
    });
    if (result == PedalFilesReader::ok && !done->has_value())
        return QCoreApplication::translate("ThreadManager", "The pedal's files were not read whole; try again.");
    if (result == PedalFilesReader::ok)
        *read = **done;
    return result;
}

bool holdsDemoData(const PedalFilesFolder::Files &files)
{
    for (const QByteArray &bytes : files)
        if (DemoGuard::isDemoData(bytes))
            return true;
    return false;
}
}

void ThreadManager::setPedalFilesReport(const QString &report)
{
    if (report == m_pedalFilesReport)
        return;
    m_pedalFilesReport = report;
    emit pedalFilesReportChanged();
}

QString ThreadManager::pedalFilesUnavailable() const
{
    if (m_deviceManager->currentDeviceEffectGeneration() != 2)
        return tr("Backup and restore work with pedals that hold effect files (ZD2), so nothing was done with this "
                  "pedal.");
    if (!m_selection->normalMode())
        return tr("The pedal is in firmware-update mode; start it normally and try again.");
    return {};
}

QString ThreadManager::backupPedal(QString folder)
{
    setPedalFilesReport({});
    const QString unavailable = pedalFilesUnavailable();
    if (!unavailable.isEmpty())
        return unavailable;
    const QString chosen = BackupFolder::localPath(folder);
    // Only a folder the backup can go into is worth reading the whole pedal for.
    const QString unusable = BackupFolder::unusable(chosen);
    if (!unusable.isEmpty())
        return unusable;
    const QString model = m_deviceManager->currentDeviceName();

    PedalFilesReader::Input input;
    input.midi = MidiContext::selectedIn(*m_deviceManager);
    input.everyFile = true;
    PedalFilesReader::Read read;
    const QString result = readPedal(this, m_pedalFilesReaderThread, m_pedalFilesReader, input, &read);
    if (result != PedalFilesReader::ok) {
        // Nothing was written yet: a backup is saved only once every file was read.
        if (result == QLatin1String("SwitchToNormalMode"))
            return result;
        return tr("%1 The backup was not saved; check the pedal's cable and try again.").arg(result);
    }

    PedalFilesManifest manifest;
    manifest.kind = QString::fromLatin1(PedalFilesManifest::backupKind);
    manifest.model = model;
    manifest.firmware = read.firmware;
    manifest.fromSimulator = read.fromSimulator;
    const QDateTime now = QDateTime::currentDateTime();
    manifest.created = now.toUTC();
    PedalFilesFolder::Files files;
    QStringList names;
    for (const QString &name : qAsConst(read.names)) {
        const QByteArray bytes = read.pedal.bytes.value(name);
        manifest.files << PedalFilesFolder::entry(name, bytes);
        files.insert(name, bytes);
        names << name;
    }

    const QString target = BackupFolder::target(chosen, model, now);
    const bool madeFolder = !QFileInfo::exists(target);
    const QString saved = PedalFilesFolder::save(target, manifest, files);
    if (!saved.isEmpty()) {
        // No folder may look like a finished backup (its manifest comes last) or keep half of one.
        BackupFolder::removeUnfinished(target, names, madeFolder);
        return tr("%1 The backup was not saved; choose a folder with room to write and try again.").arg(saved);
    }
    QString report = tr("Every file of the pedal was saved in %1 (%2 in all).").arg(QDir::toNativeSeparators(target)).arg(names.size());
    if (target != chosen)
        report += QLatin1Char(' ') + tr("The folder you chose was not empty, so the backup went into a new folder in it.");
    setPedalFilesReport(report);
    return PedalFilesReader::ok;
}

QString ThreadManager::prepareRestore(QString folder)
{
    m_preparedRestore.reset();
    setPedalFilesReport({});
    const QString path = BackupFolder::localPath(folder);
    // The backup first: one that was changed or cut short never reaches the pedal.
    PedalFilesManifest manifest;
    PedalFilesFolder::Files files;
    const QString loaded = PedalFilesFolder::load(path, &manifest, &files);
    if (!loaded.isEmpty())
        return loaded;
    if (manifest.kind != QLatin1String(PedalFilesManifest::backupKind))
        return tr("%1 holds the files of one write kept for undoing it, not a backup of a whole pedal; nothing was "
                  "sent to the pedal.").arg(QDir::toNativeSeparators(path));
    const QString unavailable = pedalFilesUnavailable();
    if (!unavailable.isEmpty())
        return unavailable;
    const QString model = m_deviceManager->currentDeviceName();
    if (manifest.model != model)
        return tr("This backup was made from a %1, not from the connected %2; nothing was sent to the pedal.")
            .arg(manifest.model, model);
    // The simulator's files (and the demonstration effects) stay away from real pedals.
    const bool simulatorOnly = manifest.fromSimulator || holdsDemoData(files);

    PedalFilesSync::Target target;
    target.othersAbsent = true;
    PedalFilesReader::Input input;
    input.midi = MidiContext::selectedIn(*m_deviceManager);
    input.everyFile = false;
    for (const PedalFilesManifest::File &file : qAsConst(manifest.files)) {
        target.files.insert(file.name, files.value(file.name));
        input.compareWith.insert(WriteSelectionCheck::pedalKey(file.name), file.size);
    }
    PedalFilesReader::Read read;
    const QString result = readPedal(this, m_pedalFilesReaderThread, m_pedalFilesReader, input, &read);
    if (result == QLatin1String("SwitchToNormalMode"))
        return result;
    if (result != PedalFilesReader::ok)
        return tr("%1 Nothing was changed on the pedal; check its cable and try again.").arg(result);
    if (simulatorOnly && !read.fromSimulator)
        return tr("This backup was made from the simulated pedal, and its files are never written to a real pedal; "
                  "nothing was changed on the pedal.");

    auto prepared = std::make_shared<PreparedRestore>();
    prepared->folder = path;
    prepared->model = model;
    prepared->changes = PedalFilesSync::compare(read.pedal, target);
    prepared->plan = PedalFilesSync::plan(read.pedal, target);
    // The backup's files are the user's own bytes; only the simulator's stay with the simulator.
    prepared->plan.carriesDemoData = simulatorOnly;
    if (!prepared->plan.error.isEmpty())
        return prepared->plan.error;
    m_preparedRestore = prepared;
    return PedalFilesReader::ok;
}

QVariantMap ThreadManager::restoreChanges() const
{
    return m_preparedRestore ? m_preparedRestore->toVariantMap() : QVariantMap();
}

QString ThreadManager::restoreBackup()
{
    setPedalFilesReport({});
    const std::shared_ptr<PreparedRestore> prepared = m_preparedRestore;
    // One restore per preparation: afterwards the pedal is no longer as it was read.
    m_preparedRestore.reset();
    if (!prepared)
        return tr("No backup was checked against the pedal yet, so nothing was changed; choose the backup again.");
    if (m_deviceManager->currentDeviceName() != prepared->model)
        return tr("Another pedal was connected since the backup was checked, so nothing was changed; choose the "
                  "backup again.");
    if (!prepared->changes.any()) {
        setPedalFilesReport(PreparedRestore::summary(prepared->changes));
        return EffectsWriter::ok;
    }
    const QString unavailable = pedalFilesUnavailable();
    if (!unavailable.isEmpty())
        return unavailable;

    PedalOperation<EffectsWriter> operation(this, m_effectsWriterThread, m_effectsWriter, &EffectsWriter::writeEnded,
                                            restoreTimeoutMs);
    operation.prepare([this](EffectsWriter *worker) {
        connect(worker, &EffectsWriter::writeProgress, this, &ThreadManager::writeProgressSignal, Qt::DirectConnection);
        connect(worker, &EffectsWriter::writeDoubleProgress, this, &ThreadManager::writeDoubleProgressSignal,
                Qt::DirectConnection);
    });
    // A restore is a write like any other: what it deletes or replaces is kept for undo.
    NormalWritePlan plan = prepared->plan;
    plan.undo = undoRecording();
    // The list was read for the comparison just now; the recording reads it afresh all the same.
    plan.undo.knownList.clear();
    m_effectsWriter->setPlan(plan);
    operation.restartOn(&EffectsWriter::writeProgress);
    operation.restartOn(&EffectsWriter::writeDoubleProgress);
    EffectsWriter *worker = m_effectsWriter;
    QString result = operation.run([worker] {
        QMetaObject::invokeMethod(worker, &EffectsWriter::writeEffects, Qt::QueuedConnection);
    });
    // The pedal may have changed: the next write needs a fresh import.
    setLastImport(std::nullopt);
    // A restore that ended read the backup's list back: that is the pedal's list now.
    setKnownEffectList(result == EffectsWriter::ok ? plan.finalList : QByteArray());
    refreshUndoAvailable();
    if (result != EffectsWriter::ok) {
        // The backup holds everything the pedal is to hold: restoring it again finishes the work.
        const QString advice = EffectsWriter::partWayAdvice();
        if (result.endsWith(advice)) {
            result.chop(advice.size());
            return result + tr("The pedal is left in working order, with an effect list that names only files it "
                               "holds; restore the backup again to finish.");
        }
        return result + QLatin1Char('\n')
            + tr("Check the pedal's cable, then restore the backup again: it puts back whatever this attempt left "
                 "unfinished.");
    }
    const PedalFilesSync::Changes &changes = prepared->changes;
    setPedalFilesReport(tr("The pedal now holds exactly the files of the backup: %1 deleted, %2 written and %3 "
                           "replaced.")
                            .arg(changes.deleted.size())
                            .arg(changes.added.size())
                            .arg(changes.replaced.size()));
    return EffectsWriter::ok;
}

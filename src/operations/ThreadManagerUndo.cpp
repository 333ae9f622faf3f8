// "Undo last write": the latest undo folder of the selected model, checked on
// this thread before the pedal is contacted, then made the pedal's files again
// by an EffectsWriter (which keeps an undo folder of this write too).
#include "operations/ThreadManager.h"

#include "base/SettingsKeys.h"
#include "device/PedalSelection.h"
#include "operations/EffectsWriter.h"
#include "operations/PedalFilesFolder.h"
#include "operations/PedalOperation.h"
#include "operations/UndoStore.h"

#include <QDir>
#include <QLocale>
#include <QSettings>

namespace {
constexpr int undoTimeoutMs = 80000;
// More would fill the disk for no use; fewer than one keeps nothing to undo.
constexpr int maxUndoFoldersKept = 100;
}

QString ThreadManager::undoRoot() const
{
    return m_undoRoot.isEmpty() ? UndoStore::defaultRoot() : m_undoRoot;
}

void ThreadManager::setUndoRoot(const QString &root)
{
    m_undoRoot = root;
    refreshUndoAvailable();
}

UndoRecording ThreadManager::undoRecording() const
{
    UndoRecording recording;
    if (!m_selection->normalMode() || m_deviceManager->currentDeviceEffectGeneration() != 2)
        return recording;
    recording.root = undoRoot();
    recording.model = m_deviceManager->currentDeviceName();
    const int kept = m_settings->value(SettingsKeys::key(SettingsKeys::undoFoldersKept), UndoStore::defaultKept).toInt();
    recording.kept = qBound(1, kept, maxUndoFoldersKept);
    recording.knownList = m_knownEffectList;
    return recording;
}

void ThreadManager::refreshUndoAvailable()
{
    const UndoRecording recording = undoRecording();
    const bool available = recording.enabled() && !UndoStore(recording.root).latest(recording.model).isEmpty();
    if (available == m_undoAvailable)
        return;
    m_undoAvailable = available;
    emit undoAvailableChanged();
}

namespace {

// The latest undo folder of the recording's model, loaded and checked; empty on success.
QString loadLatest(const UndoRecording &recording, QString *folder, EffectsWriter::Undo *undo)
{
    if (!recording.enabled())
        return ThreadManager::tr("Undo is kept only for writes to second-generation pedals running normally; there "
                                 "is nothing to undo for this pedal.");
    *folder = UndoStore(recording.root).latest(recording.model);
    if (folder->isEmpty())
        return ThreadManager::tr("No write to the %1 has been kept for undo, so there is nothing to undo.")
            .arg(recording.model);
    const QString error = PedalFilesFolder::load(*folder, &undo->manifest, &undo->files);
    if (!error.isEmpty())
        return error;
    if (undo->manifest.kind != QLatin1String(PedalFilesManifest::undoKind))
        return ThreadManager::tr("%1 is not an undo folder; nothing was sent to the pedal.")
            .arg(QDir::toNativeSeparators(*folder));
    if (undo->manifest.model != recording.model)
        return ThreadManager::tr("The last undo folder was made for the %1, not the %2; nothing was sent to the pedal.")
            .arg(undo->manifest.model, recording.model);
    return {};
}

}

QVariantMap ThreadManager::lastWriteUndoSummary() const
{
    QString folder;
    EffectsWriter::Undo undo;
    const QString error = loadLatest(undoRecording(), &folder, &undo);
    if (!error.isEmpty())
        return {{QStringLiteral("error"), error}};
    QStringList deleted;
    QStringList added;
    QStringList replaced;
    for (const PedalFilesManifest::File &file : qAsConst(undo.manifest.files)) {
        if (file.name == QLatin1String("FLST_SEQ.ZT2"))
            continue;
        if (file.change == PedalFilesManifest::Change::Deleted)
            deleted << file.name;
        else if (file.change == PedalFilesManifest::Change::Added)
            added << file.name;
        else if (file.change == PedalFilesManifest::Change::Replaced)
            replaced << file.name;
    }
    return {{QStringLiteral("deleted"), deleted},
            {QStringLiteral("added"), added},
            {QStringLiteral("replaced"), replaced},
            {QStringLiteral("created"), QLocale().toString(undo.manifest.created.toLocalTime(), QLocale::ShortFormat)},
            {QStringLiteral("folder"), QDir::toNativeSeparators(folder)}};
}

QString ThreadManager::undoLastWrite()
{
    EffectsWriter::Undo undo;
    undo.recording = undoRecording();
    undo.msPlus = m_deviceManager->isMsPlusDevice(DeviceManager::DeviceNumber(m_deviceManager->currentDeviceNumber()));
    QString folder;
    // Everything about the folder is checked here, before the pedal is contacted.
    const QString error = loadLatest(undo.recording, &folder, &undo);
    if (!error.isEmpty()) {
        refreshUndoAvailable();
        return error;
    }
    PedalOperation<EffectsWriter> operation(this, m_effectsWriterThread, m_effectsWriter, &EffectsWriter::writeEnded,
                                            undoTimeoutMs);
    operation.prepare([this](EffectsWriter *worker) {
        connect(this, &ThreadManager::writeEffectsSignal, worker, &EffectsWriter::writeEffects);
        connect(worker, &EffectsWriter::writeProgress, this, &ThreadManager::writeProgressSignal, Qt::DirectConnection);
        connect(worker, &EffectsWriter::writeDoubleProgress, this, &ThreadManager::writeDoubleProgressSignal,
                Qt::DirectConnection);
        // The effect model does not follow an undo file by file: the pedal is imported again.
    });
    m_effectsWriter->setPlan(undo);
    operation.restartOn(&EffectsWriter::writeProgress);
    operation.restartOn(&EffectsWriter::writeDoubleProgress);
    const QString result = operation.run([this] { emit writeEffectsSignal(); });
    // The list the undo wrote is not known here: the next write reads it (the import after
    // the undo knows it again).
    setKnownEffectList({});
    refreshUndoAvailable();
    return result;
}

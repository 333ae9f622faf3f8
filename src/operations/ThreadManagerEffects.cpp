// The blocking write of the effect model to the pedal (the import: ThreadManagerImport.cpp):
// selection -> plan (worked out and checked here, before the pedal is contacted) ->
// exchanges (EffectsWriter on its own thread) -> the model follows each reported step.
#include "operations/ThreadManager.h"

#include "base/SettingsKeys.h"
#include "base/SettingsStore.h"
#include "device/PedalSelection.h"
#include "models/LibraryOptions.h"
#include "device/DrumManager.h"
#include "models/EffectManager.h"
#include "models/EffectModel.h"
#include "operations/EffectsWriter.h"
#include "operations/NormalWritePlan.h"
#include "operations/PedalOperation.h"

#include <QSettings>

namespace {
constexpr int writeTimeoutMs = 80000;
}

WriteContext ThreadManager::writeContext() const
{
    // The program's own flags and the user's settings: the one place a write reads them.
    const DeviceManager *devices = m_deviceManager;
    const QSettings *settings = m_settings;
    WriteContext context;
    context.normalMode = m_selection->normalMode();
    context.deviceNumber = DeviceManager::DeviceNumber(devices->currentDeviceNumber());
    context.pedalGeneration = devices->currentDeviceEffectGeneration();
    context.libraryGeneration = m_libraryOptions->generation();
    context.msPlus = devices->isMsPlusDevice(context.deviceNumber);
    context.zd2Family = Zd2Patch::familyOf(context.deviceNumber, *devices);
    context.typeNumberByTypeName = EffectManager::instance()->typeNumberByTypeName();
    context.writeDrums = m_selection->writeDrums();
    context.replaceTypeNumberZd2 = settings->value(SettingsKeys::key(SettingsKeys::replaceTypeNumberZd2), false).toBool();
    context.replace0xCIndexZd2 = settings->value(SettingsKeys::key(SettingsKeys::replace0xCIndexZd2), false).toBool();
    context.lastImport = m_lastImport;
    context.undo = undoRecording();
    return context;
}

UpdateModeWritePlan ThreadManager::updateModePlan(const WriteContext &context, bool buildImage) const
{
    UpdateModeWritePlan plan = UpdateModeWritePlan::select(*EffectManager::instance()->effectModel(),
                                                           m_deviceManager->currentDevice(), *m_deviceManager,
                                                           DrumManager::instance(), context);
    if (buildImage)
        plan.buildImage();
    return plan;
}

QString ThreadManager::writeEffects()
{
    EffectModel *model = EffectManager::instance()->effectModel();
    PedalOperation<EffectsWriter> operation(this, m_effectsWriterThread, m_effectsWriter, &EffectsWriter::writeEnded,
                                            writeTimeoutMs);
    operation.prepare([this, model](EffectsWriter *worker) {
        connect(this, &ThreadManager::writeEffectsSignal, worker, &EffectsWriter::writeEffects);
        connect(worker, &EffectsWriter::writeProgress, this, &ThreadManager::writeProgressSignal, Qt::DirectConnection);
        connect(worker, &EffectsWriter::writeDoubleProgress, this, &ThreadManager::writeDoubleProgressSignal,
                Qt::DirectConnection);
        // Queued, in the order they happen: the model changes on its own thread only.
        connect(worker, &EffectsWriter::fileDeleted, model, &EffectModel::applyFileDeleted, Qt::QueuedConnection);
        connect(worker, &EffectsWriter::fileWritten, model, &EffectModel::applyFileWritten, Qt::QueuedConnection);
        // Every write writes the pedal's effect list anew.
        connect(worker, &EffectsWriter::effectListWritten, model, [model] { model->setEffectListRewriteNeeded(false); },
                Qt::QueuedConnection);
    });
    // Worked out before the worker starts, from the model and the program as they are now.
    const WriteContext context = writeContext();
    QByteArray finalList;
    if (context.normalMode) {
        const NormalWritePlan plan = NormalWritePlan::build(*model, context);
        finalList = plan.finalList;
        m_effectsWriter->setPlan(plan);
    } else {
        UpdateModeWritePlan plan = updateModePlan(context, false);
        // The image the user agreed to is the one written.
        if (!(m_askedImage && plan.reuseImage(*m_askedImage)))
            plan.buildImage();
        m_effectsWriter->setPlan(plan);
    }
    m_askedImage.reset();
    operation.restartOn(&EffectsWriter::writeProgress);
    operation.restartOn(&EffectsWriter::writeDoubleProgress);
    const QString result = operation.run([this] { emit writeEffectsSignal(); });
    // A normal-mode write that ended read its final list back: that is the pedal's list now.
    setKnownEffectList(result == EffectsWriter::ok ? finalList : QByteArray());
    refreshUndoAvailable();
    return result;
}

// The blocking write of the effect model to the pedal (the import: ThreadManagerImport.cpp).
#include "operations/ThreadManager.h"

#include "models/EffectManager.h"
#include "models/EffectModel.h"
#include "operations/EffectsWriter.h"
#include "operations/PedalOperation.h"

namespace {
constexpr int writeTimeoutMs = 80000;
}

QString ThreadManager::writeEffects()
{
    PedalOperation<EffectsWriter> operation(this, m_effectsWriterThread, m_effectsWriter, &EffectsWriter::writeEnded,
                                            writeTimeoutMs);
    operation.prepare([this](EffectsWriter *worker) {
        connect(this, &ThreadManager::writeEffectsSignal, worker, &EffectsWriter::writeEffects);
        connect(worker, &EffectsWriter::writeProgress, this, &ThreadManager::writeProgressSignal, Qt::DirectConnection);
        connect(worker, &EffectsWriter::writeDoubleProgress, this, &ThreadManager::writeDoubleProgressSignal,
                Qt::DirectConnection);
    });
    // Set before the worker starts: what the last import found decides what the lists keep.
    m_effectsWriter->setImportFindings(m_lastImport);
    operation.restartOn(&EffectsWriter::writeProgress);
    operation.restartOn(&EffectsWriter::writeDoubleProgress);
    const QString result = operation.run([this] { emit writeEffectsSignal(); });
    // Every write writes the pedal's effect list anew.
    if (result == EffectsWriter::ok)
        EffectManager::instance()->effectModel()->setEffectListRewriteNeeded(false);
    return result;
}

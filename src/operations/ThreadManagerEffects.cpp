// The blocking write of the effect model to the pedal (the import: ThreadManagerImport.cpp).
#include "ThreadManager.h"

#include "EffectManager.h"
#include "EffectModel.h"
#include "EffectsWriter.h"
#include "PedalOperation.h"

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

// The two blocking effect operations of ThreadManager: import and write.
#include "ThreadManager.h"

#include "EffectsReader.h"
#include "EffectsWriter.h"
#include "PedalOperation.h"

namespace {
constexpr int writeTimeoutMs = 80000;
constexpr int readTimeoutMs = 12000;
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
    operation.restartOn(&EffectsWriter::writeProgress);
    operation.restartOn(&EffectsWriter::writeDoubleProgress);
    return operation.run([this] { emit writeEffectsSignal(); });
}

QString ThreadManager::readInstalledEffects()
{
    PedalOperation<EffectsReader> operation(this, m_effectsReaderThread, m_effectsReader,
                                            &EffectsReader::readInstalledEffectsEnded, readTimeoutMs);
    operation.prepare([this](EffectsReader *worker) {
        connect(this, &ThreadManager::readEffectsSignal, worker, &EffectsReader::readInstalledEffects);
        connect(worker, &EffectsReader::readInstalledEffectsProgress, this, &ThreadManager::readProgressSignal,
                Qt::DirectConnection);
    });
    operation.restartOn(&EffectsReader::readInstalledEffectsProgress);
    return operation.run([this] { emit readEffectsSignal(); });
}

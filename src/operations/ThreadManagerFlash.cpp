// The three flash tools of ThreadManager: firmware change, file-system image
// and firmware image writes.
#include "operations/ThreadManager.h"

#include "midi/FlashDuration.h"
#include "midi/FsWriter.h"
#include "midi/FwChanger.h"
#include "midi/FwWriter.h"
#include "operations/PedalOperation.h"

#include "midi/MidiContext.h"

namespace {
// Time-outs in milliseconds for the three PedalOperation runs below. Each run also calls restartOn
// with its worker's progress signal.
constexpr int fwChangeTimeoutMs = 30000;
constexpr int fsWriteTimeoutMs = 80000;
// 1000000 ms is about 16.7 minutes.
constexpr int fwWriteTimeoutMs = 1000000;
}

// The worker's context is set directly, before run emits the request carrying the target device
// number.
QString ThreadManager::changeFirmware(DeviceManager::DeviceNumber targetDeviceNumber)
{
    // The pedal may change beyond what this program knows of its effect list.
    setKnownEffectList({});
    PedalOperation<FwChanger> operation(this, m_fwChangerThread, m_fwChanger, &FwChanger::fwChangeEnded,
                                        fwChangeTimeoutMs);
    operation.prepare([this](FwChanger *worker) {
        connect(this, &ThreadManager::fwChangeSignal, worker, &FwChanger::changeFirmware);
        connect(worker, &FwChanger::fwChangeProgress, this, &ThreadManager::fwChangeProgressSignal,
                Qt::DirectConnection);
    });
    m_fwChanger->setContext(MidiContext::selectedIn(*DeviceManager::instance()));
    operation.restartOn(&FwChanger::fwChangeProgress);
    return operation.run([this, targetDeviceNumber] { emit fwChangeSignal(targetDeviceNumber); });
}

QString ThreadManager::writeFs(QString fileName)
{
    // The pedal may change beyond what this program knows of its effect list.
    setKnownEffectList({});
    PedalOperation<FsWriter> operation(this, m_fsWriterThread, m_fsWriter, &FsWriter::fsWriteEnded, fsWriteTimeoutMs);
    operation.prepare([this](FsWriter *worker) {
        connect(this, &ThreadManager::writeFsSignal, worker, &FsWriter::writeFs);
        connect(worker, &FsWriter::fsWriteProgress, this, &ThreadManager::writeFsProgressSignal, Qt::DirectConnection);
    });
    m_fsWriter->setContext(MidiContext::selectedIn(*DeviceManager::instance()));
    operation.restartOn(&FsWriter::fsWriteProgress);
    // Capturing fileName by reference is fine only because run blocks until the operation ends,
    // while this frame still exists.
    return operation.run([this, &fileName] { emit writeFsSignal(fileName); });
}

QString ThreadManager::writeFw(QString fileName, uint offset)
{
    // The pedal may change beyond what this program knows of its effect list.
    setKnownEffectList({});
    PedalOperation<FwWriter> operation(this, m_fwWriterThread, m_fwWriter, &FwWriter::fwWriteEnded, fwWriteTimeoutMs);
    operation.prepare([this](FwWriter *worker) {
        connect(this, &ThreadManager::writeFwSignal, worker, &FwWriter::writeFw);
        connect(worker, &FwWriter::fwWriteProgress, this, &ThreadManager::writeFwProgressSignal, Qt::DirectConnection);
    });
    m_fwWriter->setContext(MidiContext::selectedIn(*DeviceManager::instance()));
    operation.restartOn(&FwWriter::fwWriteProgress);
    return operation.run([this, &fileName, offset] { emit writeFwSignal(fileName, offset); });
}

// The plan is built with its image and kept in m_askedImage, so writeEffects can write the image
// this estimate described. An error returns only the "error" key. Otherwise the image size in
// bytes and the flash time from its ranges are returned.
QVariantMap ThreadManager::updateModeWriteEstimate()
{
    m_askedImage = updateModePlan(writeContext(), true);
    if (!m_askedImage->error.isEmpty())
        return {{QStringLiteral("error"), m_askedImage->error}};
    return {{QStringLiteral("bytes"), quint32(m_askedImage->image.size())},
            {QStringLiteral("seconds"), FlashDuration::seconds(m_askedImage->flashRanges())}};
}

int ThreadManager::firmwareChangeSeconds(DeviceManager::DeviceNumber targetDeviceNumber) const
{
    const QVector<quint32> ranges = Midi::firmwareChangeRanges(*DeviceManager::instance(), targetDeviceNumber);
    // With no ranges the result is 0 and FlashDuration is not called.
    return ranges.isEmpty() ? 0 : FlashDuration::seconds(ranges);
}

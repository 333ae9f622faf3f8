// The write for a pedal in firmware-update mode: the whole file system, built
// as one image in memory and checked beforehand (UpdateModeWritePlan), is
// erased and programmed into the pedal's file-system area.
#include "operations/EffectsWriter.h"

#include "base/Logger.h"
#include "midi/FlashFailureAdvice.h"
#include "midi/MidiTiming.h"
#include "operations/DemoGuard.h"

namespace {

void logLine(const QString &message)
{
    Logger::instance()->log(message);
}

}

QString EffectsWriter::writeInUpdateMode(const UpdateModeWritePlan &plan)
{
    emit writeProgress(tr("Preparation"), 0.0f);
    if (!plan.error.isEmpty())
        return failed(plan.error);
    for (const QString &name : plan.leftOut)
        logLine(QStringLiteral("Not written, the pedal cannot take it: ") + name);
    const quint32 fsOffset = plan.fsOffset;
    const QByteArray &image = plan.image;
    m_midi.setFlashOperation(Midi::ExitUpdateModeCaller::EffectsWrite);

    logLine(QStringLiteral("Connect to device..."));
    QString result = m_midi.openPorts();
    if (result != ok)
        return failed(result);
    logLine(QStringLiteral("Connect to device - COMPLTETE\n"));
    // Decided on the identity reply of the port check, before anything is erased.
    if (!DemoGuard::isSimulator(m_midi.inMessage()) && DemoGuard::isDemoData(image))
        return failed(DemoGuard::refusalText());
    MidiTiming::sleep(100);

    logLine(QStringLiteral("Check firmware update mode..."));
    result = m_midi.checkUpdateMode();
    if (result != ok)
        return failed(result);
    logLine(QStringLiteral("Check firmware update mode - COMPLTETE\n"));
    MidiTiming::sleep(100);

    if (plan.msDevice) {
        logLine(QStringLiteral("Test FS write..."));
        result = m_midi.eraseFlash(UpdateModeWritePlan::trialAddress, UpdateModeWritePlan::trialSize, tr("Erasing flash memory"), 0.0f);
        if (result == ok)
            result = m_midi.dataTransmit(UpdateModeWritePlan::trialAddress, QByteArray(UpdateModeWritePlan::trialSize, '\xFF'), false);
        if (result != ok)
            return failed(result);
        MidiTiming::sleep(100);
        logLine(QStringLiteral("Test FS write - COMPLTETE\n"));
    }

    logLine(QStringLiteral("Erase FS..."));
    {
        // The erase reports through the general flash progress; relay it for this step only.
        const QMetaObject::Connection relay =
            connect(&m_midi, &Midi::progress, this, &EffectsWriter::writeProgress, Qt::DirectConnection);
        result = m_midi.eraseFlash(fsOffset, quint32(image.size()), tr("Erasing flash memory"), 0.0f);
        disconnect(relay);
    }
    if (result != ok)
        return failed(result);
    MidiTiming::sleep(100);
    logLine(QStringLiteral("Erase FS - COMPLTETE\n"));

    logLine(QStringLiteral("Write FS..."));
    result = m_midi.dataTransmit(fsOffset, image, true);
    if (result != ok)
        return failed(result);
    MidiTiming::sleep(100);
    logLine(QStringLiteral("Write FS - COMPLTETE\n"));

    logLine(QStringLiteral("End write FS..."));
    result = m_midi.exitUpdateMode(Midi::ExitUpdateModeCaller::EffectsWrite);
    if (result != ok)
        return failed(FlashFailureAdvice::withAdvice(result, Midi::ExitUpdateModeCaller::EffectsWrite,
                                                     FlashFailureAdvice::Stage::LeavingUpdateMode));
    MidiTiming::sleep(100);
    logLine(QStringLiteral("End write FS - COMPLTETE\n"));
    // The image carries the effect list of what it holds.
    emit effectListWritten();
    return ok;
}

/*
 * Runs changeFirmwareImages for the target model inside FlashWorkerFrame::run and emits
 * fwChangeEnded with the outcome; progress from the frame and from Midi both reach
 * fwChangeProgress.
 */
#include "midi/FwChanger.h"

#include "midi/FlashWorkerFrame.h"

FwChanger::FwChanger(QObject *parent) : QObject(parent)
{
    // A direct connection relays progress in the thread that emits it.
    connect(&m_midi, &Midi::fwChangeProgress, this, &FwChanger::fwChangeProgress, Qt::DirectConnection);
}

void FwChanger::changeFirmware(DeviceManager::DeviceNumber targetDeviceNumber)
{
    const QString result = FlashWorkerFrame::run(
        m_midi, tr("Preparation"), [this](const QString &message, float value) { emit fwChangeProgress(message, value); },
        [this, targetDeviceNumber] { return m_midi.changeFirmwareImages(targetDeviceNumber); },
        Midi::ExitUpdateModeCaller::FirmwareChange);
    emit fwChangeEnded(result);
}

// Identification of the pedal on a port pair and the commands around its modes.
#include "midi/Midi.h"

#include "device/Device.h"

#include "base/Logger.h"
#include "midi/MidiTiming.h"
#include "midi/MsPlusIdentity.h"

namespace {

const std::initializer_list<unsigned char> identityRequest = {0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7};
const std::initializer_list<unsigned char> modeQuery = {0xF0, 0x52, 0x00, 0x00, 0x01, 0xF7};
const std::initializer_list<unsigned char> normalModeReply = {0xF0, 0x52, 0x00, 0x00, 0x00, 0x0B, 0xF7};
const std::initializer_list<unsigned char> updateModeReply = {0xF0, 0x52, 0x00, 0x00, 0x00, 0x00, 0xF7};
const std::initializer_list<unsigned char> flashAcknowledgement = updateModeReply;
const std::initializer_list<unsigned char> pcModeOn = {0xF0, 0x52, 0x00, 0x00, 0x52, 0xF7};
const std::initializer_list<unsigned char> pcModeOff = {0xF0, 0x52, 0x00, 0x00, 0x53, 0xF7};
const std::initializer_list<unsigned char> leaveUpdateMode = {0xF0, 0x52, 0x00, 0x00, 0x04, 0xF7};
const unsigned char identityReplyHead[] = {0xF0, 0x7E, 0x00, 0x06, 0x02, 0x52};

QString hex(unsigned value)
{
    return QString::number(value, 16);
}

}

bool Midi::isIdentityReply(const MidiMessage &reply)
{
    return reply.size() >= 10 && reply.back() == 0xF7 &&
           std::equal(std::begin(identityReplyHead), std::end(identityReplyHead), reply.begin());
}

DeviceManager::DeviceNumber Midi::modelOfIdentityReply(const MidiMessage &reply)
{
    if (!isIdentityReply(reply))
        return DeviceManager::UnknownDevice;
    const unsigned char id = reply[6];
    const unsigned char subId = reply[8];
    const DeviceManager::DeviceNumber number = DeviceManager::instance()->deviceNumberFromIdentity(id, subId);
    return number != DeviceManager::UnknownDevice ? number : MsPlusIdentity::deviceNumber(id, subId);
}

DeviceManager::DeviceNumber Midi::identifyDevice(unsigned inputIndex, unsigned outputIndex)
{
    PortPair pair{inputIndex, outputIndex, PedalPorts()};
    try {
        pair.names = PedalPorts{m_ports->inputPortName(inputIndex), m_ports->outputPortName(outputIndex)};
    } catch (const MidiPortError &) {
        // No such port: the open below fails and says so.
        pair.names = PedalPorts();
    }
    return identifyDevice(pair);
}

DeviceManager::DeviceNumber Midi::identifyDevice(const PortPair &pair)
{
    log(QStringLiteral("cheking Zoom Device"));
    if (!openPortPair(pair)) {
        closePortsQuietly();
        log(QStringLiteral("device port not open\n"));
        return DeviceManager::UnknownDevice;
    }

    // The first reply may be a leftover of an earlier exchange; the second is examined.
    for (int round = 0; round < 2; ++round) {
        m_outMessage.assign(identityRequest);
        sendMessage();
        if (!waitForReply()) {
            closePortsQuietly();
            return DeviceManager::UnknownDevice;
        }
    }
    log(QStringLiteral("outMessage: ") + MidiEncoding::hexText(m_outMessage));
    log(QStringLiteral("inMessage: ") + MidiEncoding::hexText(m_inMessage));

    if (!isIdentityReply(m_inMessage)) {
        if (m_inMessage == MidiMessage(identityRequest))
            log(QStringLiteral("the port pair returns the program's own request: not a pedal"));
        else if (m_inMessage.size() >= 9)
            log(QStringLiteral("unknown device, device number is %1 %2").arg(hex(m_inMessage[6]), hex(m_inMessage[8])));
        closePortsQuietly();
        return DeviceManager::UnknownDevice;
    }

    const unsigned char id = m_inMessage[6];
    const unsigned char subId = m_inMessage[8];
    log(QStringLiteral("cheking Zoom Device - completed"));
    log(QStringLiteral("deviceId: %1 , deviceSubId: %2").arg(hex(id), hex(subId)));
    DeviceManager *devices = DeviceManager::instance();
    const DeviceManager::DeviceNumber number = modelOfIdentityReply(m_inMessage);
    if (number == DeviceManager::UnknownDevice) {
        log(QStringLiteral("Unknown zoom device"));
        closePortsQuietly();
        return number;
    }
    Device *record = devices->device(number);
    log(QStringLiteral("device number: %1").arg(int(number)));
    log(QStringLiteral("device name: ") + (record ? record->name() : QString()));

    if (devices->isMsPlusDevice(number)) {
        // These models take no mode query; they are always written as running normally.
        if (record)
            record->setIsNormalMode(true);
        closePortsQuietly();
        return number;
    }

    setZoomMessage(modeQuery, id);
    sendMessage();
    const bool answered = waitForReply();
    if (answered && inMessageIs(normalModeReply, id)) {
        if (record)
            record->setIsNormalMode(true);
    } else if (answered && inMessageIs(updateModeReply, id)) {
        if (record)
            record->setIsNormalMode(false);
    } else if (record && record->isNormalMode()) {
        // A lost or garbled reply says nothing about the mode: a pedal known to run normally
        // is not taken for one in update mode (Import would ask the user to restart it). Every
        // operation asks the mode again before it changes anything.
        log(QStringLiteral("mode query not answered as expected; the pedal is still taken to run normally"));
    }
    closePortsQuietly();
    return number;
}

namespace {
const char *const checkTimeout = QT_TRANSLATE_NOOP("Midi", "Check device: response time from the device has expired");
const char *const responseTimeout = QT_TRANSLATE_NOOP("Midi", "The response time from the device has expired");
}

QString Midi::checkUpdateMode()
{
    setZoomMessage(modeQuery);
    sendMessage();
    if (!waitForReply())
        return tr(checkTimeout);
    return inMessageIs(updateModeReply) ? ok : QStringLiteral("SwitchToUpdateMode");
}

QString Midi::checkNormalMode()
{
    setZoomMessage(modeQuery);
    sendMessage();
    if (!waitForReply())
        return tr(checkTimeout);
    return inMessageIs(normalModeReply) ? ok : QStringLiteral("SwitchToNormalMode");
}

QString Midi::getDeviceMode(int &mode)
{
    setZoomMessage(modeQuery);
    sendMessage();
    if (!waitForReply())
        return tr(checkTimeout);
    if (inMessageIs(normalModeReply)) {
        mode = 0;
        return ok;
    }
    if (inMessageIs(updateModeReply)) {
        mode = 1;
        return ok;
    }
    mode = 2;
    return tr("Device is in unknown mode");
}

QString Midi::onPcMode()
{
    setZoomMessage(pcModeOn);
    sendMessage();
    MidiTiming::sleep(10);
    return waitForReply() ? ok : tr(responseTimeout);
}

QString Midi::offPcMode()
{
    setZoomMessage(pcModeOff);
    sendMessage();
    MidiTiming::sleep(10);
    return waitForReply() ? ok : tr(responseTimeout);
}

QString Midi::exitUpdateMode(ExitUpdateModeCaller caller)
{
    setZoomMessage(leaveUpdateMode);
    sendMessage();
    if (!waitForReply())
        return tr(responseTimeout);
    const bool acknowledged = inMessageIs(flashAcknowledgement);
    switch (caller) {
    case ExitUpdateModeCaller::EffectsWrite:
        if (!acknowledged)
            return tr("Exit firmware update mode error");
        emit writeProgress(tr("Completed, restart your device"), 1.0f);
        return ok;
    case ExitUpdateModeCaller::FirmwareChange:
        if (!acknowledged)
            return tr("Exit firmware update mode error");
        emit fwChangeProgress(tr("Completed, reboot your device with factory reset"), 1.0f);
        return ok;
    case ExitUpdateModeCaller::FsImage:
        if (!acknowledged)
            return tr("Exit fs write error");
        emit fsWriteProgress(tr("Completed, reboot your device"), 1.0f);
        return ok;
    case ExitUpdateModeCaller::FwImage:
        if (!acknowledged)
            return tr("Exit fw write error");
        emit fwWriteProgress(tr("Completed, reboot your device"), 1.0f);
        return ok;
    }
    return tr("Exit firmware update mode error");
}

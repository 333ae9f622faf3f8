// Identification of the pedal on a port pair, the opening of the selected
// pedal's ports and the commands around its modes.
#include "midi/MidiModes.h"

#include "midi/IdentityReply.h"
#include "midi/MidiContext.h"

#include "device/Device.h"

#include "base/Logger.h"
#include "midi/MidiTiming.h"
#include "midi/MsPlusIdentity.h"

namespace {

const std::initializer_list<unsigned char> identityRequest = {0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7};
const std::initializer_list<unsigned char> modeQuery = {0xF0, 0x52, 0x00, 0x00, 0x01, 0xF7};
const std::initializer_list<unsigned char> normalModeReply = {0xF0, 0x52, 0x00, 0x00, 0x00, 0x0B, 0xF7};
const std::initializer_list<unsigned char> updateModeReply = {0xF0, 0x52, 0x00, 0x00, 0x00, 0x00, 0xF7};
// Leaving update mode is acknowledged with the same bytes as the update-mode reply, so
// exitUpdateMode compares against that pattern.
const std::initializer_list<unsigned char> flashAcknowledgement = updateModeReply;
const std::initializer_list<unsigned char> pcModeOn = {0xF0, 0x52, 0x00, 0x00, 0x52, 0xF7};
const std::initializer_list<unsigned char> pcModeOff = {0xF0, 0x52, 0x00, 0x00, 0x53, 0xF7};
const std::initializer_list<unsigned char> leaveUpdateMode = {0xF0, 0x52, 0x00, 0x00, 0x04, 0xF7};
// Every identity reply must begin with these six bytes. The model bytes at offsets 6 and 8 come
// after them.
const unsigned char identityReplyHead[] = {0xF0, 0x7E, 0x00, 0x06, 0x02, 0x52};

QString hex(unsigned value)
{
    return QString::number(value, 16);
}

}

bool MidiModes::isIdentityReply(const MidiMessage &reply)
{
    // Requiring at least 10 bytes makes the reads of offsets 6 and 8 in modelOfIdentityReply and
    // identifyDevice valid.
    return reply.size() >= 10 && reply.back() == 0xF7 &&
           std::equal(std::begin(identityReplyHead), std::end(identityReplyHead), reply.begin());
}

DeviceManager::DeviceNumber MidiModes::modelOfIdentityReply(const MidiMessage &reply) const
{
    if (!isIdentityReply(reply))
        return DeviceManager::UnknownDevice;
    const unsigned char id = reply[6];
    const unsigned char subId = reply[8];
    const DeviceManager *catalogue = context().catalogue;
    const DeviceManager::DeviceNumber number =
        catalogue ? catalogue->deviceNumberFromIdentity(id, subId) : DeviceManager::UnknownDevice;
    // The catalogue is asked first. The MsPlusIdentity table answers when there is no catalogue or
    // when the catalogue does not know the id pair.
    return number != DeviceManager::UnknownDevice ? number : MsPlusIdentity::deviceNumber(id, subId);
}

DeviceManager::DeviceNumber MidiModes::identifyDevice(unsigned inputIndex, unsigned outputIndex)
{
    // The names start empty and stay empty if either index has no port.
    MidiExchange::PortPair pair{inputIndex, outputIndex, PedalPorts()};
    try {
        pair.names = PedalPorts{m_core.inputPortName(inputIndex), m_core.outputPortName(outputIndex)};
    } catch (const MidiPortError &) {
        // No such port: the open below fails and says so.
        pair.names = PedalPorts();
    }
    return identifyDevice(pair);
}

DeviceManager::DeviceNumber MidiModes::identifyDevice(const MidiExchange::PortPair &pair)
{
    log(QStringLiteral("cheking Zoom Device"));
    // Both are reset before any exchange, so scanDevices never reads the firmware or mode of a
    // pedal identified earlier.
    m_identifiedFirmware.clear();
    m_identifiedNormal = false;
    // Every return path from here on closes the pair again. The function never leaves ports open,
    // and openPorts must open them itself.
    if (!m_core.openPortPair(pair)) {
        closePortsQuietly();
        log(QStringLiteral("device port not open\n"));
        return DeviceManager::UnknownDevice;
    }

    // The first reply may be a leftover of an earlier exchange; the second is examined.
    for (int round = 0; round < 2; ++round) {
        m_outMessage.assign(identityRequest);
        sendMessage();
        // A timeout in either round ends the identification as an unknown device.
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
    // The firmware is recorded only after the reply is known to be an identity reply.
    m_identifiedFirmware = IdentityReply::firmwareVersion(m_inMessage);
    log(QStringLiteral("cheking Zoom Device - completed"));
    log(QStringLiteral("deviceId: %1 , deviceSubId: %2").arg(hex(id), hex(subId)));
    const DeviceManager::DeviceNumber number = modelOfIdentityReply(m_inMessage);
    if (number == DeviceManager::UnknownDevice) {
        log(QStringLiteral("Unknown zoom device"));
        closePortsQuietly();
        return number;
    }
    Device *record = context().record(number);
    log(QStringLiteral("device number: %1").arg(int(number)));
    log(QStringLiteral("device name: ") + (record ? record->name() : QString()));

    if (context().isMsPlus(number)) {
        // These models take no mode query; they are always written as running normally.
        if (record)
            record->setIsNormalMode(true);
        m_identifiedNormal = true;
        closePortsQuietly();
        return number;
    }

    // The mode query carries the id just read from this pedal's own reply.
    setZoomMessage(modeQuery, id);
    sendMessage();
    const bool answered = waitForReply();
    // There are three outcomes. A normal reply sets both the flag and the record. An update-mode
    // reply marks the record as not normal and leaves the flag false. Anything else leaves the
    // record as it was, and the flag stays false even when the record says the pedal runs
    // normally.
    if (answered && inMessageIs(normalModeReply, id)) {
        m_identifiedNormal = true;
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

QString MidiModes::checkUpdateMode()
{
    setZoomMessage(modeQuery);
    sendMessage();
    if (!waitForReply())
        return tr(checkTimeout);
    // Any reply other than the update-mode one gives this fixed, untranslated text instead of ok.
    // A timeout gives a translated message instead.
    return inMessageIs(updateModeReply) ? ok : QStringLiteral("SwitchToUpdateMode");
}

QString MidiModes::checkNormalMode()
{
    setZoomMessage(modeQuery);
    sendMessage();
    if (!waitForReply())
        return tr(checkTimeout);
    // This mirrors checkUpdateMode: ok only for the normal-mode reply.
    return inMessageIs(normalModeReply) ? ok : QStringLiteral("SwitchToNormalMode");
}

QString MidiModes::getDeviceMode(int &mode)
{
    setZoomMessage(modeQuery);
    sendMessage();
    if (!waitForReply())
        return tr(checkTimeout);
    // Modes are 0 for normal, 1 for update and 2 for any other reply. On a timeout, mode keeps
    // whatever value the caller passed in.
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

QString MidiModes::onPcMode()
{
    setZoomMessage(pcModeOn);
    sendMessage();
    // After sending, it pauses 10 ms, scaled by MidiTiming, before waiting. Only the arrival of a
    // reply is checked, not its content.
    MidiTiming::sleep(10);
    return waitForReply() ? ok : tr(responseTimeout);
}

QString MidiModes::offPcMode()
{
    setZoomMessage(pcModeOff);
    sendMessage();
    // As in onPcMode, any reply counts as success.
    MidiTiming::sleep(10);
    return waitForReply() ? ok : tr(responseTimeout);
}

QString MidiModes::exitUpdateMode(Midi::ExitUpdateModeCaller caller)
{
    setZoomMessage(leaveUpdateMode);
    sendMessage();
    if (!waitForReply())
        return tr(responseTimeout);
    // A reply is needed first. The caller then only decides which error text and which progress
    // signal, always at 1.0, follow from the acknowledgement.
    const bool acknowledged = inMessageIs(flashAcknowledgement);
    switch (caller) {
    case Midi::ExitUpdateModeCaller::EffectsWrite:
        if (!acknowledged)
            return tr("Exit firmware update mode error");
        emit m_midi.writeProgress(tr("Completed, restart your device"), 1.0f);
        return ok;
    case Midi::ExitUpdateModeCaller::FirmwareChange:
        if (!acknowledged)
            return tr("Exit firmware update mode error");
        emit m_midi.fwChangeProgress(tr("Completed, reboot your device with factory reset"), 1.0f);
        return ok;
    case Midi::ExitUpdateModeCaller::FsImage:
        if (!acknowledged)
            return tr("Exit fs write error");
        emit m_midi.fsWriteProgress(tr("Completed, reboot your device"), 1.0f);
        return ok;
    case Midi::ExitUpdateModeCaller::FwImage:
        if (!acknowledged)
            return tr("Exit fw write error");
        emit m_midi.fwWriteProgress(tr("Completed, reboot your device"), 1.0f);
        return ok;
    }
    // This is reached only when caller holds a value outside the four enumerators.
    return tr("Exit firmware update mode error");
}

QString MidiModes::openPorts(DeviceManager::DeviceNumber selected, const PedalPorts &preferred)
{
    // This is cleared so that the "other pedal" text reports only what this call saw.
    m_otherModel.clear();
    try {
        m_core.lookForPedalPorts();
        log(QStringLiteral("midiIn port count - %1").arg(m_core.inputPortCount()));
        log(QStringLiteral("midiOut port count - %1").arg(m_core.outputPortCount()));
        QVector<MidiExchange::PortPair> pairs = m_core.pedalPortPairs();
        const auto chosen = std::find_if(pairs.begin(), pairs.end(),
                                         [&preferred](const MidiExchange::PortPair &pair) { return pair.names == preferred; });
        // With no preferred names, every pedal pair is tried in the order pedalPortPairs gives,
        // until one holds the selected model.
        if (!preferred.isEmpty()) {
            // The unit the device search chose, and no other: a second pedal of the
            // same model is never written by mistake, not even when the chosen one
            // has gone (the search chooses again once it sees what is there).
            if (chosen == pairs.end()) {
                log(QStringLiteral("the chosen pedal's ports are gone: ") + preferred.input);
                return QStringLiteral("Device not found");
            }
            // The pair is copied before pairs is reassigned, because chosen points into that
            // vector.
            const MidiExchange::PortPair only = *chosen;
            pairs = {only};
        }
        for (const MidiExchange::PortPair &pair : qAsConst(pairs)) {
            log(QStringLiteral("inPortName - %1, in port number - %2").arg(pair.names.input).arg(pair.input));
            log(QStringLiteral("outPortName - %1, out port number - %2").arg(pair.names.output).arg(pair.output));
            // A pair that fails to open ends the search at once. Later pairs are not tried.
            if (!m_core.openPortPair(pair)) {
                log(QStringLiteral("Error open device port"));
                return QStringLiteral("Error open device port");
            }
            // On success the ports stay open for the operation that follows.
            if (checkModel(selected))
                return ok;
            // Not the selected pedal: free the pair so the next one really opens.
            closePortsQuietly();
            if (stopRequested())
                break;
        }
        log(QStringLiteral("no errors, device not found"));
        // When several pairs held other models, m_otherModel names the last one.
        if (!m_otherModel.isEmpty()) {
            const Device *wanted = context().record(selected);
            return Midi::otherPedalText(m_otherModel, wanted ? wanted->name() : QString::number(int(selected)));
        }
        return QStringLiteral("Device not found");
    } catch (const MidiPortError &error) {
        log(QStringLiteral("midi error - ") + error.text());
        // A backend error can arrive after a pair was opened, so any open port is closed before
        // the error text is returned.
        closePortsQuietly();
        return error.text();
    }
}

bool MidiModes::checkModel(DeviceManager::DeviceNumber selected)
{
    m_outMessage.assign(identityRequest);
    sendMessage();
    // Anything else queued on a fresh port (a stray message of another program)
    // is passed over; the first identity reply decides.
    constexpr int strayLimit = 4;
    // With strayLimit 4, up to five messages are read. If the fifth is still not an identity
    // reply, the loop ends, modelOfIdentityReply gives UnknownDevice and the check fails.
    for (int taken = 0; taken <= strayLimit; ++taken) {
        if (!waitForReply()) {
            log(QStringLiteral("read message error"));
            log(QStringLiteral("out message: ") + MidiEncoding::hexText(m_outMessage));
            return false;
        }
        if (isIdentityReply(m_inMessage))
            break;
        log(QStringLiteral("not an identity reply: ") + MidiEncoding::hexText(m_inMessage));
    }
    const DeviceManager::DeviceNumber found = modelOfIdentityReply(m_inMessage);
    // The UnknownDevice test means a caller passing UnknownDevice as selected never matches an
    // unrecognised reply.
    if (found == selected && found != DeviceManager::UnknownDevice) {
        log(QStringLiteral("model checked"));
        return true;
    }
    Device *record = context().record(found);
    Device *wanted = context().record(selected);
    // Only a model the catalogue knows is kept for the "other pedal" message. An unknown reply
    // leaves m_otherModel as it was.
    if (record)
        m_otherModel = record->name();
    log(QStringLiteral("invalid model number: the pedal on this port is %1, the selected model is %2")
            .arg(record ? record->name() : QStringLiteral("unknown"), wanted ? wanted->name() : QString::number(selected)));
    log(QStringLiteral("out message: ") + MidiEncoding::hexText(m_outMessage));
    log(QStringLiteral("in message: ") + MidiEncoding::hexText(m_inMessage));
    return false;
}

QVector<Midi::FoundPedal> MidiModes::scanDevices()
{
    QVector<Midi::FoundPedal> found;
    try {
        // The backend may change MIDI service here, so it is called before the counts and names
        // are read.
        m_core.lookForPedalPorts();
        const unsigned inputCount = m_core.inputPortCount();
        const unsigned outputCount = m_core.outputPortCount();
        log(QStringLiteral("inPortCount: %1").arg(inputCount));
        log(QStringLiteral("outPortCount: %1").arg(outputCount));
        for (unsigned i = 0; i < inputCount; ++i)
            log(QStringLiteral("inPortNumber: %1 ,inPortName: %2").arg(i).arg(m_core.inputPortName(i)));
        for (unsigned j = 0; j < outputCount; ++j)
            log(QStringLiteral("outPortNumber: %1 ,outPortName: %2").arg(j).arg(m_core.outputPortName(j)));

        for (const MidiExchange::PortPair &pair : m_core.pedalPortPairs()) {
            if (stopRequested())
                break;
            log(QStringLiteral("ZOOM device found"));
            log(QStringLiteral("inPortNumber: %1, outPortNumber: %2").arg(pair.input).arg(pair.output));
            // Each call to the gate can refuse a pair. Nothing is sent to a refused pair.
            if (m_probeGate && !m_probeGate(pair.names)) {
                log(QStringLiteral("port pair left alone: another program talks to it"));
                continue;
            }
            // identifyDevice closes the pair before returning, so the next pair opens on free
            // ports.
            const DeviceManager::DeviceNumber n = identifyDevice(pair);
            // The range check keeps numbers outside the catalogue's device list out of the result.
            // Firmware and mode are taken from the identifyDevice call just made.
            if (n != DeviceManager::UnknownDevice && n < DeviceManager::DeviceCount)
                found << Midi::FoundPedal{n, pair.names, m_identifiedFirmware, m_identifiedNormal};
        }
    } catch (const MidiPortError &) {
        // Pedals found before the error are still returned.
        closePortsQuietly();
    }
    return found;
}

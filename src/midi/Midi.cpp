#include "Midi.h"

#include "Logger.h"
#include "MidiTiming.h"

const QString Midi::ok = QStringLiteral("ok");

namespace {
const QString pedalMark = QStringLiteral("ZOOM");
const std::initializer_list<unsigned char> identityRequest = {0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7};
}

Midi::Midi() : Midi(MidiPortLayer::create())
{
}

Midi::Midi(std::unique_ptr<MidiPortLayer> ports) : m_ports(std::move(ports))
{
    // A fresh backend has nothing open; closing keeps the object in a known state.
    closePortsQuietly();
}

Midi::~Midi()
{
    closePortsQuietly();
}

void Midi::log(const QString &message) const
{
    Logger::instance()->log(message);
}

unsigned char Midi::currentDeviceId()
{
    return DeviceManager::instance()->currentDeviceId();
}

void Midi::closePortsQuietly()
{
    try {
        if (m_ports->isInputPortOpen())
            m_ports->closeInputPort();
    } catch (const MidiPortError &) {
    }
    try {
        if (m_ports->isOutputPortOpen())
            m_ports->closeOutputPort();
    } catch (const MidiPortError &) {
    }
}

QString Midi::openPorts()
{
    try {
        m_ports->lookForPedalPorts();
        const unsigned inputCount = m_ports->inputPortCount();
        const unsigned outputCount = m_ports->outputPortCount();
        log(QStringLiteral("midiIn port count - %1").arg(inputCount));
        log(QStringLiteral("midiOut port count - %1").arg(outputCount));

        unsigned firstOutput = 0;
        for (unsigned i = 0; i < inputCount; ++i) {
            const QString inputName = m_ports->inputPortName(i);
            if (!inputName.contains(pedalMark))
                continue;
            for (unsigned j = firstOutput; j < outputCount; ++j) {
                const QString outputName = m_ports->outputPortName(j);
                if (!outputName.contains(pedalMark))
                    continue;
                log(QStringLiteral("inPortName - %1, in port number - %2").arg(inputName).arg(i));
                log(QStringLiteral("outPortName - %1, out port number - %2").arg(outputName).arg(j));
                if (!openPortPair(i, j)) {
                    log(QStringLiteral("Error open device port"));
                    return QStringLiteral("Error open device port");
                }
                if (checkModel())
                    return ok;
                // Not our pedal: free the pair so the next one really opens.
                closePortsQuietly();
                firstOutput = j + 1;
                break;
            }
        }
        log(QStringLiteral("no errors, device not found"));
        return QStringLiteral("Device not found");
    } catch (const MidiPortError &error) {
        log(QStringLiteral("midi error - ") + error.text());
        return error.text();
    }
}

bool Midi::openPortPair(unsigned inputIndex, unsigned outputIndex)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        try {
            m_ports->openInputPort(inputIndex, QStringLiteral("RtMidi Input"));
            m_ports->openOutputPort(outputIndex, QStringLiteral("RtMidi Output"));
            return true;
        } catch (const MidiPortError &error) {
            log(QStringLiteral("Open midi port error: ") + error.text());
            closePortsQuietly();
            MidiTiming::sleep(200);
        }
    }
    return false;
}

bool Midi::checkModel()
{
    m_outMessage.assign(identityRequest);
    sendMessage();
    if (!waitForReply()) {
        log(QStringLiteral("read message error"));
        log(QStringLiteral("out message: ") + MidiEncoding::hexText(m_outMessage));
        return false;
    }
    if (m_inMessage.front() == 0xF0) {
        log(QStringLiteral("model checked"));
        return true;
    }
    log(QStringLiteral("invalid model number"));
    log(QStringLiteral("out message: ") + MidiEncoding::hexText(m_outMessage));
    log(QStringLiteral("in message: ") + MidiEncoding::hexText(m_inMessage));
    return false;
}

QString Midi::closePorts()
{
    try {
        m_ports->closeInputPort();
        m_ports->closeOutputPort();
        return ok;
    } catch (const MidiPortError &error) {
        log(QStringLiteral("midi error - ") + error.text());
        return error.text();
    }
}

QString Midi::sendMessage()
{
    if (m_outMessage.empty())
        return ok;
    try {
        m_ports->sendMessage(m_outMessage);
        return ok;
    } catch (const MidiPortError &error) {
        return error.text();
    }
}

bool Midi::waitForReply()
{
    return waitForReplyAfter(replyPollMs);
}

bool Midi::waitForReplyAfter(int firstPauseMs)
{
    m_inMessage.clear();
    for (int take = 0; take < replyTakes; ++take) {
        MidiTiming::sleep(take == 0 ? firstPauseMs : replyPollMs);
        try {
            if (m_ports->takeMessage(m_inMessage))
                return true;
        } catch (const MidiPortError &) {
            // A failing take counts as an empty queue; the wait simply runs out.
            m_inMessage.clear();
        }
    }
    return false;
}

void Midi::setZoomMessage(std::initializer_list<unsigned char> bytes, unsigned char modelId)
{
    m_outMessage.assign(bytes);
    m_outMessage[3] = modelId;
}

void Midi::setZoomMessage(std::initializer_list<unsigned char> bytes)
{
    setZoomMessage(bytes, currentDeviceId());
}

bool Midi::inMessageIs(std::initializer_list<unsigned char> bytes, unsigned char modelId) const
{
    if (m_inMessage.size() != bytes.size())
        return false;
    std::size_t i = 0;
    for (unsigned char expected : bytes) {
        if (m_inMessage[i] != (i == 3 ? modelId : expected))
            return false;
        ++i;
    }
    return true;
}

bool Midi::inMessageIs(std::initializer_list<unsigned char> bytes) const
{
    return inMessageIs(bytes, currentDeviceId());
}

void Midi::discardPendingReplies()
{
    // A late reply to an earlier request must not pass for the answer to the next one.
    MidiMessage stale;
    try {
        for (int i = 0; i < 1000 && m_ports->takeMessage(stale); ++i)
            log(QStringLiteral("Late reply discarded: ") + MidiEncoding::hexSpaced(stale));
    } catch (const MidiPortError &) {
    }
}

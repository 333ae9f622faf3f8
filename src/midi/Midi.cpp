#include "midi/Midi.h"

#include "app/AppGlobalVaribles.h"
#include "device/Device.h"
#include "base/Logger.h"
#include "midi/MidiTiming.h"

#include <QThread>

#include <algorithm>

const QString Midi::ok = QStringLiteral("ok");

namespace {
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
    const auto selected = DeviceManager::DeviceNumber(AppGlobalVaribles::instance()->currentDeviceIndex());
    return openPorts(selected, DeviceManager::instance()->devicePorts(selected));
}

QString Midi::otherPedalText(const QString &answeredModel, const QString &selectedModel)
{
    return tr("The pedal that answered is a %1, not the selected %2, so nothing was sent to it; select the pedal's "
              "model and try again.")
        .arg(answeredModel, selectedModel);
}

QString Midi::openPorts(DeviceManager::DeviceNumber selected, const PedalPorts &preferred)
{
    m_otherModel.clear();
    try {
        m_ports->lookForPedalPorts();
        log(QStringLiteral("midiIn port count - %1").arg(m_ports->inputPortCount()));
        log(QStringLiteral("midiOut port count - %1").arg(m_ports->outputPortCount()));
        QVector<PortPair> pairs = pedalPortPairs();
        const auto chosen = std::find_if(pairs.begin(), pairs.end(),
                                         [&preferred](const PortPair &pair) { return pair.names == preferred; });
        if (!preferred.isEmpty()) {
            // The unit the device search chose, and no other: a second pedal of the
            // same model is never written by mistake, not even when the chosen one
            // has gone (the search chooses again once it sees what is there).
            if (chosen == pairs.end()) {
                log(QStringLiteral("the chosen pedal's ports are gone: ") + preferred.input);
                return QStringLiteral("Device not found");
            }
            const PortPair only = *chosen;
            pairs = {only};
        }
        for (const PortPair &pair : qAsConst(pairs)) {
            log(QStringLiteral("inPortName - %1, in port number - %2").arg(pair.names.input).arg(pair.input));
            log(QStringLiteral("outPortName - %1, out port number - %2").arg(pair.names.output).arg(pair.output));
            if (!openPortPair(pair)) {
                log(QStringLiteral("Error open device port"));
                return QStringLiteral("Error open device port");
            }
            if (checkModel(selected))
                return ok;
            // Not the selected pedal: free the pair so the next one really opens.
            closePortsQuietly();
            if (stopRequested())
                break;
        }
        log(QStringLiteral("no errors, device not found"));
        if (!m_otherModel.isEmpty()) {
            const Device *wanted = DeviceManager::instance()->device(selected);
            return otherPedalText(m_otherModel, wanted ? wanted->name() : QString::number(int(selected)));
        }
        return QStringLiteral("Device not found");
    } catch (const MidiPortError &error) {
        log(QStringLiteral("midi error - ") + error.text());
        closePortsQuietly();
        return error.text();
    }
}

bool Midi::openPortPair(unsigned inputIndex, unsigned outputIndex)
{
    return openPortPair(PortPair{inputIndex, outputIndex, PedalPorts()});
}

namespace {
// The index of the port of that name in a list read now: the remembered index
// while it still carries the name (two ports may share one), else where the name is now.
unsigned currentIndex(const QString &name, unsigned fallback, unsigned count,
                      const std::function<QString(unsigned)> &nameAt)
{
    if (name.isEmpty() || (fallback < count && nameAt(fallback) == name))
        return fallback;
    for (unsigned i = 0; i < count; ++i)
        if (nameAt(i) == name)
            return i;
    throw MidiPortError(QStringLiteral("MIDI port \"%1\" is gone").arg(name));
}
}

bool Midi::openPortPair(const PortPair &pair)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        try {
            const unsigned input = currentIndex(pair.names.input, pair.input, m_ports->inputPortCount(),
                                                [this](unsigned i) { return m_ports->inputPortName(i); });
            m_ports->openInputPort(input, QStringLiteral("RtMidi Input"));
            // Looked up only now: the input just opened may have moved the outputs.
            const unsigned output = currentIndex(pair.names.output, pair.output, m_ports->outputPortCount(),
                                                 [this](unsigned i) { return m_ports->outputPortName(i); });
            m_ports->openOutputPort(output, QStringLiteral("RtMidi Output"));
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
    return checkModel(DeviceManager::DeviceNumber(AppGlobalVaribles::instance()->currentDeviceIndex()));
}

bool Midi::checkModel(DeviceManager::DeviceNumber selected)
{
    m_outMessage.assign(identityRequest);
    sendMessage();
    // Anything else queued on a fresh port (a stray message of another program)
    // is passed over; the first identity reply decides.
    constexpr int strayLimit = 4;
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
    if (found == selected && found != DeviceManager::UnknownDevice) {
        log(QStringLiteral("model checked"));
        return true;
    }
    Device *record = DeviceManager::instance()->device(found);
    Device *wanted = DeviceManager::instance()->device(selected);
    if (record)
        m_otherModel = record->name();
    log(QStringLiteral("invalid model number: the pedal on this port is %1, the selected model is %2")
            .arg(record ? record->name() : QStringLiteral("unknown"), wanted ? wanted->name() : QString::number(selected)));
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

bool Midi::stopRequested() const
{
    if (m_stopCheck)
        return m_stopCheck();
    return QThread::currentThread()->isInterruptionRequested();
}

bool Midi::waitForReplyAfter(int firstPauseMs)
{
    return m_replyWait.wait(*m_ports, m_inMessage, firstPauseMs, [this] { return stopRequested(); });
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

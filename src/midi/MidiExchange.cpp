/*
 * Holds the link's ports and the one outgoing and one incoming message that every command group
 * shares. Groups fill the outgoing message with setZoomMessage or setFileMessage, whose byte 3
 * carries the owner's model byte. exchange then sends it and hands the wait to m_replyWait, which
 * fills the incoming message until a reply comes, the stop check fires or the takes run out;
 * inMessageIs then matches the reply. Port discovery pairs each pedal input with an output by
 * name, and opening looks each index up again by name just before use.
 */
#include "midi/MidiExchange.h"

#include "base/Logger.h"
#include "midi/MidiTiming.h"

#include <QRegularExpression>
#include <QStringList>
#include <QThread>

#include <algorithm>

namespace {

constexpr unsigned char fileCommand = 0x60;
const QString pedalMark = QStringLiteral("ZOOM");

// A port's name without the number a MIDI service adds to a client name it has
// seen before ("ZOOM G Series-01:port" under JACK is the same pedal as
// "ZOOM G Series:port"), so the two ports of one pedal compare equal.
QString pedalKey(const QString &portName)
{
    // Example: "ZOOM G Series-01:port" becomes "ZOOM G Series:port"; only digits after a hyphen
    // and right before a colon are removed.
    static const QRegularExpression clientNumber(QStringLiteral("-\\d+(?=:)"));
    QString key = portName;
    key.remove(clientNumber);
    return key;
}

// The index of the port of that name in a list read now: the remembered index
// while it still carries the name (two ports may share one), else where the name is now.
unsigned currentIndex(const QString &name, unsigned fallback, unsigned count,
                      const std::function<QString(unsigned)> &nameAt)
{
    // An empty name returns the fallback unchecked, so nameless pairs open by their stored
    // indexes.
    if (name.isEmpty() || (fallback < count && nameAt(fallback) == name))
        return fallback;
    for (unsigned i = 0; i < count; ++i)
        if (nameAt(i) == name)
            return i;
    // The throw sends openPortPair into its retry path.
    throw MidiPortError(QStringLiteral("MIDI port \"%1\" is gone").arg(name));
}

}

MidiExchange::MidiExchange(std::unique_ptr<MidiPortLayer> ports) : m_ports(std::move(ports))
{
    // A fresh backend has nothing open; closing keeps the object in a known state.
    closePortsQuietly();
}

MidiExchange::~MidiExchange()
{
    closePortsQuietly();
}

void MidiExchange::log(const QString &message) const
{
    Logger::instance()->log(message);
}

void MidiExchange::logBadReply(const QString &request, const QString &problem) const
{
    log(QStringLiteral("Protocol error: the reply to %1 does not fit: %2").arg(request, problem));
    m_replyWait.badReply();
}

void MidiExchange::logTranscript(QString &transcript, bool outgoing) const
{
    if (outgoing)
        transcript += QStringLiteral("\nMidi out --> ") + MidiEncoding::hexSpaced(m_outMessage);
    else
        transcript += QStringLiteral("\nMidi in   --> ") + MidiEncoding::hexSpaced(m_inMessage);
}

void MidiExchange::lookForPedalPorts()
{
    m_ports->lookForPedalPorts();
}

unsigned MidiExchange::inputPortCount()
{
    return m_ports->inputPortCount();
}

unsigned MidiExchange::outputPortCount()
{
    return m_ports->outputPortCount();
}

QString MidiExchange::inputPortName(unsigned index)
{
    return m_ports->inputPortName(index);
}

QString MidiExchange::outputPortName(unsigned index)
{
    return m_ports->outputPortName(index);
}

QVector<MidiExchange::PortPair> MidiExchange::pedalPortPairs()
{
    QVector<PortPair> pairs;
    QVector<unsigned> inputs, outputs;
    QStringList inputNames, outputNames;
    const unsigned inputCount = m_ports->inputPortCount();
    const unsigned outputCount = m_ports->outputPortCount();
    // Every name is kept so the rules can compare by index; only names containing "ZOOM" become
    // candidates.
    for (unsigned i = 0; i < inputCount; ++i) {
        inputNames << m_ports->inputPortName(i);
        if (inputNames.last().contains(pedalMark))
            inputs << i;
    }
    for (unsigned j = 0; j < outputCount; ++j) {
        outputNames << m_ports->outputPortName(j);
        if (outputNames.last().contains(pedalMark))
            outputs << j;
    }

    // Three passes, each from the inputs still alone: the output of the same
    // name, of the same name but for the client number, and the next one left.
    QVector<bool> inputTaken(int(inputCount), false), outputTaken(int(outputCount), false);
    const std::function<bool(unsigned, unsigned)> rules[] = {
        [&](unsigned i, unsigned j) { return inputNames.at(int(i)) == outputNames.at(int(j)); },
        [&](unsigned i, unsigned j) { return pedalKey(inputNames.at(int(i))) == pedalKey(outputNames.at(int(j))); },
        [](unsigned, unsigned) { return true; },
    };
    // Example: with inputs "ZOOM A:0" and "ZOOM B-01:0" and outputs "ZOOM B:0" and "ZOOM A:0", the
    // first pass pairs A with A and the second pairs B-01 with B through pedalKey. The third pass
    // would give any input still alone the first free output in list order.
    for (const auto &belongTogether : rules) {
        for (unsigned i : qAsConst(inputs)) {
            if (inputTaken.at(int(i)))
                continue;
            for (unsigned j : qAsConst(outputs)) {
                if (outputTaken.at(int(j)) || !belongTogether(i, j))
                    continue;
                inputTaken[int(i)] = true;
                outputTaken[int(j)] = true;
                pairs << PortPair{i, j, PedalPorts{inputNames.at(int(i)), outputNames.at(int(j))}};
                break;
            }
        }
    }
    // The passes add pairs out of input order, so the list is sorted by input index at the end.
    std::sort(pairs.begin(), pairs.end(), [](const PortPair &a, const PortPair &b) { return a.input < b.input; });
    return pairs;
}

bool MidiExchange::openPortPair(const PortPair &pair)
{
    // Three tries: each failure closes whatever opened and pauses 200 ms before the next, and
    // false follows the third.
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

QString MidiExchange::closePorts()
{
    try {
        m_ports->closeInputPort();
        m_ports->closeOutputPort();
        return QStringLiteral("ok");
    } catch (const MidiPortError &error) {
        log(QStringLiteral("midi error - ") + error.text());
        return error.text();
    }
}

void MidiExchange::closePortsQuietly()
{
    try {
        // Each port is closed in its own try, so one failing close still lets the other close, and
        // no error leaves the destructor.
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

unsigned char MidiExchange::modelByte() const
{
    // Gives 0 while no provider is set.
    return m_modelByte ? m_modelByte() : 0;
}

void MidiExchange::setZoomMessage(std::initializer_list<unsigned char> bytes, unsigned char modelId)
{
    m_outMessage.assign(bytes);
    // Byte 3 of every ZOOM message is the model byte; the list must hold at least four bytes, and
    // its own byte 3 is overwritten.
    m_outMessage[3] = modelId;
}

void MidiExchange::setZoomMessage(std::initializer_list<unsigned char> bytes)
{
    setZoomMessage(bytes, modelByte());
}

void MidiExchange::setFileMessage(std::initializer_list<unsigned char> head, const QByteArray &name)
{
    // The resulting layout is F0 52 00, the model byte, 60, the head bytes, the name, a 0x00
    // terminator and F7.
    setZoomMessage({0xF0, 0x52, 0x00, 0x00, fileCommand});
    m_outMessage.insert(m_outMessage.end(), head);
    m_outMessage.insert(m_outMessage.end(), name.begin(), name.end());
    m_outMessage.push_back(0x00);
    m_outMessage.push_back(0xF7);
}

bool MidiExchange::inMessageIs(std::initializer_list<unsigned char> bytes, unsigned char modelId) const
{
    if (m_inMessage.size() != bytes.size())
        return false;
    std::size_t i = 0;
    for (unsigned char expected : bytes) {
        // Position 3 is compared with modelId whatever the list holds there; lengths must match
        // and every other byte must equal its counterpart.
        if (m_inMessage[i] != (i == 3 ? modelId : expected))
            return false;
        ++i;
    }
    return true;
}

bool MidiExchange::inMessageIs(std::initializer_list<unsigned char> bytes) const
{
    return inMessageIs(bytes, modelByte());
}

QString MidiExchange::sendMessage()
{
    // An empty message counts as sent without touching the ports.
    if (m_outMessage.empty())
        return QStringLiteral("ok");
    try {
        m_ports->sendMessage(m_outMessage);
        return QStringLiteral("ok");
    } catch (const MidiPortError &error) {
        return error.text();
    }
}

bool MidiExchange::stopRequested() const
{
    if (m_stopCheck)
        return m_stopCheck();
    return QThread::currentThread()->isInterruptionRequested();
}

bool MidiExchange::takeMessage(MidiMessage &message)
{
    // Every look at the input queue is counted, for tests that read exchangeCore.
    ++m_queueLooks;
    return m_ports->takeMessage(message);
}

bool MidiExchange::waitForMessage(MidiMessage &message, int timeoutMs)
{
    ++m_queueLooks;
    return m_ports->waitForMessage(message, timeoutMs);
}

bool MidiExchange::waitForReplyAfter(int firstPauseMs)
{
    // m_replyWait decides the pauses and the number of takes; the callback lets a stop end the
    // wait at once, as unanswered.
    return m_replyWait.wait(*this, m_inMessage, firstPauseMs, [this] { return stopRequested(); });
}

bool MidiExchange::exchange(int firstPauseMs)
{
    sendMessage();
    return waitForReplyAfter(firstPauseMs);
}

bool MidiExchange::exchangeAgainAfterTimeout(const QString &request, int firstPauseMs)
{
    // A second try follows only a time-out. Discarding first keeps a late answer to the first send
    // from passing for the answer to the second.
    if (exchange(firstPauseMs))
        return true;
    log(QStringLiteral("No answer to %1; asking once more").arg(request));
    discardPendingReplies();
    return exchange(firstPauseMs);
}

void MidiExchange::discardPendingReplies()
{
    // A late reply to an earlier request must not pass for the answer to the next one.
    MidiMessage stale;
    try {
        // At most 1000 messages are drained, so a port that keeps delivering cannot hold the loop;
        // a port error ends the drain silently.
        for (int i = 0; i < 1000 && takeMessage(stale); ++i)
            log(QStringLiteral("Late reply discarded: ") + MidiEncoding::hexSpaced(stale));
    } catch (const MidiPortError &) {
    }
}

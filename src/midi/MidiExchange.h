#pragma once

#include "device/PedalPorts.h"
#include "midi/MidiEncoding.h"
#include "midi/MidiPortLayer.h"
#include "midi/ReplyWait.h"

#include <QString>
#include <QVector>

#include <functional>
#include <initializer_list>
#include <memory>

// The exchange core under every pedal command: the one input and one output
// port, the outgoing and the last incoming message, sending, and the one place
// that waits for a reply (with the retry after a time-out, the discarding of
// late replies and the stop check). The command groups build their requests
// and read the replies through it; none of them reaches the ports.
class MidiExchange : private ReplyQueue
{
public:
    // Number of takes of the waiting rule and the pause before each take.
    static constexpr int replyTakes = 60;
    static constexpr int replyPollMs = 30;

    // One pedal's port pair in the current port lists.
    struct PortPair
    {
        unsigned input = 0;
        unsigned output = 0;
        PedalPorts names;
    };

    explicit MidiExchange(std::unique_ptr<MidiPortLayer> ports);
    ~MidiExchange();
    MidiExchange(const MidiExchange &) = delete;
    MidiExchange &operator=(const MidiExchange &) = delete;

    // --- ports ---
    // Throws MidiPortError, like the port layer.
    void lookForPedalPorts();
    unsigned inputPortCount();
    unsigned outputPortCount();
    QString inputPortName(unsigned index);
    QString outputPortName(unsigned index);
    // Every "ZOOM" input with the "ZOOM" output of the same pedal: the output of
    // the same name first, then the same name apart from a client's number suffix,
    // then the next unused one in list order. Throws MidiPortError.
    QVector<PortPair> pedalPortPairs();
    // Opens a pedal's pair by the ports' names, each looked up just before it is
    // opened: once the program's own input is open, some MIDI services list it
    // among the outputs and the indexes move (the pair would then hear the
    // program's own requests). A pair without names is opened by its indexes.
    bool openPortPair(const PortPair &pair);
    // "ok" or the port layer's error text.
    QString closePorts();
    // Closes whichever port is open; library errors are ignored.
    void closePortsQuietly();

    // --- messages ---
    MidiMessage &outMessage() { return m_outMessage; }
    const MidiMessage &outMessage() const { return m_outMessage; }
    const MidiMessage &inMessage() const { return m_inMessage; }
    // The model byte that ZOOM messages carry in byte 3, asked for at each use.
    void setModelByte(std::function<unsigned char()> modelByte) { m_modelByte = std::move(modelByte); }
    unsigned char modelByte() const;
    // Replaces the outgoing message with a template; byte 3 becomes the model byte.
    void setZoomMessage(std::initializer_list<unsigned char> bytes);
    void setZoomMessage(std::initializer_list<unsigned char> bytes, unsigned char modelId);
    // A file command: F0 52 00 <id> 60 <head...> <name> 00 F7.
    void setFileMessage(std::initializer_list<unsigned char> head, const QByteArray &name);
    // The reply equals the template with byte 3 set to the model byte.
    bool inMessageIs(std::initializer_list<unsigned char> bytes, unsigned char modelId) const;
    bool inMessageIs(std::initializer_list<unsigned char> bytes) const;

    // --- sending and waiting ---
    // "ok" or the port layer's error text.
    QString sendMessage();
    // The waiting rule: up to replyTakes looks at the input queue, the first
    // after FIRSTPAUSEMS and the others after replyPollMs each.
    bool waitForReplyAfter(int firstPauseMs);
    bool waitForReply() { return waitForReplyAfter(replyPollMs); }
    // Sends the outgoing message and waits by the waiting rule after a first pause.
    bool exchange(int firstPauseMs = replyPollMs);
    // An exchange that may be repeated without effect on the pedal: tried once
    // more after a time-out (late replies are discarded first).
    bool exchangeAgainAfterTimeout(const QString &request, int firstPauseMs = replyPollMs);
    // Drops whatever replies wait in the input queue, each named in the debug log.
    void discardPendingReplies();

    // Each waiting ends at once (as an unanswered request) while check returns
    // true. Without a check, the interruption request of the calling thread counts.
    void setStopCheck(std::function<bool()> check) { m_stopCheck = std::move(check); }
    bool stopRequested() const;

    // Every look at the input queue made so far (all of them are made here).
    quint64 queueLooks() const { return m_queueLooks; }

    // How this link waits for replies: its speed now and its counts.
    const ReplyWait &replyWait() const { return m_replyWait; }

    // --- debug log ---
    void log(const QString &message) const;
    // The debug-log line of a reply that does not fit the request it answers.
    void logBadReply(const QString &request, const QString &problem) const;
    void logTranscript(QString &transcript, bool outgoing) const;

private:
    // The port layer's queue, every look at it counted.
    bool takeMessage(MidiMessage &message) override;
    bool waitForMessage(MidiMessage &message, int timeoutMs) override;

    std::unique_ptr<MidiPortLayer> m_ports;
    MidiMessage m_outMessage;
    MidiMessage m_inMessage;
    std::function<bool()> m_stopCheck;
    std::function<unsigned char()> m_modelByte;
    quint64 m_queueLooks = 0;
    // Changed also where a reply is found malformed (a const report).
    mutable ReplyWait m_replyWait{replyTakes, replyPollMs};
};

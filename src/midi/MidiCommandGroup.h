#pragma once

#include "midi/MidiExchange.h"

#include <QCoreApplication>
#include <QString>

class Midi;
struct MidiContext;

// What every group of pedal commands shares: the exchange core it talks
// through and the Midi whose signals it reports progress on. A group builds
// requests and reads replies; it never touches the ports and never waits
// but through the core.
class MidiCommandGroup
{
public:
    MidiCommandGroup(Midi &midi, MidiExchange &core);

protected:
    // Success of every command that returns a result string (Midi::ok).
    static const QString &ok;

    QString sendMessage() { return m_core.sendMessage(); }
    bool waitForReply() { return m_core.waitForReply(); }
    bool waitForReplyAfter(int firstPauseMs) { return m_core.waitForReplyAfter(firstPauseMs); }
    bool exchange(int firstPauseMs = MidiExchange::replyPollMs) { return m_core.exchange(firstPauseMs); }
    bool exchangeAgainAfterTimeout(const QString &request, int firstPauseMs = MidiExchange::replyPollMs)
    {
        return m_core.exchangeAgainAfterTimeout(request, firstPauseMs);
    }
    void discardPendingReplies() { m_core.discardPendingReplies(); }
    bool stopRequested() const { return m_core.stopRequested(); }

    void setZoomMessage(std::initializer_list<unsigned char> bytes) { m_core.setZoomMessage(bytes); }
    void setZoomMessage(std::initializer_list<unsigned char> bytes, unsigned char modelId)
    {
        m_core.setZoomMessage(bytes, modelId);
    }
    void setFileMessage(std::initializer_list<unsigned char> head, const QByteArray &name)
    {
        m_core.setFileMessage(head, name);
    }
    bool inMessageIs(std::initializer_list<unsigned char> bytes) const { return m_core.inMessageIs(bytes); }
    bool inMessageIs(std::initializer_list<unsigned char> bytes, unsigned char modelId) const
    {
        return m_core.inMessageIs(bytes, modelId);
    }
    unsigned char currentDeviceId() const { return m_core.modelByte(); }
    // The selected model and the catalogue of models, as the owner gave them.
    const MidiContext &context() const;

    QString closePorts() { return m_core.closePorts(); }
    void closePortsQuietly() { m_core.closePortsQuietly(); }

    void log(const QString &message) const { m_core.log(message); }
    void logBadReply(const QString &request, const QString &problem) const { m_core.logBadReply(request, problem); }
    void logTranscript(QString &transcript, bool outgoing) const { m_core.logTranscript(transcript, outgoing); }

    Midi &m_midi;
    MidiExchange &m_core;
    // The core's messages under the names the commands use.
    MidiMessage &m_outMessage;
    const MidiMessage &m_inMessage;
};

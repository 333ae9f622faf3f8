#pragma once

#include "midi/MidiEncoding.h"
#include "midi/ReplyQueue.h"

#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

// An error raised by the MIDI backend; Midi catches it where it arises and turns
// its text into a result string.
class MidiPortError : public std::runtime_error
{
public:
    explicit MidiPortError(const QString &message);
    QString text() const { return QString::fromStdString(what()); }
};

// The narrow link under Midi: lists ports by name, opens one input and one output
// port by index, sends whole messages and hands out queued incoming messages
// without blocking (or waiting for the next one). Errors are thrown as MidiPortError.
class MidiPortLayer : public ReplyQueue
{
public:
    // Incoming messages beyond this many queued ones are dropped.
    static constexpr unsigned queueLimit = 100;

    virtual ~MidiPortLayer() = default;

    // Gives the backend a chance to move to another MIDI service when the one in
    // use shows no pedal port; called while no port is open.
    virtual void lookForPedalPorts() {}

    virtual unsigned inputPortCount() = 0;
    virtual unsigned outputPortCount() = 0;
    virtual QString inputPortName(unsigned index) = 0;
    virtual QString outputPortName(unsigned index) = 0;

    virtual void openInputPort(unsigned index, const QString &portName) = 0;
    virtual void openOutputPort(unsigned index, const QString &portName) = 0;
    virtual void closeInputPort() = 0;
    virtual void closeOutputPort() = 0;
    virtual bool isInputPortOpen() const = 0;
    virtual bool isOutputPortOpen() const = 0;

    virtual void sendMessage(const MidiMessage &message) = 0;
    // Moves the oldest queued message into message; false (and message empty) when none is queued.
    bool takeMessage(MidiMessage &message) override = 0;
    // As takeMessage, but waits up to timeoutMs for a message to be queued and
    // returns the moment one is. This default looks every millisecond; layers
    // that learn of each arrival wake at once.
    bool waitForMessage(MidiMessage &message, int timeoutMs) override;

    using Factory = std::function<std::unique_ptr<MidiPortLayer>()>;
    // The backend every new Midi object gets: RtMidi unless a factory was installed
    // (tests install the in-memory loopback). An empty factory restores RtMidi.
    static void setFactory(Factory factory);
    static std::unique_ptr<MidiPortLayer> create();
};

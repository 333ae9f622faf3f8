#pragma once

#include "midi/MidiPortLayer.h"
#include "SimulatedPedal.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QString>
#include <QWaitCondition>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

// An in-memory MIDI service: named ports in a list, simulated pedals plugged
// in behind port pairs, and port layers that open those ports like the real
// backend does. A reply is queued for every open input port of the pedal's pair
// (at most MidiPortLayer::queueLimit waiting; more are dropped); nothing is
// filtered, and whatever nobody takes stays queued for the next take. A pedal's
// replies become takeable after its latency (SimulatedPedal::Faults::latencyMs),
// as over a cable; a waiting taker wakes the moment one is.
class LoopbackMidiBus : public std::enable_shared_from_this<LoopbackMidiBus>
{
public:
    static std::shared_ptr<LoopbackMidiBus> create();

    // Plugs a pedal in behind a new input port (the pedal's output) and a new
    // output port (the pedal's input), appended to the port lists. Empty names
    // take the names the model shows over USB. Returns a handle for unplug().
    int plug(std::shared_ptr<SimulatedPedal> pedal, const QString &inputName = QString(),
             const QString &outputName = QString());
    // Removes both ports of a plugged pedal; later ports move up in the lists.
    void unplug(int handle);
    // Ports with nothing behind them (another instrument, a half-visible pedal).
    int addInputPort(const QString &name);
    int addOutputPort(const QString &name);
    void removePort(int handle);
    void clear();

    // Opening any port fails with a library error while set.
    void setOpenFailure(bool fail);
    // As a JACK service does, list the program's own open input ports among the
    // output ports (where a port that took a freed id goes: at this place in the
    // list; -1: not listed). Whatever is sent to such a port comes back to the
    // program's own input.
    void setOwnPortsListedAt(int position);
    // Messages the program sent to each handle's output port, in order.
    std::vector<MidiMessage> sentTo(int handle) const;
    // For each of those messages, the number of the port layer that sent it
    // (layers are numbered from 1 as they are created): who talked to the pedal when.
    std::vector<int> sendersTo(int handle) const;

    // Called on the sender's thread with the layer's number and the message before
    // the message reaches the pedal, outside the bus lock: a test may hold a sender
    // there (a slow scan, a slow pedal) or note the moment. Empty: no hook.
    using SendHook = std::function<void(int layer, const MidiMessage &message)>;
    void setSendHook(SendHook hook);
    // Rewrites what a pedal answers to a request before it is queued (a pedal that
    // never ends an answer, one that repeats itself); called under the bus lock.
    using ReplyHook = std::function<std::vector<MidiMessage>(const MidiMessage &request,
                                                             std::vector<MidiMessage> replies)>;
    void setReplyHook(ReplyHook hook);

    std::unique_ptr<MidiPortLayer> createPortLayer();
    // Makes every new Midi object use this bus; uninstall() restores the real backend.
    void install();
    static void uninstall();

private:
    friend class LoopbackPortLayer;
    struct Queued
    {
        MidiMessage message;
        QDeadlineTimer due; // takeable from then on
    };
    struct Queue
    {
        std::deque<Queued> messages;
    };
    struct Port
    {
        int handle = -1;
        QString name;
        std::shared_ptr<SimulatedPedal> pedal;
        std::vector<std::weak_ptr<Queue>> listeners; // open input ports
        std::vector<MidiMessage> received;           // output ports: what was sent
        std::vector<int> senders;                    // and which layer sent it
        std::weak_ptr<Queue> echo;                   // a program's own input listed as an output
    };

    LoopbackMidiBus() = default;
    Port *findPort(std::vector<Port> &ports, int handle);

    mutable QMutex m_mutex;
    QWaitCondition m_arrived; // a message was queued
    int m_nextHandle = 1;
    int m_nextLayer = 1;
    SendHook m_sendHook;
    ReplyHook m_replyHook;
    bool m_openFailure = false;
    int m_ownPortsAt = -1;
    std::vector<Port> m_inputs;  // pedal to program
    std::vector<Port> m_outputs; // program to pedal
};

/*
 * Runs MIDI traffic in memory between the program's MidiPortLayer users and simulated pedals. plug
 * lists each pedal as an input and an output port sharing one handle. A message sent to a pedal's
 * output port is handed to the pedal at once, and its replies are queued, due after the pedal's
 * latency, for every layer listening on an input port of that pedal. One mutex guards all bus and
 * queue state, and one condition variable wakes waiting layers. install makes every new port layer
 * come from this bus until uninstall.
 */
#include "LoopbackMidiBus.h"

#include <algorithm>

// One program-side view of the bus, the loopback counterpart of the RtMidi layer.
class LoopbackPortLayer : public MidiPortLayer
{
public:
    explicit LoopbackPortLayer(std::shared_ptr<LoopbackMidiBus> bus) : m_bus(std::move(bus))
    {
        QMutexLocker lock(&m_bus->m_mutex);
        // The layer number identifies this layer as a sender in sendersTo and in the send hook.
        m_layer = m_bus->m_nextLayer++;
    }
    // Closing the input on destruction also removes this layer's own port from the outputs list.
    ~LoopbackPortLayer() override { closeInputPort(); }

    unsigned inputPortCount() override
    {
        QMutexLocker lock(&m_bus->m_mutex);
        return unsigned(m_bus->m_inputs.size());
    }
    unsigned outputPortCount() override
    {
        QMutexLocker lock(&m_bus->m_mutex);
        return unsigned(m_bus->m_outputs.size());
    }
    QString inputPortName(unsigned index) override { return portName(m_bus->m_inputs, index); }
    QString outputPortName(unsigned index) override { return portName(m_bus->m_outputs, index); }

    void openInputPort(unsigned index, const QString &) override
    {
        QMutexLocker lock(&m_bus->m_mutex);
        // Errors for a failing open or a bad index are thrown even when the input is already open,
        // because the check comes first.
        LoopbackMidiBus::Port &port = portAt(m_bus->m_inputs, index);
        if (m_queue)
            return; // like the real backend: an open port stays as it is
        m_queue = std::make_shared<LoopbackMidiBus::Queue>();
        port.listeners.push_back(m_queue);
        // With own ports listed, the layer's input also appears among the outputs, at the set
        // position or at the end; its echo points at this layer's queue.
        if (m_bus->m_ownPortsAt >= 0) {
            std::vector<LoopbackMidiBus::Port> &outputs = m_bus->m_outputs;
            m_ownHandle = m_bus->m_nextHandle++;
            LoopbackMidiBus::Port own{m_ownHandle, QStringLiteral("RtMidi Input Client:RtMidi Input"), nullptr, {}, {}, {},
                                      m_queue};
            outputs.insert(outputs.begin() + std::min<long>(m_bus->m_ownPortsAt, long(outputs.size())), own);
        }
    }
    void openOutputPort(unsigned index, const QString &) override
    {
        QMutexLocker lock(&m_bus->m_mutex);
        LoopbackMidiBus::Port &port = portAt(m_bus->m_outputs, index);
        // The handle is stored rather than the index, so removing other ports does not redirect
        // sends; the first open wins.
        if (m_output < 0)
            m_output = port.handle;
    }
    void closeInputPort() override
    {
        QMutexLocker lock(&m_bus->m_mutex);
        // Dropping the queue expires the weak listener entries, so replies stop reaching this
        // layer.
        m_queue.reset();
        if (m_ownHandle >= 0) {
            std::vector<LoopbackMidiBus::Port> &outputs = m_bus->m_outputs;
            const int own = m_ownHandle;
            outputs.erase(std::remove_if(outputs.begin(), outputs.end(),
                                         [own](const LoopbackMidiBus::Port &p) { return p.handle == own; }),
                          outputs.end());
            m_ownHandle = -1;
        }
    }
    void closeOutputPort() override
    {
        QMutexLocker lock(&m_bus->m_mutex);
        m_output = -1;
    }
    bool isInputPortOpen() const override
    {
        QMutexLocker lock(&m_bus->m_mutex);
        return m_queue != nullptr;
    }
    bool isOutputPortOpen() const override
    {
        QMutexLocker lock(&m_bus->m_mutex);
        return m_output >= 0;
    }

    void sendMessage(const MidiMessage &message) override
    {
        // The hook is copied under the lock but called without it, so it can call bus methods,
        // which take the same non-recursive mutex.
        LoopbackMidiBus::SendHook hook;
        {
            QMutexLocker lock(&m_bus->m_mutex);
            hook = m_bus->m_sendHook;
        }
        if (hook)
            hook(m_layer, message);
        QMutexLocker lock(&m_bus->m_mutex);
        if (m_output < 0)
            throw MidiPortError(QStringLiteral("no output port is open"));
        LoopbackMidiBus::Port *output = m_bus->findPort(m_bus->m_outputs, m_output);
        if (!output)
            return; // unplugged while open: the message is lost
        // Every delivered message is logged with its sender, and both lists stay parallel for
        // sentTo and sendersTo.
        output->received.push_back(message);
        output->senders.push_back(m_layer);
        if (std::shared_ptr<LoopbackMidiBus::Queue> echo = output->echo.lock()) {
            if (echo->messages.size() < queueLimit)
                echo->messages.push_back({message, QDeadlineTimer(0)});
            m_bus->m_arrived.wakeAll();
            return;
        }
        if (!output->pedal)
            return;
        // The due time starts before the pedal handles the message, so latency counts from the
        // send.
        const QDeadlineTimer due(output->pedal->faults().latencyMs);
        // The pedal and the reply hook run under the bus lock.
        std::vector<MidiMessage> replies = output->pedal->receive(message);
        if (m_bus->m_replyHook)
            replies = m_bus->m_replyHook(message, std::move(replies));
        for (LoopbackMidiBus::Port &input : m_bus->m_inputs) {
            // Replies go to every input port of the same pedal and to every live listener there.
            if (input.pedal != output->pedal)
                continue;
            for (const std::weak_ptr<LoopbackMidiBus::Queue> &listener : input.listeners) {
                if (std::shared_ptr<LoopbackMidiBus::Queue> queue = listener.lock())
                    for (const MidiMessage &reply : replies)
                        if (queue->messages.size() < queueLimit)
                            queue->messages.push_back({reply, due});
            }
        }
        m_bus->m_arrived.wakeAll();
    }

    bool takeMessage(MidiMessage &message) override
    {
        QMutexLocker lock(&m_bus->m_mutex);
        return takeDue(message);
    }

    bool waitForMessage(MidiMessage &message, int timeoutMs) override
    {
        // A negative timeout is treated as zero, so the call still checks once.
        const QDeadlineTimer deadline(std::max(0, timeoutMs));
        QMutexLocker lock(&m_bus->m_mutex);
        // The loop also covers wakeups for other layers or for messages not yet due.
        while (!takeDue(message)) {
            if (deadline.hasExpired())
                return false;
            // Until the deadline, the next reply's due time or the next arrival.
            QDeadlineTimer until = deadline;
            if (m_queue && !m_queue->messages.empty() && m_queue->messages.front().due < until)
                until = m_queue->messages.front().due;
            m_bus->m_arrived.wait(&m_bus->m_mutex, until);
        }
        return true;
    }

private:
    // Under the bus lock: the oldest message, once it is due.
    bool takeDue(MidiMessage &message)
    {
        // Clearing the message first means a false return always leaves it empty.
        message.clear();
        // Only the front is checked, so messages come out in arrival order even when a later one
        // is due sooner.
        if (!m_queue || m_queue->messages.empty() || !m_queue->messages.front().due.hasExpired())
            return false;
        message = std::move(m_queue->messages.front().message);
        m_queue->messages.pop_front();
        return true;
    }

    QString portName(const std::vector<LoopbackMidiBus::Port> &ports, unsigned index)
    {
        QMutexLocker lock(&m_bus->m_mutex);
        if (index >= ports.size())
            throw MidiPortError(QStringLiteral("port index %1 is out of range").arg(index));
        return ports[index].name;
    }
    LoopbackMidiBus::Port &portAt(std::vector<LoopbackMidiBus::Port> &ports, unsigned index)
    {
        // The caller holds the bus lock; the forced open failure is checked before the index.
        if (m_bus->m_openFailure)
            throw MidiPortError(QStringLiteral("error opening the loopback port"));
        if (index >= ports.size())
            throw MidiPortError(QStringLiteral("port index %1 is out of range").arg(index));
        return ports[index];
    }

    std::shared_ptr<LoopbackMidiBus> m_bus;
    std::shared_ptr<LoopbackMidiBus::Queue> m_queue;
    // Handle of the opened output port, or -1 when none is open.
    int m_output = -1;
    int m_layer = 0;
    int m_ownHandle = -1; // the own input port listed among the outputs
};

std::shared_ptr<LoopbackMidiBus> LoopbackMidiBus::create()
{
    // The bus must be owned by a shared_ptr, because createPortLayer and install call
    // shared_from_this.
    return std::shared_ptr<LoopbackMidiBus>(new LoopbackMidiBus());
}

LoopbackMidiBus::Port *LoopbackMidiBus::findPort(std::vector<Port> &ports, int handle)
{
    auto it = std::find_if(ports.begin(), ports.end(), [handle](const Port &p) { return p.handle == handle; });
    // The pointer is valid only while the lock is held and the vector is unchanged.
    return it == ports.end() ? nullptr : &*it;
}

int LoopbackMidiBus::plug(std::shared_ptr<SimulatedPedal> pedal, const QString &inputName,
                          const QString &outputName)
{
    // An empty input or output name falls back to the model's USB port name.
    const QString usbName = PedalModels::portName(pedal->model());
    QMutexLocker lock(&m_mutex);
    // Both ports share one handle, which is how unplug and removePort find both.
    const int handle = m_nextHandle++;
    m_inputs.push_back(Port{handle, inputName.isEmpty() ? usbName : inputName, pedal, {}, {}, {}, {}});
    m_outputs.push_back(Port{handle, outputName.isEmpty() ? usbName : outputName, pedal, {}, {}, {}, {}});
    return handle;
}

void LoopbackMidiBus::unplug(int handle)
{
    removePort(handle);
}

int LoopbackMidiBus::addInputPort(const QString &name)
{
    QMutexLocker lock(&m_mutex);
    // A port with no pedal only records what is sent to it or what it lists.
    m_inputs.push_back(Port{m_nextHandle, name, nullptr, {}, {}, {}, {}});
    return m_nextHandle++;
}

int LoopbackMidiBus::addOutputPort(const QString &name)
{
    QMutexLocker lock(&m_mutex);
    m_outputs.push_back(Port{m_nextHandle, name, nullptr, {}, {}, {}, {}});
    return m_nextHandle++;
}

void LoopbackMidiBus::removePort(int handle)
{
    QMutexLocker lock(&m_mutex);
    auto matches = [handle](const Port &p) { return p.handle == handle; };
    m_inputs.erase(std::remove_if(m_inputs.begin(), m_inputs.end(), matches), m_inputs.end());
    // Layers whose output used this handle then lose their messages silently, because findPort no
    // longer finds it.
    m_outputs.erase(std::remove_if(m_outputs.begin(), m_outputs.end(), matches), m_outputs.end());
}

void LoopbackMidiBus::clear()
{
    QMutexLocker lock(&m_mutex);
    // The handle counter is not reset, so handles issued later never repeat earlier ones.
    m_inputs.clear();
    m_outputs.clear();
}

void LoopbackMidiBus::setOpenFailure(bool fail)
{
    QMutexLocker lock(&m_mutex);
    m_openFailure = fail;
}

void LoopbackMidiBus::setOwnPortsListedAt(int position)
{
    QMutexLocker lock(&m_mutex);
    // This applies only to inputs opened afterwards; a negative position turns the listing off.
    m_ownPortsAt = position;
}

std::vector<MidiMessage> LoopbackMidiBus::sentTo(int handle) const
{
    QMutexLocker lock(&m_mutex);
    for (const Port &port : m_outputs)
        if (port.handle == handle)
            return port.received;
    return {};
}

std::vector<int> LoopbackMidiBus::sendersTo(int handle) const
{
    QMutexLocker lock(&m_mutex);
    for (const Port &port : m_outputs)
        if (port.handle == handle)
            return port.senders;
    return {};
}

void LoopbackMidiBus::setSendHook(SendHook hook)
{
    QMutexLocker lock(&m_mutex);
    m_sendHook = std::move(hook);
}

void LoopbackMidiBus::setReplyHook(ReplyHook hook)
{
    QMutexLocker lock(&m_mutex);
    m_replyHook = std::move(hook);
}

std::unique_ptr<MidiPortLayer> LoopbackMidiBus::createPortLayer()
{
    return std::make_unique<LoopbackPortLayer>(shared_from_this());
}

void LoopbackMidiBus::install()
{
    std::shared_ptr<LoopbackMidiBus> bus = shared_from_this();
    // The factory holds a shared_ptr, which keeps the bus alive until uninstall replaces the
    // factory.
    MidiPortLayer::setFactory([bus]() { return bus->createPortLayer(); });
}

void LoopbackMidiBus::uninstall()
{
    MidiPortLayer::setFactory({});
}

#include "SimulatedPedal.h"

#include "FlashCommands.h"
#include "IdentityModeCommands.h"

SimulatedPedal::SimulatedPedal(const PedalModel &model, Mode mode) : m_model(model), m_flash(model.number), m_mode(mode)
{
    addGroup(std::make_unique<IdentityModeCommands>());
    addGroup(std::make_unique<FlashCommands>(m_flash));
}

SimulatedPedal::~SimulatedPedal() = default;

void SimulatedPedal::addGroup(std::unique_ptr<PedalCommandGroup> group)
{
    for (int key : group->keys())
        m_dispatch.insert(key, group.get());
    m_groups.push_back(std::move(group));
}

std::optional<MidiMessage> SimulatedPedal::dispatch(const MidiMessage &message)
{
    // Only complete SysEx messages are looked at: universal (7E) or ZOOM (52 00 <model byte>).
    if (message.size() < 6 || message.front() != 0xF0 || message.back() != 0xF7)
        return std::nullopt;
    int key = -1;
    if (message[1] == 0x7E)
        key = PedalCommandGroup::universalKey;
    else if (message[1] == 0x52 && message[2] == 0x00 && message[3] == m_model.id)
        key = message[4];
    PedalCommandGroup *group = m_dispatch.value(key, nullptr);
    if (!group)
        return std::nullopt;
    ++m_counters.commands[group->commandName(message)];
    return group->handle(message, *this);
}

std::vector<MidiMessage> SimulatedPedal::receive(const MidiMessage &message)
{
    QMutexLocker lock(&m_mutex);
    ++m_counters.requests;
    std::optional<MidiMessage> reply = dispatch(message);
    if (!reply)
        ++m_counters.unanswered;

    std::vector<MidiMessage> out;
    if (m_faults.silent)
        return out;
    if (reply && m_faults.answerLimit >= 0) {
        if (m_faults.answerLimit == 0)
            reply.reset();
        else
            --m_faults.answerLimit;
    }
    if (m_faults.late) {
        // The reply held back from the last request goes out now; this one waits.
        if (m_heldReply)
            out.push_back(*m_heldReply);
        m_heldReply = reply;
    } else if (reply) {
        out.push_back(*reply);
    }
    m_counters.replies += int(out.size());
    return out;
}

const PedalModel &SimulatedPedal::model() const
{
    return m_model;
}

SimulatedPedal::Mode SimulatedPedal::mode() const
{
    return m_mode.load();
}

void SimulatedPedal::setMode(Mode mode)
{
    QMutexLocker lock(&m_mutex);
    changeMode(mode);
}

void SimulatedPedal::changeMode(Mode mode)
{
    if (m_mode == mode)
        return;
    m_mode = mode;
    if (m_modeObserver)
        m_modeObserver(mode);
}

bool SimulatedPedal::pcMode() const
{
    QMutexLocker lock(&m_mutex);
    return m_pcMode;
}

SimulatedPedal::Faults SimulatedPedal::faults() const
{
    QMutexLocker lock(&m_mutex);
    return m_faults;
}

void SimulatedPedal::setFaults(const Faults &faults)
{
    QMutexLocker lock(&m_mutex);
    m_faults = faults;
    if (!faults.late)
        m_heldReply.reset();
}

SimulatedPedal::Counters SimulatedPedal::counters() const
{
    QMutexLocker lock(&m_mutex);
    return m_counters;
}

int SimulatedPedal::count(const QString &command) const
{
    QMutexLocker lock(&m_mutex);
    return m_counters.commands.value(command);
}

void SimulatedPedal::resetCounters()
{
    QMutexLocker lock(&m_mutex);
    m_counters = Counters();
}

void SimulatedPedal::setModeObserver(std::function<void(Mode)> observer)
{
    QMutexLocker lock(&m_mutex);
    m_modeObserver = std::move(observer);
}

unsigned char SimulatedPedal::modelByte() const
{
    return m_faults.modelByte.value_or(m_model.id);
}

MidiMessage SimulatedPedal::zoomReply(std::initializer_list<unsigned char> tail) const
{
    MidiMessage reply = {0xF0, 0x52, 0x00, modelByte()};
    reply.insert(reply.end(), tail);
    reply.push_back(0xF7);
    return reply;
}

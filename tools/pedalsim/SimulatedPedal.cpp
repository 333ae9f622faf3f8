/*
 * Runs one simulated pedal behind a single mutex. receive() records timing and counters, and
 * dispatch() picks a command group by a key: program change, universal SysEx or the ZOOM command
 * byte. The fault settings then clear, drop or hold back the replies. Mode changes move the file
 * system between memory and the flash. Entering update mode stores it there; going back to normal
 * mode restores whatever the flash holds and tells the file-system observer. Public accessors take
 * the lock; changeMode and fileSystemChanged expect the caller to hold it already.
 */
#include "SimulatedPedal.h"

#include "FlashCommands.h"
#include "device/DeviceManager.h"
#include "FlashFileSystem.h"
#include "FileSystemCommands.h"
#include "IdentityModeCommands.h"
#include "PatchCommands.h"

#include <algorithm>

SimulatedPedal::SimulatedPedal(const PedalModel &model, Mode mode)
    : m_model(model),
      m_flash(model.number),
      m_mode(mode),
      m_fileSystem(PedalFileSystem::factory(model)),
      m_patchStore(PedalPatchStore::factory(model))
{
    // The clock gives the timestamps that receive uses to measure the gap between a reply and the
    // next request.
    m_clock.start();
    addGroup(std::make_unique<IdentityModeCommands>());
    addGroup(std::make_unique<FileSystemCommands>());
    addGroup(std::make_unique<PatchCommands>());
    addGroup(std::make_unique<FlashCommands>(m_flash));
    // The flash holds the files the pedal starts with.
    FlashFileSystem::store(m_flash, m_model, m_fileSystem);
}

SimulatedPedal::~SimulatedPedal() = default;

void SimulatedPedal::addGroup(std::unique_ptr<PedalCommandGroup> group)
{
    // QMap::insert replaces, so a key claimed by two groups goes to the group added last.
    for (int key : group->keys())
        m_dispatch.insert(key, group.get());
    // The map keeps raw pointers; they stay valid because m_groups owns each group for the pedal's
    // life.
    m_groups.push_back(std::move(group));
}

std::vector<MidiMessage> SimulatedPedal::dispatch(const MidiMessage &message, bool *understood)
{
    *understood = false;
    int key = -1;
    // A two-byte program change on the first channel, with a data byte below 0x80.
    if (message.size() == 2 && message[0] == 0xC0 && message[1] < 0x80) {
        key = PedalCommandGroup::programChangeKey;
    } else {
        // Otherwise only complete SysEx messages are looked at: universal (7E) or ZOOM (52 00 <model byte>).
        if (message.size() < 6 || message.front() != 0xF0 || message.back() != 0xF7)
            return {};
        // The size check guarantees that bytes 1 to 4 exist. A ZOOM message is matched against the
        // model's own id, not the faults' model byte; a message matching nothing keeps key -1.
        if (message[1] == 0x7E)
            key = PedalCommandGroup::universalKey;
        else if (message[1] == 0x52 && message[2] == 0x00 && message[3] == m_model.id)
            key = message[4];
    }
    PedalCommandGroup *group = m_dispatch.value(key, nullptr);
    if (!group)
        return {};
    const QString name = group->commandName(message);
    // Counts every message routed to a group, answered or not, starting from 1. With
    // dropOccurrence 2 and dropCount 2, the second and third occurrences lose their replies.
    const int occurrence = ++m_counters.commands[name];
    std::vector<MidiMessage> replies = group->handleAll(message, *this);
    *understood = !replies.empty() || group->tookWithoutReply();
    if (!m_faults.dropCommand.isEmpty() && name == m_faults.dropCommand && occurrence >= m_faults.dropOccurrence
        && occurrence < m_faults.dropOccurrence + m_faults.dropCount)
        replies.clear();
    return replies;
}

std::vector<MidiMessage> SimulatedPedal::receive(const MidiMessage &message)
{
    QMutexLocker lock(&m_mutex);
    ++m_counters.requests;
    // An unplugged pedal still counts the request, but dispatches nothing and records no gap.
    if (m_faults.unplugged)
        return {};
    const qint64 now = m_clock.nsecsElapsed();
    if (m_replyDeliveredNs >= 0) {
        // Measured from when the reply reached the program, latency included. A reply sent at 10
        // ms with 3 ms latency arrives at 13 ms, so a request at 20 ms gives 7 ms. A request
        // arriving earlier counts as 0.
        const double gapMs = double(std::max<qint64>(0, now - m_replyDeliveredNs)) / 1e6;
        ++m_counters.replyGaps;
        m_counters.replyGapTotalMs += gapMs;
        m_counters.replyGapMaxMs = std::max(m_counters.replyGapMaxMs, gapMs);
        // Only the first request after a reply counts as a gap.
        m_replyDeliveredNs = -1;
    }
    bool understood = false;
    std::vector<MidiMessage> replies = dispatch(message, &understood);
    if (!understood)
        ++m_counters.unanswered;

    std::vector<MidiMessage> out;
    // Checked again because a command may have set unplugged through goSilent during dispatch. A
    // silent pedal still carries the command out and counts it.
    if (m_faults.silent || m_faults.unplugged)
        return out;
    // Counts only requests that produced replies. With a limit of 2, the first two replies go out
    // (2, then 1, then 0) and every later one is cleared.
    if (!replies.empty() && m_faults.answerLimit >= 0) {
        if (m_faults.answerLimit == 0)
            replies.clear();
        else
            --m_faults.answerLimit;
    }
    // The first request after late is switched on returns whatever is held, which is nothing.
    if (m_faults.late) {
        // The replies held back from the last request go out now; these wait.
        out = std::move(m_heldReplies);
        m_heldReplies = std::move(replies);
    } else {
        out = std::move(replies);
    }
    m_counters.replies += int(out.size());
    if (!out.empty())
        m_replyDeliveredNs = now + qint64(std::max(0, m_faults.latencyMs)) * 1000000;
    return out;
}

const PedalModel &SimulatedPedal::model() const
{
    return m_model;
}

SimulatedPedal::Mode SimulatedPedal::mode() const
{
    // Atomic, so it can be read without the lock.
    return m_mode.load();
}

void SimulatedPedal::setMode(Mode mode)
{
    QMutexLocker lock(&m_mutex);
    changeMode(mode);
}

void SimulatedPedal::changeMode(Mode mode)
{
    // Setting the same mode stores nothing, restores nothing and does not call the observer.
    if (m_mode == mode)
        return;
    m_mode = mode;
    // Files live in the flash while the pedal is in update mode; starting
    // normally, it runs with whatever file system the flash then holds.
    if (mode == Mode::FirmwareUpdate) {
        FlashFileSystem::store(m_flash, m_model, m_fileSystem);
    } else if (FlashFileSystem::restore(m_flash, m_fileSystem, m_patchStore)) {
        fileSystemChanged();
    }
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
    // Held replies would otherwise go out with the first request after late is switched on again.
    if (!faults.late)
        m_heldReplies.clear();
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
    m_replyDeliveredNs = -1;
}

void SimulatedPedal::setModeObserver(std::function<void(Mode)> observer)
{
    QMutexLocker lock(&m_mutex);
    m_modeObserver = std::move(observer);
}

unsigned char SimulatedPedal::modelByte() const
{
    // Affects only the replies; dispatch still matches incoming messages against the model's own
    // id.
    return m_faults.modelByte.value_or(m_model.id);
}

MidiMessage SimulatedPedal::zoomReply(std::initializer_list<unsigned char> tail) const
{
    MidiMessage reply = {0xF0, 0x52, 0x00, modelByte()};
    reply.insert(reply.end(), tail);
    reply.push_back(0xF7);
    return reply;
}

PedalFileSystem SimulatedPedal::fileSystem() const
{
    QMutexLocker lock(&m_mutex);
    return m_fileSystem;
}

void SimulatedPedal::setFileSystem(const PedalFileSystem &fileSystem)
{
    QMutexLocker lock(&m_mutex);
    m_fileSystem = fileSystem;
    // Rewriting the flash keeps it in step, so a later mode change or a saved flash image carries
    // the new files.
    FlashFileSystem::store(m_flash, m_model, m_fileSystem);
    fileSystemChanged();
}

void SimulatedPedal::setFlashContents(const QByteArray &contents)
{
    QMutexLocker lock(&m_mutex);
    m_flash.setContents(contents);
    // A first-generation pedal changes its effects only through the flash.
    if (m_mode == Mode::Normal && DeviceManager::instance()->effectGenerationOf(m_model.number) == 1)
        FlashFileSystem::restore(m_flash, m_fileSystem, m_patchStore);
}

FileSystemFaults SimulatedPedal::fileSystemFaults() const
{
    QMutexLocker lock(&m_mutex);
    return m_fileSystemFaults;
}

void SimulatedPedal::setFileSystemFaults(const FileSystemFaults &faults)
{
    QMutexLocker lock(&m_mutex);
    m_fileSystemFaults = faults;
}

void SimulatedPedal::setFileSystemObserver(std::function<void(const PedalFileSystem &)> observer)
{
    QMutexLocker lock(&m_mutex);
    m_fileSystemObserver = std::move(observer);
}

void SimulatedPedal::fileSystemChanged()
{
    if (m_fileSystemObserver)
        m_fileSystemObserver(m_fileSystem);
}

PedalPatchStore SimulatedPedal::patchStore() const
{
    QMutexLocker lock(&m_mutex);
    return m_patchStore;
}

void SimulatedPedal::setPatchStore(const PedalPatchStore &store)
{
    QMutexLocker lock(&m_mutex);
    // Unlike setFileSystem, this leaves the flash as it is.
    m_patchStore = store;
}

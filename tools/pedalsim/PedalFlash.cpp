/*
 * Models a pedal's flash as a byte array under one mutex. It is sized from the device catalogue's
 * areas and starts erased to FF; writing can only clear bits, and the file-system area can be read
 * and replaced on its own. Alongside the memory it keeps the test faults and counters of erase and
 * block messages. setFaults() restarts the block count that dropThisBlock() compares with the
 * silent block.
 */
#include "PedalFlash.h"

#include "device/Device.h"
#include "device/DeviceManager.h"

namespace {
constexpr quint32 megabyte = 1024 * 1024;
constexpr quint32 defaultSize = 8 * megabyte;
}

PedalFlash::PedalFlash(int modelNumber)
{
    quint32 end = 0;
    // Without a catalogue entry the file-system area stays empty at offset 0, and the memory takes
    // the default 8 MB.
    if (const Device *device = DeviceManager::instance()->device(modelNumber)) {
        const struct { qint32 offset, pages; } areas[] = {
            {device->fwMainOffset(), device->fwMainPageSize()},
            {device->fwMainInfoOffset(), device->fwMainInfoPageSize()},
            {device->fwPresetOffset(), device->fwPresetPageSize()},
            {device->fwFsOffset(), device->fwFsPageSize()},
        };
        for (const auto &area : areas)
            end = qMax(end, quint32(area.offset) + quint32(area.pages) * 4096);
        m_fsOffset = quint32(device->fwFsOffset());
        m_fsByteSize = quint32(device->fwFsPageSize()) * 4096;
    }
    // Rounded up to whole megabytes: an end of 0x150000 gives 2 MB.
    const quint32 size = end == 0 ? defaultSize : (end + megabyte - 1) / megabyte * megabyte;
    m_memory = QByteArray(int(size), '\xFF');
}

int PedalFlash::size() const
{
    QMutexLocker lock(&m_mutex);
    return m_memory.size();
}

bool PedalFlash::inRange(quint32 address, quint32 count) const
{
    // Compared in 64 bits, so an address near the top of quint32 plus a count cannot wrap back
    // into range.
    return quint64(address) + count <= quint64(m_memory.size());
}

bool PedalFlash::erase(quint32 address, quint32 count)
{
    QMutexLocker lock(&m_mutex);
    if (!inRange(address, count))
        return false;
    m_memory.replace(int(address), int(count), QByteArray(int(count), '\xFF'));
    return true;
}

bool PedalFlash::program(quint32 address, const QByteArray &data)
{
    QMutexLocker lock(&m_mutex);
    if (!inRange(address, quint32(data.size())))
        return false;
    char *memory = m_memory.data() + address;
    for (int i = 0; i < data.size(); ++i)
        memory[i] = char(memory[i] & data[i]); // programming only clears bits
    return true;
}

QByteArray PedalFlash::read(quint32 address, quint32 count) const
{
    QMutexLocker lock(&m_mutex);
    return inRange(address, count) ? m_memory.mid(int(address), int(count)) : QByteArray();
}

QByteArray PedalFlash::contents() const
{
    QMutexLocker lock(&m_mutex);
    return m_memory;
}

void PedalFlash::setContents(const QByteArray &contents)
{
    QMutexLocker lock(&m_mutex);
    // Filled with FF first, so a shorter image leaves the rest erased; a longer one is cut to the
    // memory's size.
    m_memory.fill('\xFF');
    m_memory.replace(0, qMin(contents.size(), m_memory.size()), contents.left(m_memory.size()));
}

QByteArray PedalFlash::fsArea() const
{
    return read(m_fsOffset, m_fsByteSize);
}

void PedalFlash::setFsArea(const QByteArray &image)
{
    // Erasing first lets programming write any bits; an image shorter than the area leaves its
    // tail erased, and a longer one is cut to the area.
    erase(m_fsOffset, m_fsByteSize);
    program(m_fsOffset, image.left(int(m_fsByteSize)));
}

PedalFlash::Faults PedalFlash::faults() const
{
    QMutexLocker lock(&m_mutex);
    return m_faults;
}

void PedalFlash::setFaults(const Faults &faults)
{
    QMutexLocker lock(&m_mutex);
    m_faults = faults;
    m_blocksSinceFaults = 0;
}

bool PedalFlash::dropThisBlock()
{
    QMutexLocker lock(&m_mutex);
    ++m_blocksSinceFaults;
    // With silentBlock 3 and silentBlockRepeats 2, blocks 3 and 4 after setFaults() are dropped; a
    // repeat count below 1 still drops one block.
    return m_faults.silentBlock > 0 && m_blocksSinceFaults >= m_faults.silentBlock
           && m_blocksSinceFaults < m_faults.silentBlock + qMax(1, m_faults.silentBlockRepeats);
}

int PedalFlash::eraseCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_eraseCount;
}

int PedalFlash::blockCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_blockCount;
}

// The counters move only when callers count; erase() and program() leave them alone.
void PedalFlash::countErase()
{
    QMutexLocker lock(&m_mutex);
    ++m_eraseCount;
}

void PedalFlash::countBlock()
{
    QMutexLocker lock(&m_mutex);
    ++m_blockCount;
}

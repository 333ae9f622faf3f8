/*
 * Simulates a pedal's file-system commands (command 0x60) over SysEx: listing, opening, chunked
 * reading and writing, deleting, usage queries and a two-step close. A request that does not match
 * its exact byte layout gets no reply at all. State kept between requests includes the open file
 * and its mode, the read position, a listing snapshot, a pending data reply, whether the last
 * operation succeeded, and the chunks moved since the last close. Reading takes two steps: Read
 * answers with an acknowledgement and stores the data message, and the next Status returns it.
 * Fault settings of the active file system distort replies so clients can be tested.
 */
#include "FileSystemCommands.h"

#include "SimulatedPedal.h"

namespace {

constexpr int fileCommand = 0x60;
// Both reading and writing move at most 512 bytes per chunk.
constexpr int chunkBytes = 512;
// 12 characters fit an 8.3 name: 8, a dot and 3.
constexpr int nameFieldBytes = 12;

enum SubCommand : unsigned char {
    Status = 0x05,
    CloseStep2 = 0x09,
    Open = 0x20,
    CloseStep1 = 0x21,
    Read = 0x22,
    WriteChunk = 0x23,
    Delete = 0x24,
    FindFirst = 0x25,
    FindNext = 0x26,
    WritePreamble = 0x27,
    Usage = 0x29,
};

// The message from byte 5 on, without F7, equals the given bytes, optionally
// followed by one 00 (real clients send both forms of some requests).
bool bodyIs(const MidiMessage &message, std::initializer_list<unsigned char> body, bool trailingZeroAllowed)
{
    const std::size_t size = message.size();
    // Five header bytes, the body and F7. {Status, 0x00} makes an 8-byte message, or 9 bytes when
    // the optional 00 sits before F7.
    const std::size_t bare = 5 + body.size() + 1;
    if (size != bare && !(trailingZeroAllowed && size == bare + 1 && message[size - 2] == 0x00))
        return false;
    // Only the body bytes from offset 5 are compared, so the optional trailing 00 passes unchecked
    // here.
    return std::equal(body.begin(), body.end(), message.begin() + 5);
}

// The NUL-terminated name starting at offset, which must end the message (… name 00 F7).
std::optional<QString> trailingName(const MidiMessage &message, std::size_t offset)
{
    // The byte before F7 must be 00. When that 00 sits right at offset, the name has zero
    // characters; validName refuses such a name for writing.
    if (message.size() < offset + 2 || message[message.size() - 2] != 0x00)
        return std::nullopt;
    QString name;
    for (std::size_t i = offset; i < message.size() - 2; ++i) {
        // An embedded 00 or any byte of 0x80 or above rejects the whole request, so names are
        // 7-bit ASCII.
        if (message[i] == 0x00 || message[i] >= 0x80)
            return std::nullopt;
        name.append(QChar(message[i]));
    }
    return name;
}

bool validName(const QString &name)
{
    if (name.isEmpty() || name.size() > nameFieldBytes || name.contains(QLatin1Char('*')))
        return false;
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // Without a dot, at most 8 characters; with one, at most 8 before the last dot and 3 after it.
    // "COMP.ZD2" has its dot at 4 and a 3-letter extension, so it passes.
    return dot < 0 ? name.size() <= 8 : dot <= 8 && name.size() - dot - 1 <= 3;
}

}

std::vector<int> FileSystemCommands::keys() const
{
    return {fileCommand};
}

QString FileSystemCommands::commandName(const MidiMessage &message) const
{
    // Byte 5 is the sub-command; a message of 5 bytes or fewer is named "fsUnknown". For Open,
    // byte 6 = 01 means writing.
    switch (message.size() > 5 ? message[5] : 0) {
    case Status: return QStringLiteral("fsStatus");
    case CloseStep2: return QStringLiteral("fsClose2");
    case Open: return message.size() > 6 && message[6] == 0x01 ? QStringLiteral("fsOpenWrite") : QStringLiteral("fsOpenRead");
    case CloseStep1: return QStringLiteral("fsClose1");
    case Read: return QStringLiteral("fsRead");
    case WriteChunk: return QStringLiteral("fsWriteChunk");
    case Delete: return QStringLiteral("fsDelete");
    case FindFirst: return QStringLiteral("fsFindFirst");
    case FindNext: return QStringLiteral("fsFindNext");
    case WritePreamble: return QStringLiteral("fsWritePreamble");
    case Usage: return QStringLiteral("fsUsage");
    }
    return QStringLiteral("fsUnknown");
}

MidiMessage FileSystemCommands::status(const SimulatedPedal &pedal, bool success)
{
    // The recorded result is what a later plain Status request reports.
    m_lastSucceeded = success;
    if (success)
        return pedal.zoomReply({0x60, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00});
    return pedal.zoomReply({0x60, 0x03, 0x7A, 0x7F, 0x7F, 0x7F, 0x0F});
}

MidiMessage FileSystemCommands::entry(SimulatedPedal &pedal, const QString &name) const
{
    // The size reported is that of the file's current contents.
    return entry(pedal, name, quint32(pedal.activeFileSystem().file(name).size()));
}

MidiMessage FileSystemCommands::entry(SimulatedPedal &pedal, const QString &name, quint32 byteSize) const
{
    // 04 <sub-command echo> 8 bytes of directory data, the 12-byte name field,
    // an attribute byte, 2 bytes, the size, F7.
    MidiMessage reply = {0xF0, 0x52, 0x00, pedal.modelByte(), 0x60, 0x04, 0x25, 0x00, 0x00, 0x00,
                         0x00, 0x00, 0x00, 0x00, 0x00};
    MidiMessage field;
    MidiEncoding::appendName(field, name);
    // resize pads the name with 00 up to 12 bytes and drops anything past the 12th.
    field.resize(nameFieldBytes, 0x00);
    reply.insert(reply.end(), field.begin(), field.end());
    reply.push_back(0x20); // attribute: an archived file
    reply.push_back(0x00);
    reply.push_back(0x00);
    MidiEncoding::encode32(reply, byteSize);
    reply.push_back(0xF7);
    // Cutting to 21 bytes keeps the 15-byte header and only 6 of the 12 name bytes before the
    // closing F7.
    if (pedal.activeFileSystemFaults().truncatedEntries.contains(name)) {
        reply.resize(21);
        reply.push_back(0xF7);
    }
    return reply;
}

std::optional<MidiMessage> FileSystemCommands::handle(const MidiMessage &message, SimulatedPedal &pedal)
{
    // Outside Normal mode, and for messages under 7 bytes, the pedal stays silent.
    if (pedal.mode() != SimulatedPedal::Mode::Normal || message.size() < 7)
        return std::nullopt;
    switch (message[5]) {
    case Status:
        if (!bodyIs(message, {Status, 0x00}, false))
            return std::nullopt;
        // A stored data message is returned once, in place of the status reply, and then
        // discarded.
        if (m_pendingData) {
            MidiMessage data = *m_pendingData;
            m_pendingData.reset();
            return data;
        }
        return status(pedal, m_lastSucceeded);
    case FindFirst:
        return findFirst(message, pedal);
    case FindNext:
        if (!bodyIs(message, {FindNext, 0x00, 0x00, 0x2A, 0x00}, false))
            return std::nullopt;
        return findNext(pedal);
    case Usage: {
        if (!bodyIs(message, {Usage}, false) && !bodyIs(message, {Usage, 0x00, 0x00, 0x00, 0x00, 0x00}, false))
            return std::nullopt;
        const PedalFileSystem &fs = pedal.activeFileSystem();
        MidiMessage reply = {0xF0, 0x52, 0x00, pedal.modelByte(), 0x60, 0x04, 0x29, 0x00, 0x00, 0x00, 0x00};
        const FileSystemFaults &faults = pedal.activeFileSystemFaults();
        // A non-zero reportedTotalBytes switches both figures to the configured values; otherwise
        // they are counted in pages times the bytes per page.
        const bool reported = faults.reportedTotalBytes != 0;
        MidiEncoding::encode32(reply, reported ? faults.reportedTotalBytes : fs.capacityPages() * PedalFileSystem::pageDataBytes);
        MidiEncoding::encode32(reply, reported ? faults.reportedFreeBytes : fs.freePages() * PedalFileSystem::pageDataBytes);
        // With 5-byte values, 16 bytes keep the 11-byte header and the total but drop the free
        // figure.
        if (faults.shortUsageReply)
            reply.resize(16);
        reply.push_back(0xF7);
        return reply;
    }
    case Delete:
        return remove(message, pedal);
    case WritePreamble:
        if (!bodyIs(message, {WritePreamble}, false))
            return std::nullopt;
        // The preamble only acknowledges; it changes no state.
        return status(pedal, true);
    case Open:
        return open(message, pedal);
    case Read:
        // Read accepts only this fixed parameter block; the chunk size is always chunkBytes.
        if (!bodyIs(message, {Read, 0x14, 0x2F, 0x60, 0x00, 0x0C, 0x00, 0x04, 0x00, 0x00, 0x00}, false))
            return std::nullopt;
        return readChunk(pedal);
    case WriteChunk:
        return writeChunk(message, pedal);
    case CloseStep1:
        if (!bodyIs(message, {CloseStep1, 0x40, 0x00, 0x00, 0x00, 0x00}, true))
            return std::nullopt;
        return close(pedal);
    case CloseStep2:
        // Real clients send it with and without the 00.
        if (!bodyIs(message, {CloseStep2}, true))
            return std::nullopt;
        return status(pedal, true);
    }
    return std::nullopt;
}

std::optional<MidiMessage> FileSystemCommands::findFirst(const MidiMessage &message, SimulatedPedal &pedal)
{
    if (message.size() < 10 || message[6] != 0x00 || message[7] != 0x00)
        return std::nullopt;
    const std::optional<QString> name = trailingName(message, 8);
    if (!name)
        return std::nullopt;
    const PedalFileSystem &fs = pedal.activeFileSystem();
    // "*" takes a snapshot of all names and answers its first entry. Any other name answers a
    // single entry and clears the snapshot, so a following FindNext reports failure unless the
    // endless-listing setting is on.
    if (*name == QLatin1String("*")) {
        m_listing = fs.names();
        m_listingPosition = 0;
        return findNext(pedal);
    }
    m_listing.clear();
    if (!fs.contains(*name))
        return status(pedal, false);
    m_lastSucceeded = true;
    return entry(pedal, *name);
}

std::optional<MidiMessage> FileSystemCommands::findNext(SimulatedPedal &pedal)
{
    const PedalFileSystem &fs = pedal.activeFileSystem();
    // Files deleted since the listing started are skipped.
    while (m_listingPosition < m_listing.size() && !fs.contains(m_listing.at(m_listingPosition)))
        ++m_listingPosition;
    if (m_listingPosition >= m_listing.size()) {
        if (!pedal.activeFileSystemFaults().endlessListing)
            return status(pedal, false);
        m_lastSucceeded = true;
        // Past the real names, the position keeps counting and names are invented from it:
        // position 42 gives "N0000042.ZD2". The modulo keeps them to seven digits, so they fit the
        // 12-byte field. Each claims 100 bytes.
        const QString invented = QStringLiteral("N%1.ZD2").arg(m_listingPosition++ % 10000000, 7, 10, QLatin1Char('0'));
        return entry(pedal, invented, 100);
    }
    m_lastSucceeded = true;
    return entry(pedal, m_listing.at(m_listingPosition++));
}

std::optional<MidiMessage> FileSystemCommands::open(const MidiMessage &message, SimulatedPedal &pedal)
{
    // Byte 6 is 01 for writing and 02 for reading. Bytes 7 to 15 must be zero, and the name starts
    // at byte 16.
    if (message.size() < 18 || (message[6] != 0x01 && message[6] != 0x02))
        return std::nullopt;
    for (std::size_t i = 7; i < 16; ++i)
        if (message[i] != 0x00)
            return std::nullopt;
    const std::optional<QString> name = trailingName(message, 16);
    if (!name)
        return std::nullopt;
    PedalFileSystem &fs = pedal.activeFileSystem();
    const FileSystemFaults &faults = pedal.activeFileSystemFaults();
    const bool forWriting = message[6] == 0x01;
    // Only one file can be open at a time; every Open fails until a close.
    if (m_openMode != OpenMode::None)
        return status(pedal, false);
    if (forWriting) {
        // The empty file is created at open, so it already counts as existing and shows up in
        // listings.
        if (!validName(*name) || fs.contains(*name) || faults.refuseWrite || fs.freePages() == 0)
            return status(pedal, false);
        fs.put(*name, QByteArray());
        m_openMode = OpenMode::Write;
    } else {
        // The notFound setting makes an existing file fail to open for reading.
        if (!fs.contains(*name) || faults.notFound.contains(*name))
            return status(pedal, false);
        m_openMode = OpenMode::Read;
        m_readPosition = 0;
    }
    m_openName = *name;
    m_lastSucceeded = true;
    return pedal.zoomReply({0x60, 0x04, 0x20, 0x00, 0x00, 0x00, 0x00});
}

void FileSystemCommands::chunkMoved(SimulatedPedal &pedal)
{
    ++m_chunksMoved;
    const int limit = pedal.activeFileSystemFaults().silentAfterChunks;
    // A negative limit disables silencing. With a limit of 3, the pedal goes silent after the
    // third chunk moved since the last close.
    if (limit >= 0 && m_chunksMoved >= limit)
        pedal.goSilent();
}

std::optional<MidiMessage> FileSystemCommands::readChunk(SimulatedPedal &pedal)
{
    if (m_openMode != OpenMode::Read)
        return status(pedal, false);
    const FileSystemFaults &faults = pedal.activeFileSystemFaults();
    // The file is fetched afresh for every chunk, so a change between reads shows up in later
    // chunks.
    QByteArray file = pedal.activeFileSystem().file(m_openName);
    if (faults.endOfFileAfter.contains(m_openName))
        file = file.left(faults.endOfFileAfter.value(m_openName));
    QByteArray chunk = file.mid(m_readPosition, chunkBytes);
    // Past the end, endlessData fills each chunk with its own index: at position 1024 the chunk is
    // 512 bytes of 0x02.
    if (chunk.isEmpty() && faults.endlessData)
        chunk = QByteArray(chunkBytes, char(m_readPosition / chunkBytes));
    // The position advances by a full chunk even when the chunk was short or empty.
    m_readPosition += chunkBytes;
    // Halving rounds up, so 512 bytes become 256 and 1 byte stays 1.
    if (faults.halfChunks)
        chunk.truncate((chunk.size() + 1) / 2);
    // F0 52 00 id 60 04 22 01 00 <length, 14 bits>, the packed chunk, its checksum, F7;
    // a chunk of 0 bytes is the end of the file.
    MidiMessage data = {0xF0, 0x52, 0x00, pedal.modelByte(), 0x60, 0x04, 0x22, 0x01, 0x00};
    // wrongDataLength announces one byte more than is actually packed.
    MidiEncoding::encode14(data, quint32(chunk.size() + (faults.wrongDataLength ? 1 : 0)));
    MidiEncoding::pack7(data, reinterpret_cast<const unsigned char *>(chunk.constData()), std::size_t(chunk.size()));
    quint32 checksum = MidiEncoding::checksum32(chunk);
    if (faults.corruptChecksum && !chunk.isEmpty())
        checksum ^= 0x1;
    MidiEncoding::encode32(data, checksum);
    data.push_back(0xF7);
    // Keeping 11 bytes leaves the header and the length bytes but no data or checksum. Empty
    // end-of-file chunks are spared.
    if (faults.truncatedData && !chunk.isEmpty()) {
        data.resize(11);
        data.push_back(0xF7);
    }
    // The data goes out on the next Status request; this request itself only gets an
    // acknowledgement.
    m_pendingData = data;
    m_lastSucceeded = true;
    MidiMessage ack = pedal.zoomReply({0x60, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00});
    // The empty end-of-file chunk does not count toward going silent.
    if (!chunk.isEmpty())
        chunkMoved(pedal);
    return ack;
}

std::optional<MidiMessage> FileSystemCommands::writeChunk(const MidiMessage &message, SimulatedPedal &pedal)
{
    // 23 40 00 00 00 00 <length, 5 bytes> <packed chunk> <checksum, 5 bytes> [00] F7
    const std::size_t head = 11;
    // The minimum is the 11 head bytes, 5 length bytes, 5 checksum bytes and F7. Bytes 6 to 10
    // must be 40 00 00 00 00.
    if (message.size() < head + 5 + 5 + 1 || message[6] != 0x40 || message[7] || message[8] || message[9] || message[10])
        return std::nullopt;
    std::size_t end = message.size() - 1;
    const quint32 length = MidiEncoding::decode32(message, head);
    // A declared length of 0 or more than 512 fails with a status reply rather than silence.
    if (length == 0 || length > chunkBytes)
        return status(pedal, false);
    // With or without the 00 before F7: the packed length tells which.
    const std::size_t packed = MidiEncoding::packedLength(length);
    // end points at F7. When exactly one byte more than packed data plus checksum precedes it, and
    // that byte is 00, it is the optional trailing zero and is excluded.
    if (end - (head + 5) == packed + 5 + 1 && message[end - 1] == 0x00)
        --end;
    if (end - (head + 5) != packed + 5)
        return std::nullopt;
    const QByteArray chunk = MidiEncoding::unpack7(message.data() + head + 5, packed);
    const quint32 checksum = MidiEncoding::decode32(message, head + 5 + packed);
    PedalFileSystem &fs = pedal.activeFileSystem();
    // The unpacked size must equal the declared length and the checksum must match. Any failure
    // leaves the file unchanged.
    if (m_openMode != OpenMode::Write || quint32(chunk.size()) != length || MidiEncoding::checksum32(chunk) != checksum)
        return status(pedal, false);
    const QByteArray grown = fs.file(m_openName) + chunk;
    // The whole grown file must fit; a chunk that does not fit is refused entirely, not partly
    // written.
    if (!fs.fits(m_openName, quint32(grown.size())))
        return status(pedal, false);
    fs.put(m_openName, grown);
    m_lastSucceeded = true;
    chunkMoved(pedal);
    return pedal.zoomReply({0x60, 0x04, 0x23, 0x00, 0x00, 0x00, 0x00});
}

std::optional<MidiMessage> FileSystemCommands::remove(const MidiMessage &message, SimulatedPedal &pedal)
{
    const std::optional<QString> name = trailingName(message, 6);
    if (!name)
        return std::nullopt;
    // The open file cannot be deleted, whether it is open for reading or writing.
    if (m_openMode != OpenMode::None && *name == m_openName)
        return status(pedal, false);
    if (!pedal.activeFileSystem().remove(*name))
        return status(pedal, false);
    pedal.fileSystemChanged();
    return status(pedal, true);
}

std::optional<MidiMessage> FileSystemCommands::close(SimulatedPedal &pedal)
{
    // Closing resets all per-file state, including a stored data reply that was never fetched. It
    // reports success even when nothing was open.
    const bool wasWriting = m_openMode == OpenMode::Write;
    m_openMode = OpenMode::None;
    m_openName.clear();
    m_pendingData.reset();
    m_chunksMoved = 0;
    // Only a finished write notifies the pedal; reads leave the contents as they were.
    if (wasWriting)
        pedal.fileSystemChanged();
    return status(pedal, true);
}

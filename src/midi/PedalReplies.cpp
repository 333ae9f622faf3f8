/*
 * Parses each file-system reply in two steps. headerError first checks its shape: length, fixed
 * bytes, model byte, reply code and seven-bit content. Then the fields are read. Every failure
 * becomes a Parsed whose error names the reply kind and shows its bytes. acknowledgement and
 * lookup test for the status shape first, because a refused request or an exhausted listing is
 * answered with a status reply instead. Five-byte numeric fields go through number, which checks
 * bounds and the top byte before decoding.
 */
#include "midi/PedalReplies.h"

#include <algorithm>

namespace PedalReplies {

namespace {

constexpr unsigned char statusCode = 0x03;
constexpr unsigned char answerCode = 0x04;
constexpr std::size_t entryNameOffset = 15;
constexpr std::size_t entryNameBytes = 12;
constexpr std::size_t entrySizeOffset = 30;

QString describe(const MidiMessage &reply)
{
    return reply.empty() ? QStringLiteral("an empty message") : MidiEncoding::hexSpaced(reply);
}

// Empty when the reply is F0 52 00 id 60 code ... F7 with the given length (or
// at least minimumLength when length is 0) and 7-bit bytes in between.
QString headerError(const MidiMessage &reply, unsigned char modelId, unsigned char code, std::size_t length,
                    std::size_t minimumLength = 0)
{
    const std::size_t size = reply.size();
    // A nonzero length demands exactly that size. With length 0, only minimumLength is enforced,
    // which data uses for its variable-sized replies. The size test comes first so that the index
    // reads below stay inside the message: every caller asks for at least 12 bytes, so reply[5]
    // always exists.
    if (length ? size != length : size < minimumLength)
        return QStringLiteral("%1 bytes where %2%3 belong: %4")
            .arg(qulonglong(size))
            .arg(length ? QString() : QStringLiteral("at least "))
            .arg(qulonglong(length ? length : minimumLength))
            .arg(describe(reply));
    if (reply[0] != 0xF0 || reply[1] != 0x52 || reply[2] != 0x00 || reply[4] != 0x60 || reply[size - 1] != 0xF7)
        return QStringLiteral("not a file-system reply of the pedal: %1").arg(describe(reply));
    // The model byte and reply code are tested apart from the fixed bytes, so the error can show
    // the found and the expected value in two-digit hex, e.g. "model byte 6e where 58 belongs".
    if (reply[3] != modelId)
        return QStringLiteral("model byte %1 where %2 belongs: %3")
            .arg(uint(reply[3]), 2, 16, QLatin1Char('0'))
            .arg(uint(modelId), 2, 16, QLatin1Char('0'))
            .arg(describe(reply));
    if (reply[5] != code)
        return QStringLiteral("reply code %1 where %2 belongs: %3")
            .arg(uint(reply[5]), 2, 16, QLatin1Char('0'))
            .arg(uint(code), 2, 16, QLatin1Char('0'))
            .arg(describe(reply));
    // Only the bytes between F0 and F7 are checked, since those two bytes are 0x80 or more by
    // definition.
    for (std::size_t i = 1; i + 1 < size; ++i)
        if (reply[i] >= 0x80)
            return QStringLiteral("a byte of 0x80 or more inside the message: %1").arg(describe(reply));
    return QString();
}

// True for any well-formed status reply of this model, whatever its code bytes say. Used to tell a
// refusal from a wrong answer.
bool isStatusShape(const MidiMessage &reply, unsigned char modelId)
{
    return headerError(reply, modelId, statusCode, statusBytes).isEmpty();
}

template <typename T>
Parsed<T> failed(const QString &error)
{
    Parsed<T> parsed;
    parsed.error = error;
    return parsed;
}

// A five-byte number as encode32 writes it: the last byte holds only four bits.
std::optional<quint32> number(const MidiMessage &reply, std::size_t offset)
{
    // The bounds test keeps decode32 inside the reply. The fifth byte may not exceed 0x0F because
    // four 7-bit bytes plus 4 bits make the 32 bits of the value.
    if (offset + 5 > reply.size() || reply[offset + 4] > 0x0F)
        return std::nullopt;
    return MidiEncoding::decode32(reply, offset);
}

}

Parsed<bool> status(const MidiMessage &reply, unsigned char modelId)
{
    const QString error = headerError(reply, modelId, statusCode, statusBytes);
    if (!error.isEmpty())
        return failed<bool>(QStringLiteral("status reply: ") + error);
    Parsed<bool> parsed;
    // In a 12-byte reply these are bytes 6 to 10. A single nonzero byte makes the value false,
    // while the reply still parses without error.
    parsed.value = std::all_of(reply.begin() + 6, reply.end() - 1, [](unsigned char b) { return b == 0; });
    return parsed;
}

Parsed<bool> acknowledgement(const MidiMessage &reply, unsigned char modelId)
{
    // The default value is false with an empty error, so any status reply counts as a refusal
    // rather than an error. The status test must come first: both shapes are 12 bytes long, and a
    // status reply would otherwise fail on its reply code.
    Parsed<bool> parsed;
    if (isStatusShape(reply, modelId))
        return parsed; // a refusal
    const QString error = headerError(reply, modelId, answerCode, acknowledgementBytes);
    if (!error.isEmpty())
        return failed<bool>(QStringLiteral("acknowledgement: ") + error);
    parsed.value = true;
    return parsed;
}

Parsed<Entry> entry(const MidiMessage &reply, unsigned char modelId)
{
    const QString error = headerError(reply, modelId, answerCode, entryBytes);
    if (!error.isEmpty())
        return failed<Entry>(QStringLiteral("entry reply: ") + error);
    Parsed<Entry> parsed;
    // The name runs up to the first 00 of its field (a 12-character name fills it).
    for (std::size_t i = entryNameOffset; i < entryNameOffset + entryNameBytes && reply[i] != 0; ++i) {
        // Only bytes 0x21 to 0x7E are accepted, so a space inside a name refuses the whole reply.
        // A field "AB" followed by 00 yields the name "AB".
        if (reply[i] <= 0x20 || reply[i] >= 0x7F)
            return failed<Entry>(QStringLiteral("entry reply: a name with an unprintable byte: ") + describe(reply));
        parsed.value.name.append(QChar(reply[i]));
    }
    // A 00 in the first name byte leaves the name empty, which is refused.
    if (parsed.value.name.isEmpty())
        return failed<Entry>(QStringLiteral("entry reply: no name: ") + describe(reply));
    const std::optional<quint32> size = number(reply, entrySizeOffset);
    // A size above 16 × 1024 × 1024 = 16 777 216 bytes is refused as garbled.
    if (!size || *size > maxFileBytes)
        return failed<Entry>(QStringLiteral("entry reply: an impossible file size: ") + describe(reply));
    parsed.value.byteSize = *size;
    return parsed;
}

// Any status reply yields an empty optional with no error, whether or not its code bytes report
// success. Any other reply must be a full entry, and its error is passed through unchanged.
Parsed<std::optional<Entry>> lookup(const MidiMessage &reply, unsigned char modelId)
{
    Parsed<std::optional<Entry>> parsed;
    if (isStatusShape(reply, modelId))
        return parsed; // no such file, or the end of a listing
    const Parsed<Entry> found = entry(reply, modelId);
    if (!found.isOk())
        return failed<std::optional<Entry>>(found.error);
    parsed.value = found.value;
    return parsed;
}

Parsed<DataChunk> data(const MidiMessage &reply, unsigned char modelId)
{
    const QString error = headerError(reply, modelId, answerCode, 0, dataHeaderBytes + dataTrailerBytes);
    if (!error.isEmpty())
        return failed<DataChunk>(QStringLiteral("data reply: ") + error);
    // Bytes 6 to 8 must be 22 01 00; otherwise the reply answers something other than a read.
    if (reply[6] != 0x22 || reply[7] != 0x01 || reply[8] != 0x00)
        return failed<DataChunk>(QStringLiteral("data reply: not the answer to a read: ") + describe(reply));
    // Two seven-bit bytes, low first: 00 04 gives 4 << 7 = 512, the largest chunk allowed.
    const std::size_t length = std::size_t(reply[9]) | std::size_t(reply[10]) << 7;
    const std::size_t packed = reply.size() - dataHeaderBytes - dataTrailerBytes;
    // The packed byte count must equal what packing that length produces. A truncated or padded
    // reply is refused before anything is unpacked.
    if (length > std::size_t(chunkBytes) || MidiEncoding::packedLength(length) != packed)
        return failed<DataChunk>(QStringLiteral("data reply: its length field says %1 bytes, it carries %2 packed bytes: %3")
                                     .arg(qulonglong(length))
                                     .arg(qulonglong(packed))
                                     .arg(describe(reply)));
    // The checksum is the five bytes just before F7, starting at size − 6.
    const std::optional<quint32> checksum = number(reply, reply.size() - dataTrailerBytes);
    if (!checksum)
        return failed<DataChunk>(QStringLiteral("data reply: a malformed checksum: ") + describe(reply));
    Parsed<DataChunk> parsed;
    parsed.value.bytes = MidiEncoding::unpack7(reply.data() + dataHeaderBytes, packed);
    if (std::size_t(parsed.value.bytes.size()) != length)
        return failed<DataChunk>(QStringLiteral("data reply: the chunk does not unpack to its length: ") + describe(reply));
    parsed.value.endOfFile = length == 0;
    // A checksum mismatch does not fail the parse. It is only reported in checksumMatches, leaving
    // the decision to the caller.
    parsed.value.checksumMatches = MidiEncoding::checksum32(parsed.value.bytes) == *checksum;
    return parsed;
}

Parsed<Usage> usage(const MidiMessage &reply, unsigned char modelId)
{
    const QString error = headerError(reply, modelId, answerCode, usageBytes);
    if (!error.isEmpty())
        return failed<Usage>(QStringLiteral("usage reply: ") + error);
    // Total sits at bytes 11 to 15 and free at 16 to 20. A total of 0, or more free bytes than
    // total, is refused.
    const std::optional<quint32> total = number(reply, 11);
    const std::optional<quint32> free = number(reply, 16);
    if (!total || !free || *total == 0 || *free > *total)
        return failed<Usage>(QStringLiteral("usage reply: impossible sizes: ") + describe(reply));
    Parsed<Usage> parsed;
    parsed.value = {*total, *free};
    return parsed;
}

}

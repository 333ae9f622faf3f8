/*
 * Reads and writes little-endian unsigned integers of 1 to 4 bytes, zero-terminated Latin-1 text,
 * and chunks found by a tag and followed by a 4-byte length. The integer and text reads check
 * their bounds and return 0 or empty when out of range.
 */
#include "library/EffectFileBytes.h"

namespace EffectFileBytes {

namespace {
bool fits(const QByteArray &data, qint64 offset, int byteCount)
{
    // The sum is computed in qint64, so a large offset cannot overflow it.
    return byteCount >= 1 && byteCount <= 4 && offset >= 0 && offset + byteCount <= data.size();
}
}

quint32 uintAt(const QByteArray &data, qint64 offset, int byteCount)
{
    if (!fits(data, offset, byteCount))
        return 0;
    quint32 value = 0;
    // The byte at the offset ends up least significant: bytes 34 12 with byteCount 2 give 0x1234.
    // An out-of-range read gives 0, which looks the same as a stored zero.
    for (int i = byteCount - 1; i >= 0; --i)
        value = (value << 8) | quint8(data[int(offset) + i]);
    return value;
}

bool putUint(QByteArray &data, qint64 offset, quint32 value, int byteCount)
{
    if (!fits(data, offset, byteCount))
        return false;
    // Bits above byteCount bytes are dropped: 0x12345 with byteCount 2 writes 45 23.
    for (int i = 0; i < byteCount; ++i)
        data[int(offset) + i] = char((value >> (8 * i)) & 0xFF);
    return true;
}

QString textAt(const QByteArray &data, qint64 offset, bool *terminated)
{
    if (terminated)
        *terminated = false;
    if (offset < 0 || offset >= data.size())
        return {};
    const int start = int(offset);
    int end = data.indexOf('\0', start);
    if (end >= 0) {
        if (terminated)
            *terminated = true;
    } else {
        end = data.size();
    }
    return QString::fromLatin1(data.constData() + start, end - start);
}

bool chunk(const QByteArray &data, const QByteArray &tag, QByteArray *body)
{
    // Only the first occurrence of the tag counts. On false, body is left as it was; body must not
    // be null.
    const int at = data.indexOf(tag);
    if (at < 0)
        return false;
    const qint64 lengthAt = qint64(at) + tag.size();
    if (lengthAt + 4 > data.size())
        return false;
    const qint64 length = u32At(data, lengthAt);
    const qint64 start = lengthAt + 4;
    *body = data.mid(int(start), int(qMin<qint64>(length, data.size() - start)));
    return true;
}

}

/*
 * Implements the 7-bit-safe encodings of the pedal's SysEx payloads. Integers are split into 7-bit
 * groups, 8-bit data is packed seven bytes behind a header of their top bits, and a zlib-based
 * checksum, Latin-1 names and hex log text are provided. The appending functions only push onto
 * the message they are given.
 */
#include "midi/MidiEncoding.h"

#include <QByteArray>

#include <zlib.h>

namespace MidiEncoding {

void encode32(MidiMessage &out, uint32_t value)
{
    // Example: 300 (0x12C) gives 2C 02 00 00 00; the fifth byte takes the four bits left above bit
    // 27.
    for (int shift = 0; shift < 28; shift += 7)
        out.push_back(static_cast<unsigned char>((value >> shift) & 0x7F));
    out.push_back(static_cast<unsigned char>((value >> 28) & 0x0F));
}

uint32_t decode32(const unsigned char *data, std::size_t length)
{
    if (length != 5)
        return 0;
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= uint32_t(data[i] & 0x7F) << (7 * i);
    return value | (uint32_t(data[4]) << 28);
}

uint32_t decode32(const MidiMessage &message, std::size_t offset)
{
    if (offset + 5 > message.size())
        return 0;
    return decode32(message.data() + offset, 5);
}

void encode14(MidiMessage &out, uint32_t value)
{
    if (value > 0x3FFF)
        return;
    // Example: 200 gives 48 01.
    out.push_back(static_cast<unsigned char>(value & 0x7F));
    out.push_back(static_cast<unsigned char>((value >> 7) & 0x7F));
}

void pack7(MidiMessage &out, const unsigned char *data, std::size_t length)
{
    out.reserve(out.size() + packedLength(length));
    for (std::size_t start = 0; start < length; start += 7) {
        const std::size_t n = std::min<std::size_t>(7, length - start);
        unsigned char header = 0;
        for (std::size_t k = 0; k < n; ++k)
            header |= ((data[start + k] >> 7) & 1) << (6 - k);
        out.push_back(header);
        for (std::size_t k = 0; k < n; ++k)
            out.push_back(data[start + k] & 0x7F);
    }
}

MidiMessage pack7(const QByteArray &data)
{
    MidiMessage out;
    pack7(out, reinterpret_cast<const unsigned char *>(data.constData()), std::size_t(data.size()));
    return out;
}

std::size_t packedLength(std::size_t length)
{
    // Example: 10 bytes give one full group of 8 plus a header and 3 bytes, 12 in all.
    return length / 7 * 8 + (length % 7 ? length % 7 + 1 : 0);
}

QByteArray unpack7(const unsigned char *data, std::size_t length)
{
    QByteArray out;
    // pack7 never ends on a lone header byte, so such a length cannot come from it.
    if (length % 8 == 1)
        return out;
    out.reserve(int(length / 8 * 7 + 7));
    for (std::size_t start = 0; start < length; start += 8) {
        // The last group may be short: of 12 packed bytes, the second group yields 12-8-1 = 3
        // bytes.
        const std::size_t n = std::min<std::size_t>(7, length - start - 1);
        const unsigned char header = data[start];
        for (std::size_t k = 0; k < n; ++k)
            out.append(char(data[start + 1 + k] | (((header >> (6 - k)) & 1) << 7)));
    }
    return out;
}

uint32_t checksum32(const unsigned char *data, std::size_t length)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes lengths as uInt; feed large blocks in slices.
    while (length > 0) {
        // Slices of at most 2^30 bytes keep each length within zlib's uInt.
        const uInt slice = uInt(std::min<std::size_t>(length, 1u << 30));
        crc = crc32(crc, data, slice);
        data += slice;
        length -= slice;
    }
    return ~uint32_t(crc);
}

uint32_t checksum32(const QByteArray &data)
{
    return checksum32(reinterpret_cast<const unsigned char *>(data.constData()), std::size_t(data.size()));
}

void appendName(MidiMessage &out, const QString &name)
{
    for (const QChar c : name)
        out.push_back(c.unicode() > 0xFF ? '?' : static_cast<unsigned char>(c.unicode()));
}

QString readName(const MidiMessage &message, std::size_t offset)
{
    QString name;
    for (std::size_t i = offset; i < message.size() && message[i] != 0; ++i)
        name.append(QChar(message[i]));
    return name;
}

QString hexText(const MidiMessage &message)
{
    QString text;
    text.reserve(int(message.size() * 3));
    for (unsigned char byte : message)
        text += QStringLiteral("%1 ").arg(uint(byte), 2, 16, QLatin1Char('0'));
    return text;
}

QString hexSpaced(const MidiMessage &message)
{
    QString text = hexText(message);
    // Drops hexText's trailing space; an empty message gives an empty string.
    text.chop(1);
    return text;
}

}

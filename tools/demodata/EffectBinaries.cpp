/*
 * Assembles the byte images of the demo effect files and their support files. Each builder fills a
 * zero-initialised header at fixed offsets through the little-endian and text helpers, then
 * appends its payloads. It then calls finish, which pads with filler from the caller's Prng and
 * appends the demo marker, so the result has exactly the requested size. buildZd2 also writes
 * tag-length chunks and, once the size is final, stores a checksum of its body in the header.
 */
#include "EffectBinaries.h"

#include "library/DemoMarker.h"
#include "Prng.h"

#include <QBuffer>
#include <QtEndian>
#include <zlib.h>

namespace EffectBinaries {

namespace {

const QByteArray zdlLabel = QByteArrayLiteral("ZOOM EFFECT DLL SYSTEM VER 1.00");

// Writes through data() without growing the array, so the caller must already have sized it to
// cover offset + 4.
void putLe32(QByteArray &data, int offset, quint32 value)
{
    qToLittleEndian(value, reinterpret_cast<uchar *>(data.data() + offset));
}

void putText(QByteArray &data, int offset, const QByteArray &text)
{
    data.replace(offset, text.size(), text);
}

QByteArray chunk(const char *tag, const QByteArray &payload)
{
    // A chunk is the 4-byte tag, the payload length as a little-endian 32-bit value, then the
    // payload; a 20-byte payload gives a 28-byte chunk.
    QByteArray out(tag, 4);
    QByteArray length(4, '\0');
    putLe32(length, 0, quint32(payload.size()));
    return out + length + payload;
}

QByteArray toBmp(const BandPicture &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.toImage().save(&buffer, "BMP");
    return bytes;
}

// Pads with filler up to size - 16 and appends the marker.
void finish(QByteArray &data, int size, Prng &prng)
{
    const int end = size - DemoMarker::block().size();
    if (data.size() > end)
        qFatal("a file of %d bytes cannot hold its %d bytes of content and the marker", size, int(data.size()));
    data += filler(prng, end - data.size());
    data += DemoMarker::block();
}

}

QByteArray filler(Prng &prng, int size)
{
    QByteArray out;
    out.reserve(size);
    while (out.size() < size) {
        const quint64 word = prng.next();
        // Bytes of each 64-bit word are taken lowest first and the listed values are dropped, so
        // the number of words consumed depends on the draws; a size of zero or less returns an
        // empty array.
        for (int i = 0; i < 8 && out.size() < size; ++i) {
            const quint8 byte = quint8(word >> (8 * i));
            switch (byte) {
            case 0x00: case 0x70: case 0x7E: case 0xF6: case 0xFB: case 0xFC: case 0xFE: case 0xFF:
                continue;
            default:
                out.append(char(byte));
            }
        }
    }
    return out;
}

quint32 jamcrc(const QByteArray &data)
{
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef *>(data.constData()), uInt(data.size()));
    // zlib returns the standard CRC-32, which ends with an inversion; inverting again yields
    // JAMCRC, so empty data gives 0xFFFFFFFF.
    return quint32(crc) ^ 0xFFFFFFFFu;
}

QByteArray buildZdl(const ZdlFields &fields, Prng &prng)
{
    QByteArray data(DemoMarker::zdlIconOffset, '\0');
    putText(data, 28, zdlLabel);
    data[60] = char(fields.typeNumber);
    putLe32(data, 64, fields.effectIndex);
    putText(data, 68, fields.version.left(16));
    data += fields.compressedIcon;
    // A picture ending in a single byte must not be followed by the same byte, or a
    // reader would take the pair for a run.
    if (!fields.compressedIcon.isEmpty())
        data += char(quint8(fields.compressedIcon.back()) + 1);
    finish(data, fields.size, prng);
    return data;
}

QByteArray buildZd2(const Zd2Fields &fields, const BandPicture &icon, Prng &prng, int *iconOffset)
{
    QByteArray data(128, '\0');
    putText(data, 0, QByteArrayLiteral("ZDLF"));
    putLe32(data, 4, 0x78u);
    putLe32(data, 12, fields.families);
    putText(data, 89, fields.version.left(4));
    data[95] = char(fields.typeNumber);
    putLe32(data, 96, fields.effectIndex);
    putText(data, 100, fields.name.left(10));
    putText(data, 111, fields.typeWord.left(10));

    data += chunk("ICON", toBmp(icon));
    data += chunk("TXJ1", fields.descriptionJpn + QByteArray(1, '\0'));
    data += chunk("TXE1", fields.descriptionEng + QByteArray(1, '\0'));
    data += chunk("INFO", fields.info + QByteArray(1, '\0'));

    // The code area: the display picture sits a little way in, the rest is opaque.
    data += filler(prng, 48 + prng.below(64));
    *iconOffset = data.size();
    data += icon.bands();
    finish(data, fields.size, prng);
    // Runs after finish so the checksum covers the final filler. It spans offset 12 up to just
    // before the 16-byte trailing marker, which leaves out the first twelve header bytes,
    // including this checksum field itself.
    putLe32(data, 8, jamcrc(data.mid(12, data.size() - 12 - 16)));
    return data;
}

QByteArray buildZic(const BandPicture &picture)
{
    QByteArray data(32, '\0');
    data[8] = char(picture.width());
    data[10] = char(picture.height());
    data[12] = 1;
    data[14] = 1;
    putText(data, 16, DemoMarker::block());
    return data + picture.bands();
}

QByteArray buildBlob(int size, Prng &prng)
{
    QByteArray data;
    finish(data, size, prng);
    return data;
}

}

/*
 * Builds effect-file byte images in memory for tests. zdl and zd2 start from a filled buffer and
 * overwrite fields at fixed offsets, and zd2 also appends tagged chunks from offset 160 on. zic
 * and bmp produce icon bytes. The helpers write integers as four little-endian bytes and text with
 * a closing zero byte.
 */
#include "EffectFileFixtures.h"

#include <QBuffer>
#include <QImage>

namespace EffectFileFixtures {

namespace {
// Writes little-endian, so 0x01000035 at offset 64 becomes the bytes 35 00 00 01 at 64..67.
void putU32(QByteArray &data, int offset, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        data[offset + i] = char((value >> (8 * i)) & 0xFF);
}

void putText(QByteArray &data, int offset, const QByteArray &text)
{
    // Overwrites the text plus one zero byte, so "1.01" at 68 fills 68..72 without growing the
    // buffer.
    data.replace(offset, text.size() + 1, text + '\0');
}

QByteArray tagged(const QByteArray &tag, const QByteArray &body)
{
    // A chunk is the tag, then a four-byte body length, then the body, so "TXE1" with a 16-byte
    // body makes 24 bytes.
    QByteArray chunk = tag + QByteArray(4, 0) + body;
    putU32(chunk, tag.size(), quint32(body.size()));
    return chunk;
}
}

QByteArray zdl(int size, qint8 typeNumber, quint32 effectIndex, const QByteArray &version, char filler)
{
    // The buffer starts at no less than 128 bytes so the label and the fields up to offset 72 fit;
    // truncate then cuts it to the size asked for, even below 128.
    QByteArray data(qMax(size, 128), filler);
    data.replace(28, 31, "ZOOM EFFECT DLL SYSTEM VER 1.00");
    data[60] = char(typeNumber);
    putU32(data, 64, effectIndex);
    putText(data, 68, version);
    data.truncate(size);
    return data;
}

QByteArray zd2(const Zd2 &recipe)
{
    QByteArray data(qMax(recipe.size, 256), '\0');
    data.replace(0, 5, "ZDLFx");
    putText(data, 89, recipe.version);
    data[95] = char(recipe.typeNumber);
    putU32(data, 96, recipe.effectIndex);
    data.replace(100, recipe.name.size(), recipe.name);
    putText(data, 111, recipe.typeWord);
    int at = 160;
    if (recipe.withDescription) {
        const QByteArray chunk = tagged("TXE1", recipe.description + '\0');
        data.replace(at, chunk.size(), chunk);
        at += chunk.size();
    }
    if (recipe.withIcon) {
        const QByteArray chunk = tagged("ICON", recipe.icon);
        if (at + chunk.size() > data.size())
            data.resize(at + chunk.size());
        data.replace(at, chunk.size(), chunk);
        at += chunk.size();
    }
    // The result is never shorter than the chunks written, and otherwise has the size asked for.
    data.resize(qMax(recipe.size, at));
    return data;
}

QByteArray zic(quint8 width, quint8 height, quint8 flagA, quint8 flagB, int bitmapBytes, char bitmapFiller)
{
    const int header = flagA && flagB ? 32 : 16;
    QByteArray data(header, '\0');
    data[8] = char(width);
    data[10] = char(height);
    data[12] = char(flagA);
    data[14] = char(flagB);
    return data + QByteArray(bitmapBytes, bitmapFiller);
}

QByteArray bmp(int width, int height, int x, int y)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixel(x, y, qRgb(0, 0, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

}

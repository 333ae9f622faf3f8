/*
 * Turns the two icon formats of effect files into PNG data URLs at a common display height. ZIC
 * data is a header plus a one-bit bitmap laid out in 8-row bands, while the BMP of an ICON chunk
 * is decoded by Qt and reduced to two colours. Both paths end in toDataUrl, whose empty result is
 * how a failure shows.
 */
#include "library/EffectPicture.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

namespace EffectPicture {

namespace {

constexpr int widthOffset = 8;
constexpr int heightOffset = 10;
constexpr int flagAOffset = 12;
constexpr int flagBOffset = 14;
constexpr int shortHeader = 16;
constexpr int longHeader = 32;
// An icon chunk is a small picture; larger ones are not decoded at all.
constexpr int maxChunkSide = 1024;

QString toDataUrl(const QImage &image)
{
    // Stays empty when the image is null or saving fails, which makes the URL empty too.
    QByteArray png;
    if (!image.isNull()) {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    const QByteArray base64 = png.toBase64();
    return base64.isEmpty() ? QString() : QStringLiteral("data:image/png;base64,") + QString::fromLatin1(base64);
}

QImage scaledToShownHeight(const QImage &image)
{
    return image.scaledToHeight(shownHeight, Qt::FastTransformation);
}

}

QString decodeZic(const QByteArray &data, QString *url)
{
    url->clear();
    if (data.size() < shortHeader)
        return QStringLiteral("ZIC file size mismatch");
    const int width = quint8(data[widthOffset]);
    const int height = quint8(data[heightOffset]);
    // Only when both flag bytes are nonzero does the bitmap start at byte 32 instead of 16.
    const bool longForm = data[flagAOffset] != 0 && data[flagBOffset] != 0;
    const int header = longForm ? longHeader : shortHeader;
    // Each band holds 8 rows, one byte per column: a height of 20 gives 3 bands, so a width of 30
    // needs 90 bitmap bytes.
    const int bands = (height + 7) / 8;
    const int bitmapLength = bands * width;
    if (data.size() < header + bitmapLength)
        return QStringLiteral("ZIC file size mismatch");

    QImage image;
    if (width > 0 && height > 0) {
        image = QImage(width, height, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        // Byte i is column i % width of band i / width; its lowest bit is the band's top row, and
        // bits past the last row are ignored.
        for (int i = 0; i < bitmapLength; ++i) {
            const int byte = quint8(data[header + i]);
            const int column = i % width;
            const int top = 8 * (i / width);
            for (int k = 0; k < 8 && top + k < height; ++k)
                if (byte & (1 << k))
                    image.setPixel(column, top + k, qRgba(0, 0, 0, 255));
        }
        // Heights from 90 to 100 are kept; any other is scaled to 96 with nearest-pixel sampling,
        // which keeps the edges hard.
        if (height < 90 || height > 100)
            image = scaledToShownHeight(image);
    }
    *url = toDataUrl(image);
    if (url->isEmpty())
        return QStringLiteral("Decodet icon is empty");
    return QStringLiteral("ok");
}

QString iconChunkToUrl(const QByteArray &bmp)
{
    // QBuffer needs a pointer to a modifiable array, so the const input is copied first.
    QByteArray bytes = bmp;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "BMP");
    const QSize size = reader.size();
    // The size comes from the BMP header alone, so an oversized picture is refused before its
    // pixels are decoded.
    if (!size.isValid() || size.width() > maxChunkSide || size.height() > maxChunkSide)
        return {};
    QImage image = reader.read();
    if (image.isNull())
        return {};
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = (line[x] & 0xFFFFFF) == 0xFFFFFF && qAlpha(line[x]) == 255 ? qRgba(0, 0, 0, 0)
                                                                               : qRgba(0, 0, 0, 255);
    }
    return toDataUrl(scaledToShownHeight(image));
}

}

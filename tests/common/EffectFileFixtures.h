#pragma once

#include <QByteArray>
#include <QString>

// Small effect files built byte by byte, with only the fields the program reads.
namespace EffectFileFixtures {

// A first-generation file: start label at 28, type at 60, identifier at 64,
// version at 68; the rest filled with `filler`.
QByteArray zdl(int size = 1024, qint8 typeNumber = 1, quint32 effectIndex = 0x01000035,
               const QByteArray &version = "1.01", char filler = '\x5A');

struct Zd2 {
    int size = 2048;
    QByteArray name = "Bass DRV";
    QByteArray typeWord = "DRIVE";
    quint8 typeNumber = 3;
    quint32 effectIndex = 0x03800010;
    QByteArray version = "1.10";
    bool withDescription = true;
    QByteArray description = "Bass overdrive.";
    bool withIcon = false;
    QByteArray icon; // BMP bytes of the "ICON" chunk
};
// A second-generation file: label "ZDLFx", fields at 89..111, then the chunks.
QByteArray zd2(const Zd2 &recipe = Zd2());

// A ZIC icon: width at 8, height at 10, flags at 12 and 14, then bitmapBytes
// bytes (header of 32 bytes when both flags are set, else 16).
QByteArray zic(quint8 width, quint8 height, quint8 flagA, quint8 flagB, int bitmapBytes,
               char bitmapFiller = 0);

// A BMP picture of the given size, all white except the black pixel at (x, y).
QByteArray bmp(int width, int height, int x, int y);

}

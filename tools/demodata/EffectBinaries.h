#pragma once

#include "BandPicture.h"

#include <QByteArray>

class Prng;

// Byte layouts of the demo effect files and their support files. Every file ends
// with the demo marker (for ZIC files it sits in a spare header field).
namespace EffectBinaries {

// Bytes that never start a known small-picture pattern, so that filler data can
// not be mistaken for a picture.
QByteArray filler(Prng &prng, int size);

// CRC-32/JAMCRC (the bit-inverted CRC-32) as used in the effect files.
quint32 jamcrc(const QByteArray &data);

struct ZdlFields
{
    qint8 typeNumber = 0;
    quint32 effectIndex = 0;
    QByteArray version;
    // Run-length compressed 128 x 64 picture, empty for support modules.
    QByteArray compressedIcon;
    int size = 0;
};
QByteArray buildZdl(const ZdlFields &fields, Prng &prng);

struct Zd2Fields
{
    QByteArray version; // four characters, "1.10"
    quint8 typeNumber = 0;
    quint32 effectIndex = 0;
    QByteArray name;     // at most 10 characters
    QByteArray typeWord; // at most 10 characters
    QByteArray descriptionEng;
    QByteArray descriptionJpn;
    QByteArray info;
    quint32 families = 1;
    int size = 0;
};
// Builds a ZD2 file whose ICON chunk shows the picture and whose code area holds it
// uncompressed; *iconOffset receives where.
QByteArray buildZd2(const Zd2Fields &fields, const BandPicture &icon, Prng &prng, int *iconOffset);

// A ZIC icon file of the picture; a long (32-byte) header carries the marker.
QByteArray buildZic(const BandPicture &picture);

// Opaque data of the given size ending with the marker (firmware, common files).
QByteArray buildBlob(int size, Prng &prng);

}

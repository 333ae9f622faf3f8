#pragma once

#include <QByteArray>

// The run-length code of first-generation effect pictures (1024 bytes of band layout).
//
// A token is either a literal (one byte X not followed by X) or a run: X, X and a
// count byte c read as signed; c from -1 to 127 gives c + 2 bytes X, c from -128
// to -2 gives none. A run token is three bytes long.
namespace IconRunLength {

// Longest run one token can carry (count byte 0x7F).
constexpr int maxRun = 129;

struct Decoded {
    QByteArray output;        // the bytes produced, at most the requested size
    int lastTokenOffset = -1; // offset of the last token read; -1 when none was read
    int consumed = 0;         // compressed bytes read
};

// Decodes from `offset` until `outputSize` bytes are produced or the data ends.
// A stream that ends inside a token decodes only the bytes it holds: a last single
// byte is a literal, and a pair without its count byte gives the pair itself.
Decoded decode(const QByteArray &data, int offset, int outputSize);

// Compresses a picture so that decode() gives it back exactly: runs longer than
// maxRun are written as several runs.
QByteArray compress(const QByteArray &plain);

}

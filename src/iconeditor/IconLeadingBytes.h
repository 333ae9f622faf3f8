#pragma once

#include <QByteArray>
#include <QVector>

// The known leading bytes of the uncompressed 22/23/24/47 x 32 pictures inside
// second-generation effect files, and the search that locates a picture by them.
namespace IconLeadingBytes {

// 73 byte strings (4 bytes for the first 54, 10 for the rest), in search order.
const QVector<QByteArray> &patterns();
// The first entry of the table that occurs anywhere in the data decides: returns the
// position of its first occurrence (and its table index), or -1 when none occurs.
int find(const QByteArray &data, int *patternIndex = nullptr);

}

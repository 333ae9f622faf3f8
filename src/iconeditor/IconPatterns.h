#pragma once

#include <QByteArray>
#include <QVector>

// The leading bytes of the small uncompressed pictures inside second-generation
// effect files, in the order they are tried.
namespace IconPatterns {

const QVector<QByteArray> &leadingBytes();

// Offset of the first occurrence of the first table entry that occurs in data,
// or -1 when none does.
int findPicture(const QByteArray &data, const QVector<QByteArray> &table = leadingBytes());

}

#pragma once

#include "base/FlashPages.h"

#include <QString>
#include <QVector>

class Device;

// Reader of the pedal-model catalogue (a JSON array, one object per model in
// model-number order). Missing keys read as 0, false or empty.
namespace DeviceCatalogue {

// Bytes in one flash page; firmware images and the file-system area count whole pages.
constexpr qint32 flashPageBytes = FlashPages::pageBytes;

QString builtInPath();

// Flash pages that byteSize bytes occupy, rounded up.
qint32 flashPageCount(qint64 byteSize);

// Records of the catalogue at path, without parent, numbered by position.
// A file that cannot be opened or is not a JSON array gives no records;
// errorText (when given) then says why.
QVector<Device *> read(const QString &path, QString *errorText = nullptr);

}

#pragma once

#include "library/ParsedEffectFile.h"

#include <QHash>

// Reads a first-generation (ZDL) effect file. `fileName` is the file's name
// without folders; `typeNames` maps the type number inside the file to a type name.
namespace ZdlParser {

// Byte of the file holding the effect's type number (an MS pedal's group on writing).
constexpr int typeNumberOffset = 60;

ParsedEffectFile parse(const QByteArray &data, const QString &fileName,
                       const QHash<int, QString> &typeNames);

}

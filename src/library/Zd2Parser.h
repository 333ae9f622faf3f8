#pragma once

#include "library/ParsedEffectFile.h"

#include <QHash>

// Reads a second-generation (ZD2) effect file. `fileName` is the file's name
// without folders; `typeNames` maps the upper-case type word inside the file to
// a type name.
namespace Zd2Parser {

// Byte of the file holding the effect's type number (the program sets it on writing).
constexpr int typeNumberOffset = 95;

ParsedEffectFile parse(const QByteArray &data, const QString &fileName,
                       const QHash<QString, QString> &typeNames);

}

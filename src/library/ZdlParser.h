#pragma once

#include "library/ParsedEffectFile.h"

#include <QHash>

// Reads a first-generation (ZDL) effect file. `fileName` is the file's name
// without folders; `typeNames` maps the type number inside the file to a type name.
namespace ZdlParser {

ParsedEffectFile parse(const QByteArray &data, const QString &fileName,
                       const QHash<int, QString> &typeNames);

}

#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Fixed tables of the effect library.
namespace LibraryTables {

// Type name -> type number written to second-generation pedals.
QHash<QString, quint8> typeNumberByTypeName();
// Upper-case type word inside a ZD2 file -> type name.
QHash<QString, QString> typeNameByDeviceType();
// Type number inside a ZDL file -> type name.
QHash<int, QString> typeNameByZdlTypeNumber();

// Rows of the device and type filter lists of each generation.
QStringList deviceFilterNames(quint8 generation);
QStringList typeFilterNames(quint8 generation);

// Device filter rows for effects of no known model and for effects read from a folder.
QString otherDevicesName();
QString fromFolderName();

// The name of a type or device filter row as the user reads it, in the interface's
// language: type names, "Other" and "From folder" are translated (context
// "EffectTypes"), model names stay as they are. Filters and files keep the English name.
QString shownFilterName(const QString &name);

}

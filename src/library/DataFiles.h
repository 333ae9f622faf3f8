#pragma once

#include <QString>
#include <QStringList>

// The ten binary resource files beside the program.
namespace DataFiles {
// File names in mounting order.
QStringList names();
// <executable folder>/../Resources/data/
QString dataDirectory(const QString &executableDir);
// Mounts every file at the resource root. Returns the bare names of the files
// that could not be mounted, in order.
QStringList mountAll(const QString &directory);
}

#pragma once
#include <QByteArray>
#include <QString>

namespace TestSupport {
// Folder of the built program's data files (<build>/Resources/data).
QString dataDir();
// Mounts the ten data files of the build (as the program does at start-up).
bool mountDataFiles();
// Root of the source tree and of the build tree.
QString sourceDir();
QString binaryDir();
// Writes a whole file, making its folder first; false when any step fails.
bool writeFile(const QString &path, const QByteArray &bytes);
// The organisation and program names the program runs under (where its settings live).
void useProgramNames();
}

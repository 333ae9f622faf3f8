/*
 * The source and build paths come from SV_SOURCE_DIR and SV_BINARY_DIR, fixed when the tests are
 * compiled. The data folder, the data-file mounting and programPath() in the JACK fixture are
 * built on them.
 */
#include "testsupport.h"

#include <QCoreApplication>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QResource>
#include <QStringList>

namespace TestSupport {

QString sourceDir() { return QStringLiteral(SV_SOURCE_DIR); }
QString binaryDir() { return QStringLiteral(SV_BINARY_DIR); }
QString dataDir() { return binaryDir() + QStringLiteral("/Resources/data/"); }

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Stops at the first failed step; a short write counts as a failure.
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly)
           && file.write(bytes) == bytes.size() && file.flush();
}

bool mountDataFiles()
{
    // Registers once per process; later calls return the first result, even a failed one.
    static const bool mounted = [] {
        bool ok = true;
        const QStringList names = {"effects_zdl.dat", "icons_zdl.dat", "dependencies_zdl.dat",
                                   "common_zd2.dat", "effects_zd2.dat", "icons_zd2.dat", "zic.dat",
                                   "drums.dat", "firmware.dat", "icons_devices.dat"};
        for (const QString &name : names)
            ok = QResource::registerResource(dataDir() + name) && ok;
        return ok;
    }();
    return mounted;
}

void useProgramNames()
{
    // These names decide where QSettings keeps settings, so tests use the same settings location
    // as the program.
    QCoreApplication::setOrganizationName(QStringLiteral("Stompvault"));
    QCoreApplication::setApplicationName(QStringLiteral("Stompvault 2"));
}

}

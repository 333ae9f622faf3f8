#include "DataFiles.h"

#include "AppGlobalVaribles.h"

#include <QCoreApplication>
#include <QResource>

namespace DataFiles {

QStringList names()
{
    return {QStringLiteral("effects_zdl.dat"), QStringLiteral("icons_zdl.dat"),
            QStringLiteral("dependencies_zdl.dat"), QStringLiteral("common_zd2.dat"),
            QStringLiteral("effects_zd2.dat"), QStringLiteral("icons_zd2.dat"),
            QStringLiteral("zic.dat"), QStringLiteral("drums.dat"), QStringLiteral("firmware.dat"),
            QStringLiteral("icons_devices.dat")};
}

QString dataDirectory(const QString &executableDir)
{
    return executableDir + QStringLiteral("/../Resources/data/");
}

QStringList mountAll(const QString &directory)
{
    QStringList failed;
    for (const QString &name : names()) {
        if (!QResource::registerResource(directory + name))
            failed << name;
    }
    return failed;
}

void mountAndReport(const QString &directory)
{
    AppGlobalVaribles *globals = AppGlobalVaribles::instance();
    for (const QString &name : mountAll(directory)) {
        globals->setIsFatalError(true);
        globals->setFatalErrorText(
            QCoreApplication::translate("QObject", "File \"%1\" not found, reinstall application").arg(name));
    }
}

}

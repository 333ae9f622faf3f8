#include "app/AppStartup.h"

#include "app/AppGlobalVaribles.h"
#include "app/DataFiles.h"
#include "app/QmlRegistration.h"
#include "buildconfig.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQuickStyle>
#include <QQuickWindow>

namespace AppStartup {

void prepareApplication()
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QQuickStyle::setStyle(QStringLiteral("Universal"));
    QQuickWindow::setTextRenderType(QQuickWindow::NativeTextRendering);
}

void configureApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Stompvault"));
    QCoreApplication::setOrganizationDomain(QString::fromUtf8(BuildConfig::organisationDomain));
    QCoreApplication::setApplicationName(QStringLiteral("Stompvault 2"));

    // Only the faces the interface uses: each one registered is read into memory at start.
    int fontId = -1;
    for (const char *face : {"SegoeUI", "SegoeUI-SemiBold", "SegoeUI-Bold"})
        fontId = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/%1.ttf").arg(QLatin1String(face)));
    const QStringList families = QFontDatabase::applicationFontFamilies(fontId);
    if (!families.isEmpty())
        QGuiApplication::setFont(QFont(families.first()));
}

void startBackend()
{
    QmlRegistration::registerTypes();
    QmlRegistration::publishControllers();

    DataFiles::mountAndReport(DataFiles::dataDirectory(QCoreApplication::applicationDirPath()));
    if (AppGlobalVaribles::instance()->isFatalError())
        qWarning("%s", qPrintable(AppGlobalVaribles::instance()->fatalErrorText()));
}

}

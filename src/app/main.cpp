#include "AppGlobalVaribles.h"
#include "AutomationHook.h"
#include "DataFiles.h"
#include "Logger.h"
#include "QmlRegistration.h"
#include "buildconfig.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QQuickStyle::setStyle(QStringLiteral("Universal"));
    QQuickWindow::setTextRenderType(QQuickWindow::NativeTextRendering);

    QGuiApplication app(argc, argv);
    auto *engine = new QQmlApplicationEngine();

    QCoreApplication::setOrganizationName(QStringLiteral("Stompvault"));
    QCoreApplication::setOrganizationDomain(QString::fromUtf8(BuildConfig::organisationDomain));
    QCoreApplication::setApplicationName(QStringLiteral("Stompvault 2"));

    int fontId = -1;
    for (const char *face : {"SegoeUI", "SegoeUI-SemiBold", "SegoeUI-Light", "SegoeUI-Italic",
                             "SegoeUI-BoldItalic", "SegoeUI-Bold"})
        fontId = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/%1.ttf").arg(QLatin1String(face)));
    const QStringList families = QFontDatabase::applicationFontFamilies(fontId);
    if (!families.isEmpty())
        QGuiApplication::setFont(QFont(families.first()));

    QmlRegistration::registerTypes();
    QmlRegistration::publishControllers();

    DataFiles::mountAndReport(DataFiles::dataDirectory(QCoreApplication::applicationDirPath()));
    if (AppGlobalVaribles::instance()->isFatalError())
        qWarning("%s", qPrintable(AppGlobalVaribles::instance()->fatalErrorText()));

    const QUrl mainUrl(QStringLiteral("qrc:/qml/main.qml"));
    QObject::connect(engine, &QQmlApplicationEngine::objectCreated, &app,
                     [mainUrl](QObject *object, const QUrl &url) {
                         if (!object && url == mainUrl)
                             QCoreApplication::exit(-1);
                     }, Qt::QueuedConnection);
    engine->load(mainUrl);
    AutomationHook::startIfRequested(engine);

    const int code = app.exec();
    Logger::shutdown();
    delete engine;
    return code;
}

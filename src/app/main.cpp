#include "app/AppStartup.h"
#include "app/AutomationHook.h"
#include "base/Logger.h"

#include <QApplication>
#include <QCoreApplication>
#include <QQmlApplicationEngine>

int main(int argc, char *argv[])
{
    AppStartup::prepareApplication();
    // A QApplication, not only a QGuiApplication: where the desktop has no native file
    // dialog, Qt Quick's dialogs show Qt's own, which needs the widgets application.
    QApplication app(argc, argv);
    AppStartup::nameApplication();
    AppStartup::startReadingFonts();
    auto *engine = new QQmlApplicationEngine();
    AppStartup::selectStoredModel();
    AppStartup::registerFonts();
    const QList<QUrl> files = AppStartup::interfaceFiles();
    const QUrl mainUrl = files.first();
    AppStartup::startReadingInterface(engine, files);
    AppStartup::startBackend();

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

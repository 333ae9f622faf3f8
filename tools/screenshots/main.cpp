// Renders the main window offscreen, as a user sees it, into PNG files: the effects frame
// in each view and theme with a pedal connected, and the write progress window.
// Run it in a private home (scripts/screenshots.sh does): it writes the settings store.
#include "AppGlobalVaribles.h"
#include "DataFiles.h"
#include "DeviceManager.h"
#include "QmlRegistration.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSettings>
#include <cstdio>

namespace {

struct Shot {
    QString file;
    int theme;       // 0 light, 1 dark
    int view;        // 0 grouped, 1 flow, 2 table
    QString popup;   // shared window to open before the grab, or empty
};

void wait(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Opens a shared window with the values of a write in progress.
void openPopup(QQmlEngine *engine, const QString &name)
{
    QObject *holder = nullptr;
    QQmlComponent component(engine);
    component.setData("import QtQuick 2.15\nimport " + name.toUtf8() + " 1.0\nQtObject { property QtObject target: "
                          + name.toUtf8() + " }\n", QUrl("qrc:/qml/screenshot.qml"));
    holder = component.create();
    if (!holder)
        return;
    QObject *popup = holder->property("target").value<QObject *>();
    delete holder;
    if (!popup)
        return;
    popup->setProperty("messageTop", QStringLiteral("Upload effect: \"RingMod\""));
    popup->setProperty("valueTop", 0.4);
    popup->setProperty("messageBottom", QStringLiteral("Effects written: 7 of 18"));
    popup->setProperty("valueBottom", 0.39);
    QMetaObject::invokeMethod(popup, "open");
}

// The whole window: header, frames and open pop-ups.
QImage grab(QQuickWindow *window)
{
    QImage image = window->grabWindow();
    if (!image.isNull())
        return image;
    QSharedPointer<QQuickItemGrabResult> result = window->contentItem()->grabToImage();
    if (!result)
        return {};
    bool ready = false;
    QObject::connect(result.data(), &QQuickItemGrabResult::ready, [&ready] { ready = true; });
    QElapsedTimer timer;
    timer.start();
    while (!ready && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return ready ? result->image() : QImage();
}

bool take(const Shot &shot, const QString &folder, QSize size)
{
    QSettings *store = AppGlobalVaribles::instance()->settings();
    store->setValue("main/themeIndex", shot.theme);
    store->setValue("main/checkUpdatesOnStartup", false);
    store->setValue("EffectsFrame/effectsView", shot.view);
    store->setValue("window/windowX", 0);
    store->setValue("window/windowY", 30);
    store->setValue("window/windowWidth", size.width());
    store->setValue("window/windowHeight", size.height());
    store->setValue("window/windowState", 0);
    store->sync();

    QQmlApplicationEngine engine;
    engine.load(QUrl(QStringLiteral("qrc:/qml/main.qml")));
    if (engine.rootObjects().isEmpty()) {
        std::fprintf(stderr, "main window did not load\n");
        return false;
    }
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window)
        return false;
    wait(300);
    DeviceManager::instance()->deviceConnected(DeviceManager::G1_Four);
    wait(400);
    if (!shot.popup.isEmpty()) {
        openPopup(&engine, shot.popup);
        wait(300);
    }
    const QImage image = grab(window);
    DeviceManager::instance()->deviceDisconnected(DeviceManager::G1_Four);
    const QString path = folder + "/" + shot.file;
    if (image.isNull() || !image.save(path)) {
        std::fprintf(stderr, "grab %s: %dx%d\n", image.isNull() ? "failed" : "not saved", image.width(), image.height());
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

}

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QQuickStyle::setStyle(QStringLiteral("Universal"));
    QQuickWindow::setTextRenderType(QQuickWindow::NativeTextRendering);
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Stompvault"));
    QCoreApplication::setApplicationName(QStringLiteral("Stompvault 2"));

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addPositionalArgument("folder", "Where the PNG files go.");
    parser.addOption({"data", "Folder of the data files.", "path"});
    parser.addOption({"size", "Window size, WIDTHxHEIGHT.", "size", "1280x800"});
    parser.process(app);
    const QString folder = parser.positionalArguments().value(0, QStringLiteral("screenshots"));
    const QStringList wh = parser.value("size").split('x');
    const QSize size(wh.value(0).toInt(), wh.value(1).toInt());
    QDir().mkpath(folder);

    QmlRegistration::registerTypes();
    QmlRegistration::publishControllers();
    DataFiles::mountAndReport(parser.isSet("data") ? parser.value("data")
                                                   : DataFiles::dataDirectory(QCoreApplication::applicationDirPath()));

    const QList<Shot> shots = {
        {"effects-grouped-dark.png", 1, 0, {}},
        {"effects-flow-dark.png", 1, 1, {}},
        {"effects-table-dark.png", 1, 2, {}},
        {"effects-grouped-light.png", 0, 0, {}},
        {"effects-flow-light.png", 0, 1, {}},
        {"effects-table-light.png", 0, 2, {}},
        {"write-progress-dark.png", 1, 0, "WriteDoubleProgressWindow"},
    };
    int failed = 0;
    for (const Shot &shot : shots)
        if (!take(shot, folder, size)) {
            std::fprintf(stderr, "could not render %s\n", qPrintable(shot.file));
            ++failed;
        }
    return failed == 0 ? 0 : 1;
}

// Renders the main window offscreen, as a user sees it, into PNG files: every frame in
// English and Russian, the effects frame in each view and theme (also with the marks of a
// pending write, and in Russian at 800x600), and the write progress window. The pedal shown is the program's own backend talking to a simulated G1 Four on
// the in-memory MIDI service: the device search finds it and the effects frame reads it.
// Run it in a private home (scripts/screenshots.sh does): it writes the settings store.
#include "app/AppGlobalVariables.h"
#include "iconeditor/CustomEffectManager.h"
#include "app/DataFiles.h"
#include "device/DeviceManager.h"
#include "midi/MidiTiming.h"
#include "app/QmlRegistration.h"
#include "ShotList.h"
#include "SimulatedPedalSetup.h"
#include "operations/OperationProgress.h"
#include "operations/ThreadManager.h"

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
#include <QVariantMap>
#include <QSettings>
#include <cstdio>
#include <functional>

namespace {

void wait(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Runs the event loop until done() holds or ms pass; returns done().
bool waitFor(const std::function<bool()> &done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

QObject *singleton(QQmlEngine *engine, const QString &name)
{
    QQmlComponent component(engine);
    component.setData("import QtQuick 2.15\nimport " + name.toUtf8() + " 1.0\nQtObject { property QtObject target: "
                          + name.toUtf8() + " }\n", QUrl("qrc:/qml/screenshot.qml"));
    QObject *holder = component.create();
    if (!holder)
        return nullptr;
    QObject *target = holder->property("target").value<QObject *>();
    delete holder;
    return target;
}

QObject *findNamed(QObject *node, const QString &name)
{
    if (!node)
        return nullptr;
    if (node->objectName() == name)
        return node;
    for (QObject *child : node->children())
        if (QObject *hit = findNamed(child, name))
            return hit;
    if (auto *item = qobject_cast<QQuickItem *>(node))
        for (QQuickItem *child : item->childItems())
            if (child->parent() != node)
                if (QObject *hit = findNamed(child, name))
                    return hit;
    return nullptr;
}

// Opens the double progress window with the report of a write in progress.
void openWriteProgress(QQmlEngine *engine)
{
    QObject *popup = singleton(engine, QStringLiteral("WriteDoubleProgressWindow"));
    if (!popup)
        return;
    OperationProgress *progress = ThreadManager::instance()->progress();
    progress->begin();
    progress->reportSteps(QStringLiteral("Upload effect: \"RingMod\""), 0.4, QStringLiteral("Effects written: 7 of 18"),
                          0.39);
    progress->end();
    QMetaObject::invokeMethod(popup, "open");
}

bool anyProgressOpen(QQmlEngine *engine)
{
    for (const char *name : {"ReadProgressWindow", "WriteProgressWindow", "WriteDoubleProgressWindow"}) {
        QObject *popup = singleton(engine, QLatin1String(name));
        if (popup && popup->property("opened").toBool())
            return true;
    }
    return false;
}

// The pedal is connected and selected, and whatever it started (the import on
// connection) has ended: no progress window for a while.
bool waitForQuietPedal(QQmlEngine *engine)
{
    AppGlobalVariables *globals = AppGlobalVariables::instance();
    if (!waitFor([globals] { return globals->isDeviceConnected()
                                    && globals->currentDeviceIndex() == SimulatedPedalSetup::model; }, 20000))
        return false;
    QElapsedTimer quiet;
    quiet.start();
    QElapsedTimer total;
    total.start();
    while (quiet.elapsed() < 600 && total.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (anyProgressOpen(engine))
            quiet.restart();
    }
    return quiet.elapsed() >= 600;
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
    waitFor([&ready] { return ready; }, 5000);
    return ready ? result->image() : QImage();
}

// Makes a frame current the way its side button does.
bool showFrame(QQuickWindow *window, int frame)
{
    QObject *bar = findNamed(window->contentItem(), QStringLiteral("sideToolBar"));
    if (!bar)
        return false;
    QVariant name;
    QMetaObject::invokeMethod(bar, "frameName", Q_RETURN_ARG(QVariant, name), Q_ARG(QVariant, frame));
    return QMetaObject::invokeMethod(bar, "frameSelected", Q_ARG(int, frame), Q_ARG(QString, name.toString()));
}

// What the user has done in the frame before the picture is taken, and undone after it.
void prepare(const Shot &shot, QQmlEngine *engine, QQuickWindow *window, SimulatedPedalSetup &pedal)
{
    if (shot.action == Shot::Marks) {
        pedal.markSelection(true);
    } else if (shot.action == Shot::WriteProgress) {
        openWriteProgress(engine);
    } else if (shot.action == Shot::PedalFiles) {
        QObject *frame = findNamed(window->contentItem(), QStringLiteral("experimentalFrame"));
        if (QObject *field = findNamed(frame, QStringLiteral("fileNameField")))
            field->setProperty("text", QStringLiteral("FLST_SEQ.ZT2"));
        for (const char *step : {"openPort", "getFsSize", "getFileList", "getFileInfo"})
            QMetaObject::invokeMethod(frame, step);
    } else if (shot.action == Shot::IconRead) {
        CustomEffectManager::instance()->startReadIconFromZdl(0);
    } else if (shot.action == Shot::KeptFiles) {
        // As after importing a pedal that carries a factory effect and one from another tool.
        const QVariantList files{QVariantMap{{"name", "FACTDLY.ZD2"}, {"pages", 3}},
                                 QVariantMap{{"name", "MYCHORUS.ZD2"}, {"pages", 2}}};
        const QVariantMap findings{{"keptFiles", files}, {"keptPages", 5}};
        QVariant dialog; // made when first used
        QMetaObject::invokeMethod(findNamed(window->contentItem(), QStringLiteral("keptFilesDialogHolder")), "object",
                                  Q_RETURN_ARG(QVariant, dialog));
        QMetaObject::invokeMethod(dialog.value<QObject *>(), "show", Q_ARG(QVariant, findings));
    } else if (shot.action == Shot::UpdateModeQuestion) {
        // The question Write asks for the pedal's selection before an image write; never answered.
        QObject *frame = findNamed(window->contentItem(), QStringLiteral("effectsFrame"));
        QObject *operations = frame ? frame->property("operations").value<QObject *>() : nullptr;
        if (operations)
            QMetaObject::invokeMethod(operations, "confirmImageWrite", Q_ARG(QVariant, QVariant()));
    }
}

void finish(const Shot &shot, QQuickWindow *window, SimulatedPedalSetup &pedal)
{
    if (shot.action == Shot::Marks) {
        pedal.markSelection(false);
    } else if (shot.action == Shot::PedalFiles) {
        QObject *frame = findNamed(window->contentItem(), QStringLiteral("experimentalFrame"));
        QMetaObject::invokeMethod(frame, "closePort");
    }
}

bool take(const Shot &shot, const QString &folder, QSize size, SimulatedPedalSetup &pedal)
{
    if (shot.size.isValid())
        size = shot.size;
    QSettings *store = AppGlobalVariables::instance()->settings();
    store->setValue("main/themeIndex", shot.theme);
    store->setValue("main/translatorIndex", shot.russian ? 1 : 0);
    store->setValue("main/checkUpdatesOnStartup", false);
    store->setValue("main/lastActiveDevice", int(SimulatedPedalSetup::model));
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
    if (!waitForQuietPedal(&engine)) {
        std::fprintf(stderr, "the simulated pedal did not connect\n");
        return false;
    }
    if (!showFrame(window, shot.frame))
        return false;
    wait(200);
    prepare(shot, &engine, window, pedal);
    wait(400);
    const QImage image = grab(window);
    finish(shot, window, pedal);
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
    parser.addOption({"timing", "Factor on every protocol pause (1 is the pedal's real timing).", "factor", "1"});
    parser.addOption({"only", "Render only the pictures whose file name contains this text.", "text"});
    parser.process(app);
    const QString folder = parser.positionalArguments().value(0, QStringLiteral("screenshots"));
    const QStringList wh = parser.value("size").split('x');
    const QSize size(wh.value(0).toInt(), wh.value(1).toInt());
    if (size.width() < 200 || size.height() < 200) {
        std::fprintf(stderr, "bad size %s\n", qPrintable(parser.value("size")));
        return 2;
    }
    const double timing = parser.value("timing").toDouble();
    if (timing > 0)
        MidiTiming::setScale(timing);
    QDir().mkpath(folder);

    QmlRegistration::registerTypes();
    DataFiles::mountAndReport(parser.isSet("data") ? parser.value("data")
                                                   : DataFiles::dataDirectory(QCoreApplication::applicationDirPath()));
    AppGlobalVariables::instance()->settings()->clear();
    // The pedal is on the in-memory MIDI service before the device search starts looking.
    SimulatedPedalSetup pedal;
    QmlRegistration::publishControllers();

    int failed = 0;
    for (const Shot &shot : ShotList::all(AppGlobalVariables::instance()->isDebug(),
                                          AppGlobalVariables::instance()->isTest())) {
        if (parser.isSet("only") && !shot.file.contains(parser.value("only")))
            continue;
        if (!take(shot, folder, size, pedal)) {
            std::fprintf(stderr, "could not render %s\n", qPrintable(shot.file));
            ++failed;
        }
    }
    ThreadManager::instance()->stopDeviceSearch();
    return failed == 0 ? 0 : 1;
}

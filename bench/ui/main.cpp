// Interface timings, offscreen with the software renderer:
//  - start-up: a child process is started and reports its first rendered frame of the
//    main window (effects frame, grouped view, both libraries built); the parent times
//    from starting the process to that report;
//  - generation switch: the selected pedal model alternates between a first- and a
//    second-generation model; timed from the change to the next rendered frame.
// --short runs few rounds (CTest); the figures go to stdout.
#include "AppGlobalVaribles.h"
#include "DataFiles.h"
#include "DeviceManager.h"
#include "QmlRegistration.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSettings>
#include <algorithm>
#include <cstdio>

namespace {

// Runs the event loop until the window has rendered a new frame; false after timeoutMs.
bool waitForFrame(QQuickWindow *window, int timeoutMs)
{
    bool swapped = false;
    const auto connection = QObject::connect(window, &QQuickWindow::frameSwapped, [&swapped] { swapped = true; });
    QElapsedTimer timer;
    timer.start();
    while (!swapped && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    QObject::disconnect(connection);
    return swapped;
}

double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

// The child: starts like the program and reports its first frame, then times switches.
int child(int switches)
{
    QSettings *store = AppGlobalVaribles::instance()->settings();
    store->setValue("main/checkUpdatesOnStartup", false);
    store->setValue("EffectsFrame/effectsView", 0);
    store->setValue("main/lastActiveDevice", int(DeviceManager::G1_Four));
    store->setValue("window/windowX", 0);
    store->setValue("window/windowY", 30);
    store->setValue("window/windowWidth", 1280);
    store->setValue("window/windowHeight", 800);
    QmlRegistration::registerTypes();
    QmlRegistration::publishControllers();
    DataFiles::mountAndReport(DataFiles::dataDirectory(QCoreApplication::applicationDirPath()));
    QQmlApplicationEngine engine;
    engine.load(QUrl(QStringLiteral("qrc:/qml/main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window || !waitForFrame(window, 20000))
        return 2;
    std::printf("frame\n");
    std::fflush(stdout);

    QVector<double> times;
    const int models[] = {DeviceManager::MS_50G, DeviceManager::G1_Four};
    for (int i = 0; i < switches; ++i) {
        QElapsedTimer timer;
        timer.start();
        AppGlobalVaribles::instance()->setCurrentDeviceIndex(models[i % 2]);
        window->update();
        if (!waitForFrame(window, 20000))
            return 3;
        times << timer.nsecsElapsed() / 1e6;
    }
    std::printf("switch %.1f\n", median(times));
    return 0;
}

}

int main(int argc, char **argv)
{
    const bool isChild = argc > 1 && qstrcmp(argv[1], "--child") == 0;
    bool isShort = false;
    for (int i = 1; i < argc; ++i)
        isShort = isShort || qstrcmp(argv[i], "--short") == 0;

    if (isChild) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("QT_QUICK_BACKEND", "software");
        QQuickStyle::setStyle(QStringLiteral("Universal"));
        QGuiApplication app(argc, argv);
        QCoreApplication::setOrganizationName(QStringLiteral("Stompvault"));
        QCoreApplication::setApplicationName(QStringLiteral("Stompvault 2"));
        return child(isShort ? 4 : 20);
    }

    QCoreApplication app(argc, argv);
    const int rounds = isShort ? 1 : 5;
    QVector<double> startups, switches;
    for (int round = 0; round < rounds; ++round) {
        QProcess process;
        process.setProcessChannelMode(QProcess::SeparateChannels);
        QElapsedTimer timer;
        timer.start();
        process.start(QCoreApplication::applicationFilePath(),
                      QStringList{"--child"} + (isShort ? QStringList{"--short"} : QStringList{}));
        double startup = -1;
        while (process.state() != QProcess::NotRunning || process.canReadLine()) {
            if (!process.canReadLine() && !process.waitForReadyRead(30000))
                break;
            while (process.canReadLine()) {
                const QByteArray line = process.readLine().trimmed();
                if (line == "frame")
                    startup = timer.nsecsElapsed() / 1e6;
                else if (line.startsWith("switch "))
                    switches << line.mid(7).toDouble();
            }
        }
        process.waitForFinished(30000);
        if (startup < 0 || process.exitCode() != 0) {
            std::fprintf(stderr, "child failed (exit %d): %s\n", process.exitCode(),
                         process.readAllStandardError().constData());
            return 1;
        }
        startups << startup;
    }
    std::printf("start to first frame of the effects frame: %.0f ms (median of %d)\n", median(startups), rounds);
    std::printf("generation switch, grouped view rebuilt and drawn: %.1f ms (median of %d runs)\n",
                median(switches), rounds);
    return 0;
}

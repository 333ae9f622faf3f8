// Interface timings, offscreen with the software renderer:
//  - start-up: a child process starts the way the program does and reports its first
//    rendered frame of the main window (effects frame, grouped view with its cards, both
//    libraries built); the parent times from starting the process to that report. The
//    effect pictures are decoded off the interface thread; the step "pictures" is the
//    first frame after the last picture of the view arrived;
//  - generation switch: the selected pedal model alternates between a first- and a
//    second-generation model; timed from the change to the next rendered frame. The
//    first switch builds the other generation's grouped view, later ones show the view
//    already built.
// Wall times depend on what else the machine runs; CPU times are steadier.
// --short runs few rounds (CTest); the figures go to stdout.
#include "AppGlobalVaribles.h"
#include "AppStartup.h"
#include "DeviceManager.h"

#include <QElapsedTimer>
#include <QApplication>
#include <QMap>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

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

// CPU time in ms of the whole process or of the calling thread: steadier than wall time
// on a machine shared with other work.
double cpuMs(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
         + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// Effect pictures of the window still being decoded.
int picturesLoading(QQuickItem *item)
{
    int loading = 0;
    const int statusLoading = 2; // Image.Loading
    if (item->objectName() == QLatin1String("effectIcon") && item->property("status").toInt() == statusLoading)
        ++loading;
    for (QQuickItem *child : item->childItems())
        loading += picturesLoading(child);
    return loading;
}

double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

// The child: starts like the program and reports its first frame, then times switches.
// Each step of the start is reported as "step <name> <ms since main()>".
int child(int switches, const QElapsedTimer &sinceMain)
{
    auto step = [&sinceMain](const char *name) {
        std::printf("step %s %.1f\n", name, sinceMain.nsecsElapsed() / 1e6);
        std::fflush(stdout);
    };
    step("application");
    QSettings *store = AppGlobalVaribles::instance()->settings();
    store->setValue("main/checkUpdatesOnStartup", false);
    store->setValue("EffectsFrame/effectsView", 0);
    store->setValue("main/lastActiveDevice", int(DeviceManager::G1_Four));
    store->setValue("window/windowX", 0);
    store->setValue("window/windowY", 30);
    store->setValue("window/windowWidth", 1280);
    store->setValue("window/windowHeight", 800);
    AppStartup::startBackend();
    step("backend");
    QQmlApplicationEngine engine;
    engine.load(QUrl(QStringLiteral("qrc:/qml/main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    step("qml");
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window || !waitForFrame(window, 20000))
        return 2;
    step("frame");
    std::printf("frame %.1f\n", cpuMs(RUSAGE_SELF));
    std::fflush(stdout);
    while (picturesLoading(window->contentItem()) > 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    window->update();
    if (!waitForFrame(window, 20000))
        return 2;
    step("pictures");

    QVector<double> times, cpuTimes;
    const int models[] = {DeviceManager::MS_50G, DeviceManager::G1_Four};
    for (int i = 0; i < switches; ++i) {
        QElapsedTimer timer;
        timer.start();
        const double cpuBefore = cpuMs(RUSAGE_THREAD);
        AppGlobalVaribles::instance()->setCurrentDeviceIndex(models[i % 2]);
        window->update();
        if (!waitForFrame(window, 20000))
            return 3;
        times << timer.nsecsElapsed() / 1e6;
        cpuTimes << cpuMs(RUSAGE_THREAD) - cpuBefore;
    }
    // The first switch builds the other generation's view; later ones find both built.
    std::printf("switch %.1f %.1f %.1f %.1f\n", median(times.mid(1)), median(cpuTimes.mid(1)),
                times.value(0), cpuTimes.value(0));
    return 0;
}

}

int main(int argc, char **argv)
{
    // Options anywhere on the line: a profiler may put its own in front.
    bool isChild = false;
    bool isShort = false;
    for (int i = 1; i < argc; ++i) {
        isChild = isChild || qstrcmp(argv[i], "--child") == 0;
        isShort = isShort || qstrcmp(argv[i], "--short") == 0;
    }

    if (isChild) {
        QElapsedTimer sinceMain;
        sinceMain.start();
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("QT_QUICK_BACKEND", "software");
        AppStartup::prepareApplication();
        QApplication app(argc, argv); // as the program: a widgets application
        AppStartup::configureApplication();
        return child(isShort ? 4 : 20, sinceMain);
    }

    QCoreApplication app(argc, argv);
    const int rounds = isShort ? 1 : 5;
    QVector<double> startups, startupCpu, switches, switchCpu, firstSwitches, firstSwitchCpu;
    QMap<QByteArray, QVector<double>> steps; // per step of the child's start, ms since its main()
    QVector<QByteArray> stepOrder;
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
                const QList<QByteArray> parts = line.split(' ');
                if (parts.first() == "frame") {
                    startup = timer.nsecsElapsed() / 1e6;
                    startupCpu << parts.value(1).toDouble();
                } else if (parts.first() == "switch") {
                    switches << parts.value(1).toDouble();
                    switchCpu << parts.value(2).toDouble();
                    firstSwitches << parts.value(3).toDouble();
                    firstSwitchCpu << parts.value(4).toDouble();
                } else if (parts.first() == "step") {
                    if (!steps.contains(parts.value(1)))
                        stepOrder << parts.value(1);
                    steps[parts.value(1)] << parts.value(2).toDouble();
                }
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
    std::printf("start to first frame of the effects frame: %.0f ms wall, %.0f ms CPU (median of %d)\n",
                median(startups), median(startupCpu), rounds);
    std::printf("  first start (empty QML cache): %.0f ms\n", startups.value(0));
    double previous = 0;
    for (const QByteArray &name : stepOrder) {
        const double at = median(steps.value(name));
        std::printf("  %-12s until %6.1f ms after main() (+%.1f)\n", name.constData(), at, at - previous);
        previous = at;
    }
    std::printf("first switch to the other generation, its grouped view built and drawn: %.1f ms wall, %.1f ms CPU "
                "of the interface thread (median of %d runs)\n", median(firstSwitches), median(firstSwitchCpu), rounds);
    std::printf("later generation switches, grouped view shown and drawn: %.1f ms wall, %.1f ms CPU of the interface "
                "thread (median of %d runs)\n", median(switches), median(switchCpu), rounds);
    return 0;
}

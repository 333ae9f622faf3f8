// Interface timings, offscreen with the software renderer:
//  - start-up: a child process starts the way the program does and reports its first
//    rendered frame of the main window (effects frame with the library of the chosen model's
//    generation; its views come right after that frame); the parent times from starting the
//    process to that report. The step "cards" is the first frame that shows the grouped
//    view's cards; the effect pictures are decoded off the interface thread, and the step
//    "pictures" is the first frame after the last picture of the view arrived;
//  - generation switch: the selected pedal model alternates between a first- and a
//    second-generation model; timed from the change to the next rendered frame. The
//    first switch builds the other generation's grouped view, later ones show the view
//    already built.
//  - the floor: a Qt Quick hello-world (one window with one text), started in its own child
//    process of the same kind (same application class, platform and renderer) in the same
//    run, alternating with the program, timed to its first frame the same way. The program's
//    first frame and peak memory are reported against it as ratios. A second peer, the same
//    with a Qt Quick Controls window, a label and a button, shows what the controls cost;
//    the goal is judged against the plain one;
//  - memory: each child reports its peak resident memory (VmHWM) at its first frame and,
//    for the program, once the pictures of the first screen have arrived.
// Both children run a QApplication, as the program does (Qt's own file dialog needs Qt Widgets).
// Wall times depend on what else the machine runs; CPU times are steadier.
// --short runs one round (CTest), --rounds N runs N (5 by default); the figures go to stdout.
// Nothing here fails on a figure.
// "--child --until-frame" ends the child at its first frame (to count the start's
// instructions under a profiler).
#include "app/AppGlobalVariables.h"
#include "app/AppStartup.h"
#include "device/DeviceManager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QQmlApplicationEngine>


#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <algorithm>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

namespace {

// Runs the event loop until the window has rendered a new frame; false after timeoutMs.
// atSwap runs as the frame is swapped, before the events that follow it (the interface
// makes more right after its first frame).
bool waitForFrame(QQuickWindow *window, int timeoutMs, const std::function<void()> &atSwap = {})
{
    bool swapped = false;
    const auto connection = QObject::connect(window, &QQuickWindow::frameSwapped, [&swapped, &atSwap] {
        if (!swapped && atSwap)
            atSwap();
        swapped = true;
    });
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

// Effect cards of the window.
int cards(QQuickItem *item)
{
    int count = item->objectName().startsWith(QLatin1String("effectCard_")) ? 1 : 0;
    for (QQuickItem *child : item->childItems())
        count += cards(child);
    return count;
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

// Peak resident memory of this process in MiB (VmHWM of /proc/self/status); 0 when unknown.
double peakMemoryMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024; // in kB
    }
    return 0;
}

void report(const char *what, double value)
{
    std::printf("%s %.1f\n", what, value);
    std::fflush(stdout);
}

// Each value of NUMERATORS divided by the value of DENOMINATORS at the same place (the same round).
QVector<double> ratios(const QVector<double> &numerators, const QVector<double> &denominators)
{
    QVector<double> result;
    for (int i = 0; i < qMin(numerators.size(), denominators.size()); ++i) {
        if (denominators.at(i) > 0)
            result.append(numerators.at(i) / denominators.at(i));
    }
    return result;
}

double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

// The child: starts like the program and reports its first frame, then times switches.
// Each step of the start is reported as "step <name> <ms since main()>".
int child(QQmlApplicationEngine &engine, int switches, bool untilFrame, const QElapsedTimer &sinceMain)
{
    auto step = [&sinceMain](const char *name) {
        std::printf("step %s %.1f\n", name, sinceMain.nsecsElapsed() / 1e6);
        std::fflush(stdout);
    };
    step("application");
    QSettings *store = AppGlobalVariables::instance()->settings();
    store->setValue("main/checkUpdatesOnStartup", false);
    store->setValue("EffectsFrame/effectsView", 0);
    store->setValue("main/lastActiveDevice", int(DeviceManager::G1_Four));
    store->setValue("window/windowX", 0);
    store->setValue("window/windowY", 30);
    store->setValue("window/windowWidth", 1280);
    store->setValue("window/windowHeight", 800);
    // As main() does: the library is read while this thread registers the fonts and sets up the
    // interface's modules, the rest of the interface while it makes the controllers.
    const QList<QUrl> files = AppStartup::interfaceFiles();
    AppStartup::selectStoredModel();
    AppStartup::registerFonts();
    AppStartup::startReadingInterface(&engine, files);
    step("modules");
    AppStartup::startBackend();
    step("backend");
    engine.load(files.first());
    if (engine.rootObjects().isEmpty())
        return 1;
    step("qml");
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window || !waitForFrame(window, 20000, [&] {
            step("frame");
            report("frame", cpuMs(RUSAGE_SELF));
            report("memory-frame", peakMemoryMiB());
            if (untilFrame) // for a profiler: the start only, without the end of the program
                std::_Exit(0);
        }))
        return 2;
    // The cards come right after the first frame: the first frame that shows them.
    QElapsedTimer sinceFrame;
    sinceFrame.start();
    while (cards(window->contentItem()) == 0) {
        if (sinceFrame.elapsed() > 20000)
            return 2;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    window->update();
    if (!waitForFrame(window, 20000))
        return 2;
    step("cards");
    report("cards", cpuMs(RUSAGE_SELF));
    while (picturesLoading(window->contentItem()) > 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    window->update();
    if (!waitForFrame(window, 20000))
        return 2;
    step("pictures");
    report("memory-pictures", peakMemoryMiB());

    QVector<double> times, cpuTimes;
    const int models[] = {DeviceManager::MS_50G, DeviceManager::G1_Four};
    for (int i = 0; i < switches; ++i) {
        QElapsedTimer timer;
        timer.start();
        const double cpuBefore = cpuMs(RUSAGE_THREAD);
        AppGlobalVariables::instance()->setCurrentDeviceIndex(models[i % 2]);
        window->update();
        if (!waitForFrame(window, 20000))
            return 3;
        times << timer.nsecsElapsed() / 1e6;
        cpuTimes << cpuMs(RUSAGE_THREAD) - cpuBefore;
    }
    // The first switch builds the other generation's view; later ones find both built.
    std::printf("switch %.1f %.1f %.1f %.1f\n", median(times.mid(1)), median(cpuTimes.mid(1)),
                times.value(0), cpuTimes.value(0));
    report("memory-switches", peakMemoryMiB());
    return 0;
}

// The floor: the smallest Qt Quick program, one window with one text, to its first frame.
// With controls, the same with the Qt Quick Controls window, a label and a button in the
// program's style: a second peer, the cost of the controls themselves.
int helloChild(bool withControls)
{
    QQmlApplicationEngine engine;
    if (withControls) {
        engine.loadData("import QtQuick 2.15\n"
                        "import QtQuick.Controls 2.15\n"
                        "ApplicationWindow { visible: true; width: 1280; height: 800\n"
                        "    Column { Label { text: \"Hello, world\" } Button { text: \"Ok\" } } }\n");
    } else {
        engine.loadData("import QtQuick 2.15\n"
                        "import QtQuick.Window 2.15\n"
                        "Window { visible: true; width: 1280; height: 800; Text { text: \"Hello, world\" } }\n");
    }
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window || !waitForFrame(window, 20000))
        return 2;
    report("frame", cpuMs(RUSAGE_SELF));
    report("memory-frame", peakMemoryMiB());
    return 0;
}

// What the parent gathers from the children of one kind, per round.
struct Runs
{
    QVector<double> startups, startupCpu, cardsCpu, switches, switchCpu, firstSwitches, firstSwitchCpu;
    QMap<QByteArray, QVector<double>> values;   // memory figures by name
    QMap<QByteArray, QVector<double>> steps;    // per step of the start, ms since the child's main()
    QVector<QByteArray> stepOrder;
};

// Starts one child, times it from the start of the process to its first frame and reads
// its report. False (with the reason on stderr) when the child fails.
bool runChild(const QString &kind, bool isShort, Runs *runs)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer timer;
    timer.start();
    process.start(QCoreApplication::applicationFilePath(),
                  QStringList{kind} + (isShort ? QStringList{"--short"} : QStringList{}));
    double startup = -1;
    while (process.state() != QProcess::NotRunning || process.canReadLine()) {
        if (!process.canReadLine() && !process.waitForReadyRead(30000))
            break;
        while (process.canReadLine()) {
            const QByteArray line = process.readLine().trimmed();
            const QList<QByteArray> parts = line.split(' ');
            if (parts.first() == "frame") {
                startup = timer.nsecsElapsed() / 1e6;
                runs->startupCpu << parts.value(1).toDouble();
            } else if (parts.first() == "cards") {
                runs->cardsCpu << parts.value(1).toDouble();
            } else if (parts.first() == "switch") {
                runs->switches << parts.value(1).toDouble();
                runs->switchCpu << parts.value(2).toDouble();
                runs->firstSwitches << parts.value(3).toDouble();
                runs->firstSwitchCpu << parts.value(4).toDouble();
            } else if (parts.first().startsWith("memory-")) {
                runs->values[parts.first()] << parts.value(1).toDouble();
            } else if (parts.first() == "step") {
                if (!runs->steps.contains(parts.value(1)))
                    runs->stepOrder << parts.value(1);
                runs->steps[parts.value(1)] << parts.value(2).toDouble();
            }
        }
    }
    process.waitForFinished(30000);
    if (startup < 0 || process.exitCode() != 0) {
        std::fprintf(stderr, "%s child failed (exit %d): %s\n", qPrintable(kind), process.exitCode(),
                     process.readAllStandardError().constData());
        return false;
    }
    runs->startups << startup;
    return true;
}

}

int main(int argc, char **argv)
{
    int rounds = 5; // --rounds N: more for steadier medians on a busy machine
    // Options anywhere on the line: a profiler may put its own in front.
    bool isChild = false;
    bool isHello = false;
    bool isHelloControls = false;
    bool isShort = false;
    bool untilFrame = false;
    for (int i = 1; i < argc; ++i) {
        isChild = isChild || qstrcmp(argv[i], "--child") == 0;
        isHello = isHello || qstrcmp(argv[i], "--hello") == 0;
        isHelloControls = isHelloControls || qstrcmp(argv[i], "--hello-controls") == 0;
        isShort = isShort || qstrcmp(argv[i], "--short") == 0;
        if (qstrcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
            rounds = qBound(1, QByteArray(argv[i + 1]).toInt(), 99);
        untilFrame = untilFrame || qstrcmp(argv[i], "--until-frame") == 0;
    }

    if (isChild || isHello || isHelloControls) {
        QElapsedTimer sinceMain;
        sinceMain.start();
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("QT_QUICK_BACKEND", "software");
        AppStartup::prepareApplication();
        QApplication app(argc, argv);
        if (isHello || isHelloControls)
            return helloChild(isHelloControls);
        AppStartup::nameApplication();
        AppStartup::startReadingFonts();
        QQmlApplicationEngine engine;
        return child(engine, isShort ? 4 : 20, untilFrame, sinceMain);
    }

    QCoreApplication app(argc, argv);
    rounds = isShort ? 1 : rounds;
    Runs program, hello, helloControls;
    // Alternating, so all meet the same load of the machine.
    for (int round = 0; round < rounds; ++round) {
        if (!runChild(QStringLiteral("--hello"), isShort, &hello) || !runChild(QStringLiteral("--child"), isShort, &program)
            || !runChild(QStringLiteral("--hello-controls"), isShort, &helloControls))
            return 1;
    }

    const double startup = median(program.startups);
    const double helloStartup = median(hello.startups);
    std::printf("start to first frame of the effects frame: %.0f ms wall, %.0f ms CPU (median of %d)\n",
                startup, median(program.startupCpu), rounds);
    std::printf("  first start (empty QML cache): %.0f ms\n", program.startups.value(0));
    std::printf("  the cards on screen: %.0f ms CPU\n", median(program.cardsCpu));
    double previous = 0;
    for (const QByteArray &name : program.stepOrder) {
        const double at = median(program.steps.value(name));
        std::printf("  %-12s until %6.1f ms after main() (+%.1f)\n", name.constData(), at, at - previous);
        previous = at;
    }
    std::printf("start to first frame of a Qt Quick hello-world: %.0f ms wall, %.0f ms CPU (median of %d)\n",
                helloStartup, median(hello.startupCpu), rounds);
    std::printf("first frame against the hello-world: %.2fx wall, %.2fx CPU (goal: at most 2.5x)\n",
                helloStartup > 0 ? startup / helloStartup : 0,
                median(hello.startupCpu) > 0 ? median(program.startupCpu) / median(hello.startupCpu) : 0);
    // The two children of a round run one after the other: their ratio holds steadier than the
    // ratio of the medians where the machine's speed changes during the run.
    std::printf("  the same, round by round: median %.2fx wall, %.2fx CPU\n",
                median(ratios(program.startups, hello.startups)), median(ratios(program.startupCpu, hello.startupCpu)));

    const double controlsStartup = median(helloControls.startups);
    std::printf("start to first frame of a Qt Quick Controls hello-world (second peer): %.0f ms wall, %.0f ms CPU, "
                "%.1f MiB; the program against it: %.2fx wall, %.2fx CPU\n",
                controlsStartup, median(helloControls.startupCpu), median(helloControls.values.value("memory-frame")),
                controlsStartup > 0 ? startup / controlsStartup : 0,
                median(helloControls.startupCpu) > 0 ? median(program.startupCpu) / median(helloControls.startupCpu) : 0);

    const double memoryFrame = median(program.values.value("memory-frame"));
    const double memoryPictures = median(program.values.value("memory-pictures"));
    const double helloMemory = median(hello.values.value("memory-frame"));
    std::printf("peak memory: %.1f MiB at the first frame, %.1f MiB once its pictures arrived (goal: under 65 MB); "
                "hello-world %.1f MiB\n", memoryFrame, memoryPictures, helloMemory);
    std::printf("peak memory against the hello-world: %.2fx\n", helloMemory > 0 ? memoryPictures / helloMemory : 0);

    std::printf("first switch to the other generation, its grouped view built and drawn: %.1f ms wall, %.1f ms CPU "
                "of the interface thread (median of %d runs)\n", median(program.firstSwitches),
                median(program.firstSwitchCpu), rounds);
    std::printf("later generation switches, grouped view shown and drawn: %.1f ms wall, %.1f ms CPU of the interface "
                "thread (median of %d runs)\n", median(program.switches), median(program.switchCpu), rounds);
    std::printf("peak memory after the switches (both libraries' views built): %.1f MiB\n",
                median(program.values.value("memory-switches")));
    return 0;
}

// stompvault-pedal-sim: one simulated ZOOM pedal as a pair of virtual MIDI ports
// (JACK), for trying the program and for the integration tests without hardware.
#include "app/DataFiles.h"
#include "JackPedalPorts.h"
#include "PedalModels.h"
#include "PedalStateFolder.h"
#include "SimulatedPedal.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The signal handler writes into one end and the event loop reads the other. write() may be called
// from a signal handler, but quitting the application from inside one may not.
int signalPipe[2];

void onSignal(int)
{
    const char byte = 1;
    // The result is ignored on purpose; the handler has nothing it could do with a failure.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
}

// SIGINT and SIGTERM end the event loop, so the ports are closed cleanly.
void quitOnSignals(QCoreApplication &app)
{
    // On failure no handlers are installed, so a signal ends the process at once and the flash is
    // not saved.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
        char byte;
        // Reading the byte empties the socket, so the notifier does not fire again for the same
        // signal.
        [[maybe_unused]] const ssize_t got = ::read(signalPipe[1], &byte, 1);
        QCoreApplication::quit();
    });
    // Handlers are installed only once the reading end is watched, so every written byte has a
    // reader.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
}

}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("stompvault-pedal-sim"));
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A simulated ZOOM pedal on virtual JACK MIDI ports."));
    parser.addHelpOption();
    const QCommandLineOption modelOption(QStringLiteral("model"), QStringLiteral("Pedal model, e.g. \"G1X Four\"."),
                                         QStringLiteral("name"), QStringLiteral("G1X Four"));
    const QCommandLineOption modeOption(QStringLiteral("mode"), QStringLiteral("normal or update (firmware-update mode)."),
                                        QStringLiteral("mode"));
    const QCommandLineOption clientOption(QStringLiteral("client-name"),
                                          QStringLiteral("MIDI client name (default: the model's USB name)."),
                                          QStringLiteral("name"));
    const QCommandLineOption portOption(QStringLiteral("port-name"),
                                        QStringLiteral("MIDI port name (default: client name + \" MIDI 1\")."),
                                        QStringLiteral("name"));
    const QCommandLineOption stateOption(QStringLiteral("state-dir"),
                                         QStringLiteral("Folder keeping the pedal's state between runs."),
                                         QStringLiteral("folder"));
    const QCommandLineOption latencyOption(
        QStringLiteral("latency-ms"),
        QStringLiteral("Milliseconds between a request and its reply leaving the pedal (default 3, like a USB pedal)."),
        QStringLiteral("ms"), QStringLiteral("3"));
    const QCommandLineOption listOption(QStringLiteral("list-models"), QStringLiteral("List the models and exit."));
    const QCommandLineOption faultOption(
        QStringLiteral("fault"),
        QStringLiteral("Misbehave, for tests: corrupt-checksum, truncated-data or endless-listing."),
        QStringLiteral("name"));
    const QCommandLineOption dropOption(QStringLiteral("drop-reply"),
                                        QStringLiteral("Lose the reply to the first request of this command "
                                                       "(a dispatcher command name, e.g. fileDelete)."),
                                        QStringLiteral("command"));
    parser.addOptions({modelOption, modeOption, clientOption, portOption, stateOption, latencyOption, listOption,
                       faultOption, dropOption});
    // Exits by itself on --help or on an unknown option.
    parser.process(app);

    // Listing the models happens before any other option is checked, so it works with any
    // arguments.
    if (parser.isSet(listOption)) {
        for (const PedalModel &model : PedalModels::all())
            out << model.number << '\t' << model.name << '\n';
        return 0;
    }

    const PedalModel *model = PedalModels::byName(parser.value(modelOption));
    if (!model) {
        err << "unknown model: " << parser.value(modelOption) << " (see --list-models)\n";
        // Exit code 2 means bad arguments; 1 means the MIDI ports could not be opened.
        return 2;
    }
    // Without --state-dir the path is empty, the folder is invalid and nothing is kept between
    // runs.
    const PedalStateFolder state(parser.value(stateOption));
    // The saved mode is the starting point; a --mode given on the command line overrides it.
    SimulatedPedal::Mode mode = state.loadMode().value_or(SimulatedPedal::Mode::Normal);
    if (parser.isSet(modeOption)) {
        const QString text = parser.value(modeOption);
        if (text != QLatin1String("normal") && text != QLatin1String("update")) {
            err << "mode must be normal or update\n";
            return 2;
        }
        mode = text == QLatin1String("normal") ? SimulatedPedal::Mode::Normal : SimulatedPedal::Mode::FirmwareUpdate;
    }

    // The factory effects are files of the program's built-in library, read from its data files.
    const QStringList unmounted = DataFiles::mountAll(DataFiles::dataDirectory(QCoreApplication::applicationDirPath()));
    // The simulator still starts without the data files.
    if (!unmounted.isEmpty())
        err << "data files not found (" << unmounted.join(QStringLiteral(", "))
            << "): the factory effects carry filler bytes\n";
    bool latencyOk = false;
    const int latencyMs = parser.value(latencyOption).toInt(&latencyOk);
    // toInt fails on text such as "3.5" or "3ms", which is rejected like a value outside 0 to
    // 10000.
    if (!latencyOk || latencyMs < 0 || latencyMs > 10000) {
        err << "latency must be a whole number of milliseconds from 0 to 10000\n";
        return 2;
    }
    auto pedal = std::make_shared<SimulatedPedal>(*model, mode);
    // Starts from the pedal's current faults, so only latency and the dropped reply change.
    SimulatedPedal::Faults faults = pedal->faults();
    faults.latencyMs = latencyMs;
    if (parser.isSet(dropOption)) {
        faults.dropCommand = parser.value(dropOption);
        // With dropCount left at 1, only the first reply to that command is lost.
        faults.dropOccurrence = 1;
    }
    FileSystemFaults fileSystemFaults = pedal->fileSystemFaults();
    // --fault may be given several times; one unknown name stops the program before any fault is
    // applied.
    for (const QString &fault : parser.values(faultOption)) {
        if (fault == QLatin1String("corrupt-checksum"))
            fileSystemFaults.corruptChecksum = true;
        else if (fault == QLatin1String("truncated-data"))
            fileSystemFaults.truncatedData = true;
        else if (fault == QLatin1String("endless-listing"))
            fileSystemFaults.endlessListing = true;
        else {
            err << "unknown fault: " << fault << '\n';
            return 2;
        }
    }
    pedal->setFaults(faults);
    pedal->setFileSystemFaults(fileSystemFaults);
    if (state.isValid()) {
        // The mode is written at once, so the file matches the mode given on the command line.
        state.saveMode(mode);
        // The observer is stored inside the pedal, so it gets a raw pointer rather than a
        // shared_ptr that would keep the pedal alive. It also runs under the pedal's lock, and
        // flash() takes none.
        SimulatedPedal *raw = pedal.get();
        // The flash is kept at every mode change, so a written image survives a restart in either mode.
        pedal->setModeObserver([state, raw](SimulatedPedal::Mode changed) {
            state.saveMode(changed);
            state.saveFlash(raw->flash().contents());
        });
        // setFileSystem also writes the files into the flash; the saved flash loaded next replaces
        // that image entirely.
        if (const std::optional<PedalFileSystem> saved = state.loadFileSystem())
            pedal->setFileSystem(*saved);
        else
            state.saveFileSystem(pedal->fileSystem());
        if (const std::optional<QByteArray> flash = state.loadFlash())
            pedal->setFlashContents(*flash);
        // Installed last, so restoring saved state at startup does not rewrite filesystem.json.
        pedal->setFileSystemObserver([state](const PedalFileSystem &changed) { state.saveFileSystem(changed); });
    }

    const QString clientName = parser.isSet(clientOption) ? parser.value(clientOption) : model->clientName;
    // By default the port is named after the client, e.g. client "X" gives port "X MIDI 1".
    const QString portName = parser.isSet(portOption) ? parser.value(portOption) : clientName + QStringLiteral(" MIDI 1");
    JackPedalPorts ports(pedal);
    QString errorText;
    if (!ports.open(clientName, portName, &errorText)) {
        err << "cannot open the MIDI ports: " << errorText << '\n';
        return 1;
    }
    // The signal handling is set up only once the ports are open.
    quitOnSignals(app);
    out << "ready: " << model->name << " (" << (mode == SimulatedPedal::Mode::Normal ? "normal" : "update")
        << " mode) on " << clientName << ':' << portName << Qt::endl;
    const int exitCode = app.exec();
    // Saved once more after the event loop ends; with no state folder saveFlash returns false and
    // writes nothing.
    state.saveFlash(pedal->flash().contents());
    // How long the program took to send its next request after each reply.
    const SimulatedPedal::Counters counters = pedal->counters();
    out << "requests " << counters.requests << ", replies " << counters.replies << "; gap from a reply to the next "
        << "request: mean " << (counters.replyGaps > 0 ? counters.replyGapTotalMs / counters.replyGaps : 0.0)
        << " ms, max " << counters.replyGapMaxMs << " ms over " << counters.replyGaps << " requests" << Qt::endl;
    return exitCode;
}

// Wall time of an import, of a normal-mode write and of one 12 KB upload against
// the simulated pedal answering after a fixed latency L, at real timing, at both
// transfer speeds side by side, each next to its floor:
//   compatible: the sum of the pauses the protocol asks for (the sleeps and the
//               30 ms before each look at the queue) in the exchanges made;
//   fast:       L per round trip plus the pauses that stand for the pedal's work.
// Everything above the floor is time lost in the program.
//
//   bench_normalmode          G3n holding 60 effects; write of 10 uploads + 5 deletions
//   bench_normalmode --short  G3n holding 6 effects; write of 2 uploads + 1 deletion
//   --latency-ms L            the pedal's latency (default 5)
//   bench_normalmode --jack   a 12 KB upload to a G1X Four on the real MIDI ports
//                             (the simulator program on JACK), per round trip
// Then what keeping the undo data adds to a write of 3 uploads, and of 3 uploads and
// 1 deletion, at the fast speed (median of 5 runs each, 1 in the short mode).
#include "app/AppGlobalVariables.h"
#include "device/DeviceManager.h"
#include "library/Effect.h"
#include "library/EffectFile.h"
#include "models/EffectManager.h"
#include "models/EffectModel.h"
#include "LoopbackMidiBus.h"
#include "UndoCost.h"
#include "midi/Midi.h"
#include "midi/MidiContext.h"
#include "midi/MidiTiming.h"
#include "midi/ReplyWait.h"
#include "operations/ThreadManager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QResource>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <utility>

namespace {

bool mountDataFiles()
{
    const QStringList names = {"effects_zdl", "icons_zdl", "dependencies_zdl", "common_zd2", "effects_zd2",
                               "icons_zd2", "zic", "drums", "firmware", "icons_devices"};
    bool ok = true;
    for (const QString &name : names)
        ok = QResource::registerResource(QStringLiteral(SV_DATA_DIR "/") + name + QStringLiteral(".dat")) && ok;
    return ok;
}

QByteArray fileBytes(const Effect *effect)
{
    QFile file(QStringLiteral(":/") + effect->currentEffectFile()->fileName());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Measure
{
    QString result;
    qint64 wallMs = 0;
    long long pausedMs = 0; // the pauses asked for (MidiTiming)
    int replies = 0;        // round trips: each reply the pedal sent
    // Compatible: the pauses (the poll before each look included). Fast: one
    // latency per round trip plus the pauses that stand for the pedal's work.
    double floorMs = 0;
};

Measure measure(TransferSpeed speed, int latencyMs, SimulatedPedal &pedal, const std::function<QString()> &operation)
{
    ReplyWait::setChosenSpeed(speed);
    pedal.resetCounters();
    MidiTiming::resetPausedTotal();
    QElapsedTimer clock;
    clock.start();
    Measure m;
    m.result = operation();
    m.wallMs = clock.elapsed();
    m.pausedMs = MidiTiming::pausedTotalMs();
    m.replies = pedal.counters().replies;
    m.floorMs = speed == TransferSpeed::Compatible ? double(m.pausedMs)
                                                    : double(m.replies) * latencyMs + double(m.pausedMs);
    return m;
}

void report(const QString &name, const Measure &compatible, const Measure &fast)
{
    auto over = [](const Measure &m) { return m.floorMs > 0 ? 100.0 * (double(m.wallMs) - m.floorMs) / m.floorMs : 0.0; };
    std::printf("%s (%d round trips)\n", qPrintable(name), fast.replies);
    for (const auto &[label, m] : {std::pair<const char *, const Measure &>{"compatible", compatible},
                                   std::pair<const char *, const Measure &>{"fast", fast}})
        std::printf("  %-10s result %-4s wall %6lld ms  floor %8.0f ms  over floor %5.1f %%\n", label,
                    qPrintable(m.result), static_cast<long long>(m.wallMs), m.floorMs, over(m));
    std::printf("  fast is %.1f x faster\n", fast.wallMs > 0 ? double(compatible.wallMs) / double(fast.wallMs) : 0.0);
}

// Over the real MIDI path (a simulator program or a pedal on the ports): a 12 KB
// upload at each speed, per round trip. The pedal's counters are out of reach,
// so the round trips are the fast link's woken waits (the same exchanges).
int benchOverPorts(DeviceManager::DeviceNumber model)
{
    AppGlobalVariables::instance()->setCurrentDeviceIndex(model);
    const QByteArray bytes(12 * 1024, 'x');
    double perTrip[2] = {0, 0};
    const TransferSpeed speeds[2] = {TransferSpeed::Compatible, TransferSpeed::Fast};
    int trips = 0;
    for (int i = 0; i < 2; ++i) {
        ReplyWait::setChosenSpeed(speeds[i]);
        Midi midi;
        midi.setContext(MidiContext::selectedIn(*DeviceManager::instance()));
        if (midi.openPorts() != Midi::ok) {
            std::fprintf(stderr, "no pedal of the selected model on the MIDI ports\n");
            return 1;
        }
        QElapsedTimer clock;
        clock.start();
        const int waitsBefore = midi.replyWait().wokenWaits();
        const QString result = midi.writeFile(QStringLiteral("BENCH.ZD2"), bytes);
        const double wall = clock.nsecsElapsed() / 1e6;
        if (speeds[i] == TransferSpeed::Fast)
            trips = midi.replyWait().wokenWaits() - waitsBefore;
        midi.deleteFile(QStringLiteral("BENCH.ZD2"));
        midi.closePorts();
        if (result != Midi::ok) {
            std::fprintf(stderr, "upload failed: %s\n", qPrintable(result));
            return 1;
        }
        perTrip[i] = wall;
    }
    ReplyWait::setChosenSpeed(TransferSpeed::Fast);
    std::printf("upload of one 12 KB file over the MIDI ports (%d round trips)\n", trips);
    std::printf("  compatible %6.0f ms, %5.1f ms per round trip\n", perTrip[0], perTrip[0] / qMax(1, trips));
    std::printf("  fast       %6.0f ms, %5.1f ms per round trip\n", perTrip[1], perTrip[1] / qMax(1, trips));
    return 0;
}

}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const bool shortMode = app.arguments().contains(QStringLiteral("--short"));
    const int installed = shortMode ? 6 : 60;
    const int uploads = shortMode ? 2 : 10;
    const int deletions = shortMode ? 1 : 5;
    int latencyMs = 5;
    const int latencyAt = app.arguments().indexOf(QStringLiteral("--latency-ms"));
    if (latencyAt > 0 && latencyAt + 1 < app.arguments().size())
        latencyMs = qBound(0, app.arguments().at(latencyAt + 1).toInt(), 1000);
    if (!mountDataFiles()) {
        std::fprintf(stderr, "cannot mount the data files in %s\n", SV_DATA_DIR);
        return 1;
    }
    MidiTiming::setScale(1.0);
    if (app.arguments().contains(QStringLiteral("--jack")))
        return benchOverPorts(DeviceManager::G1X_Four);

    EffectModel *model = EffectManager::instance()->effectModel();
    AppGlobalVariables::instance()->setCurrentDeviceIndex(DeviceManager::G3n);
    AppGlobalVariables::instance()->setIsNormalMode(true);
    model = EffectManager::instance()->effectModel();

    QVector<int> rows;
    for (int row = 0; row < model->rowCount() && rows.size() < installed + qMax(uploads, 3); ++row)
        if (model->effect(row)->available() && model->effect(row)->currentEffectFile())
            rows.append(row);
    if (rows.size() < installed + qMax(uploads, 3)) {
        std::fprintf(stderr, "the library has too few effects for the G3n\n");
        return 1;
    }

    auto pedal = std::make_shared<SimulatedPedal>(*PedalModels::byName(QStringLiteral("G3n")));
    SimulatedPedal::Faults faults;
    faults.latencyMs = latencyMs;
    pedal->setFaults(faults);
    PedalFileSystem fs(PedalFileSystem::capacityPagesOf(DeviceManager::G3n));
    QVector<PedalFileSystem::ListedEffect> entries;
    for (int i = 0; i < installed; ++i) {
        const Effect *effect = model->effect(rows[i]);
        const EffectFile *file = effect->currentEffectFile();
        entries.append({file->inDeviceFileName(), file->version(), file->effectIndex(),
                        EffectManager::instance()->typeNumberByTypeName().value(effect->type(), 0), true});
        fs.put(file->inDeviceFileName(), fileBytes(effect));
    }
    fs.put(QStringLiteral("FLST_SEQ.ZT2"), PedalFileSystem::effectList(entries));
    auto bus = LoopbackMidiBus::create();
    bus->install();
    bus->plug(pedal);
    std::printf("simulated G3n answering after %d ms\n", latencyMs);

    ThreadManager *threads = ThreadManager::instance();
    // The undo data of these writes stays out of the user's documents.
    QTemporaryDir undoRoot;
    threads->setUndoRoot(undoRoot.path());
    // Each speed starts from the same pedal: import, then the same changes written.
    Measure import[2];
    Measure write[2];
    Measure upload[2];
    const TransferSpeed speeds[2] = {TransferSpeed::Compatible, TransferSpeed::Fast};
    for (int i = 0; i < 2; ++i) {
        pedal->setFileSystem(fs);
        import[i] = measure(speeds[i], latencyMs, *pedal, [threads] { return threads->readInstalledEffects(); });
        for (int k = 0; k < deletions; ++k)
            model->setData(model->index(rows[k]), false, EffectModel::CheckedRole);
        for (int k = 0; k < uploads; ++k)
            model->setData(model->index(rows[installed + k]), true, EffectModel::CheckedRole);
        write[i] = measure(speeds[i], latencyMs, *pedal, [threads] { return threads->writeEffects(); });
        // One upload of a 12 KB file on a link of its own, opened beforehand.
        Midi midi;
        midi.setContext(MidiContext::selectedIn(*DeviceManager::instance()));
        if (midi.openPorts() == Midi::ok) {
            const QByteArray bytes = QByteArray(12 * 1024, 'x');
            upload[i] = measure(speeds[i], latencyMs, *pedal,
                                [&midi, &bytes] { return midi.writeFile(QStringLiteral("BENCH.ZD2"), bytes); });
            midi.deleteFile(QStringLiteral("BENCH.ZD2"));
            midi.closePorts();
        }
    }
    report(QStringLiteral("import, %1 effects").arg(installed), import[0], import[1]);
    report(QStringLiteral("write, %1 uploads + %2 deletions").arg(uploads).arg(deletions), write[0], write[1]);
    report(QStringLiteral("upload of one 12 KB file"), upload[0], upload[1]);
    ReplyWait::setChosenSpeed(TransferSpeed::Fast);
    const bool undoOk = benchUndoCost(*pedal, fs, rows, installed, shortMode ? 1 : 5);

    LoopbackMidiBus::uninstall();
    bool ok = undoOk;
    for (int i = 0; i < 2; ++i)
        ok = ok && import[i].result == Midi::ok && write[i].result == Midi::ok && upload[i].result == Midi::ok;
    return ok ? 0 : 1;
}

// bench_updatemode: how long the update-mode write takes where the program
// decides it.
//  1. Building the largest image a G3n holds (1682 pages with the drums) from
//     files already in memory: time per build, and the memory the build holds
//     (the image's buffer plus the largest file) next to the image size.
//  2. Erasing and programming an image into the simulated pedal (answering after
//     a latency L, --latency-ms, default 5) at real timing, at both transfer
//     speeds, each next to its floor: the erase wait plus, compatible, one 30 ms
//     poll per block or, fast, one round trip of L per block.
// --short builds fewer times and writes a small image (for CI); the full run
// writes the whole 1682-page image (about two and a half minutes).
#include "app/AppGlobalVariables.h"
#include "device/Device.h"
#include "device/DeviceManager.h"
#include "operations/FsImageBuilder.h"
#include "LoopbackMidiBus.h"
#include "midi/Midi.h"
#include "midi/MidiContext.h"
#include "midi/MidiTiming.h"
#include "midi/ReplyWait.h"
#include "SimulatedPedal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

struct Sources
{
    FsImageSelection selection;
    QHash<QString, QByteArray> files;
};

QByteArray bytesOf(int size, int seed)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 31 + seed) & 0xFF);
    return bytes;
}

// A G3n filled to 1682 pages: 14 metadata pages, the 148 pages of the default
// drum set (24 files) and 380 effects of four pages each.
Sources largestG3nImage()
{
    const Device *g3n = DeviceManager::instance()->device(DeviceManager::G3n);
    Sources sources;
    FsImageSelection &s = sources.selection;
    s.generation = 2;
    s.fsPageSize = quint32(g3n->fwFsPageSize());
    s.metadataPagesNumber = g3n->metadataPagesNumber();
    s.startingAddressFilesInFs = g3n->startingAddressFilesInFs();
    s.effectListZt2 = bytesOf(8502, 1);
    const int drumPages[24] = {3, 5, 1, 4, 8, 2, 9, 9, 6, 4, 7, 17, 3, 7, 7, 5, 7, 6, 8, 4, 7, 7, 6, 6};
    for (int i = 0; i < 24; ++i) {
        FsImageFile drum;
        drum.inDeviceFileName = QStringLiteral("DRUM%1.raw").arg(i);
        drum.fileName = drum.inDeviceFileName;
        drum.byteSize = quint32(drumPages[i] * 4090 - 17);
        sources.files.insert(drum.fileName, bytesOf(int(drum.byteSize), i));
        s.drums.append(drum);
    }
    for (int i = 0; i < 380; ++i) {
        FsImageFile effect;
        effect.inDeviceFileName = QStringLiteral("FX%1.ZD2").arg(i, 4, 10, QLatin1Char('0'));
        effect.fileName = effect.inDeviceFileName;
        effect.isEffect = true;
        effect.byteSize = 4 * 4090 - 100;
        effect.effectIndexHex = QStringLiteral("0x%1").arg(0x01000000 + i, 8, 16, QLatin1Char('0'));
        sources.files.insert(effect.fileName, bytesOf(int(effect.byteSize), 100 + i));
        s.effects.append(effect);
    }
    return sources;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int benchBuild(QTextStream &out, int rounds)
{
    const Sources sources = largestG3nImage();
    int largestFile = 0;
    for (const QByteArray &file : sources.files)
        largestFile = qMax(largestFile, file.size());
    const auto reader = [&sources](const FsImageFile &file, QByteArray *bytes) {
        *bytes = sources.files.value(file.fileName);
        return true;
    };
    std::vector<double> times;
    FsImageResult result;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        result = FsImageBuilder::build(sources.selection, reader);
        times.push_back(clock.nsecsElapsed() / 1e6);
        if (!result.ok()) {
            out << "build failed: " << result.error << Qt::endl;
            return 1;
        }
    }
    const int pages = result.image.size() / 4096;
    const double held = double(result.image.capacity() + largestFile) / double(result.image.size());
    out << "build: " << pages << " pages (" << result.image.size() << " bytes), median " << median(times)
        << " ms over " << rounds << " builds (goal < 30 ms); memory held " << held << " x the image (goal < 3)"
        << Qt::endl;
    return pages == 1682 ? 0 : 1;
}

// One erase and block write of an image at the given speed; false when it failed.
bool writeImage(QTextStream &out, TransferSpeed speed, int latencyMs, const QByteArray &image, double &wallMs,
                double &blockPhaseMs)
{
    ReplyWait::setChosenSpeed(speed);
    auto bus = LoopbackMidiBus::create();
    bus->install();
    auto pedal = std::make_shared<SimulatedPedal>(*PedalModels::byNumber(DeviceManager::G3n),
                                                  SimulatedPedal::Mode::FirmwareUpdate);
    SimulatedPedal::Faults faults;
    faults.latencyMs = latencyMs;
    pedal->setFaults(faults);
    bus->plug(pedal);
    const Device *g3n = DeviceManager::instance()->device(DeviceManager::G3n);
    const quint32 offset = quint32(g3n->fwFsOffset());

    Midi midi;
    midi.setContext(MidiContext::selectedIn(*DeviceManager::instance()));
    if (midi.openPorts() != Midi::ok) {
        out << "the simulated pedal was not found" << Qt::endl;
        LoopbackMidiBus::uninstall();
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    QString result = midi.eraseFlash(offset, quint32(image.size()), QStringLiteral("Erasing flash memory"), 0.0f);
    const double erased = clock.nsecsElapsed() / 1e6;
    if (result == Midi::ok)
        result = midi.dataTransmit(offset, image, true);
    wallMs = clock.nsecsElapsed() / 1e6;
    blockPhaseMs = wallMs - erased;
    LoopbackMidiBus::uninstall();
    if (result != Midi::ok || pedal->flash().read(offset, quint32(image.size())) != image) {
        out << "write failed: " << result << Qt::endl;
        return false;
    }
    return true;
}

int benchWrite(QTextStream &out, int imagePages, int latencyMs)
{
    AppGlobalVariables::instance()->setCurrentDeviceIndex(DeviceManager::G3n);
    MidiTiming::setScale(1.0);
    const QByteArray image = bytesOf(imagePages * 4096, 7);
    const int blocks = image.size() / Midi::flashBlockSize;
    const double eraseWait = Midi::eraseWaitMs(quint32(image.size()));
    out << "write: " << imagePages << " pages, " << blocks << " blocks, pedal latency " << latencyMs << " ms"
        << Qt::endl;
    double blockPhase[2] = {0, 0};
    const TransferSpeed speeds[2] = {TransferSpeed::Compatible, TransferSpeed::Fast};
    for (int i = 0; i < 2; ++i) {
        double wall = 0;
        if (!writeImage(out, speeds[i], latencyMs, image, wall, blockPhase[i]))
            return 1;
        // Compatible: the erase wait, one poll for its acknowledgement and one per block.
        // Fast: the erase wait and one round trip per acknowledgement.
        const bool compatible = speeds[i] == TransferSpeed::Compatible;
        const double floor = compatible ? eraseWait + Midi::replyPollMs + double(blocks) * Midi::replyPollMs
                                        : eraseWait + double(blocks + 1) * latencyMs;
        const double blockFloor = compatible ? double(blocks) * Midi::replyPollMs : double(blocks) * latencyMs;
        out << "  " << (compatible ? "compatible" : "fast      ") << " " << wall << " ms; floor " << floor
            << " ms; over the floor " << (wall - floor) / floor * 100.0 << " %; block phase " << blockPhase[i]
            << " ms (floor " << blockFloor << " ms)" << Qt::endl;
        ReplyWait::setChosenSpeed(TransferSpeed::Fast);
    }
    out << "  block phase fast is " << blockPhase[0] / blockPhase[1] << " x faster (goal >= 3)" << Qt::endl;
    return 0;
}

}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const bool shortRun = app.arguments().contains(QStringLiteral("--short"));
    QTextStream out(stdout);
    int failures = benchBuild(out, shortRun ? 5 : 50);
    int latencyMs = 5;
    const int latencyAt = app.arguments().indexOf(QStringLiteral("--latency-ms"));
    if (latencyAt > 0 && latencyAt + 1 < app.arguments().size())
        latencyMs = qBound(0, app.arguments().at(latencyAt + 1).toInt(), 1000);
    failures += benchWrite(out, shortRun ? 64 : 1682, latencyMs);
    return failures == 0 ? 0 : 1;
}

// bench_updatemode: how long the update-mode write takes where the program
// decides it.
//  1. Building the largest image a G3n holds (1682 pages with the drums) from
//     files already in memory: time per build, and the memory the build holds
//     (the image's buffer plus the largest file) next to the image size.
//  2. Erasing and programming an image into the simulated pedal at real timing,
//     next to the protocol floor: the erase wait plus one 30 ms exchange per block.
// --short builds fewer times and writes a small image (for CI); the full run
// writes the whole 1682-page image (about two minutes).
#include "app/AppGlobalVaribles.h"
#include "device/Device.h"
#include "device/DeviceManager.h"
#include "operations/FsImageBuilder.h"
#include "LoopbackMidiBus.h"
#include "midi/Midi.h"
#include "midi/MidiTiming.h"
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

int benchWrite(QTextStream &out, int imagePages)
{
    AppGlobalVaribles::instance()->setCurrentDeviceIndex(DeviceManager::G3n);
    MidiTiming::setScale(1.0);
    auto bus = LoopbackMidiBus::create();
    bus->install();
    auto pedal = std::make_shared<SimulatedPedal>(*PedalModels::byNumber(DeviceManager::G3n),
                                                  SimulatedPedal::Mode::FirmwareUpdate);
    bus->plug(pedal);
    const Device *g3n = DeviceManager::instance()->device(DeviceManager::G3n);
    const quint32 offset = quint32(g3n->fwFsOffset());
    const QByteArray image = bytesOf(imagePages * 4096, 7);

    Midi midi;
    if (midi.openPorts() != Midi::ok) {
        out << "the simulated pedal was not found" << Qt::endl;
        return 1;
    }
    QElapsedTimer clock;
    clock.start();
    QString result = midi.eraseFlash(offset, quint32(image.size()), QStringLiteral("Erasing flash memory"), 0.0f);
    if (result == Midi::ok)
        result = midi.dataTransmit(offset, image, true);
    const double wall = clock.nsecsElapsed() / 1e6;
    LoopbackMidiBus::uninstall();
    if (result != Midi::ok || pedal->flash().read(offset, quint32(image.size())) != image) {
        out << "write failed: " << result << Qt::endl;
        return 1;
    }
    const int blocks = image.size() / Midi::flashBlockSize;
    // The erase waits its pause and one poll; every block waits one poll for its acknowledgement.
    const double floor = Midi::eraseWaitMs(quint32(image.size())) + Midi::replyPollMs
                         + double(blocks) * Midi::replyPollMs;
    out << "write: " << imagePages << " pages, " << blocks << " blocks in " << wall << " ms; protocol floor "
        << floor << " ms; over the floor " << (wall - floor) / floor * 100.0 << " % (goal < 5 %)" << Qt::endl;
    return 0;
}

}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const bool shortRun = app.arguments().contains(QStringLiteral("--short"));
    QTextStream out(stdout);
    int failures = benchBuild(out, shortRun ? 5 : 50);
    failures += benchWrite(out, shortRun ? 64 : 1682);
    return failures == 0 ? 0 : 1;
}

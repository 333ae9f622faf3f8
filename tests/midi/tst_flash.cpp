// Flash programming against the simulated pedal: the erase and block
// messages, image size limits, progress, the firmware change, faults, and the
// frame shared by the three flash tools.
#include "AppGlobalVaribles.h"
#include "DemoMarker.h"
#include "Device.h"
#include "DeviceManager.h"
#include "FsWriter.h"
#include "FwChanger.h"
#include "FwWriter.h"
#include "LoopbackMidiBus.h"
#include "Midi.h"
#include "MidiTiming.h"
#include "SimulatedPedal.h"
#include "resourcefixture.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray pattern(int size, int seed)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 13 + seed * 7 + i / 251) & 0xFF);
    return bytes;
}

QString writeTempFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(bytes);
    return path;
}

using Progress = QVector<QPair<QString, float>>;

Progress progressOf(const QSignalSpy &spy)
{
    Progress result;
    for (const QList<QVariant> &args : spy)
        result.append({args.at(0).toString(), args.at(1).toFloat()});
    return result;
}

}

class TestFlash : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void eraseWait_data();
    void eraseWait();
    void eraseMessageAndRealTimeWait();
    void longEraseKeepsReporting_data();
    void longEraseKeepsReporting();
    void imageSizes_data();
    void imageSizes();
    void flashWriteProgress();
    void dataTransmitProgressAndBlocks();
    void faults_data();
    void faults();
    void firmwareChange_data();
    void firmwareChange();
    void firmwareChangeWithoutImages();
    void toolsInNormalModeSendNoFlashCommand_data();
    void toolsInNormalModeSendNoFlashCommand();
    void fsWriterWholeCourse();
    void fwWriterAcceptsFileUrl();
    void demoImagesOnlyForTheSimulator_data();
    void demoImagesOnlyForTheSimulator();
    void flashToolsAllowDemoImagesOnTheSimulator();

private:
    void plug(DeviceManager::DeviceNumber number, SimulatedPedal::Mode mode = SimulatedPedal::Mode::FirmwareUpdate);
    int sentWithCommand(unsigned char command) const;
    MidiMessage lastWithCommand(unsigned char command) const;

    std::shared_ptr<LoopbackMidiBus> m_bus;
    std::shared_ptr<SimulatedPedal> m_pedal;
    int m_handle = -1;
};

void TestFlash::init()
{
    MidiTiming::setScale(0.01);
    m_bus = LoopbackMidiBus::create();
    m_bus->install();
}

void TestFlash::cleanup()
{
    LoopbackMidiBus::uninstall();
    m_bus.reset();
    m_pedal.reset();
    MidiTiming::setScale(1.0);
}

void TestFlash::plug(DeviceManager::DeviceNumber number, SimulatedPedal::Mode mode)
{
    AppGlobalVaribles::instance()->setCurrentDeviceIndex(int(number));
    m_pedal = std::make_shared<SimulatedPedal>(*PedalModels::byNumber(int(number)), mode);
    m_handle = m_bus->plug(m_pedal);
}

int TestFlash::sentWithCommand(unsigned char command) const
{
    int count = 0;
    for (const MidiMessage &message : m_bus->sentTo(m_handle))
        if (message.size() > 4 && message[1] == 0x52 && message[4] == command)
            ++count;
    return count;
}

MidiMessage TestFlash::lastWithCommand(unsigned char command) const
{
    MidiMessage found;
    for (const MidiMessage &message : m_bus->sentTo(m_handle))
        if (message.size() > 4 && message[1] == 0x52 && message[4] == command)
            found = message;
    return found;
}

void TestFlash::eraseWait_data()
{
    QTest::addColumn<quint32>("bytes");
    QTest::addColumn<int>("milliseconds");
    QTest::newRow("nothing") << 0u << 600;
    QTest::newRow("part of a page") << 4095u << 600;
    QTest::newRow("two pages") << 8192u << 700;
    QTest::newRow("file-system area of an MS pedal") << 2912256u << 711 * 50 + 600;
}

void TestFlash::eraseWait()
{
    QFETCH(quint32, bytes);
    QFETCH(int, milliseconds);
    QCOMPARE(Midi::eraseWaitMs(bytes), milliseconds);
}

void TestFlash::eraseMessageAndRealTimeWait()
{
    plug(DeviceManager::G1X_Four);
    MidiTiming::setScale(1.0);
    Midi midi;
    QCOMPARE(midi.openPorts(), Midi::ok);
    QSignalSpy progress(&midi, &Midi::progress);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(midi.eraseFlash(0x102000, 8192, QStringLiteral("Erasing"), 0.25f), Midi::ok);
    // The pedal is asked only after the erase wait has passed.
    QVERIFY(clock.elapsed() >= 700);
    QCOMPARE(progressOf(progress), (Progress{{QStringLiteral("Erasing"), 0.25f}}));
    const MidiMessage expected = {0xF0, 0x52, 0x00, 0x6E, 0x0A, 0x00, 0x40, 0x40, 0x00, 0x00,
                                  0x00, 0x40, 0x00, 0x00, 0x00, 0xF7};
    QCOMPARE(m_bus->sentTo(m_handle).back(), expected);
    QCOMPARE(m_pedal->flash().eraseCount(), 1);
}

void TestFlash::longEraseKeepsReporting_data()
{
    QTest::addColumn<quint32>("bytes");
    QTest::addColumn<int>("reports");
    QTest::newRow("short erase: one report") << 45056u << 1;
    QTest::newRow("MS file-system area, 36 s") << 2912256u << 2;
    QTest::newRow("full G3n image, 85 s") << 1682u * 4096 << 5;
}

void TestFlash::longEraseKeepsReporting()
{
    // The operations wait at most 80 s between two progress reports.
    QFETCH(quint32, bytes);
    QFETCH(int, reports);
    plug(DeviceManager::G3n);
    Midi midi;
    QCOMPARE(midi.openPorts(), Midi::ok);
    QSignalSpy progress(&midi, &Midi::progress);
    const Device *g3n = DeviceManager::instance()->device(DeviceManager::G3n);
    QCOMPARE(midi.eraseFlash(quint32(g3n->fwFsOffset()), bytes, QStringLiteral("Erasing"), 0.0f), Midi::ok);
    QCOMPARE(progress.count(), reports);
    for (const QList<QVariant> &args : progress)
        QCOMPARE(args.at(0).toString(), QStringLiteral("Erasing"));
    QCOMPARE(m_bus->sentTo(m_handle).size(), std::size_t(2)); // identity request and one erase
}

void TestFlash::imageSizes_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("result");
    QTest::addColumn<quint32>("erasedBytes");
    QTest::addColumn<int>("blocks");
    QTest::newRow("one byte short") << 45055 << "FS file size too small" << 0u << 0;
    QTest::newRow("smallest") << 45056 << "ok" << 45056u << 22;
    QTest::newRow("one byte over whole blocks") << 49153 << "ok" << 53248u << 25;
}

void TestFlash::imageSizes()
{
    QFETCH(int, size);
    QFETCH(QString, result);
    QFETCH(quint32, erasedBytes);
    QFETCH(int, blocks);
    plug(DeviceManager::MS_50G);
    const Device *ms50 = DeviceManager::instance()->device(DeviceManager::MS_50G);
    const quint32 offset = quint32(ms50->fwFsOffset());
    // Something already there, so that the erase shows.
    m_pedal->flash().program(offset, QByteArray(60000, '\x5A'));
    QTemporaryDir dir;
    const QByteArray image = pattern(size, 1);
    Midi midi;
    QCOMPARE(midi.openPorts(), Midi::ok);
    QCOMPARE(midi.writeFsImage(writeTempFile(dir, QStringLiteral("FS.bin"), image)), result);
    QCOMPARE(sentWithCommand(0x02), blocks);
    QCOMPARE(sentWithCommand(0x0A), erasedBytes ? 1 : 0);
    if (!erasedBytes)
        return;
    const MidiMessage erase = lastWithCommand(0x0A);
    QCOMPARE(int(erase.size()), 16);
    QCOMPARE(MidiEncoding::decode32(erase, 5), offset);
    QCOMPARE(MidiEncoding::decode32(erase, 10), erasedBytes);
    const QByteArray flash = m_pedal->flash().read(offset, 60000);
    // Every byte of the image is written, a short last part too; the erased rest stays FF.
    QCOMPARE(flash.left(size), image);
    QCOMPARE(flash.mid(size, int(erasedBytes) - size), QByteArray(int(erasedBytes) - size, '\xFF'));
    QCOMPARE(flash.mid(int(erasedBytes)), QByteArray(60000 - int(erasedBytes), '\x5A'));
}

void TestFlash::flashWriteProgress()
{
    plug(DeviceManager::G3n);
    Midi midi;
    QCOMPARE(midi.openPorts(), Midi::ok);
    QSignalSpy progress(&midi, &Midi::progress);
    int done = 0;
    QCOMPARE(midi.flashWrite(0x200000, pattern(4 * 2048, 2), QStringLiteral("X.bin"), 2, done), Midi::ok);
    QCOMPARE(done, 2);
    const QString block = QStringLiteral("Data transmit - X.bin");
    QCOMPARE(progressOf(progress), (Progress{{QStringLiteral("Start data transmit - X.bin"), 0.0f},
                                             {block, 0.0f},
                                             {block, 0.5f},
                                             {block, 0.5f},
                                             {block, 1.0f}}));
    QCOMPARE(m_pedal->flash().read(0x200000, 4 * 2048), pattern(4 * 2048, 2));
    // Every block message: 2359 bytes, address, length 00 10, packed data, checksum.
    const MidiMessage last = m_bus->sentTo(m_handle).back();
    QCOMPARE(int(last.size()), 2359);
    QCOMPARE(MidiEncoding::decode32(last, 5), 0x200000u + 3 * 2048);
    QCOMPARE(last[10], 0x00);
    QCOMPARE(last[11], 0x10);
    QCOMPARE(MidiEncoding::decode32(last, 12 + 2341), MidiEncoding::checksum32(pattern(4 * 2048, 2).mid(3 * 2048)));
}

void TestFlash::dataTransmitProgressAndBlocks()
{
    plug(DeviceManager::G3n);
    Midi midi;
    QCOMPARE(midi.openPorts(), Midi::ok);
    QSignalSpy write(&midi, &Midi::writeProgress);
    QSignalSpy general(&midi, &Midi::progress);
    QCOMPARE(midi.dataTransmit(0x300000, pattern(4 * 2048, 3), true), Midi::ok);
    const QString block = QStringLiteral("Data transmit");
    QCOMPARE(progressOf(write), (Progress{{QStringLiteral("Start data transmit"), 0.0f},
                                          {block, 0.25f},
                                          {block, 0.5f},
                                          {block, 0.75f},
                                          {block, 1.0f}}));
    QCOMPARE(general.count(), 0);
    write.clear();
    QCOMPARE(midi.dataTransmit(0x300000 + 4 * 2048, pattern(2048, 4), false), Midi::ok);
    QCOMPARE(write.count(), 0);
    QCOMPARE(m_pedal->flash().read(0x300000, 5 * 2048), pattern(4 * 2048, 3) + pattern(2048, 4));
}

void TestFlash::faults_data()
{
    QTest::addColumn<bool>("silentErase");
    QTest::addColumn<int>("silentBlock");
    QTest::addColumn<bool>("wrongAcknowledgement");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("blocksSent");
    QTest::newRow("erase unanswered") << true << 0 << false
                                      << "Erase Flash: response time from the device has expired" << 0;
    QTest::newRow("wrong acknowledgement") << false << 0 << true << "Erase flash memory error" << 0;
    QTest::newRow("block 5 unanswered") << false << 5 << false
                                        << "Data transmit: response time from the device has expired" << 5;
}

void TestFlash::faults()
{
    QFETCH(bool, silentErase);
    QFETCH(int, silentBlock);
    QFETCH(bool, wrongAcknowledgement);
    QFETCH(QString, result);
    QFETCH(int, blocksSent);
    plug(DeviceManager::G3n);
    m_pedal->flash().setFaults({silentErase, silentBlock, wrongAcknowledgement});
    QTemporaryDir dir;
    Midi midi;
    QCOMPARE(midi.openPorts(), Midi::ok);
    QCOMPARE(midi.writeFwImage(writeTempFile(dir, QStringLiteral("fw.bin"), pattern(45056, 5)), 0x100000), result);
    QCOMPARE(sentWithCommand(0x02), blocksSent);
}

void TestFlash::firmwareChange_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("total");
    QTest::addColumn<QStringList>("images");
    QTest::newRow("G1on to G1Xon") << int(DeviceManager::G1on) << int(DeviceManager::G1Xon) << 118
                                   << QStringList{"Main_Info.bin", "Main.bin", "Preset.bin"};
    QTest::newRow("MS-60B to MS-50G") << int(DeviceManager::MS_60B) << int(DeviceManager::MS_50G) << 179
                                      << QStringList{"Main.bin", "Preset.bin"};
}

void TestFlash::firmwareChange()
{
    QFETCH(int, current);
    QFETCH(int, target);
    QFETCH(int, total);
    QFETCH(QStringList, images);
    const Device *record = DeviceManager::instance()->device(target);
    struct Area { QString name, file; qint32 offset, pages; };
    QVector<Area> areas;
    if (images.contains(QStringLiteral("Main_Info.bin")))
        areas.append({QStringLiteral("Main_Info.bin"), record->fwMainInfoFile(), record->fwMainInfoOffset(),
                      record->fwMainInfoPageSize()});
    areas.append({QStringLiteral("Main.bin"), record->fwMainFile(), record->fwMainOffset(), record->fwMainPageSize()});
    areas.append({QStringLiteral("Preset.bin"), record->fwPresetFile(), record->fwPresetOffset(),
                  record->fwPresetPageSize()});
    QMap<QString, QByteArray> files;
    for (int i = 0; i < areas.size(); ++i)
        files.insert(areas[i].file, pattern(areas[i].pages * 4096, 10 + i));
    ResourceFixture resources(files);
    QVERIFY2(resources.isMounted(), qPrintable(resources.errorText()));

    plug(DeviceManager::DeviceNumber(current));
    FwChanger changer;
    QSignalSpy progress(&changer, &FwChanger::fwChangeProgress);
    QSignalSpy ended(&changer, &FwChanger::fwChangeEnded);
    changer.changeFirmware(DeviceManager::DeviceNumber(target));
    QCOMPARE(ended.count(), 1);
    QCOMPARE(ended.at(0).at(0).toString(), Midi::ok);

    // Each image lies at its catalogue offset; every message carried the current model's byte.
    for (int i = 0; i < areas.size(); ++i)
        QCOMPARE(m_pedal->flash().read(quint32(areas[i].offset), quint32(areas[i].pages) * 4096),
                 files.value(areas[i].file));
    QCOMPARE(m_pedal->flash().eraseCount(), areas.size());
    QCOMPARE(m_pedal->count(QStringLiteral("leaveUpdateMode")), 1);

    // The erase messages show how far the change has come out of T pages.
    const Progress seen = progressOf(progress);
    int done = 0;
    for (const Area &area : areas) {
        const auto erase = std::find_if(seen.begin(), seen.end(), [&](const QPair<QString, float> &p) {
            return p.first == QStringLiteral("Erasing flash memory for ") + area.name;
        });
        QVERIFY2(erase != seen.end(), qPrintable(area.name));
        QCOMPARE(erase->second, float(done) / float(total));
        done += area.pages;
    }
    QCOMPARE(done, total);
    QCOMPARE(seen.first().first, QStringLiteral("Preparation"));
    QCOMPARE(seen.at(seen.size() - 2), (QPair<QString, float>{QStringLiteral("Changing firmware completed"), 1.0f}));
    QCOMPARE(seen.last(), (QPair<QString, float>{QStringLiteral("Completed, reboot your device with factory reset"), 1.0f}));
}

void TestFlash::firmwareChangeWithoutImages()
{
    plug(DeviceManager::G1on);
    FwChanger changer;
    QSignalSpy ended(&changer, &FwChanger::fwChangeEnded);
    changer.changeFirmware(DeviceManager::G1Xon);
    QCOMPARE(ended.at(0).at(0).toString(), QStringLiteral("Error open file Main_Info.bin from resource"));
    QCOMPARE(m_pedal->flash().eraseCount(), 0);
}

void TestFlash::toolsInNormalModeSendNoFlashCommand_data()
{
    QTest::addColumn<int>("tool");
    QTest::newRow("firmware change") << 0;
    QTest::newRow("file-system image") << 1;
    QTest::newRow("firmware image") << 2;
}

void TestFlash::toolsInNormalModeSendNoFlashCommand()
{
    QFETCH(int, tool);
    plug(DeviceManager::G1on, SimulatedPedal::Mode::Normal);
    QTemporaryDir dir;
    const QString image = writeTempFile(dir, QStringLiteral("img.bin"), pattern(45056, 6));
    QString result;
    if (tool == 0) {
        FwChanger worker;
        connect(&worker, &FwChanger::fwChangeEnded, this, [&result](const QString &r) { result = r; });
        worker.changeFirmware(DeviceManager::G1Xon);
    } else if (tool == 1) {
        FsWriter worker;
        connect(&worker, &FsWriter::fsWriteEnded, this, [&result](const QString &r) { result = r; });
        worker.writeFs(image);
    } else {
        FwWriter worker;
        connect(&worker, &FwWriter::fwWriteEnded, this, [&result](const QString &r) { result = r; });
        worker.writeFw(image, 0x100000);
    }
    QCOMPARE(result, QStringLiteral("SwitchToUpdateMode"));
    QCOMPARE(sentWithCommand(0x0A) + sentWithCommand(0x02) + sentWithCommand(0x04), 0);
}

void TestFlash::fsWriterWholeCourse()
{
    plug(DeviceManager::G1X_Four);
    QTemporaryDir dir;
    const QByteArray image = pattern(3 * 45056, 7);
    FsWriter writer;
    QSignalSpy progress(&writer, &FsWriter::fsWriteProgress);
    QSignalSpy ended(&writer, &FsWriter::fsWriteEnded);
    writer.writeFs(writeTempFile(dir, QStringLiteral("FS.bin"), image));
    QCOMPARE(ended.count(), 1);
    QCOMPARE(ended.at(0).at(0).toString(), Midi::ok);
    const Device *device = DeviceManager::instance()->device(DeviceManager::G1X_Four);
    QCOMPARE(m_pedal->flash().read(quint32(device->fwFsOffset()), quint32(image.size())), image);
    QCOMPARE(m_pedal->mode(), SimulatedPedal::Mode::Normal);
    const Progress seen = progressOf(progress);
    QCOMPARE(seen.at(0), (QPair<QString, float>{QStringLiteral("Preparation"), 0.0f}));
    QCOMPARE(seen.at(1), (QPair<QString, float>{QStringLiteral("Start writing FS"), 0.0f}));
    QCOMPARE(seen.at(2), (QPair<QString, float>{QStringLiteral("Erasing flash memory for FS.bin"), 0.0f}));
    QCOMPARE(seen.at(3), (QPair<QString, float>{QStringLiteral("Start data transmit - FS.bin"), 0.0f}));
    QCOMPARE(seen.at(seen.size() - 3), (QPair<QString, float>{QStringLiteral("Data transmit - FS.bin"), 1.0f}));
    QCOMPARE(seen.at(seen.size() - 2), (QPair<QString, float>{QStringLiteral("Writing FS bin completed"), 1.0f}));
    QCOMPARE(seen.last(), (QPair<QString, float>{QStringLiteral("Completed, reboot your device"), 1.0f}));
    // After the step the general progress no longer reaches the worker.
    QCOMPARE(progress.count(), 4 + 66 + 2);
}

void TestFlash::fwWriterAcceptsFileUrl()
{
    plug(DeviceManager::G3n);
    QTemporaryDir dir;
    const QByteArray image = pattern(45056, 8);
    const QString url = QUrl::fromLocalFile(writeTempFile(dir, QStringLiteral("fw image.bin"), image)).toString();
    FwWriter writer;
    QSignalSpy ended(&writer, &FwWriter::fwWriteEnded);
    writer.writeFw(url, 0x40000);
    QCOMPARE(ended.at(0).at(0).toString(), Midi::ok);
    QCOMPARE(m_pedal->flash().read(0x40000, 45056), image);

    // Leaving update mode put the pedal back into normal mode; restart it for the next tool.
    m_pedal->setMode(SimulatedPedal::Mode::FirmwareUpdate);
    writer.writeFw(dir.filePath(QStringLiteral("missing.bin")), 0x40000);
    QCOMPARE(ended.at(1).at(0).toString(), QStringLiteral("Error open file ") + dir.filePath(QStringLiteral("missing.bin")));
}

void TestFlash::demoImagesOnlyForTheSimulator_data()
{
    QTest::addColumn<bool>("allowed");
    QTest::newRow("a real pedal") << false;
    QTest::newRow("the simulated pedal") << true;
}

void TestFlash::demoImagesOnlyForTheSimulator()
{
    QFETCH(bool, allowed);
    plug(DeviceManager::G3n);
    QTemporaryDir dir;
    const QByteArray image = pattern(45056 - 16, 9) + DemoMarker::block();
    const QString path = writeTempFile(dir, QStringLiteral("demo.bin"), image);
    Midi midi;
    QCOMPARE(midi.openPorts(), Midi::ok);
    midi.setDemoDataAllowed(allowed);
    const QString result = midi.writeFwImage(path, 0x200000);
    if (allowed) {
        QCOMPARE(result, Midi::ok);
        QCOMPARE(m_pedal->flash().read(0x200000, 45056), image);
    } else {
        QVERIFY2(result.contains(QStringLiteral("demonstration data")), qPrintable(result));
        QCOMPARE(sentWithCommand(0x0A) + sentWithCommand(0x02), 0);
    }
}

void TestFlash::flashToolsAllowDemoImagesOnTheSimulator()
{
    // The tools decide on the identity reply: the simulated pedal says what it is.
    const Device *target = DeviceManager::instance()->device(DeviceManager::G1Xon);
    QMap<QString, QByteArray> files;
    files.insert(target->fwMainInfoFile(), pattern(4096 - 16, 1) + DemoMarker::block());
    files.insert(target->fwMainFile(), pattern(target->fwMainPageSize() * 4096 - 16, 2) + DemoMarker::block());
    files.insert(target->fwPresetFile(), pattern(target->fwPresetPageSize() * 4096 - 16, 3) + DemoMarker::block());
    ResourceFixture resources(files);
    QVERIFY2(resources.isMounted(), qPrintable(resources.errorText()));
    plug(DeviceManager::G1on);
    FwChanger changer;
    QSignalSpy ended(&changer, &FwChanger::fwChangeEnded);
    changer.changeFirmware(DeviceManager::G1Xon);
    QCOMPARE(ended.at(0).at(0).toString(), Midi::ok);
    QCOMPARE(m_pedal->flash().read(quint32(target->fwMainOffset()), quint32(target->fwMainPageSize()) * 4096),
             files.value(target->fwMainFile()));
}

QTEST_GUILESS_MAIN(TestFlash)
#include "tst_flash.moc"

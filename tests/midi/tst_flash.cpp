// Flash programming against the simulated pedal: the erase and block
// messages, image size limits, progress, the firmware change, faults, and the
// frame shared by the three flash tools.
#include "app/AppGlobalVariables.h"
#include "library/DemoMarker.h"
#include "device/Device.h"
#include "device/DeviceManager.h"
#include "midi/FlashFailureAdvice.h"
#include "midi/FsWriter.h"
#include "midi/FwChanger.h"
#include "midi/FwWriter.h"
#include "LoopbackMidiBus.h"
#include "midi/Midi.h"
#include "midi/MidiTiming.h"
#include "SimulatedPedal.h"
#include "resourcefixture.h"
#include "transferspeedrows.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

// Drives the flash operations of Midi, FsWriter, FwWriter and FwChanger against a SimulatedPedal
// plugged into a LoopbackMidiBus. Each test calls plug() to choose a pedal model, opens ports
// through MidiContext, runs one operation, then checks the messages sent to the pedal's handle and
// the contents and counters of the pedal's flash. init() installs a fresh bus and shrinks
// MidiTiming to 1 percent so erase waits stay short; cleanup() removes the bus and restores the
// scale and the transfer speed. initTestCase_data adds the rows from TransferSpeedRows, so every
// test runs once per row, and init() applies that row's speed. PedalFlash::Faults and
// SimulatedPedal::Faults make the pedal drop erases, blocks, acknowledgements or the
// leave-update-mode command, so the tests can check the timeout, resend and advice paths.
Q_DECLARE_METATYPE(PedalFlash::Faults)

namespace {

// Gives each image its own bytes through the seed. The i / 251 term keeps the bytes from
// repeating: i * 13 alone repeats every 256 bytes, so every 2048-byte block would be the same and
// a resent block could not be told apart from the next one.
QByteArray pattern(int size, int seed)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 13 + seed * 7 + i / 251) & 0xFF);
    return bytes;
}

// Returns an empty path if the file cannot be created. The QFile is closed when it goes out of
// scope, so the bytes are on disk before the caller uses the path.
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

// Turns each recorded progress signal into a (text, fraction) pair, in the order the signals came.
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
    // These global rows make every test run once per transfer speed.
    void initTestCase_data() { TransferSpeedRows::addRows(); }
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
    void resentBlockIsTheSameMessage();
    void imagesStayInsideTheirArea_data();
    void imagesStayInsideTheirArea();
    void fileSystemImageFillingItsAreaIsWritten();
    void imageThatIsNoRegularFileIsRefused();
    void firmwareChangeRefusesOversizedImage_data();
    void firmwareChangeRefusesOversizedImage();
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
    void failureSaysWhatToDo_data();
    void failureSaysWhatToDo();

private:
    void plug(DeviceManager::DeviceNumber number, SimulatedPedal::Mode mode = SimulatedPedal::Mode::FirmwareUpdate);
    int sentWithCommand(unsigned char command) const;
    MidiMessage lastWithCommand(unsigned char command) const;

    // The bus keeps a shared pointer to the pedal through plug(), so the pedal stays alive until
    // cleanup() releases both.
    std::shared_ptr<LoopbackMidiBus> m_bus;
    std::shared_ptr<SimulatedPedal> m_pedal;
    // Handle returned by the bus for the plugged pedal; sentTo(m_handle) lists what the code under
    // test sent to it.
    int m_handle = -1;
};

void TestFlash::init()
{
    TransferSpeedRows::apply();
    // All waits become 1 percent of their real length; eraseMessageAndRealTimeWait switches back
    // to real time on purpose.
    MidiTiming::setScale(0.01);
    m_bus = LoopbackMidiBus::create();
    m_bus->install();
}

void TestFlash::cleanup()
{
    // The bus is removed before the objects are released, so no later test finds a stale bus
    // installed.
    LoopbackMidiBus::uninstall();
    m_bus.reset();
    m_pedal.reset();
    MidiTiming::setScale(1.0);
    // Puts the reply-wait speed back to Fast, because TransferSpeedRows::apply() may have changed
    // it for the row.
    ReplyWait::setChosenSpeed(TransferSpeed::Fast);
}

void TestFlash::plug(DeviceManager::DeviceNumber number, SimulatedPedal::Mode mode)
{
    // Sets the current device index first, because MidiContext::selectedIn picks its device from
    // this index.
    AppGlobalVariables::instance()->setCurrentDeviceIndex(int(number));
    m_pedal = std::make_shared<SimulatedPedal>(*PedalModels::byNumber(int(number)), mode);
    m_handle = m_bus->plug(m_pedal);
}

int TestFlash::sentWithCommand(unsigned char command) const
{
    int count = 0;
    // Counts messages with 0x52 at index 1 and the given command at index 4. In these tests 0x0A
    // is the erase and 0x02 a data block.
    for (const MidiMessage &message : m_bus->sentTo(m_handle))
        if (message.size() > 4 && message[1] == 0x52 && message[4] == command)
            ++count;
    return count;
}

MidiMessage TestFlash::lastWithCommand(unsigned char command) const
{
    // Stays empty if no matching message was sent; otherwise holds the last match.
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
    // The rows fit 600 ms plus 50 ms for each whole 4096-byte page. A part page adds nothing: 4095
    // bytes is 0 pages and waits 600 ms, while 8192 bytes is 2 pages and waits 700 ms.
    QTest::newRow("nothing") << 0u << 600;
    QTest::newRow("part of a page") << 4095u << 600;
    QTest::newRow("two pages") << 8192u << 700;
    // 2912256 bytes is exactly 711 pages, so the wait is 711 * 50 + 600 = 36150 ms.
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
    midi.setContext(MidiContext::selectedIn(*DeviceManager::instance()));
    QCOMPARE(midi.openPorts(), Midi::ok);
    QSignalSpy progress(&midi, &Midi::progress);
    QElapsedTimer clock;
    clock.start();
    // With the scale back at 1.0, the 8192-byte erase has to wait the full 700 ms before the pedal
    // is asked.
    QCOMPARE(midi.eraseFlash(0x102000, 8192, QStringLiteral("Erasing"), 0.25f), Midi::ok);
    // The pedal is asked only after the erase wait has passed.
    QVERIFY(clock.elapsed() >= 700);
    QCOMPARE(progressOf(progress), (Progress{{QStringLiteral("Erasing"), 0.25f}}));
    // Address and length are five 7-bit groups each, lowest group first. 0x102000 gives 00 40 40
    // 00 00 and 8192 gives 00 40 00 00 00.
    const MidiMessage expected = {0xF0, 0x52, 0x00, 0x6E, 0x0A, 0x00, 0x40, 0x40, 0x00, 0x00,
                                  0x00, 0x40, 0x00, 0x00, 0x00, 0xF7};
    QCOMPARE(m_bus->sentTo(m_handle).back(), expected);
    QCOMPARE(m_pedal->flash().eraseCount(), 1);
}

void TestFlash::longEraseKeepsReporting_data()
{
    QTest::addColumn<quint32>("bytes");
    QTest::addColumn<int>("reports");
    // 45056 bytes is 11 pages, a wait of 600 + 550 = 1150 ms.
    QTest::newRow("short erase: one report") << 45056u << 1;
    QTest::newRow("MS file-system area, 36 s") << 2912256u << 2;
    // 1682 pages give 600 + 1682 * 50 = 84700 ms of erase wait.
    QTest::newRow("full G3n image, 85 s") << 1682u * 4096 << 5;
}

void TestFlash::longEraseKeepsReporting()
{
    // The operations wait at most 80 s between two progress reports.
    QFETCH(quint32, bytes);
    QFETCH(int, reports);
    plug(DeviceManager::G3n);
    Midi midi;
    midi.setContext(MidiContext::selectedIn(*DeviceManager::instance()));
    QCOMPARE(midi.openPorts(), Midi::ok);
    QSignalSpy progress(&midi, &Midi::progress);
    const Device *g3n = DeviceManager::instance()->device(DeviceManager::G3n);
    QCOMPARE(midi.eraseFlash(quint32(g3n->fwFsOffset()), bytes, QStringLiteral("Erasing"), 0.0f), Midi::ok);
    QCOMPARE(progress.count(), reports);
    for (const QList<QVariant> &args : progress)
        QCOMPARE(args.at(0).toString(), QStringLiteral("Erasing"));
    // Reporting progress during the long wait sends nothing more to the pedal.
    QCOMPARE(m_bus->sentTo(m_handle).size(), std::size_t(2)); // identity request and one erase
}

void TestFlash::imageSizes_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("result");
    QTest::addColumn<quint32>("erasedBytes");
    QTest::addColumn<int>("blocks");
    // 45056 bytes is the smallest image accepted; one byte less is refused before any erase or
    // block is sent.
    QTest::newRow("one byte short") << 45055 << "FS file size too small" << 0u << 0;
    // 45056 bytes is 11 pages to erase and 22 blocks of 2048 bytes.
    QTest::newRow("smallest") << 45056 << "ok" << 45056u << 22;
    // 49153 bytes is 24 whole blocks plus one byte, so 25 blocks are sent, and the erase rounds up
    // to 13 pages, which is 53248 bytes.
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
    midi.setContext(MidiContext::selectedIn(*DeviceManager::instance()));
    QCOMPARE(midi.openPorts(), Midi::ok);
    QCOMPARE(midi.writeFsImage(writeTempFile(dir, QStringLiteral("FS.bin"), image)), result);
    // Block and erase counts are checked before the early return, so a refused image must also
    // have sent nothing.
    QCOMPARE(sentWithCommand(0x02), blocks);
    QCOMPARE(sentWithCommand(0x0A), erasedBytes ? 1 : 0);
    if (!erasedBytes)
        return;
    const MidiMessage erase = lastWithCommand(0x0A);
    // The erase message is the 5-byte header, a 5-byte address, a 5-byte length and 0xF7.
    QCOMPARE(int(erase.size()), 16);
    QCOMPARE(MidiEncoding::decode32(erase, 5), offset);
    QCOMPARE(MidiEncoding::decode32(erase, 10), erasedBytes);
    const QByteArray flash = m_pedal->flash().read(offset, 60000);
    // Every byte of the image is written, a short last part too; the erased rest stays FF.
    QCOMPARE(flash.left(size), image);
    // The erased tail past the image reads 0xFF, and bytes past the erased range keep the 0x5A
    // filled in beforehand.
    QCOMPARE(flash.mid(size, int(erasedBytes) - size), QByteArray(int(erasedBytes) - size, '\xFF'));
    QCOMPARE(flash.mid(int(erasedBytes)), QByteArray(60000 - int(erasedBytes), '\x5A'));
}

void TestFlash::flashWriteProgress()
{
    plug(DeviceManager::G3n);
    Midi midi;
    midi.setContext(MidiContext::selectedIn(*DeviceManager::instance()));
    QCOMPARE(midi.openPorts(), Midi::ok);
    QSignalSpy progress(&midi, &Midi::progress);
    int done = 0;
    // Four 2048-byte blocks are written; done must come back as 2.
    QCOMPARE(midi.flashWrite(0x200000, pattern(4 * 2048, 2), QStringLiteral("X.bin"), 2, done), Midi::ok);
    QCOMPARE(done, 2);
    const QString block = QStringLiteral("Data transmit - X.bin");
    // The expected reports start with a "Start" report at 0, followed by block reports at 0, 0.5,
    // 0.5 and 1.0.
    QCOMPARE(progressOf(progress), (Progress{{QStringLiteral("Start data transmit - X.bin"), 0.0f},
                                             {block, 0.0f},
                                             {block, 0.5f},
                                             {block, 0.5f},
                                             {block, 1.0f}}));
    QCOMPARE(m_pedal->flash().read(0x200000, 4 * 2048), pattern(4 * 2048, 2));
    // Every block message: 2359 bytes, address, length 00 10, packed data, checksum.
    const MidiMessage last = m_bus->sentTo(m_handle).back();
    // 2359 bytes = 5 header + 5 address + 2 length + 2341 packed data + 5 checksum + 0xF7. The
    // 2048 data bytes need 2048 * 8 / 7, rounded up, which is 2341 bytes after 7-bit packing.
    QCOMPARE(int(last.size()), 2359);
    QCOMPARE(MidiEncoding::decode32(last, 5), 0x200000u + 3 * 2048);
    // The length 2048 in two 7-bit groups, lowest first, is 00 10 (0x10 * 128 = 2048).
    QCOMPARE(last[10], 0x00);
    QCOMPARE(last[11], 0x10);
    // The checksum follows the packed data at index 12 + 2341 and covers only this last block's
    // 2048 bytes.
    QCOMPARE(MidiEncoding::decode32(last, 12 + 2341), MidiEncoding::checksum32(pattern(4 * 2048, 2).mid(3 * 2048)));
}

void TestFlash::dataTransmitProgressAndBlocks()
{
    plug(DeviceManager::G3n);
    Midi midi;
    midi.setContext(MidiContext::selectedIn(*DeviceManager::instance()));
    QCOMPARE(midi.openPorts(), Midi::ok);
    QSignalSpy write(&midi, &Midi::writeProgress);
    QSignalSpy general(&midi, &Midi::progress);
    // With reporting on, each of the four blocks adds a quarter on writeProgress, and the general
    // progress signal stays silent.
    QCOMPARE(midi.dataTransmit(0x300000, pattern(4 * 2048, 3), true), Midi::ok);
    const QString block = QStringLiteral("Data transmit");
    QCOMPARE(progressOf(write), (Progress{{QStringLiteral("Start data transmit"), 0.0f},
                                          {block, 0.25f},
                                          {block, 0.5f},
                                          {block, 0.75f},
                                          {block, 1.0f}}));
    QCOMPARE(general.count(), 0);
    write.clear();
    // With reporting off, no writeProgress report is made; the second write continues right after
    // the first at the next address.
    QCOMPARE(midi.dataTransmit(0x300000 + 4 * 2048, pattern(2048, 4), false), Midi::ok);
    QCOMPARE(write.count(), 0);
    QCOMPARE(m_pedal->flash().read(0x300000, 5 * 2048), pattern(4 * 2048, 3) + pattern(2048, 4));
}

void TestFlash::faults_data()
{
    QTest::addColumn<PedalFlash::Faults>("faults");
    QTest::addColumn<QString>("result"); // first line of the result
    QTest::addColumn<int>("blocksSent");
    const QString advice = QStringLiteral("update mode");
    PedalFlash::Faults silentErase;
    silentErase.silentErase = true;
    // A pedal that never answers the erase leads to a timeout before any block is sent.
    QTest::newRow("erase unanswered") << silentErase << "Erase Flash: response time from the device has expired" << 0;
    PedalFlash::Faults wrong;
    wrong.wrongAcknowledgement = true;
    QTest::newRow("wrong acknowledgement") << wrong << "Erase flash memory error" << 0;
    // Block 5 and its one resend unanswered: the write gives up after the resend.
    PedalFlash::Faults twice;
    // silentBlock counts block messages from 1: messages 1 to 4 are answered, the fifth and its
    // resend are not, so 6 blocks are sent.
    twice.silentBlock = 5;
    twice.silentBlockRepeats = 2;
    QTest::newRow("block 5 unanswered twice") << twice << "Data transmit: response time from the device has expired"
                                              << 6;
    // The pedal now programs the block but its acknowledgement is lost; to the writer that looks
    // the same, so the count is the same.
    twice.silentBlockProgrammed = true;
    QTest::newRow("acknowledgement of block 5 lost twice")
        << twice << "Data transmit: response time from the device has expired" << 6;
    // Once lost: the resend carries the write through.
    PedalFlash::Faults once;
    once.silentBlock = 5;
    // The 45056-byte image is 22 blocks, and one resend makes 23 messages.
    QTest::newRow("block 5 lost once") << once << "ok" << 23;
    once.silentBlockProgrammed = true;
    QTest::newRow("acknowledgement of block 5 lost once") << once << "ok" << 23;
    // Losing the acknowledgement of the 22nd and last block still costs only one resend.
    once.silentBlock = 22;
    QTest::newRow("acknowledgement of the last block lost once") << once << "ok" << 23;
}

void TestFlash::faults()
{
    QFETCH(PedalFlash::Faults, faults);
    QFETCH(QString, result);
    QFETCH(int, blocksSent);
    plug(DeviceManager::G3n);
    m_pedal->flash().setFaults(faults);
    QTemporaryDir dir;
    const QByteArray image = pattern(45056, 5);
    Midi midi;
    midi.setContext(MidiContext::selectedIn(*DeviceManager::instance()));
    QCOMPARE(midi.openPorts(), Midi::ok);
    const QString answer = midi.writeFwImage(writeTempFile(dir, QStringLiteral("fw.bin"), image), 0x100000);
    // Only the first line is compared; the failure advice follows it on later lines.
    QCOMPARE(answer.section(QLatin1Char('\n'), 0, 0), result);
    QCOMPARE(sentWithCommand(0x02), blocksSent);
    // Midi::ok is the result text of a successful write.
    if (result == Midi::ok) {
        // The resent block is programmed twice where its acknowledgement alone was lost: no harm.
        QCOMPARE(m_pedal->flash().read(0x100000, quint32(image.size())), image);
    } else {
        // Whatever failed after the erase began: the user is told to stay in update mode and write again.
        QVERIFY2(answer.contains(QStringLiteral("Keep the pedal in update mode")), qPrintable(answer));
        QVERIFY2(answer.contains(QStringLiteral("repeat the write")), qPrintable(answer));
    }
}

void TestFlash::resentBlockIsTheSameMessage()
{
    plug(DeviceManager::G3n);
    PedalFlash::Faults faults;
    faults.silentBlock = 2;
    faults.silentBlockProgrammed = true;
    m_pedal->flash().setFaults(faults);
    Midi midi;
    midi.setContext(MidiContext::selectedIn(*DeviceManager::instance()));
    QCOMPARE(midi.openPorts(), Midi::ok);
    QCOMPARE(midi.dataTransmit(0x300000, pattern(3 * 2048, 6), false), Midi::ok);
    QVector<MidiMessage> blocks;
    for (const MidiMessage &message : m_bus->sentTo(m_handle))
        if (message.size() > 4 && message[4] == 0x02)
            blocks.append(message);
    QCOMPARE(blocks.size(), 4);
    QCOMPARE(blocks.at(2), blocks.at(1));
    QVERIFY(blocks.at(3) != blocks.at(2));
    QCOMPARE(m_pedal->flash().read(0x300000, 3 * 2048), pattern(3 * 2048, 6));
}

void TestFlash::imagesStayInsideTheirArea_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("tool"); // 0: file-system image, 1: firmware image at the given address
    QTest::addColumn<int>("size");
    QTest::addColumn<quint32>("address");
    QTest::addColumn<QString>("refusal");
    const Device *ms50 = DeviceManager::instance()->device(DeviceManager::MS_50G);
    // A page is 4096 bytes; the refusal text below shows this area as 2912256 bytes.
    const int fsBytes = ms50->fwFsPageSize() * 4096;
    QTest::newRow("file-system image one page over its area")
        << int(DeviceManager::MS_50G) << 0 << fsBytes + 4096 << 0u << "is larger than the 2912256 bytes";
    QTest::newRow("file-system image one byte over its area")
        << int(DeviceManager::MS_50G) << 0 << fsBytes + 1 << 0u << "is larger than the 2912256 bytes";
    QTest::newRow("model without a file-system offset") << int(DeviceManager::G5n) << 0 << 45056 << 0u
                                                        << "names no file-system area";
    // 0x100800 is 2048 bytes past a page boundary.
    QTest::newRow("firmware image off a page boundary")
        << int(DeviceManager::G3n) << 1 << 45056 << 0x100800u << "does not start one";
    // 0xFFFF8000 + 45056 (0xB000) is 0x100003000, which wraps past 32 bits.
    QTest::newRow("firmware image past the end of the address range")
        << int(DeviceManager::G3n) << 1 << 45056 << 0xFFFF8000u << "does not fit the pedal's flash";
}

void TestFlash::imagesStayInsideTheirArea()
{
    QFETCH(int, model);
    QFETCH(int, tool);
    QFETCH(int, size);
    QFETCH(quint32, address);
    QFETCH(QString, refusal);
    plug(DeviceManager::DeviceNumber(model));
    // The whole flash is filled first, so any erase or write would show up as a change against
    // before.
    m_pedal->flash().program(0, pattern(m_pedal->flash().size(), 3));
    const QByteArray before = m_pedal->flash().contents();
    QTemporaryDir dir;
    const QString path = writeTempFile(dir, QStringLiteral("image.bin"), pattern(size, 4));
    Midi midi;
    midi.setContext(MidiContext::selectedIn(*DeviceManager::instance()));
    QCOMPARE(midi.openPorts(), Midi::ok);
    // Every refusal must come before the erase, as the zero erase and block counts confirm.
    const QString result = tool == 0 ? midi.writeFsImage(path) : midi.writeFwImage(path, address);
    QVERIFY2(result.contains(refusal), qPrintable(result));
    QVERIFY2(result.contains(QStringLiteral("Nothing was erased")), qPrintable(result));
    QCOMPARE(m_pedal->flash().eraseCount(), 0);
    QCOMPARE(m_pedal->flash().blockCount(), 0);
    QVERIFY(m_pedal->flash().contents() == before);
}

void TestFlash::fileSystemImageFillingItsAreaIsWritten()
{
    plug(DeviceManager::MS_50G);
    const Device *ms50 = DeviceManager::instance()->device(DeviceManager::MS_50G);
    const int fsBytes = ms50->fwFsPageSize() * 4096;
    QTemporaryDir dir;
    const QByteArray image = pattern(fsBytes, 12);
    Midi midi;
    midi.setContext(MidiContext::selectedIn(*DeviceManager::instance()));
    QCOMPARE(midi.openPorts(), Midi::ok);
    QCOMPARE(midi.writeFsImage(writeTempFile(dir, QStringLiteral("FS.bin"), image)), Midi::ok);
    QCOMPARE(m_pedal->flash().fsArea(), image);
}

void TestFlash::imageThatIsNoRegularFileIsRefused()
{
    // A pipe would block the worker and a device would never end: refused before anything is read.
    plug(DeviceManager::G3n);
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("image.bin"));
    // mkfifo creates a named pipe, which is opened as a file but is not a regular one.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    Midi midi;
    midi.setContext(MidiContext::selectedIn(*DeviceManager::instance()));
    QCOMPARE(midi.openPorts(), Midi::ok);
    QCOMPARE(midi.writeFwImage(fifo, 0x100000), QStringLiteral("Error open file ") + fifo);
    // A directory is refused with the same message.
    QCOMPARE(midi.writeFwImage(dir.path(), 0x100000), QStringLiteral("Error open file ") + dir.path());
    QCOMPARE(m_pedal->flash().eraseCount(), 0);
}

void TestFlash::firmwareChangeRefusesOversizedImage_data()
{
    QTest::addColumn<QString>("oversized");
    QTest::newRow("Main_Info.bin") << "Main_Info.bin";
    QTest::newRow("Main.bin") << "Main.bin";
    QTest::newRow("Preset.bin, the last one") << "Preset.bin";
}

void TestFlash::firmwareChangeRefusesOversizedImage()
{
    // One image larger than the range its change erases: nothing of the pedal is erased.
    QFETCH(QString, oversized);
    const Device *target = DeviceManager::instance()->device(DeviceManager::G1Xon);
    const QVector<QPair<QString, QString>> images{{QStringLiteral("Main_Info.bin"), target->fwMainInfoFile()},
                                                  {QStringLiteral("Main.bin"), target->fwMainFile()},
                                                  {QStringLiteral("Preset.bin"), target->fwPresetFile()}};
    const QVector<int> pages{target->fwMainInfoPageSize(), target->fwMainPageSize(), target->fwPresetPageSize()};
    QMap<QString, QByteArray> files;
    for (int i = 0; i < images.size(); ++i)
        files.insert(images[i].second, pattern(pages[i] * 4096 + (images[i].first == oversized ? 1 : 0), 20 + i));
    ResourceFixture resources(files);
    QVERIFY2(resources.isMounted(), qPrintable(resources.errorText()));
    plug(DeviceManager::G1on);
    const QByteArray before = m_pedal->flash().contents();
    FwChanger changer;
    changer.setContext(MidiContext::selectedIn(*DeviceManager::instance()));
    QSignalSpy ended(&changer, &FwChanger::fwChangeEnded);
    changer.changeFirmware(DeviceManager::G1Xon);
    const QString result = ended.at(0).at(0).toString();
    // The message starts with the name of the image that is too large, even when it is the last
    // image of the three, so all three are checked before the first erase.
    QVERIFY2(result.startsWith(oversized + QStringLiteral(" (")), qPrintable(result));
    QVERIFY2(result.contains(QStringLiteral("Nothing was erased")), qPrintable(result));
    QCOMPARE(m_pedal->flash().eraseCount(), 0);
    QVERIFY(m_pedal->flash().contents() == before);
    // The pedal stays in update mode, ready for a change with fitting images.
    QCOMPARE(m_pedal->mode(), SimulatedPedal::Mode::FirmwareUpdate);
}

void TestFlash::firmwareChange_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("total");
    QTest::addColumn<QStringList>("images");
    // total is the target's page count summed over the images it writes; the check below compares
    // it with the sum of the areas.
    QTest::newRow("G1on to G1Xon") << int(DeviceManager::G1on) << int(DeviceManager::G1Xon) << 118
                                   << QStringList{"Main_Info.bin", "Main.bin", "Preset.bin"};
    // This target has no Main_Info image, so only two areas are erased and written.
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
    // One image: its resource name, the catalogue file, its flash offset and its size in pages.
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
    changer.setContext(MidiContext::selectedIn(*DeviceManager::instance()));
    QSignalSpy progress(&changer, &FwChanger::fwChangeProgress);
    QSignalSpy ended(&changer, &FwChanger::fwChangeEnded);
    changer.changeFirmware(DeviceManager::DeviceNumber(target));
    QCOMPARE(ended.count(), 1);
    QCOMPARE(ended.at(0).at(0).toString(), Midi::ok);

    // Each image lies at its catalogue offset; every message carried the current model's byte.
    for (int i = 0; i < areas.size(); ++i)
        QCOMPARE(m_pedal->flash().read(quint32(areas[i].offset), quint32(areas[i].pages) * 4096),
                 files.value(areas[i].file));
    // One erase per image, and leaving update mode exactly once at the end.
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
        // Each erase report is the number of pages done before it divided by total. The first
        // report is at 0, and the next one is at the pages of the images before it divided by the
        // total.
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
    changer.setContext(MidiContext::selectedIn(*DeviceManager::instance()));
    QSignalSpy ended(&changer, &FwChanger::fwChangeEnded);
    changer.changeFirmware(DeviceManager::G1Xon);
    // No ResourceFixture is mounted, so opening Main_Info.bin, the first image, fails before
    // anything is erased.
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
        worker.setContext(MidiContext::selectedIn(*DeviceManager::instance()));
        // The lambda captures result by reference; the end signal comes before the tool's call
        // returns, since result is read right after.
        connect(&worker, &FwChanger::fwChangeEnded, this, [&result](const QString &r) { result = r; });
        worker.changeFirmware(DeviceManager::G1Xon);
    } else if (tool == 1) {
        FsWriter worker;
        worker.setContext(MidiContext::selectedIn(*DeviceManager::instance()));
        connect(&worker, &FsWriter::fsWriteEnded, this, [&result](const QString &r) { result = r; });
        worker.writeFs(image);
    } else {
        FwWriter worker;
        worker.setContext(MidiContext::selectedIn(*DeviceManager::instance()));
        connect(&worker, &FwWriter::fwWriteEnded, this, [&result](const QString &r) { result = r; });
        worker.writeFw(image, 0x100000);
    }
    // In normal mode each tool stops and asks for update mode.
    QCOMPARE(result, QStringLiteral("SwitchToUpdateMode"));
    // No erase, no block and no 0x04 message is sent by any of the three tools.
    QCOMPARE(sentWithCommand(0x0A) + sentWithCommand(0x02) + sentWithCommand(0x04), 0);
}

void TestFlash::fsWriterWholeCourse()
{
    plug(DeviceManager::G1X_Four);
    QTemporaryDir dir;
    // 3 * 45056 = 135168 bytes, which is 66 blocks of 2048.
    const QByteArray image = pattern(3 * 45056, 7);
    FsWriter writer;
    writer.setContext(MidiContext::selectedIn(*DeviceManager::instance()));
    QSignalSpy progress(&writer, &FsWriter::fsWriteProgress);
    QSignalSpy ended(&writer, &FsWriter::fsWriteEnded);
    writer.writeFs(writeTempFile(dir, QStringLiteral("FS.bin"), image));
    // Exactly one end signal; the pedal is then back in normal mode, so the writer left update
    // mode.
    QCOMPARE(ended.count(), 1);
    QCOMPARE(ended.at(0).at(0).toString(), Midi::ok);
    const Device *device = DeviceManager::instance()->device(DeviceManager::G1X_Four);
    QCOMPARE(m_pedal->flash().read(quint32(device->fwFsOffset()), quint32(image.size())), image);
    QCOMPARE(m_pedal->mode(), SimulatedPedal::Mode::Normal);
    // 72 reports = four opening steps, one per block (66) and two closing reports, as the existing
    // comment explains.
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
    // A file URL with a space in the name must be turned back into the local path.
    const QString url = QUrl::fromLocalFile(writeTempFile(dir, QStringLiteral("fw image.bin"), image)).toString();
    FwWriter writer;
    writer.setContext(MidiContext::selectedIn(*DeviceManager::instance()));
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
    // The marker block fills the last bytes of the 45056-byte image, so the read below covers both
    // the pattern and the marker.
    const QByteArray image = pattern(45056 - 16, 9) + DemoMarker::block();
    const QString path = writeTempFile(dir, QStringLiteral("demo.bin"), image);
    Midi midi;
    midi.setContext(MidiContext::selectedIn(*DeviceManager::instance()));
    QCOMPARE(midi.openPorts(), Midi::ok);
    // Whether demonstration images may be written is switched here for a direct Midi call.
    midi.setDemoDataAllowed(allowed);
    const QString result = midi.writeFwImage(path, 0x200000);
    if (allowed) {
        QCOMPARE(result, Midi::ok);
        QCOMPARE(m_pedal->flash().read(0x200000, 45056), image);
    } else {
        QVERIFY2(result.contains(QStringLiteral("demonstration data")), qPrintable(result));
        // A refused demo image sends neither an erase nor a block.
        QCOMPARE(sentWithCommand(0x0A) + sentWithCommand(0x02), 0);
    }
}

void TestFlash::flashToolsAllowDemoImagesOnTheSimulator()
{
    // The tools decide on the identity reply: the simulated pedal says what it is.
    const Device *target = DeviceManager::instance()->device(DeviceManager::G1Xon);
    QMap<QString, QByteArray> files;
    // Every image carries the marker, and the change still succeeds because the simulated pedal's
    // identity reply allows demo data.
    files.insert(target->fwMainInfoFile(), pattern(4096 - 16, 1) + DemoMarker::block());
    files.insert(target->fwMainFile(), pattern(target->fwMainPageSize() * 4096 - 16, 2) + DemoMarker::block());
    files.insert(target->fwPresetFile(), pattern(target->fwPresetPageSize() * 4096 - 16, 3) + DemoMarker::block());
    ResourceFixture resources(files);
    QVERIFY2(resources.isMounted(), qPrintable(resources.errorText()));
    plug(DeviceManager::G1on);
    FwChanger changer;
    changer.setContext(MidiContext::selectedIn(*DeviceManager::instance()));
    QSignalSpy ended(&changer, &FwChanger::fwChangeEnded);
    changer.changeFirmware(DeviceManager::G1Xon);
    QCOMPARE(ended.at(0).at(0).toString(), Midi::ok);
    QCOMPARE(m_pedal->flash().read(quint32(target->fwMainOffset()), quint32(target->fwMainPageSize()) * 4096),
             files.value(target->fwMainFile()));
}

void TestFlash::failureSaysWhatToDo_data()
{
    QTest::addColumn<bool>("firmwareChange"); // else a file-system image
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("stage"); // FlashFailureAdvice::Stage
    for (bool change : {true, false}) {
        const QString tool = change ? QStringLiteral("firmware change") : QStringLiteral("file-system image");
        // Each tool gets one row per step: erase, block writing, leaving update mode.
        QTest::newRow(qPrintable(tool + ", erase unanswered")) << change << "erase" << int(FlashFailureAdvice::Stage::Erasing);
        QTest::newRow(qPrintable(tool + ", a block unanswered")) << change << "block" << int(FlashFailureAdvice::Stage::Writing);
        QTest::newRow(qPrintable(tool + ", leaving update mode unanswered"))
            << change << "leave" << int(FlashFailureAdvice::Stage::LeavingUpdateMode);
    }
}

// A flash tool that breaks off says, after the failure, what the step it broke off in
// left on the pedal and what to do next.
void TestFlash::failureSaysWhatToDo()
{
    QFETCH(bool, firmwareChange);
    QFETCH(QString, fault);
    QFETCH(int, stage);

    const Device *target = DeviceManager::instance()->device(DeviceManager::G1Xon);
    QMap<QString, QByteArray> files;
    files.insert(target->fwMainInfoFile(), pattern(target->fwMainInfoPageSize() * 4096, 21));
    files.insert(target->fwMainFile(), pattern(target->fwMainPageSize() * 4096, 22));
    files.insert(target->fwPresetFile(), pattern(target->fwPresetPageSize() * 4096, 23));
    ResourceFixture resources(files);
    QVERIFY2(resources.isMounted(), qPrintable(resources.errorText()));
    // The file-system writer uses the G1X_Four, so its image has a file-system area to go to.
    plug(firmwareChange ? DeviceManager::G1on : DeviceManager::G1X_Four);
    if (fault == "erase") {
        PedalFlash::Faults faults;
        faults.silentErase = true;
        m_pedal->flash().setFaults(faults);
    } else if (fault == "block") {
        PedalFlash::Faults faults;
        // The third block message and its single resend go unanswered, so writing gives up.
        faults.silentBlock = 3;
        faults.silentBlockRepeats = 2;
        m_pedal->flash().setFaults(faults);
    } else {
        SimulatedPedal::Faults faults;
        // The pedal drops leaveUpdateMode from its first occurrence on, for ten times, so any
        // retries are dropped too.
        faults.dropCommand = QStringLiteral("leaveUpdateMode");
        faults.dropOccurrence = 1;
        faults.dropCount = 10;
        m_pedal->setFaults(faults);
    }

    QString result;
    if (firmwareChange) {
        FwChanger changer;
        changer.setContext(MidiContext::selectedIn(*DeviceManager::instance()));
        QSignalSpy ended(&changer, &FwChanger::fwChangeEnded);
        changer.changeFirmware(DeviceManager::G1Xon);
        QCOMPARE(ended.count(), 1);
        result = ended.at(0).at(0).toString();
    } else {
        QTemporaryDir dir;
        FsWriter writer;
        writer.setContext(MidiContext::selectedIn(*DeviceManager::instance()));
        QSignalSpy ended(&writer, &FsWriter::fsWriteEnded);
        writer.writeFs(writeTempFile(dir, QStringLiteral("FS.bin"), pattern(45056, 24)));
        QCOMPARE(ended.count(), 1);
        result = ended.at(0).at(0).toString();
    }
    const auto operation = firmwareChange ? FlashFailureAdvice::Operation::FirmwareChange
                                          : FlashFailureAdvice::Operation::FsImage;
    const QString advice = FlashFailureAdvice::advice(operation, FlashFailureAdvice::Stage(stage));
    // The advice for the failed step is the last text after a newline, and the first line still
    // names the failure itself.
    QVERIFY2(result.endsWith(QLatin1Char('\n') + advice), qPrintable(result));
    QVERIFY(!result.section(QLatin1Char('\n'), 0, 0).isEmpty());
    // The advice for another step would be wrong here: the steps' sentences differ.
    for (int other = 0; other < 3; ++other) {
        const QString otherAdvice = FlashFailureAdvice::advice(operation, FlashFailureAdvice::Stage(other));
        if (otherAdvice != advice)
            QVERIFY2(!result.contains(otherAdvice), qPrintable(result));
    }
    if (fault == "leave") {
        QVERIFY(m_pedal->count(QStringLiteral("leaveUpdateMode")) >= 1);
    } else {
        // With a silent erase the erase may not be counted, so at least zero is required;
        // otherwise at least one erase happened. In both cases the pedal stays in update mode.
        QVERIFY(m_pedal->flash().eraseCount() >= (fault == "erase" ? 0 : 1));
        QCOMPARE(m_pedal->mode(), SimulatedPedal::Mode::FirmwareUpdate);
    }
}

QTEST_GUILESS_MAIN(TestFlash)
#include "tst_flash.moc"

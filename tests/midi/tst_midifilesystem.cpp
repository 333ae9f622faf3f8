// The pedal file-system commands of Midi against the simulated pedal over the
// in-memory loopback, at a shortened time setting unless a test says otherwise.
#include "app/AppGlobalVariables.h"
#include "device/DeviceManager.h"
#include "midi/Experimental.h"
#include "LoopbackMidiBus.h"
#include "midi/Midi.h"
#include "midi/MidiTiming.h"
#include "library/PedalFileName.h"
#include "midi/PedalReplies.h"
#include "logcapture.h"
#include "transferspeedrows.h"

#include <QtTest>

namespace {

// Fills a buffer with a repeating byte sequence that depends on the seed. With seed 2, byte 5 is
// (5 * 31 + 2) & 0xFF = 157. Files of the same size but different seeds differ, so a read that
// returned another file's bytes or stale bytes fails the comparison.
QByteArray pattern(int size, int seed = 0)
{
    // The buffer is sized up front, so the loop only assigns. A size of 0 gives an empty array and
    // the loop does not run.
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i)
        data[i] = char((i * 31 + seed) & 0xFF); // every byte value, top bit set too
    return data;
}

// Five files of known sizes, the way a second-generation pedal keeps them: its
// effect list and four effect files.
PedalFileSystem knownFiles()
{
    // Every simulated file system in this suite uses this one capacity. The usage checks below
    // expect 766 pages in total from it.
    PedalFileSystem fs(PedalFileSystem::capacityPagesOf(DeviceManager::G1X_Four));
    // The effect list is put first, so it heads the listing order checked in listsTheFilesInOrder.
    // Its encoded size is expected to be 8502 bytes, which is three pages.
    fs.put("FLST_SEQ.ZT2", PedalFileSystem::effectList({{"COMP.ZD2", "1.00", 0x01000010, 1, true},
                                                        {"OD.ZD2", "1.10", 0x03000020, 3, true},
                                                        {"DELAY.ZD2", "1.20", 0x08000030, 8, true}}));
    // At 4090 bytes a page, these sizes span one to four pages. For example, 15000 / 4090 = 3.67,
    // which rounds up to 4, and 9000 rounds up to 3.
    fs.put("LINESEL.ZD2", pattern(3000, 1));
    fs.put("COMP.ZD2", pattern(9000, 2));
    fs.put("OD.ZD2", pattern(12000, 3));
    fs.put("DELAY.ZD2", pattern(15000, 4));
    return fs;
}

// Wraps a tail in a system-exclusive frame: F0, the three fixed bytes every message here shares,
// the tail, then F7. For example, zoom({0x60, 0x29}) gives the seven bytes F0 52 00 6E 60 29 F7.
// So the file command byte always sits at index 4 and its sub-command at index 5.
MidiMessage zoom(std::initializer_list<unsigned char> tail)
{
    MidiMessage message = {0xF0, 0x52, 0x00, 0x6E};
    message.insert(message.end(), tail);
    message.push_back(0xF7);
    return message;
}

}

// Drives a real Midi object against a SimulatedPedal plugged into the in-memory loopback bus. init
// builds a fresh bus, pedal and Midi for every test function and every global row, so file
// contents, faults and counters start over each time.
class TestMidiFileSystem : public QObject
{
    Q_OBJECT
    std::shared_ptr<LoopbackMidiBus> m_bus;
    // The pedal is handed to the bus by plug and kept here as well. Tests use this pointer to set
    // faults, read request counters and inspect or replace its file system directly.
    std::shared_ptr<SimulatedPedal> m_pedal;
    // Held by unique_ptr so it can be destroyed on purpose: before the bus is uninstalled in
    // cleanup, and before another client opens the pedal in downloadKeepsNoTruncatedFile.
    std::unique_ptr<Midi> m_midi;
    // The handle returned by plug. It is the key for fetching every message the program sent to
    // this pedal over the bus.
    int m_handle = 0;

    // Requests with this file sub-command that the program sent since the pedal was plugged.
    int sentCount(unsigned char subCommand) const
    {
        // Counts on the wire rather than through the pedal's counters. Requests the pedal ignored,
        // for instance after it fell silent, still count. The size check keeps indexes 4 and 5 in
        // range, and 0x60 at index 4 marks a file-system request, following zoom's layout.
        int count = 0;
        for (const MidiMessage &m : m_bus->sentTo(m_handle))
            if (m.size() > 5 && m[4] == 0x60 && m[5] == subCommand)
                ++count;
        return count;
    }

    // Replaces the pedal's whole file system with the given files, put in the given order, at the
    // same capacity as knownFiles. emptyFileSystemListsNothing shows that an empty list leaves the
    // pedal with no files at all, so the five files from init are gone after this call.
    void withFiles(const QVector<QPair<QString, QByteArray>> &files)
    {
        PedalFileSystem fs(PedalFileSystem::capacityPagesOf(DeviceManager::G1X_Four));
        for (const auto &file : files)
            fs.put(file.first, file.second);
        m_pedal->setFileSystem(fs);
    }

private slots:
    // Global data rows: every test function below runs once for each transfer-speed row added
    // here.
    void initTestCase_data() { TransferSpeedRows::addRows(); }
    void initTestCase()
    {
        // Capture has to be on before any test runs, because repliesOfTheWrongShapeAreErrors reads
        // the logged lines.
        QVERIFY(LogCapture::enable());
        // Shortens every protocol wait to five percent of its real length so that time-out rows
        // finish quickly.
        MidiTiming::setScale(0.05);
        // Selects the same model the simulated pedal is built from in init.
        AppGlobalVariables::instance()->setCurrentDeviceIndex(DeviceManager::G1X_Four);
    }
    void init()
    {
        // Applies the transfer speed of the current global row before Midi is created. cleanup
        // sets the speed back to Fast afterwards.
        TransferSpeedRows::apply();
        // Set again for every test because roundTripAtRealTiming raises the scale to 1.0, and the
        // next test must start with short waits.
        MidiTiming::setScale(0.05);
        // The order is bus, then pedal, then Midi. openPorts must return ok, so the pedal has to
        // be plugged into the installed bus before the ports are opened.
        m_bus = LoopbackMidiBus::create();
        m_bus->install();
        m_pedal = std::make_shared<SimulatedPedal>(*PedalModels::byName(QStringLiteral("G1X Four")));
        m_pedal->setFileSystem(knownFiles());
        m_handle = m_bus->plug(m_pedal);
        m_midi = std::make_unique<Midi>();
        m_midi->setContext(MidiContext::selectedIn(*DeviceManager::instance()));
        QCOMPARE(m_midi->openPorts(), Midi::ok);
        // Counters are cleared only after the ports are open. Whatever openPorts exchanged
        // therefore never appears in the counts the tests compare.
        m_pedal->resetCounters();
    }
    void cleanup()
    {
        // Midi is destroyed first, so it closes its ports while the loopback still exists.
        m_midi.reset();
        LoopbackMidiBus::uninstall();
        // Leaves the speed at Fast until the next test applies its own row.
        ReplyWait::setChosenSpeed(TransferSpeed::Fast);
    }

    // Page counts are the byte sizes divided by 4090 and rounded up. So 8502 gives 3, 3000 gives
    // 1, 12000 gives 3 and 15000 gives 4.
    void listsTheFilesInOrder()
    {
        const QVariantMap map = m_midi->getFileList();
        QCOMPARE(map.value("result").toString(), Midi::ok);
        QCOMPARE(map.value("fileList").toStringList(),
                 QStringList({"FLST_SEQ.ZT2", "LINESEL.ZD2", "COMP.ZD2", "OD.ZD2", "DELAY.ZD2"}));
        QCOMPARE(map.value("byteSizeList").toList(), QVariantList({8502u, 3000u, 9000u, 12000u, 15000u}));
        QCOMPARE(map.value("pageSizeList").toList(), QVariantList({3u, 1u, 3u, 3u, 4u}));
        const QString message = map.value("message").toString();
        // The transcript opens with the first look-up request, sub-command 25, and the start of
        // its reply. Each later entry is asked for with sub-command 26. Five such requests are
        // made for five files: one look-up plus four more entries, and the fifth 26 request gets
        // the reply that ends the listing.
        QVERIFY(message.startsWith("\nGet File List:\nMidi out --> f0 52 00 6e 60 25 00 00 2a 00 f7\nMidi in   --> f0 52 00 6e 60 04 25"));
        QCOMPARE(message.count("\nMidi out --> f0 52 00 6e 60 26 00 00 2a 00 f7"), 5);
        // The reply that ends the listing is not part of the transcript.
        QCOMPARE(message.count("\nMidi in   --> "), 5);
    }

    void emptyFileSystemListsNothing()
    {
        // Even with no files, the listing succeeds and all three lists come back empty.
        withFiles({});
        const QVariantMap map = m_midi->getFileList();
        QCOMPARE(map.value("result").toString(), Midi::ok);
        QVERIFY(map.value("fileList").toStringList().isEmpty());
        QVERIFY(map.value("byteSizeList").toList().isEmpty());
        QVERIFY(map.value("pageSizeList").toList().isEmpty());
    }

    // "BA_DRV1U.ZD2" is twelve characters, so it fills the name field exactly and must stop at the
    // field's end. The shorter name after it checks that the next entry is still read correctly.
    void twelveCharacterNamesEndAtTheirField()
    {
        // The name field is followed by a non-zero attribute byte.
        withFiles({{"BA_DRV1U.ZD2", pattern(10)}, {"A.ZD2", pattern(3)}});
        QCOMPARE(m_midi->getFileList().value("fileList").toStringList(), QStringList({"BA_DRV1U.ZD2", "A.ZD2"}));
        // A look-up by name must also find the full twelve-character name and report its 10-byte
        // size.
        QCOMPARE(m_midi->getFileInfo("BA_DRV1U.ZD2").value("byteSize").toInt(), 10);
    }

    void listingWithoutAnswerFails_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QStringList>("files");
        // Columns: the fault, the expected result, the names expected in the list, and how many
        // listings the pedal saw begin.
        QTest::addColumn<int>("listings");
        // One lost reply: the pedal's listing may have moved on, so it starts afresh.
        QTest::newRow("one reply lost") << "drop" << "ok"
                                        << QStringList({"FLST_SEQ.ZT2", "LINESEL.ZD2", "COMP.ZD2", "OD.ZD2", "DELAY.ZD2"}) << 2;
        // With answerLimit 3, the pedal answers three requests (the look-up and two next-entry
        // requests) and then nothing more. Two listings are expected to have begun before the call
        // fails with no names.
        QTest::newRow("pedal falls silent") << "silent" << "No answer from device - Get File List" << QStringList() << 2;
    }
    void listingWithoutAnswerFails()
    {
        QFETCH(QString, fault);
        QFETCH(QString, result);
        QFETCH(QStringList, files);
        QFETCH(int, listings);
        SimulatedPedal::Faults faults;
        if (fault == "drop") {
            // Only the second next-entry answer is lost. The restarted listing's next-entry
            // requests come later in the count, so they are answered and all five names arrive.
            faults.dropCommand = "fsFindNext";
            faults.dropOccurrence = 2;
        } else {
            faults.answerLimit = 3;
        }
        m_pedal->setFaults(faults);
        const QVariantMap map = m_midi->getFileList();
        QCOMPARE(map.value("result").toString(), result);
        QCOMPARE(map.value("fileList").toStringList(), files);
        // The byte-size list must match the name list in length, which means zero entries when the
        // listing failed.
        QCOMPARE(map.value("byteSizeList").toList().size(), files.size());
        QCOMPARE(m_pedal->count("fsFindFirst"), listings);
    }

    void fileInfoCountsPages_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("pages");
        // An empty file takes no page. 4090 bytes fit in one page, while both 4091 and 4096 need
        // two, because a page holds 4090 bytes of file data here.
        QTest::newRow("empty") << 0 << 0;
        QTest::newRow("one byte") << 1 << 1;
        QTest::newRow("one page") << 4090 << 1;
        QTest::newRow("just over") << 4091 << 2;
        QTest::newRow("flash page") << 4096 << 2;
    }
    void fileInfoCountsPages()
    {
        QFETCH(int, size);
        QFETCH(int, pages);
        withFiles({{"X.ZD2", pattern(size)}});
        const QVariantMap map = m_midi->getFileInfo("X.ZD2");
        QCOMPARE(map.value("result").toString(), Midi::ok);
        QCOMPARE(map.value("fileExist").toBool(), true);
        QCOMPARE(map.value("byteSize").toInt(), size);
        QCOMPARE(map.value("pageSize").toInt(), pages);
        // Both out-parameters start at 99, so the comparisons prove that fileInfo wrote each of
        // them.
        quint32 byteSize = 99, pageSize = 99;
        QCOMPARE(m_midi->fileInfo("X.ZD2", byteSize, pageSize), Midi::ok);
        QCOMPARE(int(byteSize), size);
        QCOMPARE(int(pageSize), pages);
    }

    void infoOfMissingFile()
    {
        // A missing file is not an error for getFileInfo: the result is ok, fileExist is false and
        // both sizes are -1. fileInfo, in contrast, returns a not-found message and sets both
        // out-parameters to 0.
        const QVariantMap map = m_midi->getFileInfo("NONE.ZD2");
        QCOMPARE(map.value("result").toString(), Midi::ok);
        QCOMPARE(map.value("fileExist").toBool(), false);
        QCOMPARE(map.value("byteSize").toInt(), -1);
        QCOMPARE(map.value("pageSize").toInt(), -1);
        quint32 byteSize = 7, pageSize = 7;
        QCOMPARE(m_midi->fileInfo("NONE.ZD2", byteSize, pageSize), QStringLiteral("File NONE.ZD2 not found"));
        QCOMPARE(byteSize, 0u);
        QCOMPARE(pageSize, 0u);
    }

    void usageInPages()
    {
        // One file of 4091 bytes takes two pages, so free pages are 766 - 2 = 764, and both totals
        // divide evenly with no Attention line.
        withFiles({{"A.ZD2", pattern(4091)}});
        QVariantMap map = m_midi->getFsUsage();
        QCOMPARE(map.value("result").toString(), Midi::ok);
        QCOMPARE(map.value("fsPageSize").toInt(), 766);
        QCOMPARE(map.value("freePageSize").toInt(), 764);
        QVERIFY(!map.value("message").toString().contains("Attention"));

        FileSystemFaults faults;
        // 2912256 bytes are 712 pages of 4090 with 176 bytes left over, since 712 * 4090 =
        // 2912080. The free size, 10 * 4090, divides exactly, so exactly one Attention line
        // appears.
        faults.reportedTotalBytes = 2912256;
        faults.reportedFreeBytes = 4090 * 10;
        m_pedal->setFileSystemFaults(faults);
        map = m_midi->getFsUsage();
        QCOMPARE(map.value("fsPageSize").toInt(), 712);
        QCOMPARE(map.value("freePageSize").toInt(), 10);
        QVERIFY(map.value("message").toString().endsWith(
            "\nAttention, not a multiple of the page size, the remainder - 176"));
        QCOMPARE(map.value("message").toString().count("Attention"), 1);
    }

    void usageRequestWithOrWithoutParameters()
    {
        // The usage request is accepted bare or with five zero parameter bytes. A non-zero
        // parameter gets no reply at all.
        const MidiMessage bare = zoom({0x60, 0x29});
        const MidiMessage padded = zoom({0x60, 0x29, 0x00, 0x00, 0x00, 0x00, 0x00});
        const MidiMessage wrong = zoom({0x60, 0x29, 0x01});
        QCOMPARE(int(m_pedal->receive(bare).size()), 1);
        QCOMPARE(int(m_pedal->receive(padded).size()), 1);
        QCOMPARE(int(m_pedal->receive(wrong).size()), 0);
    }

    void readsFilesWhole_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("empty") << 0;
        QTest::newRow("one byte") << 1;
        QTest::newRow("one chunk") << 512;
        QTest::newRow("chunk and a byte") << 513;
        QTest::newRow("several pages") << 9000;
    }
    // Reads come in 512-byte chunks: 513 bytes take two read requests, 9000 take 18, and an empty
    // file takes none. Progress is signalled once per chunk plus once more. The last signal's
    // third argument is the fraction done: 1.0, or 0.0 for an empty file.
    void readsFilesWhole()
    {
        QFETCH(int, size);
        const QByteArray content = pattern(size, 5);
        withFiles({{"R.ZD2", content}});
        QSignalSpy progress(m_midi.get(), &Midi::readFileProgress);
        // readFile appends to what the buffer already holds. The prefix shows that nothing is
        // cleared or overwritten.
        QByteArray data("prefix");
        QCOMPARE(m_midi->readFile("R.ZD2", data), Midi::ok);
        QCOMPARE(data, QByteArray("prefix") + content);
        const int chunks = (size + 511) / 512;
        QCOMPARE(m_pedal->count("fsRead"), chunks);
        // Both close steps are sent exactly once per read, including for an empty file.
        QCOMPARE(m_pedal->count("fsClose1"), 1);
        QCOMPARE(m_pedal->count("fsClose2"), 1);
        QCOMPARE(progress.size(), chunks + 1);
        QCOMPARE(progress.last().at(2).toFloat(), size ? 1.0f : 0.0f);
    }

    void readErrors_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("result");
        QTest::addColumn<bool>("closed");
        // Once the open request is out, the close request follows on every way out.
        QTest::newRow("missing") << "missing" << "File MISSING.ZD2 not found" << false;
        QTest::newRow("open says not found") << "notFound" << "File R.ZD2 not found" << true;
        QTest::newRow("checksum") << "checksum" << "Checksum error" << true;
        QTest::newRow("short data reply") << "truncated" << "Error reading file R.ZD2" << true;
        QTest::newRow("silent mid-file") << "silent" << "The response time from the device has expired" << true;
    }
    void readErrors()
    {
        QFETCH(QString, fault);
        QFETCH(QString, result);
        QFETCH(bool, closed);
        // 2000 bytes make four chunks, so silentAfterChunks 2 stops the pedal halfway through the
        // file.
        withFiles({{"R.ZD2", pattern(2000)}});
        FileSystemFaults faults;
        faults.corruptChecksum = fault == "checksum";
        faults.truncatedData = fault == "truncated";
        faults.silentAfterChunks = fault == "silent" ? 2 : -1;
        if (fault == "notFound")
            faults.notFound = QStringList{"R.ZD2"};
        m_pedal->setFileSystemFaults(faults);
        QByteArray data("kept");
        QCOMPARE(m_midi->readFile(fault == "missing" ? "MISSING.ZD2" : "R.ZD2", data), result);
        // On every error the buffer keeps only its earlier contents; no partial data is appended.
        QCOMPARE(data, QByteArray("kept"));
        // What the program sent, seen on the wire (a silent pedal counts nothing).
        QCOMPARE(sentCount(0x21) > 0, closed);
    }

    void writesInChunks_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("chunks");
        // 1024 bytes are two full chunks and 1025 need a third carrying one byte. 12288 bytes are
        // exactly 24 chunks of 512.
        QTest::newRow("empty") << 0 << 0;
        QTest::newRow("two full chunks") << 1024 << 2;
        QTest::newRow("and one byte") << 1025 << 3;
        QTest::newRow("effect file") << 12288 << 24;
    }
    void writesInChunks()
    {
        QFETCH(int, size);
        QFETCH(int, chunks);
        // Starting empty makes NEW.ZD2 the only name expected afterwards.
        withFiles({});
        const QByteArray content = pattern(size, 9);
        QSignalSpy progress(m_midi.get(), &Midi::writeFileProgress);
        QCOMPARE(m_midi->writeFile("NEW.ZD2", content), Midi::ok);
        QCOMPARE(m_pedal->fileSystem().names(), QStringList({"NEW.ZD2"}));
        QCOMPARE(m_pedal->fileSystem().file("NEW.ZD2"), content);
        QCOMPARE(m_pedal->count("fsWriteChunk"), chunks);
        QCOMPARE(m_pedal->count("fsClose1"), 1);
        // An empty write sends no chunk but still one progress signal, whose value is not checked.
        QCOMPARE(progress.size(), chunks + 1);
        if (chunks)
            QCOMPARE(progress.last().at(2).toFloat(), 1.0f);
        // The last chunk carries only the remaining bytes.
        const std::vector<MidiMessage> sent = m_bus->sentTo(m_handle);
        // The length field starts at index 11: four frame bytes, 60, 23, one more byte and four
        // zero bytes come first, as pedalAcceptsBothRequestForms builds it. The loop keeps the
        // last chunk's length. 1025 bytes end with a 1-byte chunk, 1024 with a full 512, and an
        // empty write leaves -1.
        int lastLength = -1;
        for (const MidiMessage &m : sent)
            if (m.size() > 16 && m[4] == 0x60 && m[5] == 0x23)
                lastLength = int(MidiEncoding::decode32(m, 11));
        QCOMPARE(lastLength, chunks ? (size % 512 ? size % 512 : 512) : -1);
    }

    void longNameIsCut()
    {
        withFiles({});
        // "ABCDEFGH.ZD2X" has thirteen characters and is stored cut to its first twelve. The
        // second write cuts to that same name, which is now present, and the error quotes the name
        // as given, uncut.
        QCOMPARE(m_midi->writeFile("ABCDEFGH.ZD2X", pattern(100)), Midi::ok);
        QCOMPARE(m_pedal->fileSystem().names(), QStringList({"ABCDEFGH.ZD2"}));
        // The aggregate sets only the second field of FileSystemFaults.
        m_pedal->setFileSystemFaults(FileSystemFaults{false, true});
        QCOMPARE(m_midi->writeFile("ABCDEFGH.ZD2Y", pattern(100)),
                 QStringLiteral("Error writing file ABCDEFGH.ZD2Y: bad file name or the file exists"));
    }

    void writeErrors_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("result");
        // An existing name and a refused write produce the same message, so a caller cannot tell
        // the two cases apart from the result.
        QTest::newRow("file exists") << "exists" << "Error writing file OLD.ZD2: bad file name or the file exists";
        QTest::newRow("full file system") << "refuse" << "Error writing file OLD.ZD2: bad file name or the file exists";
        QTest::newRow("chunk reply lost") << "dropChunk" << "The response time from the device has expired";
        // A status request is asked once more; the write goes on.
        QTest::newRow("status reply lost") << "dropStatus" << "ok";
        QTest::newRow("open reply lost") << "dropOpen" << "Error writing file: the device did not answer when the file name was set";
    }
    void writeErrors()
    {
        QFETCH(QString, fault);
        QFETCH(QString, result);
        withFiles(fault == "exists" ? QVector<QPair<QString, QByteArray>>{{"OLD.ZD2", pattern(5)}}
                                    : QVector<QPair<QString, QByteArray>>{});
        FileSystemFaults fsFaults;
        fsFaults.refuseWrite = fault == "refuse";
        m_pedal->setFileSystemFaults(fsFaults);
        SimulatedPedal::Faults faults;
        // By default the second occurrence is lost, so the first chunk or status is answered and a
        // later one is not. The open is asked for once per write, so its row drops the first
        // occurrence.
        faults.dropOccurrence = 2;
        if (fault == "dropChunk")
            faults.dropCommand = "fsWriteChunk";
        if (fault == "dropStatus")
            faults.dropCommand = "fsStatus";
        if (fault == "dropOpen") {
            faults.dropCommand = "fsOpenWrite";
            faults.dropOccurrence = 1;
        }
        m_pedal->setFaults(faults);
        QCOMPARE(m_midi->writeFile("OLD.ZD2", pattern(3000)), result);
        // No partly written file is left behind, an existing one is untouched.
        if (result == Midi::ok)
            QCOMPARE(m_pedal->fileSystem().file("OLD.ZD2"), pattern(3000));
        else
            QCOMPARE(m_pedal->fileSystem().names(), fault == "exists" ? QStringList{"OLD.ZD2"} : QStringList{});
        // Whatever the outcome, the first close step is sent exactly once.
        QCOMPARE(m_pedal->count("fsClose1"), 1);
    }

    void deletes()
    {
        withFiles({{"A.ZD2", pattern(5)}, {"B.ZD2", pattern(5)}});
        QCOMPARE(m_midi->deleteFile("A.ZD2"), Midi::ok);
        QCOMPARE(m_pedal->fileSystem().names(), QStringList{"B.ZD2"});
        // Deleting a file that is already gone is reported as an error rather than as success.
        QCOMPARE(m_midi->deleteFile("A.ZD2"), QStringLiteral("Error deleting file A.ZD2"));
        // The aggregate sets only the first field of the faults. After that, the delete is left
        // without an answer.
        m_pedal->setFaults(SimulatedPedal::Faults{true});
        QCOMPARE(m_midi->deleteFile("B.ZD2"), QStringLiteral("Delete file, no answer from device"));
    }

    void closeAnswersOrTimesOut()
    {
        // The numbers below fit counts kept across all three calls. The first call answers both
        // steps. In the second call, the second step is that step's second occurrence and is
        // dropped. In the third call, the first step is that step's third occurrence and is
        // dropped. Each message names the step that went unanswered.
        QCOMPARE(m_midi->closeFile(), Midi::ok);
        SimulatedPedal::Faults faults;
        faults.dropCommand = "fsClose2";
        faults.dropOccurrence = 2;
        m_pedal->setFaults(faults);
        QCOMPARE(m_midi->closeFile(), QStringLiteral("No answer from device - close File 2"));
        faults.dropCommand = "fsClose1";
        faults.dropOccurrence = 3;
        m_pedal->setFaults(faults);
        QCOMPARE(m_midi->closeFile(), QStringLiteral("No answer from device - close File 1"));
    }

    void pedalAcceptsBothRequestForms()
    {
        // Close and write-chunk requests come with or without a 00 before F7.
        withFiles({});
        // An open request with mode byte 01 for A.ZD2. Sending straight to the pedal, without the
        // bus, returns its replies as a vector, here exactly one.
        QCOMPARE(int(m_pedal->receive(zoom({0x60, 0x20, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'A', '.', 'Z', 'D', '2', 0x00})).size()), 1);
        const QByteArray chunk = pattern(20);
        for (bool padded : {false, true}) {
            // Each chunk is built by hand: 60 23, the byte 40, four zero bytes, the 32-bit length
            // 20, the 20 bytes packed into 7-bit form, and a 32-bit checksum of them. The padded
            // form adds one 00 before F7.
            MidiMessage m = {0xF0, 0x52, 0x00, 0x6E, 0x60, 0x23, 0x40, 0, 0, 0, 0};
            MidiEncoding::encode32(m, 20);
            MidiEncoding::pack7(m, reinterpret_cast<const unsigned char *>(chunk.constData()), 20);
            MidiEncoding::encode32(m, MidiEncoding::checksum32(chunk));
            if (padded)
                m.push_back(0x00);
            m.push_back(0xF7);
            const std::vector<MidiMessage> reply = m_pedal->receive(m);
            QCOMPARE(int(reply.size()), 1);
            // Byte 5 of the answer is 04, the same byte that follows 60 in the listing reply shown
            // in listsTheFilesInOrder.
            QCOMPARE(int(reply.front()[5]), 0x04);
        }
        // The close ends the write. Both the unpadded and the padded chunk were appended, so the
        // file holds the chunk twice.
        QCOMPARE(int(m_pedal->receive(zoom({0x60, 0x21, 0x40, 0, 0, 0, 0})).size()), 1);
        QCOMPARE(m_pedal->fileSystem().file("A.ZD2"), chunk + chunk);
        QCOMPARE(int(m_pedal->receive(zoom({0x60, 0x21, 0x40, 0, 0, 0, 0, 0x00})).size()), 1);
        // The second close step, as real pedals answer it: with and without its 00.
        QCOMPARE(int(m_pedal->receive(zoom({0x60, 0x09, 0x00})).size()), 1);
        QCOMPARE(int(m_pedal->receive(zoom({0x60, 0x09})).size()), 1);
        // Only one optional 00 is allowed; two zero bytes get no reply.
        QCOMPARE(int(m_pedal->receive(zoom({0x60, 0x09, 0x00, 0x00})).size()), 0);
        // Anything else about a request stays strict.
        QCOMPARE(int(m_pedal->receive(zoom({0x60, 0x21, 0x40, 0, 0, 0, 0, 0x00, 0x00})).size()), 0);
        // A status request with 01 in place of 00 is refused.
        QCOMPARE(int(m_pedal->receive(zoom({0x60, 0x05, 0x01})).size()), 0);
    }

    void statusReportsTheLastOperation()
    {
        withFiles({{"A.ZD2", pattern(5)}});
        // The status request and its two possible replies are compared byte for byte, header and
        // F7 included.
        const MidiMessage status = zoom({0x60, 0x05, 0x00});
        const MidiMessage ok = zoom({0x60, 0x03, 0, 0, 0, 0, 0});
        const MidiMessage error = zoom({0x60, 0x03, 0x7A, 0x7F, 0x7F, 0x7F, 0x0F});
        // A request naming NO, which does not exist, leaves the error status. A successful look-up
        // of A.ZD2 turns the status to OK, and opening the missing NO turns it back to error. In
        // each step here, the status follows the operation just before it.
        m_pedal->receive(zoom({0x60, 0x24, 'N', 'O', 0x00}));
        QCOMPARE(m_pedal->receive(status).front(), error);
        m_pedal->receive(zoom({0x60, 0x25, 0x00, 0x00, 'A', '.', 'Z', 'D', '2', 0x00}));
        QCOMPARE(m_pedal->receive(status).front(), ok);
        m_pedal->receive(zoom({0x60, 0x20, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'N', 'O', 0x00}));
        QCOMPARE(m_pedal->receive(status).front(), error);
    }

    void dataReplyCarriesItsLengthInBytes9And10_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("full chunk") << 512;
        QTest::newRow("over 127 bytes") << 300;
        QTest::newRow("one byte") << 1;
        QTest::newRow("end of file") << 0;
    }
    void dataReplyCarriesItsLengthInBytes9And10()
    {
        QFETCH(int, size);
        const QByteArray content = pattern(size, 2);
        withFiles({{"R.ZD2", content}});
        // Opens R.ZD2 with mode byte 02, asks for status, then sends a read request. The status
        // request after the read is the one that brings the data reply.
        QCOMPARE(int(m_pedal->receive(zoom({0x60, 0x20, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'R', '.', 'Z', 'D', '2', 0x00})).size()), 1);
        m_pedal->receive(zoom({0x60, 0x05, 0x00}));
        m_pedal->receive(zoom({0x60, 0x22, 0x14, 0x2F, 0x60, 0x00, 0x0C, 0x00, 0x04, 0x00, 0x00, 0x00}));
        const std::vector<MidiMessage> replies = m_pedal->receive(zoom({0x60, 0x05, 0x00}));
        QCOMPARE(int(replies.size()), 1);
        const MidiMessage &reply = replies.front();
        QCOMPARE(int(reply[8]), 0);
        // The length is split across two 7-bit bytes, low part first. For example, 300 gives
        // reply[9] = 44 and reply[10] = 2, since 2 * 128 + 44 = 300, and 512 gives 0 and 4. Byte 8
        // must be 0.
        QCOMPARE(int(reply[9]) | int(reply[10]) << 7, size);
        // The same reply must parse to the full content with a matching checksum. End of file is
        // set only for the zero-length reply.
        const PedalReplies::Parsed<PedalReplies::DataChunk> parsed = PedalReplies::data(reply, 0x6E);
        QVERIFY2(parsed.isOk(), qPrintable(parsed.error));
        QCOMPARE(parsed.value.bytes, content);
        QCOMPARE(parsed.value.endOfFile, size == 0);
        QVERIFY(parsed.value.checksumMatches);
    }

    void readGivesEveryAnnouncedByteOrAnError_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("result");
        QTest::newRow("early end of file") << "endOfFile" << 2000 << "File R.ZD2 was read incompletely: 1000 of 2000 bytes";
        QTest::newRow("empty read") << "emptyRead" << 2000 << "File R.ZD2 was read incompletely: 0 of 2000 bytes";
        QTest::newRow("short chunks") << "halfChunks" << 2000 << "File R.ZD2 was read incompletely: 1000 of 2000 bytes";
        QTest::newRow("length field wrong") << "wrongLength" << 2000 << "Error reading file R.ZD2";
        QTest::newRow("truncated entry reply") << "truncatedEntry" << 2000
                                               << "The device answered the look-up of file R.ZD2 with a malformed reply";
        QTest::newRow("zero-size entry where data is needed") << "refuseEmpty" << 0 << "File R.ZD2 on the device is empty";
        // A pedal that never ends the data is read only up to the listed size.
        QTest::newRow("endless data") << "endlessData" << 2000 << "ok";
        QTest::newRow("no fault") << "" << 2000 << "ok";
    }
    void readGivesEveryAnnouncedByteOrAnError()
    {
        QFETCH(QString, fault);
        QFETCH(int, size);
        QFETCH(QString, result);
        const QByteArray content = pattern(size, 4);
        // The effect list is added so that, after the faulty read, a read of another file can show
        // that nothing was left open.
        withFiles({{"FLST_SEQ.ZT2", pattern(700, 1)}, {"R.ZD2", content}});
        FileSystemFaults faults;
        if (fault == "endOfFile")
            faults.endOfFileAfter.insert("R.ZD2", 1000);
        if (fault == "emptyRead")
            faults.endOfFileAfter.insert("R.ZD2", 0);
        faults.halfChunks = fault == "halfChunks";
        faults.wrongDataLength = fault == "wrongLength";
        if (fault == "truncatedEntry")
            faults.truncatedEntries = QStringList{"R.ZD2"};
        faults.endlessData = fault == "endlessData";
        m_pedal->setFileSystemFaults(faults);

        QByteArray data("prefix");
        // Refused turns a zero-size file into an error instead of an empty success.
        const Midi::EmptyFile empty = fault == "refuseEmpty" ? Midi::EmptyFile::Refused : Midi::EmptyFile::Allowed;
        QCOMPARE(m_midi->readFile("R.ZD2", data, empty), result);
        QCOMPARE(data, result == Midi::ok ? QByteArray("prefix") + content : QByteArray("prefix"));
        // However the read ends, it never asks for more chunks than the listed size needs: at most
        // 4 for 2000 bytes, even when the pedal never ends the data.
        QVERIFY(m_pedal->count("fsRead") <= (size + 511) / 512);
        // Whatever happened, no file stays open: the next read of another file works.
        m_pedal->setFileSystemFaults(FileSystemFaults());
        QByteArray list;
        QCOMPARE(m_midi->readFile("FLST_SEQ.ZT2", list), Midi::ok);
        QCOMPARE(list, pattern(700, 1));
    }

    void repliesOfTheWrongShapeAreErrors_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("request");
        QTest::newRow("short usage reply") << "usage" << "The device answered the usage request with a malformed reply"
                                           << "the usage request";
        QTest::newRow("truncated entry in a listing") << "list" << "The device answered the file list request with a malformed reply"
                                                      << "find next";
        QTest::newRow("truncated entry of a look-up") << "info" << "The device answered the look-up of file COMP.ZD2 with a malformed reply"
                                                      << "find first (COMP.ZD2)";
        QTest::newRow("data length field wrong") << "read" << "Error reading file COMP.ZD2" << "the read request of file COMP.ZD2";
        QTest::newRow("reply of another model") << "delete" << "Error deleting file COMP.ZD2" << "delete of file COMP.ZD2";
    }
    void repliesOfTheWrongShapeAreErrors()
    {
        QFETCH(QString, command);
        QFETCH(QString, result);
        QFETCH(QString, request);
        FileSystemFaults faults;
        faults.shortUsageReply = true;
        // Several faults stay on at once. The read row clears the entry fault, so its look-up
        // succeeds and the read itself meets the wrong length field.
        faults.truncatedEntries = QStringList{"COMP.ZD2"};
        faults.wrongDataLength = command == "read";
        if (command == "read")
            faults.truncatedEntries.clear();
        m_pedal->setFileSystemFaults(faults);
        if (command == "delete") {
            SimulatedPedal::Faults other;
            // The pedal's replies carry 0x5F as their model byte, so the answer to the delete does
            // not fit the shape the program expects.
            other.modelByte = 0x5F;
            m_pedal->setFaults(other);
        }
        // Constructed before the call so that it collects the lines logged during it. A line
        // starting with the protocol-error text naming the request is required.
        const LogCapture log;
        QString answer;
        if (command == "usage") {
            const QVariantMap map = m_midi->getFsUsage();
            answer = map.value("result").toString();
            // Never a number read from a reply that is too short.
            QCOMPARE(map.value("fsPageSize").toInt(), -1);
            QCOMPARE(map.value("freePageSize").toInt(), -1);
        } else if (command == "list") {
            const QVariantMap map = m_midi->getFileList();
            answer = map.value("result").toString();
            QCOMPARE(map.value("fileList").toStringList(), QStringList());
        } else if (command == "info") {
            const QVariantMap map = m_midi->getFileInfo("COMP.ZD2");
            answer = map.value("result").toString();
            QCOMPARE(map.value("fileExist").toBool(), false);
            quint32 byteSize = 1, pageSize = 1;
            QCOMPARE(m_midi->fileInfo("COMP.ZD2", byteSize, pageSize), result);
            // A malformed look-up reply also resets the byte size to 0 instead of leaving the
            // caller's value.
            QCOMPARE(byteSize, 0u);
        } else if (command == "read") {
            QByteArray data;
            answer = m_midi->readFile("COMP.ZD2", data);
            QVERIFY(data.isEmpty());
        } else {
            answer = m_midi->deleteFile("COMP.ZD2");
        }
        QCOMPARE(answer, result);
        const QString line = QStringLiteral("Protocol error: the reply to %1 does not fit: ").arg(request);
        const QStringList lines = log.lines();
        QVERIFY2(std::any_of(lines.begin(), lines.end(), [&](const QString &l) { return l.startsWith(line); }),
                 qPrintable(lines.join('\n')));
    }

    void unsafeNamesAreRefusedBeforeAnythingIsSent_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("byte above 0x7F") << QString::fromUtf8("CAF\xc3\x89.ZD2");
        QTest::newRow("character beyond Latin-1") << QString::fromUtf8("\xe2\x82\xac.ZD2");
        QTest::newRow("space") << "A B.ZD2";
        QTest::newRow("wildcard") << "*.ZD2";
        QTest::newRow("question mark") << "A?.ZD2";
        QTest::newRow("control character") << "A\x01.ZD2";
        QTest::newRow("path") << "../A.ZD2";
        QTest::newRow("empty") << "";
        QTest::newRow("stem of nine") << "ABCDEFGHI.ZD2";
        QTest::newRow("suffix of four") << "ABC.ZD2X";
        QTest::newRow("two dots") << "A.B.ZD2";
        QTest::newRow("thirteen without a dot") << "ABCDEFGHIJKLM";
    }
    void unsafeNamesAreRefusedBeforeAnythingIsSent()
    {
        QFETCH(QString, name);
        // check returns an empty string for an acceptable name. Every row here must be refused,
        // and the refusal quotes the name unless the name is empty.
        const QString refusal = PedalFileName::check(name);
        QVERIFY(!refusal.isEmpty());
        QVERIFY(refusal.contains(name) || name.isEmpty());
        const std::size_t sentBefore = m_bus->sentTo(m_handle).size();
        const QStringList filesBefore = m_pedal->fileSystem().names();
        // writeFile cuts the name to maxLength before checking, so its result is the check of the
        // cut name. The other calls check the name as given and must return the full-name refusal.
        QCOMPARE(m_midi->writeFile(name, pattern(10)), PedalFileName::check(name.left(PedalFileName::maxLength)));
        QByteArray data("kept");
        QCOMPARE(m_midi->readFile(name, data), refusal);
        QCOMPARE(data, QByteArray("kept"));
        QCOMPARE(m_midi->deleteFile(name), refusal);
        QCOMPARE(m_midi->getFileInfo(name).value("result").toString(), refusal);
        quint32 byteSize = 0, pageSize = 0;
        QCOMPARE(m_midi->fileInfo(name, byteSize, pageSize), refusal);
        // Nothing went out on the bus, and the pedal's files are unchanged.
        QCOMPARE(m_bus->sentTo(m_handle).size(), sentBefore);
        QCOMPARE(m_pedal->fileSystem().names(), filesBefore);
    }

    void timeOutsInATransferLeaveNoFileOpen_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("dropCommand");
        QTest::addColumn<int>("occurrence");
        QTest::addColumn<int>("answerLimit");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("opens");
        const QString expired = "The response time from the device has expired";
        // Reads: a lost reply makes the read start over once, without taking any data twice.
        QTest::newRow("read, answer to a read request lost") << "read" << "fsRead" << 2 << -1 << "ok" << 2;
        QTest::newRow("read, data reply lost") << "read" << "fsStatus" << 4 << -1 << "ok" << 2;
        QTest::newRow("read, ready status lost") << "read" << "fsStatus" << 3 << -1 << "ok" << 1;
        QTest::newRow("read, pedal falls silent") << "read" << "" << 0 << 8 << expired << 1;
        // Writes: a chunk is never sent twice; the file is closed and removed.
        QTest::newRow("write, chunk answer lost") << "write" << "fsWriteChunk" << 2 << -1 << expired << 1;
        QTest::newRow("write, ready status lost") << "write" << "fsStatus" << 2 << -1 << "ok" << 1;
        QTest::newRow("write, pedal falls silent") << "write" << "" << 0 << 6 << expired << 1;
        QTest::newRow("write, open answer lost") << "write" << "fsOpenWrite" << 1 << -1
                                                 << "Error writing file: the device did not answer when the file name was set" << 1;
    }
    void timeOutsInATransferLeaveNoFileOpen()
    {
        QFETCH(QString, operation);
        QFETCH(QString, dropCommand);
        QFETCH(int, occurrence);
        QFETCH(int, answerLimit);
        QFETCH(QString, result);
        QFETCH(int, opens);
        const QByteArray list = pattern(700, 1);
        const QByteArray content = pattern(2000, 6);
        withFiles({{"FLST_SEQ.ZT2", list}, {"R.ZD2", content}});
        SimulatedPedal::Faults faults;
        faults.dropCommand = dropCommand;
        faults.dropOccurrence = occurrence;
        // Rows that rely only on a dropped reply set answerLimit to -1, and rows with answerLimit
        // set leave dropCommand empty.
        faults.answerLimit = answerLimit;
        m_pedal->setFaults(faults);

        if (operation == "read") {
            QByteArray data("prefix");
            QCOMPARE(m_midi->readFile("R.ZD2", data), result);
            QCOMPARE(data, result == Midi::ok ? QByteArray("prefix") + content : QByteArray("prefix"));
            QCOMPARE(sentCount(0x20), opens);
        } else {
            QCOMPARE(m_midi->writeFile("NEW.ZD2", content), result);
            if (result == Midi::ok)
                QCOMPARE(m_pedal->fileSystem().file("NEW.ZD2"), content);
            else
                QVERIFY(!m_pedal->fileSystem().contains("NEW.ZD2"));
            QCOMPARE(sentCount(0x20), opens);
            // No chunk goes out twice (a repeated chunk would be appended).
            QVERIFY(sentCount(0x23) <= 4);
        }
        // The close request followed the last open, whatever went wrong.
        const std::vector<MidiMessage> sent = m_bus->sentTo(m_handle);
        // Records the indexes of the last open, sub-command 20, and the last close, sub-command
        // 21, among everything sent.
        int lastOpen = -1, lastClose = -1;
        for (int i = 0; i < int(sent.size()); ++i) {
            if (sent[i].size() > 5 && sent[i][4] == 0x60 && sent[i][5] == 0x20)
                lastOpen = i;
            if (sent[i].size() > 5 && sent[i][4] == 0x60 && sent[i][5] == 0x21)
                lastClose = i;
        }
        QVERIFY(lastClose > lastOpen);
        // The pedal has no file left open: once it answers again, the effect list reads.
        m_pedal->setFaults(SimulatedPedal::Faults());
        QByteArray back;
        QCOMPARE(m_midi->readFile("FLST_SEQ.ZT2", back), Midi::ok);
        QCOMPARE(back, list);
    }

    void lostOpenAnswerLeavesAnExistingFileAlone()
    {
        // The name already exists on the pedal. A lost open answer must not lead to deleting it or
        // to changing its 900 bytes.
        withFiles({{"OLD.ZD2", pattern(900, 7)}});
        SimulatedPedal::Faults faults;
        faults.dropCommand = "fsOpenWrite";
        faults.dropOccurrence = 1;
        m_pedal->setFaults(faults);
        QCOMPARE(m_midi->writeFile("OLD.ZD2", pattern(10)),
                 QStringLiteral("Error writing file: the device did not answer when the file name was set"));
        QCOMPARE(m_pedal->fileSystem().file("OLD.ZD2"), pattern(900, 7));
        QCOMPARE(m_pedal->count("fsDelete"), 0);
    }

    void idempotentRequestsAreAskedOnceMore_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("answerLimit");
        QTest::addColumn<QString>("result");
        // dropOccurrence 1 loses the first answer, and answerLimit 0 keeps the pedal silent
        // throughout. In every row the pedal sees the request exactly twice: the original plus one
        // repeat.
        QTest::newRow("usage, one answer lost") << "fsUsage" << -1 << "ok";
        QTest::newRow("usage, pedal silent") << "fsUsage" << 0 << "No answer from device - Get FS usage";
        QTest::newRow("file information, one answer lost") << "fsFindFirst" << -1 << "ok";
        QTest::newRow("file information, pedal silent") << "fsFindFirst" << 0 << "No answer from device - Get File List";
    }
    void idempotentRequestsAreAskedOnceMore()
    {
        QFETCH(QString, command);
        QFETCH(int, answerLimit);
        QFETCH(QString, result);
        withFiles({{"A.ZD2", pattern(4091)}});
        SimulatedPedal::Faults faults;
        faults.dropCommand = command;
        faults.dropOccurrence = 1;
        faults.answerLimit = answerLimit;
        m_pedal->setFaults(faults);
        const QVariantMap map = command == "fsUsage" ? m_midi->getFsUsage() : m_midi->getFileInfo("A.ZD2");
        QCOMPARE(map.value("result").toString(), result);
        QCOMPARE(m_pedal->count(command), 2);
        if (command == "fsUsage")
            QCOMPARE(map.value("freePageSize").toInt(), result == Midi::ok ? 764 : -1);
        else
            QCOMPARE(map.value("byteSize").toInt(), result == Midi::ok ? 4091 : -1);
    }

    void listingIsBoundedAndReportsProgress_data()
    {
        QTest::addColumn<bool>("endless");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("progressSignals");
        // 250 files produce 250 progress signals, numbered 1 to 250. The endless listing is cut
        // off after 400 signals and the names are discarded.
        QTest::newRow("full pedal") << false << "ok" << 250;
        QTest::newRow("endless listing")
            << true << "The device listed more than 400 files, more than any pedal holds; the list was not used" << 400;
    }
    void listingIsBoundedAndReportsProgress()
    {
        QFETCH(bool, endless);
        QFETCH(QString, result);
        QFETCH(int, progressSignals);
        QVector<QPair<QString, QByteArray>> files;
        for (int i = 0; i < 250; ++i)
            files.append({QStringLiteral("E%1.ZD2").arg(i, 3, 10, QLatin1Char('0')), pattern(1)});
        withFiles(files);
        FileSystemFaults faults;
        faults.endlessListing = endless;
        m_pedal->setFileSystemFaults(faults);
        QSignalSpy progress(m_midi.get(), &Midi::fileListProgress);
        const QVariantMap map = m_midi->getFileList();
        QCOMPARE(map.value("result").toString(), result);
        QCOMPARE(map.value("fileList").toStringList().size(), endless ? 0 : 250);
        QCOMPARE(progress.size(), progressSignals);
        for (int i = 0; i < progress.size(); ++i)
            QCOMPARE(progress.at(i).at(0).toInt(), i + 1);
        // maxListedFiles bounds how many next-entry requests one listing may send.
        QVERIFY(m_pedal->count("fsFindNext") <= Midi::maxListedFiles);
    }

    void downloadKeepsNoTruncatedFile_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("result");
        QTest::newRow("early end of file") << "endOfFile" << "File R.ZD2 was read incompletely: 700 of 2000 bytes";
        QTest::newRow("checksum") << "checksum" << "Checksum error";
        QTest::newRow("complete") << "" << "ok";
    }
    void downloadKeepsNoTruncatedFile()
    {
        QFETCH(QString, fault);
        QFETCH(QString, result);
        const QByteArray content = pattern(2000, 8);
        withFiles({{"R.ZD2", content}});
        FileSystemFaults faults;
        if (fault == "endOfFile")
            faults.endOfFileAfter.insert("R.ZD2", 700);
        faults.corruptChecksum = fault == "checksum";
        m_pedal->setFileSystemFaults(faults);
        // The folder and everything in it are removed when QTemporaryDir goes out of scope.
        QTemporaryDir folder;
        QFile old(folder.filePath("R.ZD2"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        // A copy from an earlier download, which must survive a failed one.
        old.write("the copy saved before");
        old.close();

        m_midi.reset(); // the tool's own link takes the pedal
        Experimental tool;
        tool.setContext(MidiContext::selectedIn(*DeviceManager::instance()));
        QSignalSpy opened(&tool, &Experimental::openMidiPortCompleted);
        tool.openMidiPort();
        QCOMPARE(opened.value(0).value(0).toString(), Midi::ok);
        QSignalSpy done(&tool, &Experimental::downloadFileExperimentalCompletedSignal);
        tool.downloadFile("R.ZD2", folder.path());
        // The completion signal is counted right after downloadFile returns, so it must have been
        // emitted before the call returned.
        QCOMPARE(done.size(), 1);
        QCOMPARE(done.at(0).at(0).toString(), result);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), result == Midi::ok ? content : QByteArray("the copy saved before"));
        // Hidden files are listed too, so a leftover temporary file would show up; only R.ZD2 may
        // remain.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"R.ZD2"});
        tool.closeMidiPort();
    }

    void lateRepliesAreNotTakenForAnswers_data()
    {
        QTest::addColumn<QString>("late");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("result");
        QTest::newRow("status OK before a delete that fails") << "status" << "delete" << "Error deleting file NONE.ZD2";
        QTest::newRow("entry before a usage request") << "entry" << "usage" << "ok";
        QTest::newRow("entry before a look-up") << "entry" << "info" << "ok";
        QTest::newRow("status OK before a listing") << "status" << "list" << "ok";
    }
    void lateRepliesAreNotTakenForAnswers()
    {
        QFETCH(QString, late);
        QFETCH(QString, command);
        QFETCH(QString, result);
        // COMP.ZD2 with 9000 bytes makes the stray look-up reply match a real entry. If it were
        // taken as the answer to the A.ZD2 look-up, byteSize would read 9000 instead of 5.
        withFiles({{"A.ZD2", pattern(5)}, {"COMP.ZD2", pattern(9000)}});
        // A reply the program never asked for waits in its input queue, as the
        // late answer to a request that timed out would.
        std::unique_ptr<MidiPortLayer> other = m_bus->createPortLayer();
        // A second port layer on the same bus opens output port 0 and sends the stray message
        // before Midi asks anything.
        other->openOutputPort(0, "other");
        other->sendMessage(late == "status" ? zoom({0x60, 0x05, 0x00})
                                            : zoom({0x60, 0x25, 0x00, 0x00, 'C', 'O', 'M', 'P', '.', 'Z', 'D', '2', 0x00}));
        QString answer;
        if (command == "delete") {
            answer = m_midi->deleteFile("NONE.ZD2");
        } else if (command == "usage") {
            const QVariantMap map = m_midi->getFsUsage();
            answer = map.value("result").toString();
            QCOMPARE(map.value("fsPageSize").toInt(), 766);
        } else if (command == "info") {
            const QVariantMap map = m_midi->getFileInfo("A.ZD2");
            answer = map.value("result").toString();
            QCOMPARE(map.value("byteSize").toInt(), 5);
        } else {
            const QVariantMap map = m_midi->getFileList();
            answer = map.value("result").toString();
            QCOMPARE(map.value("fileList").toStringList(), QStringList({"A.ZD2", "COMP.ZD2"}));
        }
        QCOMPARE(answer, result);
    }

    void roundTripAtRealTiming()
    {
        // Real waits apply here, and init restores the short scale for the next test. 1500 bytes
        // take three chunks of 512 both ways.
        MidiTiming::setScale(1.0);
        withFiles({});
        const QByteArray content = pattern(1500, 3);
        QCOMPARE(m_midi->writeFile("REAL.ZD2", content), Midi::ok);
        QByteArray back;
        QCOMPARE(m_midi->readFile("REAL.ZD2", back), Midi::ok);
        QCOMPARE(back, content);
        QCOMPARE(m_midi->getFileList().value("fileList").toStringList(), QStringList{"REAL.ZD2"});
        QCOMPARE(m_midi->deleteFile("REAL.ZD2"), Midi::ok);
        // After the delete, the pedal holds no files at all.
        QCOMPARE(m_pedal->fileSystem().count(), 0);
    }
};

// Runs the suite without a GUI application. The moc include that follows is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestMidiFileSystem)
#include "tst_midifilesystem.moc"

// The pedal file-system commands of Midi against the simulated pedal over the
// in-memory loopback, at a shortened time setting unless a test says otherwise.
#include "AppGlobalVaribles.h"
#include "DeviceManager.h"
#include "LoopbackMidiBus.h"
#include "Midi.h"
#include "MidiTiming.h"

#include <QtTest>

namespace {

QByteArray pattern(int size, int seed = 0)
{
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i)
        data[i] = char((i * 31 + seed) & 0xFF); // every byte value, top bit set too
    return data;
}

MidiMessage zoom(std::initializer_list<unsigned char> tail)
{
    MidiMessage message = {0xF0, 0x52, 0x00, 0x6E};
    message.insert(message.end(), tail);
    message.push_back(0xF7);
    return message;
}

}

class TestMidiFileSystem : public QObject
{
    Q_OBJECT
    std::shared_ptr<LoopbackMidiBus> m_bus;
    std::shared_ptr<SimulatedPedal> m_pedal;
    std::unique_ptr<Midi> m_midi;
    int m_handle = 0;

    void withFiles(const QVector<QPair<QString, QByteArray>> &files)
    {
        PedalFileSystem fs(PedalFileSystem::capacityPagesOf(DeviceManager::G1X_Four));
        for (const auto &file : files)
            fs.put(file.first, file.second);
        m_pedal->setFileSystem(fs);
    }

private slots:
    void initTestCase()
    {
        MidiTiming::setScale(0.05);
        AppGlobalVaribles::instance()->setCurrentDeviceIndex(DeviceManager::G1X_Four);
    }
    void init()
    {
        MidiTiming::setScale(0.05);
        m_bus = LoopbackMidiBus::create();
        m_bus->install();
        m_pedal = std::make_shared<SimulatedPedal>(*PedalModels::byName(QStringLiteral("G1X Four")));
        m_handle = m_bus->plug(m_pedal);
        m_midi = std::make_unique<Midi>();
        QCOMPARE(m_midi->openPorts(), Midi::ok);
        m_pedal->resetCounters();
    }
    void cleanup()
    {
        m_midi.reset();
        LoopbackMidiBus::uninstall();
    }

    void listsTheFactoryFilesInOrder()
    {
        const QVariantMap map = m_midi->getFileList();
        QCOMPARE(map.value("result").toString(), Midi::ok);
        QCOMPARE(map.value("fileList").toStringList(),
                 QStringList({"FLST_SEQ.ZT2", "LINESEL.ZD2", "COMP.ZD2", "OD.ZD2", "DELAY.ZD2"}));
        QCOMPARE(map.value("byteSizeList").toList(), QVariantList({8502u, 3000u, 9000u, 12000u, 15000u}));
        QCOMPARE(map.value("pageSizeList").toList(), QVariantList({3u, 1u, 3u, 3u, 4u}));
        const QString message = map.value("message").toString();
        QVERIFY(message.startsWith("\nGet File List:\nMidi out --> f0 52 00 6e 60 25 00 00 2a 00 f7\nMidi in   --> f0 52 00 6e 60 04 25"));
        QCOMPARE(message.count("\nMidi out --> f0 52 00 6e 60 26 00 00 2a 00 f7"), 5);
        // The reply that ends the listing is not part of the transcript.
        QCOMPARE(message.count("\nMidi in   --> "), 5);
    }

    void emptyFileSystemListsNothing()
    {
        withFiles({});
        const QVariantMap map = m_midi->getFileList();
        QCOMPARE(map.value("result").toString(), Midi::ok);
        QVERIFY(map.value("fileList").toStringList().isEmpty());
        QVERIFY(map.value("byteSizeList").toList().isEmpty());
        QVERIFY(map.value("pageSizeList").toList().isEmpty());
    }

    void twelveCharacterNamesEndAtTheirField()
    {
        // The name field is followed by a non-zero attribute byte.
        withFiles({{"BA_DRV1U.ZD2", pattern(10)}, {"A.ZD2", pattern(3)}});
        QCOMPARE(m_midi->getFileList().value("fileList").toStringList(), QStringList({"BA_DRV1U.ZD2", "A.ZD2"}));
        QCOMPARE(m_midi->getFileInfo("BA_DRV1U.ZD2").value("byteSize").toInt(), 10);
    }

    void listingWithoutAnswerFails()
    {
        SimulatedPedal::Faults faults;
        faults.dropCommand = "fsFindNext";
        faults.dropOccurrence = 2;
        m_pedal->setFaults(faults);
        const QVariantMap map = m_midi->getFileList();
        QCOMPARE(map.value("result").toString(), QStringLiteral("No answer Get File List"));
        QVERIFY(map.value("fileList").toStringList().isEmpty());
    }

    void fileInfoCountsPages_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("pages");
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
        quint32 byteSize = 99, pageSize = 99;
        QCOMPARE(m_midi->fileInfo("X.ZD2", byteSize, pageSize), Midi::ok);
        QCOMPARE(int(byteSize), size);
        QCOMPARE(int(pageSize), pages);
    }

    void infoOfMissingFile()
    {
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
        withFiles({{"A.ZD2", pattern(4091)}});
        QVariantMap map = m_midi->getFsUsage();
        QCOMPARE(map.value("result").toString(), Midi::ok);
        QCOMPARE(map.value("fsPageSize").toInt(), 766);
        QCOMPARE(map.value("freePageSize").toInt(), 764);
        QVERIFY(!map.value("message").toString().contains("Attention"));

        FileSystemFaults faults;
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
    void readsFilesWhole()
    {
        QFETCH(int, size);
        const QByteArray content = pattern(size, 5);
        withFiles({{"R.ZD2", content}});
        QSignalSpy progress(m_midi.get(), &Midi::readFileProgress);
        QByteArray data("prefix");
        QCOMPARE(m_midi->readFile("R.ZD2", data), Midi::ok);
        QCOMPARE(data, QByteArray("prefix") + content);
        const int chunks = (size + 511) / 512;
        QCOMPARE(m_pedal->count("fsRead"), chunks);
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
        QTest::newRow("missing") << "missing" << "File MISSING.ZD2 not found" << false;
        QTest::newRow("open says not found") << "notFound" << "File R.ZD2 not found" << false;
        QTest::newRow("checksum") << "checksum" << "Checksum error" << false;
        QTest::newRow("short data reply") << "truncated" << "Error reading file R.ZD2" << false;
        QTest::newRow("silent mid-file") << "silent" << "The response time from the device has expired" << false;
    }
    void readErrors()
    {
        QFETCH(QString, fault);
        QFETCH(QString, result);
        QFETCH(bool, closed);
        withFiles({{"R.ZD2", pattern(2000)}});
        FileSystemFaults faults;
        faults.corruptChecksum = fault == "checksum";
        faults.truncatedData = fault == "truncated";
        faults.silentAfterChunks = fault == "silent" ? 2 : -1;
        if (fault == "notFound")
            faults.notFound = QStringList{"R.ZD2"};
        m_pedal->setFileSystemFaults(faults);
        QByteArray data;
        QCOMPARE(m_midi->readFile(fault == "missing" ? "MISSING.ZD2" : "R.ZD2", data), result);
        QCOMPARE(m_pedal->count("fsClose1") > 0, closed);
    }

    void writesInChunks_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("chunks");
        QTest::newRow("empty") << 0 << 0;
        QTest::newRow("two full chunks") << 1024 << 2;
        QTest::newRow("and one byte") << 1025 << 3;
        QTest::newRow("effect file") << 12288 << 24;
    }
    void writesInChunks()
    {
        QFETCH(int, size);
        QFETCH(int, chunks);
        withFiles({});
        const QByteArray content = pattern(size, 9);
        QSignalSpy progress(m_midi.get(), &Midi::writeFileProgress);
        QCOMPARE(m_midi->writeFile("NEW.ZD2", content), Midi::ok);
        QCOMPARE(m_pedal->fileSystem().names(), QStringList({"NEW.ZD2"}));
        QCOMPARE(m_pedal->fileSystem().file("NEW.ZD2"), content);
        QCOMPARE(m_pedal->count("fsWriteChunk"), chunks);
        QCOMPARE(m_pedal->count("fsClose1"), 1);
        QCOMPARE(progress.size(), chunks + 1);
        if (chunks)
            QCOMPARE(progress.last().at(2).toFloat(), 1.0f);
        // The last chunk carries only the remaining bytes.
        const std::vector<MidiMessage> sent = m_bus->sentTo(m_handle);
        int lastLength = -1;
        for (const MidiMessage &m : sent)
            if (m.size() > 16 && m[4] == 0x60 && m[5] == 0x23)
                lastLength = int(MidiEncoding::decode32(m, 11));
        QCOMPARE(lastLength, chunks ? (size % 512 ? size % 512 : 512) : -1);
    }

    void longNameIsCut()
    {
        withFiles({});
        QCOMPARE(m_midi->writeFile("ABCDEFGH.ZD2X", pattern(100)), Midi::ok);
        QCOMPARE(m_pedal->fileSystem().names(), QStringList({"ABCDEFGH.ZD2"}));
        m_pedal->setFileSystemFaults(FileSystemFaults{false, true});
        QCOMPARE(m_midi->writeFile("ABCDEFGH.ZD2Y", pattern(100)),
                 QStringLiteral("Error writing file ABCDEFGH.ZD2Y, bad file name or file exist"));
    }

    void writeErrors_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("result");
        QTest::newRow("file exists") << "exists" << "Error writing file OLD.ZD2, bad file name or file exist";
        QTest::newRow("full file system") << "refuse" << "Error writing file OLD.ZD2, bad file name or file exist";
        QTest::newRow("chunk reply lost") << "dropChunk" << "The response time from the device has expired";
        QTest::newRow("status reply lost") << "dropStatus" << "The response time from the device has expired";
        QTest::newRow("open reply lost") << "dropOpen" << "Write file, set file name. The response time from the device has expired";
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
        if (fault != "dropOpen")
            QCOMPARE(m_pedal->fileSystem().names(), fault == "exists" ? QStringList{"OLD.ZD2"} : QStringList{});
        QCOMPARE(m_pedal->count("fsClose1"), 1);
    }

    void deletes()
    {
        withFiles({{"A.ZD2", pattern(5)}, {"B.ZD2", pattern(5)}});
        QCOMPARE(m_midi->deleteFile("A.ZD2"), Midi::ok);
        QCOMPARE(m_pedal->fileSystem().names(), QStringList{"B.ZD2"});
        QCOMPARE(m_midi->deleteFile("A.ZD2"), QStringLiteral("Error deleting file A.ZD2"));
        m_pedal->setFaults(SimulatedPedal::Faults{true});
        QCOMPARE(m_midi->deleteFile("B.ZD2"), QStringLiteral("Delete file, no answer from device"));
    }

    void closeAnswersOrTimesOut()
    {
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
        QCOMPARE(int(m_pedal->receive(zoom({0x60, 0x20, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'A', '.', 'Z', 'D', '2', 0x00})).size()), 1);
        const QByteArray chunk = pattern(20);
        for (bool padded : {false, true}) {
            MidiMessage m = {0xF0, 0x52, 0x00, 0x6E, 0x60, 0x23, 0x40, 0, 0, 0, 0};
            MidiEncoding::encode32(m, 20);
            MidiEncoding::pack7(m, reinterpret_cast<const unsigned char *>(chunk.constData()), 20);
            MidiEncoding::encode32(m, MidiEncoding::checksum32(chunk));
            if (padded)
                m.push_back(0x00);
            m.push_back(0xF7);
            const std::vector<MidiMessage> reply = m_pedal->receive(m);
            QCOMPARE(int(reply.size()), 1);
            QCOMPARE(int(reply.front()[5]), 0x04);
        }
        QCOMPARE(int(m_pedal->receive(zoom({0x60, 0x21, 0x40, 0, 0, 0, 0})).size()), 1);
        QCOMPARE(m_pedal->fileSystem().file("A.ZD2"), chunk + chunk);
        QCOMPARE(int(m_pedal->receive(zoom({0x60, 0x21, 0x40, 0, 0, 0, 0, 0x00})).size()), 1);
        // Anything else about a request stays strict.
        QCOMPARE(int(m_pedal->receive(zoom({0x60, 0x21, 0x40, 0, 0, 0, 0, 0x00, 0x00})).size()), 0);
        QCOMPARE(int(m_pedal->receive(zoom({0x60, 0x05, 0x01})).size()), 0);
    }

    void statusReportsTheLastOperation()
    {
        withFiles({{"A.ZD2", pattern(5)}});
        const MidiMessage status = zoom({0x60, 0x05, 0x00});
        const MidiMessage ok = zoom({0x60, 0x03, 0, 0, 0, 0, 0});
        const MidiMessage error = zoom({0x60, 0x03, 0x7A, 0x7F, 0x7F, 0x7F, 0x0F});
        m_pedal->receive(zoom({0x60, 0x24, 'N', 'O', 0x00}));
        QCOMPARE(m_pedal->receive(status).front(), error);
        m_pedal->receive(zoom({0x60, 0x25, 0x00, 0x00, 'A', '.', 'Z', 'D', '2', 0x00}));
        QCOMPARE(m_pedal->receive(status).front(), ok);
        m_pedal->receive(zoom({0x60, 0x20, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'N', 'O', 0x00}));
        QCOMPARE(m_pedal->receive(status).front(), error);
    }

    void roundTripAtRealTiming()
    {
        MidiTiming::setScale(1.0);
        withFiles({});
        const QByteArray content = pattern(1500, 3);
        QCOMPARE(m_midi->writeFile("REAL.ZD2", content), Midi::ok);
        QByteArray back;
        QCOMPARE(m_midi->readFile("REAL.ZD2", back), Midi::ok);
        QCOMPARE(back, content);
        QCOMPARE(m_midi->getFileList().value("fileList").toStringList(), QStringList{"REAL.ZD2"});
        QCOMPARE(m_midi->deleteFile("REAL.ZD2"), Midi::ok);
        QCOMPARE(m_pedal->fileSystem().count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestMidiFileSystem)
#include "tst_midifilesystem.moc"

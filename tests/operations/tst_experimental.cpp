// The experimental file tools and the flash tools through ThreadManager's
// blocking calls, against the simulated pedal on the in-memory loopback.
#include "app/AppGlobalVariables.h"
#include "device/Device.h"
#include "device/DeviceManager.h"
#include "midi/Experimental.h"
#include "loopbackpedal.h"
#include "midi/MidiTiming.h"
#include "midi/PedalLink.h"
#include "SimulatedPedal.h"
#include "operations/ThreadManager.h"

#include <QTemporaryDir>
#include <QtTest>

// Test fixture that drives ThreadManager's experimental and flash calls against a SimulatedPedal
// held by an in-memory LoopbackPedal; init and cleanup give each test function its own fresh pair.
class TestExperimental : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void callsWithoutWorkerAnswerAtOnce();
    void fileRoundTrip();
    void downloadNamesThatLeaveTheFolder_data();
    void downloadNamesThatLeaveTheFolder();
    void missingFiles();
    void openWithoutPedal();
    void openPortsHoldThePedalLink();
    void flashToolsThroughThreadManager();

private:
    // Plugs a pedal of the given model and mode into the loopback and keeps a pointer to it, so
    // tests can inspect the pedal's file system, flash and request counters directly.
    void plug(DeviceManager::DeviceNumber number, SimulatedPedal::Mode mode);

    std::unique_ptr<LoopbackPedal> m_loopback;
    // Not owned: it points into m_loopback, so it is valid only between plug and the reset in
    // cleanup.
    SimulatedPedal *m_pedal = nullptr;
    ThreadManager *m_threads = nullptr;
};

void TestExperimental::init()
{
    // Sets the MidiTiming scale to 0.02 for every test; cleanup puts it back to 1.0 so the setting
    // does not outlive the test.
    MidiTiming::setScale(0.02);
    m_loopback = std::make_unique<LoopbackPedal>();
    // A new ThreadManager per test means no open experimental port carries over from an earlier
    // test.
    m_threads = new ThreadManager();
}

void TestExperimental::cleanup()
{
    // Closing first releases the pedal link even when a test fails half way; when nothing is open
    // the call only answers "experimental is nullptr", as callsWithoutWorkerAnswerAtOnce shows.
    m_threads->closeMidiPortExperimental();
    delete m_threads;
    // The ThreadManager is deleted before the loopback is reset, so it never outlives the pedal it
    // talks to.
    m_pedal = nullptr;
    m_loopback.reset();
    MidiTiming::setScale(1.0);
}

// While the experimental ports are open no search tick may talk to the pedal.
void TestExperimental::openPortsHoldThePedalLink()
{
    plug(DeviceManager::G1X_Four, SimulatedPedal::Mode::Normal);
    QVERIFY(!PedalLink::isTaken());
    QCOMPARE(m_threads->openMidiPortExperimental(), QStringLiteral("ok"));
    QVERIFY(PedalLink::isTaken());
    QCOMPARE(m_threads->closeMidiPortExperimental(), QStringLiteral("ok"));
    QVERIFY(!PedalLink::isTaken());
    // A failed open gives the link back at once.
    m_loopback->unplug();
    QVERIFY(m_threads->openMidiPortExperimental() != QStringLiteral("ok"));
    QVERIFY(!PedalLink::isTaken());
}

void TestExperimental::plug(DeviceManager::DeviceNumber number, SimulatedPedal::Mode mode)
{
    m_pedal = &m_loopback->plug(number, mode);
}

void TestExperimental::callsWithoutWorkerAnswerAtOnce()
{
    // No port was opened, so each call below gets the fixed "no worker" answer without touching
    // any pedal.
    const QVariantMap list = m_threads->getFileListExperimental();
    QCOMPARE(list.value(QStringLiteral("result")).toString(), QStringLiteral("experimental is nullptr"));
    QCOMPARE(list.value(QStringLiteral("fileList")).toStringList(), QStringList());
    // -1 is the fsPageSize value the call reports when no worker exists.
    QCOMPARE(m_threads->getFsPageSizeExperimental().value(QStringLiteral("fsPageSize")).toInt(), -1);
    QCOMPARE(m_threads->deleteFileExperimental(QStringLiteral("X.ZD2")), QStringLiteral("experimental is nullptr"));
    QCOMPARE(m_threads->closeMidiPortExperimental(), QStringLiteral("experimental is nullptr"));
}

void TestExperimental::fileRoundTrip()
{
    plug(DeviceManager::G1X_Four, SimulatedPedal::Mode::Normal);
    QCOMPARE(m_threads->openMidiPortExperimental(), QStringLiteral("ok"));

    const QVariantMap usage = m_threads->getFsPageSizeExperimental();
    QCOMPARE(usage.value(QStringLiteral("result")).toString(), QStringLiteral("ok"));
    // Kept so the delete later can be checked to give back exactly the pages the upload used.
    const int freeBefore = usage.value(QStringLiteral("freePageSize")).toInt();
    QVERIFY(freeBefore > 0);

    // Upload: the pedal's name is the local file's name, cut to 12 characters.
    QTemporaryDir dir;
    // 5000 bytes plus "end" make 5003 bytes, which the pedal reports below as a 2-page file.
    const QByteArray bytes = QByteArray(5000, '\x21') + QByteArray("end");
    // "TESTFILE.ZD2-old.zd" has 19 characters; its first 12 are "TESTFILE.ZD2", the name expected
    // on the pedal.
    const QString local = dir.filePath(QStringLiteral("TESTFILE.ZD2-old.zd"));
    {
        QFile file(local);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The local file is given as a file URL here, while missingFiles passes a plain path; both
    // forms are accepted.
    QCOMPARE(m_threads->uploadFileExperimental(QUrl::fromLocalFile(local).toString()), QStringLiteral("ok"));
    const QString onPedal = QStringLiteral("TESTFILE.ZD2");
    QCOMPARE(m_pedal->fileSystem().file(onPedal), bytes);

    const QVariantMap list = m_threads->getFileListExperimental();
    QCOMPARE(list.value(QStringLiteral("result")).toString(), QStringLiteral("ok"));
    QVERIFY(list.value(QStringLiteral("fileList")).toStringList().contains(onPedal));
    const QVariantMap info = m_threads->getFileInfoExperimental(onPedal);
    QCOMPARE(info.value(QStringLiteral("fileExist")).toBool(), true);
    QCOMPARE(info.value(QStringLiteral("byteSize")).toInt(), bytes.size());
    QCOMPARE(info.value(QStringLiteral("pageSize")).toInt(), 2);

    // Download into a folder given as a URL.
    QTemporaryDir target;
    QCOMPARE(m_threads->downloadFileExperimental(onPedal, QUrl::fromLocalFile(target.path()).toString()),
             QStringLiteral("ok"));
    QFile copy(target.filePath(onPedal));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), bytes);

    QCOMPARE(m_threads->deleteFileExperimental(onPedal), QStringLiteral("ok"));
    QVERIFY(!m_pedal->fileSystem().contains(onPedal));
    QCOMPARE(m_threads->getFsPageSizeExperimental().value(QStringLiteral("freePageSize")).toInt(), freeBefore);

    QCOMPARE(m_threads->closeMidiPortExperimental(), QStringLiteral("ok"));
    // After close, calls fall back to the same answer as a ThreadManager that never opened a port.
    QCOMPARE(m_threads->deleteFileExperimental(onPedal), QStringLiteral("experimental is nullptr"));
}

void TestExperimental::downloadNamesThatLeaveTheFolder_data()
{
    QTest::addColumn<QString>("name");
    // Each row is a pedal file name that would land outside the target folder, or has no name at
    // all.
    QTest::newRow("parent folder") << "../FLST_SEQ.ZT2";
    QTest::newRow("parent itself") << "..";
    QTest::newRow("absolute") << "/tmp/FLST_SEQ.ZT2";
    QTest::newRow("backslash") << "..\\FLST_SEQ.ZT2";
    QTest::newRow("empty") << "";
}

void TestExperimental::downloadNamesThatLeaveTheFolder()
{
    QFETCH(QString, name);
    plug(DeviceManager::G3n, SimulatedPedal::Mode::Normal);
    QCOMPARE(m_threads->openMidiPortExperimental(), QStringLiteral("ok"));
    QTemporaryDir parent;
    // The target is a subfolder, so a file escaping one level up would show in the parent listing
    // at the end.
    const QString folder = parent.filePath(QStringLiteral("inner"));
    QVERIFY(QDir().mkpath(folder));
    // The pedal's request counter shows whether the refusal happened before any MIDI traffic.
    const int requestsBefore = m_pedal->counters().requests;
    const QString result = m_threads->downloadFileExperimental(name, folder);
    QCOMPARE(result, QStringLiteral("The file name %1 would leave the chosen folder; nothing was saved").arg(name));
    // Refused before the pedal is asked, and nothing appears anywhere.
    QCOMPARE(m_pedal->counters().requests, requestsBefore);
    QCOMPARE(QDir(parent.path()).entryList(QDir::Files), QStringList());
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList());
}

void TestExperimental::missingFiles()
{
    plug(DeviceManager::G3n, SimulatedPedal::Mode::Normal);
    QCOMPARE(m_threads->openMidiPortExperimental(), QStringLiteral("ok"));
    // Asking about an absent file still succeeds; only fileExist reports the absence.
    const QVariantMap info = m_threads->getFileInfoExperimental(QStringLiteral("NOPE.ZD2"));
    QCOMPARE(info.value(QStringLiteral("result")).toString(), QStringLiteral("ok"));
    QCOMPARE(info.value(QStringLiteral("fileExist")).toBool(), false);

    QTemporaryDir target;
    // The error text names the missing file, and the target folder must stay empty.
    QVERIFY(m_threads->downloadFileExperimental(QStringLiteral("NOPE.ZD2"), target.path()).contains("NOPE.ZD2"));
    QCOMPARE(QDir(target.path()).entryList(QDir::Files), QStringList());

    const int requestsBefore = m_pedal->counters().requests;
    const QString missing = target.filePath(QStringLiteral("missing.zd2"));
    // A local file that cannot be opened fails before any request is sent to the pedal.
    QCOMPARE(m_threads->uploadFileExperimental(missing), QStringLiteral("Cannot open file: ") + missing);
    QCOMPARE(m_pedal->counters().requests, requestsBefore);
}

void TestExperimental::openWithoutPedal()
{
    // Nothing is plugged into the loopback, so opening reports that no device was found.
    QCOMPARE(m_threads->openMidiPortExperimental(), QStringLiteral("Device not found"));
}

void TestExperimental::flashToolsThroughThreadManager()
{
    // Writing the file system needs a pedal that starts in firmware update mode.
    plug(DeviceManager::G1X_Four, SimulatedPedal::Mode::FirmwareUpdate);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("FS.bin"));
    // Each byte is its index modulo 251, so the image never repeats at power-of-two distances and
    // a block written to the wrong place fails the compare.
    QByteArray image(45056, '\0');
    for (int i = 0; i < image.size(); ++i)
        image[i] = char(i % 251);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(image);
    }
    QSignalSpy progress(m_threads, &ThreadManager::writeFsProgressSignal);
    QCOMPARE(m_threads->writeFs(QUrl::fromLocalFile(path).toString()), QStringLiteral("ok"));
    // The 45056-byte write must report progress more than 22 times.
    QVERIFY(progress.count() > 22);
    const Device *device = DeviceManager::instance()->device(DeviceManager::G1X_Four);
    // The image must sit in flash starting at the model's fwFsOffset, byte for byte.
    QCOMPARE(m_pedal->flash().read(quint32(device->fwFsOffset()), quint32(image.size())), image);

    // The pedal now runs normally: every tool asks for update mode again.
    QCOMPARE(m_threads->writeFw(path, 0x100000), QStringLiteral("SwitchToUpdateMode"));
    QCOMPARE(m_threads->changeFirmware(DeviceManager::G1_Four), QStringLiteral("SwitchToUpdateMode"));
}

// Runs the tests with a non-GUI application object; the moc include is needed because the Q_OBJECT
// class lives in this .cpp.
QTEST_GUILESS_MAIN(TestExperimental)
#include "tst_experimental.moc"

// The firmware and experimental frames in the real main window against the real backend
// (ThreadManager, the device search, Midi) and a simulated pedal on the in-memory MIDI
// service: the pedal is found, the frames' buttons talk to it, and its file system and
// flash show what happened. Protocol pauses are shortened.
#include "app/AppGlobalVariables.h"
#include "device/Device.h"
#include "device/DeviceManager.h"
#include "LoopbackMidiBus.h"
#include "midi/MidiTiming.h"
#include "SimulatedPedal.h"
#include "operations/ThreadManager.h"
#include "mainwindowfixture.h"
#include "qmldriver.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// One main window serves every test: it is loaded in initTestCase and unloaded in cleanupTestCase.
// Each test plugs its own SimulatedPedal into the loopback bus, and cleanup unplugs it and waits
// for the device search to notice.
class TestPedalFrames : public QObject, protected MainWindowFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void experimentalFileRoundTrip();
    void fileListOfEmptyFileSystem();
    void fsSizeAtRealTiming();
    void portWithoutPedalKeepsSearching();
    void firmwareChangeInNormalModeAsksForUpdateMode();
    void firmwareChangeInUpdateMode();
    void firmwareImageFromToolBar();
    void firmwareImageRefusedForModelWithoutOffset();

private:
    // Plugs a pedal in and waits until the main window shows it connected and whatever the
    // connection started (the effects frame reads a pedal running normally) has ended.
    bool plug(DeviceManager::DeviceNumber model, SimulatedPedal::Mode mode, const PedalFileSystem *fs = nullptr);
    // Frame indexes as used here: 0 effects, 1 firmware, 2 experimental.
    void showFrame(int index);
    QString resultText() const { return m_experimental->property("resultText").toString(); }
    // Only clicks and fails the test if the click cannot be made. Any waiting for the result is
    // left to the caller.
    void clickAndWait(const QString &button);
    // Returns the full path, or an empty string if the file cannot be opened or the write falls
    // short.
    QString writeFile(const QString &name, const QByteArray &bytes);
    // The platform file dialog NAME is open; it is closed again, as when the user picked
    // something (its choice is then handed to the frame with call()).
    bool chooseInDialog(const char *name);
    // Calls a QML function taking one argument. False on a null target or if the call cannot be
    // made.
    static bool call(QObject *target, const char *function, const QString &argument);

    std::shared_ptr<LoopbackMidiBus> m_bus;
    std::shared_ptr<SimulatedPedal> m_pedal;
    // -1 while no pedal is plugged, so cleanup knows whether to unplug.
    int m_handle = -1;
    QQuickItem *m_experimental = nullptr;
    QTemporaryDir m_folder;
};

void TestPedalFrames::initTestCase()
{
    QVERIFY(TestSupport::mountDataFiles());
    QVERIFY(m_folder.isValid());
    MidiTiming::setScale(0.05);
    // On the bus before the device search creates its link.
    m_bus = LoopbackMidiBus::create();
    m_bus->install();
    // The store is cleared once for the whole test case, with no update check at start.
    QSettings *store = AppGlobalVariables::instance()->settings();
    store->clear();
    store->setValue("main/checkUpdatesOnStartup", false);
    QmlDriver::registerAll();
    QVERIFY(loadMainWindow());
    // The minimum is lowered and the window made normal, so the 1500 by 900 resize is honoured and
    // every frame's buttons have room.
    m_window->showNormal();
    m_window->setMinimumSize(QSize(100, 100));
    m_window->resize(1500, 900);
    QTRY_COMPARE(m_window->width(), 1500);
    showFrame(2); // made when first shown
    // Back to the effects frame, which plug() expects to read a pedal in normal mode. The
    // experimental frame now exists and is kept for all tests.
    showFrame(0);
    m_experimental = item("experimentalFrame");
    QVERIFY(m_experimental);
}

void TestPedalFrames::cleanup()
{
    // fsSizeAtRealTiming may have failed while pauses were at full length.
    MidiTiming::setScale(0.05);
    // Dialogs a failed test left open would otherwise be taken as answers by the next one.
    for (const char *name : {"AppDialog", "WriteProgressWindow", "DeviceModeDialog", "ReadProgressWindow"})
        QMetaObject::invokeMethod(shared(name), "close");
    // The next test's text checks start from nothing.
    m_experimental->setProperty("resultText", QString());
    // A test that failed half-way may have left the port open and the search stopped.
    ThreadManager::instance()->closeMidiPortExperimental();
    ThreadManager::instance()->startDeviceSearch();
    if (m_handle >= 0)
        m_bus->unplug(m_handle);
    m_handle = -1;
    m_pedal.reset();
    // The search notices the pedal is gone.
    QTRY_VERIFY_WITH_TIMEOUT(!AppGlobalVariables::instance()->isDeviceConnected(), 10000);
}

void TestPedalFrames::cleanupTestCase()
{
    unloadMainWindow();
    // Removes the bus, then restores real pause lengths for anything run after the tests.
    LoopbackMidiBus::uninstall();
    MidiTiming::setScale(1.0);
}

bool TestPedalFrames::plug(DeviceManager::DeviceNumber model, SimulatedPedal::Mode mode, const PedalFileSystem *fs)
{
    // The optional file system replaces the model's own before plugging, so the first read already
    // sees it.
    m_pedal = std::make_shared<SimulatedPedal>(*PedalModels::byNumber(int(model)), mode);
    if (fs)
        m_pedal->setFileSystem(*fs);
    m_handle = m_bus->plug(m_pedal);
    AppGlobalVariables *globals = AppGlobalVariables::instance();
    // Waits up to 10 seconds until the search reports a connected pedal of this model.
    if (!QTest::qWaitFor([&] { return globals->isDeviceConnected() && globals->currentDeviceIndex() == int(model); },
                         10000)) {
        qWarning("the pedal was not found");
        return false;
    }
    // Waits for 300 ms in a row with no read progress window, polling every 20 ms and giving up
    // after 20 seconds. A read that starts late restarts the quiet time.
    QElapsedTimer quiet;
    quiet.start();
    QElapsedTimer total;
    total.start();
    while (quiet.elapsed() < 300 && total.elapsed() < 20000) {
        QTest::qWait(20);
        if (isOpen("ReadProgressWindow"))
            quiet.restart();
    }
    // The effects frame may have said something about what it read, or asked about effect
    // files the library does not know; not this test's business.
    QMetaObject::invokeMethod(shared("AppDialog"), "close");
    if (QObject *keptFiles = QmlDriver::find(m_window, QStringLiteral("keptFilesDialog")))
        QMetaObject::invokeMethod(keptFiles, "close");
    // True only if the quiet was reached and the shared dialog is closed within 2 seconds.
    return quiet.elapsed() >= 300 && QTest::qWaitFor([this] { return !isOpen("AppDialog"); }, 2000);
}

void TestPedalFrames::showFrame(int index)
{
    m_window->setProperty("currentFrame", index);
    QmlDriver::settle(m_window);
}

void TestPedalFrames::clickAndWait(const QString &button)
{
    QVERIFY2(QmlDriver::click(item(button)), qPrintable(button));
}

QString TestPedalFrames::writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = m_folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

bool TestPedalFrames::chooseInDialog(const char *name)
{
    // Closing stands in for the user's choice. The chosen path is then handed to the frame with
    // call().
    QObject *dialog = QmlDriver::find(m_window, QLatin1String(name));
    if (!dialog || !dialog->property("visible").toBool())
        return false;
    return QMetaObject::invokeMethod(dialog, "close");
}

bool TestPedalFrames::call(QObject *target, const char *function, const QString &argument)
{
    QVariant ignored;
    return target && QMetaObject::invokeMethod(target, function, Q_RETURN_ARG(QVariant, ignored),
                                               Q_ARG(QVariant, argument));
}

void TestPedalFrames::experimentalFileRoundTrip()
{
    // Starts from the model's factory file set.
    const PedalFileSystem factory = PedalFileSystem::factory(*PedalModels::byNumber(DeviceManager::G1_Four));
    QVERIFY(plug(DeviceManager::G1_Four, SimulatedPedal::Mode::Normal, &factory));
    showFrame(2);

    clickAndWait("openMidiPortButton");
    // The frame writes each result into resultText, so the checks look for lines in it.
    QVERIFY2(resultText().contains("\n    Midi port is open\n"), qPrintable(resultText()));

    clickAndWait("getFsSizeButton");
    const PedalFileSystem before = m_pedal->fileSystem();
    QVERIFY(resultText().contains(QString("FS page size = %1\n").arg(before.capacityPages())));
    QVERIFY2(resultText().contains(QString("Free page size = %1\n").arg(before.freePages())), qPrintable(resultText()));

    m_experimental->setProperty("resultText", QString());
    clickAndWait("getFileListButton");
    // The expected listing is built from the pedal's own file system: name, byte size and pages
    // from pagesOf for each file.
    QString listing = QStringLiteral("\n\nFiles in device: \n");
    for (const QString &name : before.names())
        listing += QString("%1 - byteSize: %2 - pageSize: %3\n")
                       .arg(name)
                       .arg(before.file(name).size())
                       .arg(PedalFileSystem::pagesOf(quint32(before.file(name).size())));
    QVERIFY2(resultText().endsWith(listing), qPrintable(resultText()));

    // Upload through the file dialog: the pedal keeps the file under its own name.
    QByteArray bytes(6000, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 % 253);
    const QString local = writeFile(QStringLiteral("NEWFX.ZD2"), bytes);
    QVERIFY(!local.isEmpty());
    m_experimental->setProperty("resultText", QString());
    clickAndWait("uploadFileButton");
    QVERIFY(chooseInDialog("uploadFileDialog"));
    QVERIFY(call(m_experimental, "uploadFile", QUrl::fromLocalFile(local).toString()));
    // QTRY because the upload finishes after the call returns.
    QTRY_COMPARE(resultText(), "\nFile " + local + " uploaded\n");
    QCOMPARE(m_pedal->fileSystem().file(QStringLiteral("NEWFX.ZD2")), bytes);

    // Download: the folder is asked the first time only.
    QTemporaryDir downloads;
    item("fileNameField")->setProperty("text", "NEWFX.ZD2");
    m_experimental->setProperty("resultText", QString());
    // An empty folder makes the frame ask for one, which is the case under test.
    m_experimental->setProperty("downloadFolder", QString());
    clickAndWait("downloadFileButton");
    QVERIFY(chooseInDialog("downloadFolderDialog"));
    QVERIFY(call(m_experimental, "downloadTo", QUrl::fromLocalFile(downloads.path()).toString()));
    QTRY_COMPARE(resultText(), QStringLiteral("\nFile NEWFX.ZD2 downloaded\n"));
    QFile copy(downloads.filePath("NEWFX.ZD2"));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), bytes);

    m_experimental->setProperty("resultText", QString());
    clickAndWait("getFileInfoButton");
    // 6000 bytes take 2 pages of 4096.
    QVERIFY2(resultText().endsWith(QString("File name: NEWFX.ZD2\nFile exists: true\nFile byte size: %1\n"
                                           "File page size: 2\n").arg(bytes.size())),
             qPrintable(resultText()));

    m_experimental->setProperty("resultText", QString());
    clickAndWait("deleteFileButton");
    QCOMPARE(resultText(), QStringLiteral("\nFile NEWFX.ZD2 deleted\n"));
    QVERIFY(!m_pedal->fileSystem().contains(QStringLiteral("NEWFX.ZD2")));
    // Deleting leaves exactly the names there were before the upload.
    QCOMPARE(m_pedal->fileSystem().names(), before.names());

    // Closing hands the pedal back to the device search, which still sees it.
    m_experimental->setProperty("resultText", QString());
    clickAndWait("closeMidiPortButton");
    QCOMPARE(resultText(), QStringLiteral("\nMidi port is closed\n"));
    // Identity queries sent so far. More of them show that the search is running again.
    const int identities = m_pedal->count(QStringLiteral("identity"));
    QTRY_VERIFY_WITH_TIMEOUT(m_pedal->count(QStringLiteral("identity")) > identities, 5000);
    QVERIFY(AppGlobalVariables::instance()->isDeviceConnected());
}

void TestPedalFrames::fileListOfEmptyFileSystem()
{
    // An empty file system sized for a G3n.
    const PedalFileSystem empty(PedalFileSystem::capacityPagesOf(DeviceManager::G3n));
    QVERIFY(plug(DeviceManager::G3n, SimulatedPedal::Mode::Normal, &empty));
    showFrame(2);
    clickAndWait("openMidiPortButton");
    m_experimental->setProperty("resultText", QString());
    clickAndWait("getFileListButton");
    // The transcript of the exchange, an empty line and the heading, and no file.
    const QString text = resultText();
    QVERIFY2(text.endsWith(QStringLiteral("\n\nFiles in device: \n")), qPrintable(text));
    // Text before the heading shows the exchange was logged.
    QVERIFY2(text.length() > QStringLiteral("\n\nFiles in device: \n").length(), qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("byteSize")));
    clickAndWait("closeMidiPortButton");
}

void TestPedalFrames::fsSizeAtRealTiming()
{
    QVERIFY(plug(DeviceManager::G1X_Four, SimulatedPedal::Mode::Normal));
    showFrame(2);
    // The pedal's own pauses, as a user meets them.
    MidiTiming::setScale(1.0);
    clickAndWait("openMidiPortButton");
    clickAndWait("getFsSizeButton");
    clickAndWait("closeMidiPortButton");
    MidiTiming::setScale(0.05);
    const PedalFileSystem fs = m_pedal->fileSystem();
    QVERIFY2(resultText().contains(QString("FS page size = %1\nFree page size = %2\n")
                                       .arg(fs.capacityPages())
                                       .arg(fs.freePages())),
             qPrintable(resultText()));
    QVERIFY(resultText().endsWith(QStringLiteral("\nMidi port is closed\n")));
}

void TestPedalFrames::portWithoutPedalKeepsSearching()
{
    // No pedal: the frame says so and never stops the search.
    showFrame(2);
    QVERIFY(!AppGlobalVariables::instance()->isDeviceConnected());
    clickAndWait("openMidiPortButton");
    // With no pedal the port stays shut, and the message says why.
    QCOMPARE(resultText(), QStringLiteral("Midi port is not open: device not connected\n"));
    // Plugging a pedal afterwards shows that the search never stopped.
    QVERIFY(plug(DeviceManager::B1X_Four, SimulatedPedal::Mode::Normal));
}

void TestPedalFrames::firmwareChangeInNormalModeAsksForUpdateMode()
{
    QVERIFY(plug(DeviceManager::G3n, SimulatedPedal::Mode::Normal));
    showFrame(1);
    // Index 1 of the target box is B3n.
    item("firmwareTargetBox")->setProperty("currentIndex", 1); // B3n
    const QByteArray flashBefore = m_pedal->flash().contents();
    clickAndWait("firmwareStartButton");
    // In normal mode the frame only asks for update mode. Nothing is erased, the flash is
    // unchanged, and the start button is usable again.
    QTRY_VERIFY(isOpen("DeviceModeDialog"));
    QVERIFY(shared("DeviceModeDialog")->property("isFWUpdateMode").toBool());
    QVERIFY(!isOpen("WriteProgressWindow"));
    QVERIFY(!isOpen("AppDialog"));
    QCOMPARE(m_pedal->flash().eraseCount(), 0);
    QCOMPARE(m_pedal->flash().contents(), flashBefore);
    QVERIFY(item("firmwareStartButton")->isEnabled());
    // The search runs again.
    const int identities = m_pedal->count(QStringLiteral("identity"));
    QTRY_VERIFY_WITH_TIMEOUT(m_pedal->count(QStringLiteral("identity")) > identities, 5000);
}

void TestPedalFrames::firmwareChangeInUpdateMode()
{
    QVERIFY(plug(DeviceManager::G1on, SimulatedPedal::Mode::FirmwareUpdate));
    QVERIFY(!AppGlobalVariables::instance()->isNormalMode());
    showFrame(1);
    QQuickItem *box = item("firmwareTargetBox");
    box->setProperty("currentIndex", 1);
    // The target is chosen by index, and its text shows the model and firmware version.
    QCOMPARE(box->property("currentText").toString(), QStringLiteral("B1on - v1.30"));
    clickAndWait("firmwareStartButton");

    // Asked first: the model, what is erased and written, and how long it takes.
    QObject *question = shared("AppDialog");
    QTRY_VERIFY(question->property("opened").toBool());
    const QString text = question->property("message").toString();
    QVERIFY2(text.startsWith(QStringLiteral("Change the firmware of the G1on to B1on - v1.30?")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("This erases the pedal's firmware")), qPrintable(text));
    // Under 90 seconds the message says seconds, otherwise whole minutes. For example, 150 seconds
    // gives 150 / 60 = 2.5, rounded to "about 3 minutes", while 75 gives "about 75 seconds".
    const int seconds = ThreadManager::instance()->firmwareChangeSeconds(DeviceManager::B1on);
    QVERIFY(seconds > 0);
    const QString duration = seconds < 90 ? QStringLiteral("about %1 seconds").arg(seconds)
                                          : QStringLiteral("about %1 minutes").arg(qRound(seconds / 60.0));
    QVERIFY2(text.contains(QStringLiteral("It takes %1.").arg(duration)), qPrintable(text));
    QCOMPARE(m_pedal->flash().eraseCount(), 0);
    QVERIFY(QmlDriver::click(QmlDriver::findItem(question, "yesButton")));

    QObject *progress = shared("WriteProgressWindow");
    // closeEnabled marks the end of the write.
    QTRY_VERIFY(progress->property("closeEnabled").toBool());
    QVERIFY(isOpen("WriteProgressWindow"));
    QCOMPARE(progress->property("message").toString(),
             QStringLiteral("Completed, reboot your device with factory reset"));
    QVERIFY(!isOpen("AppDialog"));
    QVERIFY(!isOpen("DeviceModeDialog"));

    // Every image of the target lies at its place in the pedal's flash.
    const Device *target = DeviceManager::instance()->device(DeviceManager::B1on);
    const QList<QPair<QString, qint32>> images = {{target->fwMainInfoFile(), target->fwMainInfoOffset()},
                                                  {target->fwMainFile(), target->fwMainOffset()},
                                                  {target->fwPresetFile(), target->fwPresetOffset()}};
    for (const auto &image : images) {
        QFile file(QStringLiteral(":/") + image.first);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(image.first));
        const QByteArray bytes = file.readAll();
        QCOMPARE(m_pedal->flash().read(quint32(image.second), quint32(bytes.size())), bytes);
    }
    // After writing, the pedal is told once to leave update mode.
    QCOMPARE(m_pedal->count(QStringLiteral("leaveUpdateMode")), 1);
    QVERIFY(item("firmwareStartButton")->isEnabled());
}

void TestPedalFrames::firmwareImageFromToolBar()
{
    QVERIFY(plug(DeviceManager::G1_Four, SimulatedPedal::Mode::FirmwareUpdate));
    showFrame(2);
    // At least 11 pages (the smallest image taken), ending in half a page: flash data moves in
    // 2048-byte blocks.
    QByteArray image(11 * 4096 + 2048, '\0');
    for (int i = 0; i < image.size(); ++i)
        image[i] = char(i % 241);
    const QString path = writeFile(QStringLiteral("main.bin"), image);
    QVERIFY(!path.isEmpty());

    QVERIFY(QmlDriver::click(item("writeFwButton")));
    QVERIFY(chooseInDialog("experimentalFileDialog"));
    // The toolbar's accept takes the chosen file as a URL.
    QVERIFY(call(item("experimentalToolBar"), "accept", QUrl::fromLocalFile(path).toString()));

    // The Four family's firmware goes to 0x28000; at the end the window may be closed.
    QObject *progress = shared("WriteProgressWindow");
    // The test accepts either the finished window or one already closed.
    QTRY_VERIFY(progress->property("closeEnabled").toBool() || !isOpen("WriteProgressWindow"));
    QVERIFY2(!isOpen("AppDialog"), qPrintable(shared("AppDialog")->property("message").toString()));
    QCOMPARE(m_pedal->count(QStringLiteral("leaveUpdateMode")), 1);
    QCOMPARE(m_pedal->flash().read(0x28000, quint32(image.size())), image);
    // The folder of the chosen image is remembered, stored as a URL.
    QCOMPARE(shared("AppSettings")->property("lastUsedFwBinFolder").toString(),
             QUrl::fromLocalFile(m_folder.path()).toString());
}

void TestPedalFrames::firmwareImageRefusedForModelWithoutOffset()
{
    QVERIFY(plug(DeviceManager::MS_50G, SimulatedPedal::Mode::FirmwareUpdate));
    showFrame(2);
    const QString path = writeFile(QStringLiteral("ms.bin"), QByteArray(4096, '\x5a'));
    QVERIFY(!path.isEmpty());
    // Commands counted before the attempt, to show that it added none.
    QMap<QString, int> before = m_pedal->counters().commands;
    QVERIFY(QmlDriver::click(item("writeFwButton")));
    QVERIFY(chooseInDialog("experimentalFileDialog"));
    QVERIFY(call(item("experimentalToolBar"), "accept", QUrl::fromLocalFile(path).toString()));
    QObject *appDialog = shared("AppDialog");
    QTRY_VERIFY(appDialog->property("opened").toBool());
    QCOMPARE(appDialog->property("message").toString(), QStringLiteral("Not supported for this device"));
    QVERIFY(!isOpen("WriteProgressWindow"));
    // Only the device search went on talking to the pedal: nothing was erased or written.
    QMap<QString, int> after = m_pedal->counters().commands;
    // Identity and mode queries come from the device search at any time, so they are left out of
    // the comparison.
    for (const char *search : {"identity", "modeQuery"}) {
        before.remove(QLatin1String(search));
        after.remove(QLatin1String(search));
    }
    QCOMPARE(after, before);
    // The flash was never erased.
    QCOMPARE(m_pedal->flash().eraseCount(), 0);
}

QTEST_MAIN(TestPedalFrames)
#include "tst_pedalframes.moc"

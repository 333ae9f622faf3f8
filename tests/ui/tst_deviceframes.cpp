// The firmware, experimental and custom-effects frames in the real main window, with a
// stand-in backend in place of ThreadManager: targets by family, the write flow and its
// answers, image offsets, the file commands' result texts and the icon grid.
#include "app/AppGlobalVariables.h"
#include "iconeditor/CustomEffectManager.h"
#include "device/DeviceManager.h"
#include "iconeditor/EffectIconModel.h"
#include "app/Translator.h"
#include "fakebackend.h"
#include "mainwindowfixture.h"
#include "qmldriver.h"

#include <QJSValue>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QtTest>

// Test slots run in one shared main window that initTestCase loads once, so each frame and the
// fake backend outlive single tests; init puts language, width, fake state and the shared dialogs
// back before every slot.
class TestDeviceFrames : public QObject, protected MainWindowFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void firmwareTargets_data();
    void firmwareTargets();
    void firmwareNeedsConnectedPedal();
    void firmwareChangeAnswers_data();
    void firmwareChangeAnswers();

    void imageWriteOffsets_data();
    void imageWriteOffsets();
    void fsImageWriteClosesAtItsEnd();

    void fileCommands_data();
    void fileCommands();
    void openPortWithoutPedal();
    void eraseResult();

    void narrowWindowInRussian_data();
    void narrowWindowInRussian();

    void iconGridCells();
    void iconOffsetIsSet();

private:
    void selectDevice(int device, bool connected);
    void showFrame(int index);
    QString dialogMessage();
    QVariant call(QObject *target, const char *method, const QVariant &a = QVariant(),
                  const QVariant &b = QVariant());

    // Made in initTestCase, set as threadManager of both frames, emptied by FakeBackend::reset
    // before each test and deleted in cleanupTestCase; its log is how the tests see which backend
    // calls a click caused.
    QObject *m_fake = nullptr;
    // Looked up once after showFrame has made it, and kept for the whole run because the window is
    // never reloaded between tests.
    QQuickItem *m_firmware = nullptr;
    QQuickItem *m_experimental = nullptr;
};

// Values read from QML, such as a JS array property or a method's return, can arrive as a QJSValue
// inside the QVariant; it is turned into plain lists and maps so toList and toMap work on it, and
// any other value comes back unchanged.
static QVariant plain(QVariant value)
{
    if (value.userType() == qMetaTypeId<QJSValue>())
        value = value.value<QJSValue>().toVariant();
    return value;
}

void TestDeviceFrames::initTestCase()
{
    QmlDriver::registerAll();
    // Settings are emptied before the window loads so values saved by earlier runs do not change
    // what the frames show.
    AppGlobalVariables::instance()->settings()->clear();
    AppGlobalVariables::instance()->settings()->setValue("main/checkUpdatesOnStartup", false);
    QVERIFY(loadMainWindow());
    // Wide enough for the experimental frame's row of buttons.
    m_window->showNormal();
    // The minimum size is lowered so that narrowWindowInRussian can later shrink the window to 960
    // pixels wide.
    m_window->setMinimumSize(QSize(100, 100));
    m_window->resize(1500, 900);
    // Resizing a window takes effect asynchronously, so the width is polled until it reaches 1500.
    QTRY_COMPARE(m_window->width(), 1500);
    m_fake = FakeBackend::create(m_engine);
    QVERIFY(m_fake);
    // The frames are made when first shown.
    QVERIFY(!item("firmwareFrame") && !item("experimentalFrame"));
    // Showing frames 1 and 2 once makes them, so their items can be found below; frame 0 is shown
    // again afterwards.
    showFrame(1);
    showFrame(2);
    showFrame(0);
    m_firmware = item("firmwareFrame");
    m_experimental = item("experimentalFrame");
    QVERIFY(m_firmware && m_experimental);
    // Both frames send their work to the fake in place of the real backend, so no MIDI traffic
    // happens and every call lands in its log.
    m_firmware->setProperty("threadManager", QVariant::fromValue(m_fake));
    m_experimental->setProperty("threadManager", QVariant::fromValue(m_fake));
}

void TestDeviceFrames::cleanupTestCase()
{
    // The fake is deleted first and then the window is unloaded.
    delete m_fake;
    unloadMainWindow();
}

void TestDeviceFrames::init()
{
    // narrowWindowInRussian switches the language and shrinks the window, so both are put back
    // here to keep later tests on English texts at 1500 pixels.
    Translator::instance()->setTranslation(QStringLiteral("en_EN"));
    if (m_window->width() != 1500) {
        m_window->resize(1500, 900);
        QTRY_COMPARE(m_window->width(), 1500);
    }
    FakeBackend::reset(m_fake);
    // A dialog left open by an earlier test would answer the next test's dialogMessage, so all
    // three shared windows are closed and the wait checks that none stays open.
    for (const char *name : {"AppDialog", "WriteProgressWindow", "DeviceModeDialog"})
        QMetaObject::invokeMethod(shared(name), "close");
    QTRY_VERIFY(!isOpen("AppDialog") && !isOpen("WriteProgressWindow") && !isOpen("DeviceModeDialog"));
    m_experimental->setProperty("resultText", QString());
}

// An invalid QVariant counts as "not given": the overload is picked by how many of a and b are
// valid, so call(toolBar, "accept", url) takes the one-argument branch, and an invalid value
// cannot be passed as a real argument.
QVariant TestDeviceFrames::call(QObject *target, const char *method, const QVariant &a, const QVariant &b)
{
    QVariant result;
    bool ok;
    if (!b.isValid() && !a.isValid())
        ok = QMetaObject::invokeMethod(target, method, Q_RETURN_ARG(QVariant, result));
    else if (!b.isValid())
        ok = QMetaObject::invokeMethod(target, method, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, a));
    else
        ok = QMetaObject::invokeMethod(target, method, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, a),
                                       Q_ARG(QVariant, b));
    // A failed invocation only warns and returns an invalid QVariant, so the test fails later on
    // its own checks rather than here.
    if (!ok)
        qWarning("cannot call %s", method);
    return plain(result);
}

// Models whose index is below the selector's count are picked through the selector, as a user
// would; the others are set on the global directly, and either way the compare checks that the
// global index is the one asked for.
void TestDeviceFrames::selectDevice(int device, bool connected)
{
    QQuickItem *selector = item("deviceSelector");
    // Models without a catalogue entry (the MS "+" series) are not in the selector.
    if (device < selector->property("count").toInt())
        selector->setProperty("currentIndex", device);
    else
        AppGlobalVariables::instance()->setCurrentDeviceIndex(device);
    QCOMPARE(AppGlobalVariables::instance()->currentDeviceIndex(), device);
    // The connected flag is set after the model, so frames judge the new model with the wanted
    // connection state.
    AppGlobalVariables::instance()->setIsDeviceConnected(connected);
}

void TestDeviceFrames::showFrame(int index)
{
    m_window->setProperty("currentFrame", index);
    // settle lets the newly shown frame finish loading and laying out before the test reads its
    // items.
    QmlDriver::settle(m_window);
}

// Waits up to two seconds for the shared dialog to open; "<no dialog>" is returned on timeout so a
// failing QCOMPARE shows that no dialog came instead of an empty message.
QString TestDeviceFrames::dialogMessage()
{
    QObject *dialog = shared("AppDialog");
    if (!QTest::qWaitFor([dialog] { return dialog->property("opened").toBool(); }, 2000))
        return QStringLiteral("<no dialog>");
    return dialog->property("message").toString();
}

// texts and targets are compared in the order the frame lists them, and resetStep is the second
// line of the instructions for starting the pedal in update mode.
void TestDeviceFrames::firmwareTargets_data()
{
    QTest::addColumn<int>("device");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QVariantList>("targets");
    QTest::addColumn<QString>("resetStep");

    const QString msStep = "- hold down the \"Parameter 1\" button and turn the device on";
    QTest::newRow("MS-60B") << int(DeviceManager::MS_60B)
                            << QStringList{"MS-50G - v3.10", "MS-60B - v2.10", "MS-70CDR - v2.10"}
                            << QVariantList{0, 1, 2} << msStep;
    QTest::newRow("G1Xon") << int(DeviceManager::G1Xon) << QStringList{"G1Xon - v1.21", "B1Xon - v1.30"}
                           << QVariantList{4, 6} << "- hold down the \"Home\" button and turn the device on";
    QTest::newRow("B1on") << int(DeviceManager::B1on) << QStringList{"G1on - v1.21", "B1on - v1.30"}
                          << QVariantList{3, 5} << "- hold down the \"Home\" button and turn the device on";
    QTest::newRow("A1 Four") << int(DeviceManager::A1_Four)
                             << QStringList{"G1 Four - v2.00", "B1 Four - v2.00", "A1 Four - v1.01"}
                             << QVariantList{9, 11, 13} << "- hold down the \"Mode switch\" button and turn the device on";
    QTest::newRow("B1X Four") << int(DeviceManager::B1X_Four) << QStringList{"G1X Four - v2.00", "B1X Four - v2.00"}
                              << QVariantList{10, 12} << "- hold down the \"Mode switch\" button and turn the device on";
    QTest::newRow("B3n") << int(DeviceManager::B3n) << QStringList{"G3n - v2.20", "B3n - v2.20"}
                         << QVariantList{15, 17} << "- hold down the \"Control knob\" and set the POWER switch to ON";
    // No firmware change for this model: only the notice, no Start.
    QTest::newRow("G1on-AK") << int(DeviceManager::G1on_AK) << QStringList{} << QVariantList{} << QString();
}

void TestDeviceFrames::firmwareTargets()
{
    QFETCH(int, device);
    QFETCH(QStringList, texts);
    QFETCH(QVariantList, targets);
    QFETCH(QString, resetStep);

    // Listing targets does not need a pedal, so the model is selected unconnected.
    selectDevice(device, false);
    showFrame(1);
    // Each entry of the frame's targets is a map whose "text" is what the combo box shows and
    // whose "device" is the model index the change is sent for.
    const QVariantList entries = plain(m_firmware->property("targets")).toList();
    QStringList shownTexts;
    QVariantList shownTargets;
    for (const QVariant &entry : entries) {
        shownTexts << entry.toMap().value("text").toString();
        shownTargets << entry.toMap().value("device").toInt();
    }
    QCOMPARE(shownTexts, texts);
    QCOMPARE(shownTargets, targets);
    // Support follows from the row alone: G1on-AK has no texts, so the notice must show and the
    // Start button must not.
    const bool supported = !texts.isEmpty();
    QCOMPARE(QmlDriver::isShown(item("firmwareNotSupportedText")), !supported);
    QCOMPARE(QmlDriver::isShown(item("firmwareStartButton")), supported);
    if (supported) {
        QCOMPARE(item("firmwareTargetBox")->property("count").toInt(), texts.size());
        QCOMPARE(item("firmwareResetStep2")->property("text").toString(), resetStep);
        QVERIFY(item("firmwareResetStep3")->property("text").toString().startsWith("- when the display shows"));
    } else {
        QCOMPARE(item("firmwareNotSupportedText")->property("text").toString(),
                 QStringLiteral("Firmware change is not supported for this device model"));
    }
}

void TestDeviceFrames::firmwareNeedsConnectedPedal()
{
    // With no pedal connected, the click must stop at the error dialog: the fake's log stays empty
    // and Start stays usable.
    selectDevice(DeviceManager::G3n, false);
    showFrame(1);
    QVERIFY(QmlDriver::click(item("firmwareStartButton")));
    QCOMPARE(dialogMessage(), QStringLiteral("Device not connected"));
    QCOMPARE(shared("AppDialog")->property("frameTitle").toString(), QStringLiteral("Error"));
    QVERIFY(FakeBackend::log(m_fake).isEmpty());
    QVERIFY(item("firmwareStartButton")->isEnabled());
}

void TestDeviceFrames::firmwareChangeAnswers_data()
{
    // answer is what the fake returns for changeFirmware; progressOpen, modeDialog and error say
    // which window must follow it.
    QTest::addColumn<QString>("confirm"); // the answer to the question before the change
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("progressOpen");
    QTest::addColumn<bool>("modeDialog");
    QTest::addColumn<QString>("error");
    // "ok" opens the progress window, "SwitchToUpdateMode" opens the mode dialog instead, any
    // other text is shown as an error, and "noButton" stops before the backend.
    QTest::newRow("ok") << "yesButton" << "ok" << true << false << QString();
    QTest::newRow("wrong mode") << "yesButton" << "SwitchToUpdateMode" << false << true << QString();
    QTest::newRow("error") << "yesButton" << "Flash erase failed" << false << false << "Flash erase failed";
    QTest::newRow("declined") << "noButton" << "ok" << false << false << QString();
}

void TestDeviceFrames::firmwareChangeAnswers()
{
    QFETCH(QString, confirm);
    QFETCH(QString, answer);
    QFETCH(bool, progressOpen);
    QFETCH(bool, modeDialog);
    QFETCH(QString, error);

    selectDevice(DeviceManager::G3n, true);
    showFrame(1);
    item("firmwareTargetBox")->setProperty("currentIndex", 1); // B3n
    FakeBackend::answer(m_fake, "changeFirmware", answer);
    // The fake reports 95 seconds for the change, which the question shows as "about 2 minutes".
    FakeBackend::answer(m_fake, "firmwareChangeSeconds", 95);
    QVERIFY(QmlDriver::click(item("firmwareStartButton")));

    // Nothing reaches the pedal before the user has agreed to what the change does.
    QCOMPARE(dialogMessage(),
             QStringLiteral("Change the firmware of the G3n to B3n - v2.20?\n\n"
                            "This erases the pedal's firmware (its Main and Preset sections) and writes the firmware "
                            "of B3n - v2.20 in its place; the pedal's presets may not work with it.\n\n"
                            "It takes about 2 minutes. Do not switch the pedal off or unplug it until the change has "
                            "ended."));
    QCOMPARE(shared("AppDialog")->property("frameTitle").toString(), QStringLiteral("Change firmware"));
    QVERIFY(FakeBackend::log(m_fake).isEmpty());
    // The answer is clicked inside the shared dialog by the object name the row gives.
    QVERIFY(QmlDriver::click(QmlDriver::findItem(shared("AppDialog"), confirm)));

    if (confirm == "noButton") {
        QTRY_VERIFY(!isOpen("AppDialog"));
        QVERIFY(FakeBackend::log(m_fake).isEmpty());
        QVERIFY(!isOpen("WriteProgressWindow"));
        QVERIFY(item("firmwareStartButton")->isEnabled());
        return;
    }
    // The device search is stopped around the change and started again after it, whatever the
    // change answered, and the target is sent as the B3n model index chosen at index 1.
    QCOMPARE(FakeBackend::log(m_fake),
             (QStringList{"stopDeviceSearch", QString("changeFirmware %1").arg(int(DeviceManager::B3n)),
                          "startDeviceSearch"}));
    QObject *progress = shared("WriteProgressWindow");
    // Only the "ok" row keeps the progress window open, showing the "Main" section with its close
    // button usable.
    QTRY_COMPARE(progress->property("opened").toBool(), progressOpen);
    if (progressOpen) {
        QCOMPARE(progress->property("message").toString(), QStringLiteral("Main"));
        QVERIFY(progress->property("closeEnabled").toBool());
    }
    QTRY_COMPARE(isOpen("DeviceModeDialog"), modeDialog);
    if (modeDialog)
        QVERIFY(shared("DeviceModeDialog")->property("isFWUpdateMode").toBool());
    if (!error.isEmpty())
        QCOMPARE(dialogMessage(), error);
    else
        QVERIFY(!isOpen("AppDialog"));
    // Every path that reaches this point leaves Start usable again.
    QVERIFY(item("firmwareStartButton")->isEnabled());
}

void TestDeviceFrames::imageWriteOffsets_data()
{
    QTest::addColumn<int>("device");
    QTest::addColumn<QString>("kind");
    // expectedCall holds the one call that must lie between stopping and starting the search; when
    // it is empty the write is refused and error is the dialog's text.
    QTest::addColumn<QString>("expectedCall"); // empty: the pedal is not touched
    QTest::addColumn<QString>("error");

    // Each family that takes a firmware image has its own write offset, fixed per row; G5n and
    // MS-50G refuse "fw", while "boot" writes at 0 even for MS-50G.
    const QString url = "file:///images/fw/main.bin";
    QTest::newRow("G3n firmware") << int(DeviceManager::G3n) << "fw" << QString("writeFw %1 %2").arg(url).arg(0x23000)
                                  << QString();
    QTest::newRow("G5n firmware") << int(DeviceManager::G5n) << "fw" << QString() << "Not supported for this device";
    QTest::newRow("Four firmware") << int(DeviceManager::B1X_Four) << "fw"
                                   << QString("writeFw %1 %2").arg(url).arg(0x28000) << QString();
    QTest::newRow("MS plus firmware") << int(DeviceManager::MS_70CDR_Plus) << "fw"
                                      << QString("writeFw %1 %2").arg(url).arg(0x31000) << QString();
    QTest::newRow("MS-50G firmware") << int(DeviceManager::MS_50G) << "fw" << QString()
                                     << "Not supported for this device";
    QTest::newRow("MS-50G with boot") << int(DeviceManager::MS_50G) << "boot" << QString("writeFw %1 0").arg(url)
                                      << QString();
}

void TestDeviceFrames::imageWriteOffsets()
{
    QFETCH(int, device);
    QFETCH(QString, kind);
    QFETCH(QString, expectedCall);
    QFETCH(QString, error);

    selectDevice(device, true);
    showFrame(2);
    QQuickItem *toolBar = item("experimentalToolBar");
    QVERIFY(QmlDriver::isShown(toolBar));
    // Setting asking and calling accept stands for the user picking a file in the tool bar's file
    // dialog for that kind of image.
    toolBar->setProperty("asking", kind);
    call(toolBar, "accept", QStringLiteral("file:///images/fw/main.bin"));

    const QStringList calls = FakeBackend::log(m_fake);
    if (expectedCall.isEmpty()) {
        QVERIFY2(calls.isEmpty(), qPrintable(calls.join(", ")));
        QCOMPARE(dialogMessage(), error);
    } else {
        QCOMPARE(calls, (QStringList{"stopDeviceSearch", expectedCall, "startDeviceSearch"}));
        QVERIFY(!isOpen("AppDialog"));
    }
    QObject *settings = shared("AppSettings");
    QCOMPARE(settings->property("lastUsedFwBinFolder").toString(), QStringLiteral("file:///images/fw"));
}

void TestDeviceFrames::fsImageWriteClosesAtItsEnd()
{
    selectDevice(DeviceManager::G1on, true);
    showFrame(2);
    QQuickItem *toolBar = item("experimentalToolBar");
    toolBar->setProperty("asking", "fs");
    call(toolBar, "accept", QStringLiteral("file:///images/fs/fs.bin"));
    // A file-system image is written with its path only, with no offset, inside the same stop and
    // restart of the device search.
    QCOMPARE(FakeBackend::log(m_fake),
             (QStringList{"stopDeviceSearch", "writeFs file:///images/fs/fs.bin", "startDeviceSearch"}));
    QTRY_VERIFY(!isOpen("WriteProgressWindow"));
    QVERIFY(!isOpen("AppDialog"));
    QCOMPARE(shared("AppSettings")->property("lastUsedFsBinFolder").toString(), QStringLiteral("file:///images/fs"));

    // A failed write closes the progress and shows the backend's text.
    FakeBackend::reset(m_fake);
    FakeBackend::answer(m_fake, "writeFs", "Erase error");
    toolBar->setProperty("asking", "fs");
    call(toolBar, "accept", QStringLiteral("file:///images/fs/fs.bin"));
    QCOMPARE(dialogMessage(), QStringLiteral("Erase error"));
    QTRY_VERIFY(!isOpen("WriteProgressWindow"));
}

void TestDeviceFrames::fileCommands_data()
{
    QTest::addColumn<QString>("button");
    // answerOf is the key the fake answers with for the button's command; the answer is a result
    // map for the list, size and info commands and a bare text for the others.
    QTest::addColumn<QString>("answerOf");
    QTest::addColumn<QVariant>("answer");
    QTest::addColumn<QString>("expected");

    const QString name = "FLST_SEQ.ZT2";
    // An empty list leaves only the header line, while each file adds a line such as "A.ZD2 -
    // byteSize: 5000 - pageSize: 2".
    QTest::newRow("empty file list") << "getFileListButton" << "fileList"
        << QVariant(QVariantMap{{"result", "ok"}, {"message", "GetFileList ok"}, {"fileList", QVariantList()},
                                {"byteSizeList", QVariantList()}, {"pageSizeList", QVariantList()}})
        << "GetFileList ok\n\nFiles in device: \n";
    QTest::newRow("file list") << "getFileListButton" << "fileList"
        << QVariant(QVariantMap{{"result", "ok"}, {"message", "m"}, {"fileList", QVariantList{"A.ZD2", "B.ZD2"}},
                                {"byteSizeList", QVariantList{5000, 100}}, {"pageSizeList", QVariantList{2, 1}}})
        << "m\n\nFiles in device: \nA.ZD2 - byteSize: 5000 - pageSize: 2\nB.ZD2 - byteSize: 100 - pageSize: 1\n";
    QTest::newRow("file list error") << "getFileListButton" << "fileList"
        << QVariant(QVariantMap{{"result", "No answer"}}) << "Error Get File list: No answer\n";
    QTest::newRow("fs size") << "getFsSizeButton" << "fsSize"
        << QVariant(QVariantMap{{"result", "ok"}, {"message", "size"}, {"fsPageSize", 700}, {"freePageSize", 12}})
        << "size\nFS page size = 700\nFree page size = 12\n";
    QTest::newRow("fs size error") << "getFsSizeButton" << "fsSize" << QVariant(QVariantMap{{"result", "Bad"}})
        << "Error Get FS Size: Bad\n";
    QTest::newRow("file info") << "getFileInfoButton" << "fileInfo"
        << QVariant(QVariantMap{{"result", "ok"}, {"message", "info"}, {"fileExist", true}, {"byteSize", 9000},
                                {"pageSize", 3}})
        << "info\nFile name: " + name + "\nFile exists: true\nFile byte size: 9000\nFile page size: 3\n";
    // When fileExist is false the sizes are not written at all.
    QTest::newRow("file info, absent") << "getFileInfoButton" << "fileInfo"
        << QVariant(QVariantMap{{"result", "ok"}, {"message", "info"}, {"fileExist", false}})
        << "info\nFile name: " + name + "\nFile exists: false\n";
    QTest::newRow("download") << "downloadFileButton" << "download" << QVariant("ok")
        << "\nFile " + name + " downloaded\n";
    QTest::newRow("download error") << "downloadFileButton" << "download" << QVariant("Busy")
        << "\nError downloading " + name + " : Busy\n";
    QTest::newRow("delete") << "deleteFileButton" << "delete" << QVariant("ok") << "\nFile " + name + " deleted\n";
    // Unlike the other errors, a failed delete shows the backend's text alone, without a prefix.
    QTest::newRow("delete error") << "deleteFileButton" << "delete" << QVariant("No such file")
        << "\nNo such file\n";
    QTest::newRow("close port") << "closeMidiPortButton" << "close" << QVariant("ok") << "\nMidi port is closed\n";
    QTest::newRow("close port error") << "closeMidiPortButton" << "close" << QVariant("gone")
        << "\nError Midi port closing: gone\n";
}

void TestDeviceFrames::fileCommands()
{
    QFETCH(QString, button);
    QFETCH(QString, answerOf);
    QFETCH(QVariant, answer);
    QFETCH(QString, expected);

    selectDevice(DeviceManager::G1_Four, true);
    showFrame(2);
    // The name field gives the file that the info, download and delete commands act on.
    item("fileNameField")->setProperty("text", "FLST_SEQ.ZT2");
    // The download folder is asked once and kept; here it is known already.
    m_experimental->setProperty("downloadFolder", "file:///downloads");
    FakeBackend::answer(m_fake, answerOf, answer);
    QVERIFY(QmlDriver::click(item(button)));
    // The text is checked both on the frame's property and in the visible result area, so the
    // binding between them is checked too.
    QCOMPARE(m_experimental->property("resultText").toString(), expected);
    QCOMPARE(item("experimentalResultArea")->property("text").toString(), expected);
    if (button == "downloadFileButton")
        QVERIFY(FakeBackend::log(m_fake).contains("downloadFileExperimental FLST_SEQ.ZT2 file:///downloads"));
}

void TestDeviceFrames::openPortWithoutPedal()
{
    // Opening the port without a pedal must not reach the backend at all.
    selectDevice(DeviceManager::G1_Four, false);
    showFrame(2);
    QVERIFY(QmlDriver::click(item("openMidiPortButton")));
    QCOMPARE(m_experimental->property("resultText").toString(),
             QStringLiteral("Midi port is not open: device not connected\n"));
    QVERIFY(FakeBackend::log(m_fake).isEmpty());

    AppGlobalVariables::instance()->setIsDeviceConnected(true);
    m_experimental->setProperty("resultText", QString());
    QVERIFY(QmlDriver::click(item("openMidiPortButton")));
    // A successful open is framed by two lines of 51 dashes.
    const QString dashes(51, QLatin1Char('-'));
    QCOMPARE(m_experimental->property("resultText").toString(),
             dashes + "\n    Midi port is open\n" + dashes + "\n");
    // The search stays stopped while the port is open.
    QCOMPARE(FakeBackend::log(m_fake), (QStringList{"stopDeviceSearch", "openMidiPortExperimental"}));

    // When the open fails the search is started again, so startDeviceSearch is the log's last
    // entry.
    FakeBackend::reset(m_fake);
    FakeBackend::answer(m_fake, "open", "Port busy");
    m_experimental->setProperty("resultText", QString());
    QVERIFY(QmlDriver::click(item("openMidiPortButton")));
    QCOMPARE(m_experimental->property("resultText").toString(), QStringLiteral("Midi port is not open: Port busy\n"));
    QCOMPARE(FakeBackend::log(m_fake).last(), QStringLiteral("startDeviceSearch"));
}

void TestDeviceFrames::eraseResult()
{
    showFrame(2);
    // Any text present is cleared in one click.
    m_experimental->setProperty("resultText", "some\nlines\n");
    QVERIFY(QmlDriver::click(item("eraseResultButton")));
    QCOMPARE(m_experimental->property("resultText").toString(), QString());
}

void TestDeviceFrames::narrowWindowInRussian_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("width");
    QTest::newRow("English, wide") << "en_EN" << 1500;
    QTest::newRow("Russian, wide") << "ru_RU" << 1500;
    // 960 pixels is the narrowest width tried; the Russian texts are the longer ones.
    QTest::newRow("Russian, smallest window") << "ru_RU" << 960;
}

// Longer texts and a narrow window: the frame's name is never cut, the experimental tool bar
// stays left of the donation button, and each button of the frame lies inside the frame.
void TestDeviceFrames::narrowWindowInRussian()
{
    QFETCH(QString, language);
    QFETCH(int, width);
    Translator::instance()->setTranslation(language);
    m_window->resize(width, 540);
    QTRY_COMPARE(m_window->width(), width);
    selectDevice(DeviceManager::G1_Four, true);
    showFrame(2);

    QQuickItem *name = item("frameNameLabel");
    QVERIFY(QmlDriver::isShown(name));
    QVERIFY2(!name->property("truncated").toBool(), qPrintable(name->property("text").toString()));
    QQuickItem *toolBar = item("experimentalToolBar");
    QQuickItem *donate = item("donateButton");
    QVERIFY(QmlDriver::isShown(toolBar) && QmlDriver::isShown(donate));
    // Both edges are compared in scene coordinates, since the tool bar and the donation button
    // have different parents.
    const qreal toolBarRight = toolBar->mapToScene(QPointF(toolBar->width(), 0)).x();
    QVERIFY2(toolBarRight <= donate->mapToScene(QPointF(0, 0)).x(),
             qPrintable(QString("tool bar ends at %1").arg(toolBarRight)));
    for (const char *button : {"writeFsButton", "writeFwButton", "writeFwBootButton"}) {
        // A button's contentItem is its text label, whose truncated property says whether the text
        // was cut.
        QQuickItem *label = item(button)->property("contentItem").value<QQuickItem *>();
        QVERIFY2(label && !label->property("truncated").toBool(), button);
    }
    for (const char *button : {"getFsSizeButton", "deleteFileButton", "fileNameField", "eraseResultButton"}) {
        QQuickItem *control = item(button);
        QVERIFY(QmlDriver::isShown(control));
        // A control whose right edge passes the window's width would be cut off by the window.
        QVERIFY2(control->mapToScene(QPointF(control->width(), 0)).x() <= m_window->width(), button);
    }
}

// Depth-first search over visual children in pre-order, returning the first item with that object
// name or nullptr when none matches.
static QQuickItem *findVisual(QQuickItem *item, const QString &name)
{
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findVisual(child, name))
            return found;
    return nullptr;
}

void TestDeviceFrames::iconGridCells()
{
    // Generation 1 selects the first-generation icon layout that the sizes below assume.
    AppGlobalVariables::instance()->setCurrentEffectGeneration(1);
    showFrame(3);
    QQuickItem *grid = item("iconGrid");
    QVERIFY(grid);
    // The grid's cells are created after the frame shows, so the test waits until the first one
    // exists.
    QTRY_VERIFY(findVisual(grid, "iconCell_0_0"));
    QQuickItem *cell = findVisual(grid, "iconCell_0_0");
    QQuickItem *eighth = findVisual(grid, "iconCell_7_7");
    QVERIFY(eighth);
    // 8 by 10 pixels and one between cells; one more after every eighth row and column.
    QCOMPARE(cell->width(), 9.0);
    QCOMPARE(cell->height(), 11.0);
    QCOMPARE(eighth->width(), 10.0);
    QCOMPARE(eighth->height(), 12.0);

    EffectIconModel *model = CustomEffectManager::instance()->effectIconModel();
    QCOMPARE(model->columnCount(), 128);
    const QModelIndex index = model->index(0, 0);
    // A pixel is 0 or 1, so 1 - before is its other value; a second click restores it, leaving the
    // model as it was for later tests.
    const int before = model->data(index, EffectIconModel::PixelRole).toInt();
    QVERIFY(QmlDriver::click(cell));
    QCOMPARE(model->data(index, EffectIconModel::PixelRole).toInt(), 1 - before);
    QVERIFY(QmlDriver::click(cell));
    QCOMPARE(model->data(index, EffectIconModel::PixelRole).toInt(), before);

    // Second-generation icons are drawn with lower cells.
    AppGlobalVariables::instance()->setCurrentEffectGeneration(2);
    // Changing the generation rebuilds the grid's cells, so cell 0_0 is looked up again rather
    // than reused.
    QTRY_VERIFY(findVisual(grid, "iconCell_0_0"));
    QTRY_COMPARE(findVisual(grid, "iconCell_0_0")->height(), 9.0);
}

void TestDeviceFrames::iconOffsetIsSet()
{
    showFrame(3);
    // The text "300" is read as a decimal number; the label shows it again with its hex form, 300
    // = 0x12C.
    item("iconOffsetField")->setProperty("text", "300");
    QVERIFY(QmlDriver::click(item("iconSetOffsetButton")));
    QCOMPARE(CustomEffectManager::instance()->iconOffset(), 300);
    QCOMPARE(item("iconOffsetLabel")->property("text").toString(), QStringLiteral("Offset: 300, hex: 12C"));
}

QTEST_MAIN(TestDeviceFrames)
#include "tst_deviceframes.moc"

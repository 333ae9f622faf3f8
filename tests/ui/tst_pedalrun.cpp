// The one way the interface runs a pedal operation, in the real main window with a stand-in
// backend: the device search paused around the call, the progress window over it, the answer
// shown, the progress windows showing the one progress, and no quitting while it runs.
#include "app/AppGlobalVariables.h"
#include "app/Translator.h"
#include "device/DeviceManager.h"
#include "fakebackend.h"
#include "guitestmain.h"
#include "mainwindowfixture.h"
#include "operations/OperationProgress.h"
#include "operations/ThreadManager.h"
#include "qmldriver.h"

#include <QJSValue>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QtTest>

// Each slot runs in one main window that initTestCase loads once, and init closes the shared
// popups between slots, so one slot's leftovers never show in the next.
class TestPedalRun : public QObject, protected MainWindowFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void pedalRunAnswers_data();
    void pedalRunAnswers();
    void progressWindowsShowTheReports_data();
    void progressWindowsShowTheReports();
    void closingWaitsForTheRunningOperation();

private:
    void selectDevice(int device, bool connected);
    void showFrame(int index);
    QString dialogMessage();
    void accept(QQuickItem *toolBar, const QString &url);

    // The fake backend lives on the main window's engine; it is deleted in cleanupTestCase before
    // the window is unloaded.
    QObject *m_fake = nullptr;
    // Kept once the frame exists, because pedalRunAnswers reads the frame's writeRun object after
    // every run.
    QQuickItem *m_experimental = nullptr;
};

// These are the shared popups that init closes and waits on, so any popup a slot leaves open must
// be named here.
static const char *kWindows[] = {"AppDialog", "DeviceModeDialog", "ReadProgressWindow", "WriteProgressWindow",
                                 "WriteDoubleProgressWindow"};

void TestPedalRun::initTestCase()
{
    QmlDriver::registerAll();
    // The stored settings are wiped and the start-up update check is turned off before the window
    // loads, so no update question opens over these tests.
    AppGlobalVariables::instance()->settings()->clear();
    AppGlobalVariables::instance()->settings()->setValue("main/checkUpdatesOnStartup", false);
    QVERIFY(loadMainWindow());
    // The fake needs the engine, so it can only be made after loadMainWindow succeeds.
    m_fake = FakeBackend::create(m_engine);
    QVERIFY(m_fake);
    // The frames are made when first shown.
    showFrame(1);
    showFrame(2);
    // Frame 0 is shown last, so the window ends up on its first frame as it was at start.
    showFrame(0);
    m_experimental = item("experimentalFrame");
    QVERIFY(item("firmwareFrame") && m_experimental);
    // Both frames get the fake as their threadManager, so their operations are logged by it
    // instead of reaching a device.
    item("firmwareFrame")->setProperty("threadManager", QVariant::fromValue(m_fake));
    m_experimental->setProperty("threadManager", QVariant::fromValue(m_fake));
}

void TestPedalRun::cleanupTestCase()
{
    delete m_fake;
    unloadMainWindow();
}

void TestPedalRun::init()
{
    // English is set again before every slot because the texts compared below are English.
    Translator::instance()->setTranslation(QStringLiteral("en_EN"));
    // The exact log comparisons below rely on the fake starting each slot afresh.
    FakeBackend::reset(m_fake);
    for (const char *name : kWindows)
        QMetaObject::invokeMethod(shared(name), "close");
    // Closing can finish after the call returns, so this polls the event loop until no listed
    // popup is open.
    QTRY_VERIFY(std::none_of(std::begin(kWindows), std::end(kWindows), [this](const char *name) { return isOpen(name); }));
}

void TestPedalRun::selectDevice(int device, bool connected)
{
    QQuickItem *selector = item("deviceSelector");
    // The index is set as the selector would set it, and the global current device must follow it;
    // the connected flag is then set by hand because no device is attached.
    selector->setProperty("currentIndex", device);
    QCOMPARE(AppGlobalVariables::instance()->currentDeviceIndex(), device);
    AppGlobalVariables::instance()->setIsDeviceConnected(connected);
}

void TestPedalRun::showFrame(int index)
{
    m_window->setProperty("currentFrame", index);
    // Settling lets QML create and lay out the frame before anything in it is looked up.
    QmlDriver::settle(m_window);
}

QString TestPedalRun::dialogMessage()
{
    QObject *dialog = shared("AppDialog");
    // If nothing opens within 2000 ms, a placeholder is returned that no expected error equals, so
    // the comparison fails with a readable value instead of reading an old message.
    if (!QTest::qWaitFor([dialog] { return dialog->property("opened").toBool(); }, 2000))
        return QStringLiteral("<no dialog>");
    return dialog->property("message").toString();
}

// The file the user chose in the tool bar's file dialog.
void TestPedalRun::accept(QQuickItem *toolBar, const QString &url)
{
    // A failed check here only returns from this helper; the calling slot goes on and fails later
    // on its own checks.
    QVERIFY(QMetaObject::invokeMethod(toolBar, "accept", Q_ARG(QVariant, url)));
}

void TestPedalRun::pedalRunAnswers_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("modeDialog"); // -1 none, 0 normal mode, 1 firmware-update mode
    QTest::addColumn<QString>("error");

    // Each row pairs the text the fake returns from writeFs with what the window must show: a mode
    // question, an error dialog or nothing.
    QTest::newRow("ok") << "ok" << -1 << QString();
    QTest::newRow("pedal in update mode") << "SwitchToUpdateMode" << 1 << QString();
    QTest::newRow("pedal in normal mode") << "SwitchToNormalMode" << 0 << QString();
    QTest::newRow("failure") << "Checksum mismatch" << -1 << "Checksum mismatch";
}

// Every pedal operation of the interface runs the same way: search paused, its window over
// the call, the answer shown, the search resumed, the progress no longer listening.
void TestPedalRun::pedalRunAnswers()
{
    QFETCH(QString, answer);
    QFETCH(int, modeDialog);
    QFETCH(QString, error);

    selectDevice(DeviceManager::G1on, true);
    showFrame(2);
    FakeBackend::answer(m_fake, "writeFs", answer);
    QQuickItem *toolBar = item("experimentalToolBar");
    // Setting asking to "fs" makes accept below count as the file-system image choice.
    toolBar->setProperty("asking", "fs");
    // The spy exists before accept so that the window's opened signal cannot be missed.
    QSignalSpy opened(shared("WriteProgressWindow"), SIGNAL(opened()));
    accept(toolBar, QStringLiteral("file:///images/fs/fs.bin"));

    // This is compared with no wait, so the whole stop, write, start sequence ran inside accept,
    // with the search stopped before the write and started again after it.
    QCOMPARE(FakeBackend::log(m_fake),
             (QStringList{"stopDeviceSearch", "writeFs file:///images/fs/fs.bin", "startDeviceSearch"}));
    QTRY_COMPARE(opened.count(), 1);
    // Closed in every case: an image write that ended reports 100, which closes its window.
    QTRY_VERIFY(!isOpen("WriteProgressWindow"));
    // For example, the "pedal in update mode" row has 1, so the dialog must open and report
    // isFWUpdateMode true; the "ok" row has -1, so it stays closed.
    QTRY_COMPARE(isOpen("DeviceModeDialog"), modeDialog >= 0);
    if (modeDialog >= 0)
        QCOMPARE(shared("DeviceModeDialog")->property("isFWUpdateMode").toBool(), modeDialog == 1);
    if (!error.isEmpty())
        QCOMPARE(dialogMessage(), error);
    else
        QVERIFY(!isOpen("AppDialog"));
    // Two progress objects must be idle afterwards: the shared one in ThreadManager and the
    // frame's own writeRun.
    QVERIFY(!ThreadManager::instance()->progress()->running());
    QVERIFY(!m_experimental->property("writeRun").value<QObject *>()->property("running").toBool());
}

void TestPedalRun::progressWindowsShowTheReports_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("block");     // the bar of the whole operation
    QTest::addColumn<QString>("stepBlock"); // the bar of the step; empty for one bar

    QTest::newRow("import") << "ReadProgressWindow" << "readProgressWindow" << QString();
    QTest::newRow("image write") << "WriteProgressWindow" << "writeProgressWindow" << QString();
    QTest::newRow("file-by-file write") << "WriteDoubleProgressWindow" << "writeDoubleProgressBottom"
                                        << "writeDoubleProgressTop";
}

// Each progress window shows what the operation under way reports, and nothing after it ended.
void TestPedalRun::progressWindowsShowTheReports()
{
    QFETCH(QString, window);
    QFETCH(QString, block);
    QFETCH(QString, stepBlock);

    // begin marks an operation as under way; the windows only show reports between begin and end.
    OperationProgress *progress = ThreadManager::instance()->progress();
    QObject *popup = shared(qPrintable(window));
    progress->begin();
    QMetaObject::invokeMethod(popup, "open");
    QTRY_VERIFY(isOpen(qPrintable(window)));
    // Both helpers look the item up by name on each call, so they always read the current item.
    auto text = [popup](const QString &name) {
        return QmlDriver::findItem(popup, name)->property("text").toString();
    };
    auto value = [popup](const QString &name) { return QmlDriver::findItem(popup, name)->property("value").toDouble(); };
    // Before any report the message is empty.
    QCOMPARE(text(block + "Message"), QString());

    if (stepBlock.isEmpty())
        progress->report(QStringLiteral("Reading file 3 of 7"), 0.4);
    else
        progress->reportSteps(QStringLiteral("FLST_SEQ.ZT2"), 0.75, QStringLiteral("Writing file 3 of 7"), 0.4);
    QCOMPARE(text(block + "Message"), stepBlock.isEmpty() ? QStringLiteral("Reading file 3 of 7")
                                                          : QStringLiteral("Writing file 3 of 7"));
    QCOMPARE(value(block + "Bar"), 0.4);
    if (!stepBlock.isEmpty()) {
        QCOMPARE(text(stepBlock + "Message"), QStringLiteral("FLST_SEQ.ZT2"));
        QCOMPARE(value(stepBlock + "Bar"), 0.75);
    }

    // After end, a late report of 0.9 must leave the bar at 0.4 and the old text, and ending does
    // not close the window.
    progress->end();
    progress->reportSteps(QStringLiteral("late"), 0.9, QStringLiteral("late"), 0.9);
    QCOMPARE(value(block + "Bar"), 0.4);
    QVERIFY(text(block + "Message") != QStringLiteral("late"));
    QVERIFY(isOpen(qPrintable(window)));
}

// Closing the window while the pedal is being flashed neither quits nor asks anything.
void TestPedalRun::closingWaitsForTheRunningOperation()
{
    selectDevice(DeviceManager::G3n, true);
    showFrame(1);
    // Index 1 of the target box is what leads to the changeFirmware call with B3n checked in the
    // log below.
    item("firmwareTargetBox")->setProperty("currentIndex", 1);
    // While this property holds the main window, the fake closes that window during the operation.
    m_fake->setProperty("closeDuring", QVariant::fromValue<QObject *>(m_window));
    QSignalSpy quit(m_engine, &QQmlEngine::quit);
    QVERIFY(QmlDriver::click(item("firmwareStartButton")));
    QTRY_VERIFY(isOpen("AppDialog"));
    // The flash first asks for confirmation, and Yes lets it go on.
    QVERIFY(QmlDriver::click(QmlDriver::findItem(shared("AppDialog"), "yesButton")));
    // startDeviceSearch is the last call in the log, so its arrival means the operation is over.
    QTRY_VERIFY(FakeBackend::log(m_fake).contains("startDeviceSearch"));
    // Cleared at once, so no later call of the fake closes the window again.
    m_fake->setProperty("closeDuring", QVariant::fromValue<QObject *>(nullptr));
    QCOMPARE(FakeBackend::log(m_fake),
             (QStringList{"stopDeviceSearch", QString("changeFirmware %1").arg(int(DeviceManager::B3n)),
                          "startDeviceSearch"}));
    // Despite the close during the run, no quit was emitted, the window is still visible and no
    // question was left open.
    QCOMPARE(quit.count(), 0);
    QVERIFY(m_window->isVisible());
    QVERIFY(!isOpen("AppDialog"));
}

STOMPVAULT_GUI_TEST_MAIN(TestPedalRun)
#include "tst_pedalrun.moc"

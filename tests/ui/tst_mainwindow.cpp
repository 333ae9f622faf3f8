// The main window loaded from the real main QML file: geometry rules and persistence,
// side and top tool bars, the pedal-model selector, start-up messages and closing.
#include "app/AppGlobalVariables.h"
#include "device/DeviceManager.h"
#include "guitestmain.h"
#include "mainwindowfixture.h"
#include "qmldriver.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QtTest>

// Each test loads the real main window through the fixture it inherits from, and reaches its parts
// as m_window, item() and shared(), which are not declared in this class.
class TestMainWindow : public QObject, protected MainWindowFixture
{
    Q_OBJECT
private slots:
    // Runs once before every test function, so the QML side is registered before any window loads.
    void initTestCase();
    // Runs before each test function and before each data row, so every row starts from the same
    // store and global flags.
    void init();
    void cleanup();
    void openingGeometry_data();
    void openingGeometry();
    void firstStartOnSmallDesktopIsMaximised();
    void storedTopBelowPanelIsKept();
    void maximisingKeepsNormalGeometry();
    void sideButtonsSwitchFrames_data();
    void sideButtonsSwitchFrames();
    void narrowWindowShortensTopBar();
    void developerFramesFollowBuild();
    void updateButtonFollowsAvailability();
    void selectorStartsAtStoredModel();
    void connectingPedalIsSelected();
    void startupListErrors_data();
    void startupListErrors();
    void fatalErrorHidesFramesAndQuits();
    void closingQuitsWithNothingUnsaved();

private:
    // The result of loadMainWindow() is ignored, and the window pointer is returned instead, so
    // callers write QVERIFY(load()).
    QQuickWindow *load();
    // This is the application's own QSettings. Tests write "group/key" values here before load()
    // so the window starts from them, and read them back after unloadMainWindow() to see what the
    // window saved.
    QSettings *store() { return AppGlobalVariables::instance()->settings(); }
    // Answers the shared dialog with the button named NAME.
    bool answerDialog(const char *name);

};

void TestMainWindow::initTestCase()
{
    QmlDriver::registerAll();
}

void TestMainWindow::init()
{
    // Without this, geometry or a model stored by an earlier test would carry over. An empty store
    // makes each load a first start unless the test writes keys.
    store()->clear();
    // No update check at start: its answer would change the update button under a test.
    store()->setValue("main/checkUpdatesOnStartup", false);
    // The globals outlive each window. A fatal-error or list-error flag set by one test would
    // otherwise greet the next window.
    AppGlobalVariables *g = AppGlobalVariables::instance();
    g->setIsFatalError(false);
    g->setStartupOpenFileGen1Error(false);
    g->setStartupOpenFileGen2Error(false);
    g->setAppUpdateAvailable(false);
    // A pedal that an earlier test connected through DeviceManager is forgotten here. Otherwise
    // the selector would start on that pedal's model.
    DeviceManager::instance()->resetAllDevices();
}

void TestMainWindow::cleanup()
{
    unloadMainWindow(); // also flushes the settings written by the window
}

QQuickWindow *TestMainWindow::load()
{
    loadMainWindow();
    return m_window;
}

// Returns false if the dialog is not opened within qWaitFor's default wait, or if the named button
// cannot be clicked. It does not wait for the dialog to close.
bool TestMainWindow::answerDialog(const char *name)
{
    QObject *dialog = shared("AppDialog");
    if (!QTest::qWaitFor([dialog] { return dialog->property("opened").toBool(); }))
        return false;
    return QmlDriver::click(QmlDriver::findItem(dialog, name));
}

// Each list is x, y, width, height and state. -1 means nothing is stored. State 0 is a normal
// window and 2 a maximised one, as firstStartOnSmallDesktopIsMaximised compares 2 with
// QWindow::Maximized. In the probe below, the minimum is half the desktop and the maximum the
// whole desktop.
void TestMainWindow::openingGeometry_data()
{
    QTest::addColumn<QVariantList>("stored");  // x, y, width, height, state
    QTest::addColumn<QSize>("desktop");
    QTest::addColumn<QVariantList>("expected"); // x, y, width, height, state

    // A first start puts the window at 10% of the desktop with 80% of its size. 1366 by 740 gives
    // 136.6, 74, 1092.8 and 592, rounded to 137, 74, 1093 and 592. A desktop this small opens
    // maximised.
    QTest::newRow("first start, small desktop") << QVariantList{-1, -1, -1, -1, 0} << QSize(1366, 740)
                                                << QVariantList{137, 74, 1093, 592, 2};
    // 1920 by 1080 gives 192, 108, 1536 and 864 exactly. It is large enough to open as a normal
    // window.
    QTest::newRow("first start, 1080p") << QVariantList{-1, -1, -1, -1, 0} << QSize(1920, 1080)
                                        << QVariantList{192, 108, 1536, 864, 0};
    // It is wide, yet a 768-pixel height still opens maximised. 76.8 rounds to 77 and 614.4 to
    // 614.
    QTest::newRow("first start, low desktop") << QVariantList{-1, -1, -1, -1, 0} << QSize(1920, 768)
                                              << QVariantList{192, 77, 1536, 614, 2};
    // A stored top of 10 is raised to 30. Nothing is placed above that line.
    QTest::newRow("top above 30") << QVariantList{100, 10, 1000, 700, 0} << QSize(1920, 1080)
                                  << QVariantList{100, 30, 1000, 700, 0};
    // Only the position is pulled back, and the size is kept.
    QTest::newRow("negative x") << QVariantList{-40, 200, 1000, 700, 0} << QSize(1920, 1080)
                                << QVariantList{0, 200, 1000, 700, 0};
    // 1500 + 1000 passes the 1920 edge, so x becomes 1920 - 1000 = 920. 900 + 700 passes 1080, so
    // y becomes 1080 - 700 = 380.
    QTest::newRow("past right and bottom") << QVariantList{1500, 900, 1000, 700, 0} << QSize(1920, 1080)
                                           << QVariantList{920, 380, 1000, 700, 0};
    // 300 by 200 is below the minimum of half the desktop, so it grows to 960 by 540 while keeping
    // its place.
    QTest::newRow("smaller than minimum") << QVariantList{10, 40, 300, 200, 0} << QSize(1920, 1080)
                                          << QVariantList{10, 40, 960, 540, 0};
    // The size is capped to the full 1920 by 1080. The stored y of 40 does not survive: the
    // expected 30 is the same top floor as in "top above 30".
    QTest::newRow("larger than maximum") << QVariantList{0, 40, 5000, 3000, 2} << QSize(1920, 1080)
                                         << QVariantList{0, 30, 1920, 1080, 2};
}

// Tests the geometry script on its own, without the main window. A bare engine runs a QtObject
// that imports WindowGeometry.js and passes it the stored values, the desktop, half the desktop as
// minimum and the desktop as maximum.
void TestMainWindow::openingGeometry()
{
    QFETCH(QVariantList, stored);
    QFETCH(QSize, desktop);
    QFETCH(QVariantList, expected);

    m_engine = new QQmlApplicationEngine();
    QObject *probe = QmlDriver::create(m_engine,
        "import QtQuick 2.15\nimport \"qrc:/qml/AppMainWindow/WindowGeometry.js\" as G\n"
        "QtObject { function initial(s, d) { var g = G.initial({x: s[0], y: s[1], width: s[2], height: s[3], state: s[4]},"
        " {width: d.width, height: d.height}, {width: d.width / 2, height: d.height / 2}, {width: d.width, height: d.height});"
        " return [g.x, g.y, g.width, g.height, g.state] } }", m_engine);
    QVERIFY(probe);
    QVariant result;
    // The desktop goes in as a QSizeF, so the script can read d.width and d.height. A QSize row
    // value would not match the QVariant argument the function takes.
    QVERIFY(QMetaObject::invokeMethod(probe, "initial", Q_RETURN_ARG(QVariant, result),
                                      Q_ARG(QVariant, stored), Q_ARG(QVariant, QVariant::fromValue(QSizeF(desktop)))));
    QVariantList actual = result.toList();
    QCOMPARE(actual.size(), 5);
    // Compared as ints because the script returns JavaScript numbers, which arrive as doubles.
    for (int i = 0; i < 5; ++i)
        QCOMPARE(actual[i].toInt(), expected[i].toInt());
}

void TestMainWindow::firstStartOnSmallDesktopIsMaximised()
{
    // The offscreen screen is smaller than 1366 by 768, so a first start opens maximised.
    QVERIFY(load());
    // Checks the test's own premise about the offscreen screen. A failure here points at the
    // platform, not at the window's rules.
    QVERIFY(m_window->screen()->availableGeometry().width() <= 1366);
    QTRY_COMPARE(m_window->visibility(), QWindow::Maximized);
    QObject *settings = shared("AppSettings");
    QCOMPARE(settings->property("windowState").toInt(), 2);
    // The minimum width is half the available width, rounded, as in the data rows.
    QCOMPARE(m_window->minimumWidth(), qRound(m_window->screen()->availableGeometry().width() / 2.0));
    // The stored size is the normal size for a later restore, not the maximised one.
    const QRect desk = m_window->screen()->availableGeometry();
    // 80% of the desktop width, the first-start normal width, e.g. 1093 for 1366.
    QCOMPARE(settings->property("windowWidth").toInt(), qRound(desk.width() * 0.8));
}

// The stored top of 5 lies above the floor of 30. The window opens at 30 with x and width
// unchanged, and AppSettings holds 30, so the corrected value is what gets saved.
void TestMainWindow::storedTopBelowPanelIsKept()
{
    store()->setValue("window/windowX", 20);
    store()->setValue("window/windowY", 5);
    store()->setValue("window/windowWidth", 500);
    store()->setValue("window/windowHeight", 400);
    store()->setValue("window/windowState", 0);
    QVERIFY(load());
    QCOMPARE(m_window->visibility(), QWindow::Windowed);
    QCOMPARE(m_window->y(), 30);
    QCOMPARE(m_window->x(), 20);
    QCOMPARE(m_window->width(), 500);
    QCOMPARE(shared("AppSettings")->property("windowY").toInt(), 30);
}

// No windowState is stored, so this starts as a normal window at the stored geometry.
void TestMainWindow::maximisingKeepsNormalGeometry()
{
    store()->setValue("window/windowX", 40);
    store()->setValue("window/windowY", 50);
    store()->setValue("window/windowWidth", 450);
    store()->setValue("window/windowHeight", 350);
    QVERIFY(load());
    m_window->setWidth(460);
    // While the window is normal, a resize reaches AppSettings.
    QTRY_COMPARE(shared("AppSettings")->property("windowWidth").toInt(), 460);
    m_window->showMaximized();
    QTRY_COMPARE(shared("AppSettings")->property("windowState").toInt(), 2);
    // Lets pending geometry and state changes arrive before the window is unloaded and the store
    // written.
    QmlDriver::settle(m_window);
    unloadMainWindow(); // closing writes the store
    // The state is saved as maximised. The position and height are still the normal values from
    // before, and the width is the 460 set while normal. The maximised size is not stored.
    QCOMPARE(store()->value("window/windowState").toInt(), 2);
    QCOMPARE(store()->value("window/windowX").toInt(), 40);
    QCOMPARE(store()->value("window/windowY").toInt(), 50);
    QCOMPARE(store()->value("window/windowWidth").toInt(), 460);
    QCOMPARE(store()->value("window/windowHeight").toInt(), 350);

    // The next start opens maximised, and restoring returns to that geometry.
    QVERIFY(load());
    QTRY_COMPARE(m_window->visibility(), QWindow::Maximized);
    m_window->showNormal();
    QTRY_COMPARE(m_window->visibility(), QWindow::Windowed);
    QTRY_COMPARE(m_window->width(), 460);
    QCOMPARE(m_window->height(), 350);
    QTRY_COMPARE(shared("AppSettings")->property("windowState").toInt(), 0);
}

// Columns: the side button's objectName, the frameStack index it shows, the text expected in
// frameNameLabel, and the objectName of the frame item.
void TestMainWindow::sideButtonsSwitchFrames_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("frame");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("frameItem");

    // Each frame is made when first shown (the stored language and options take effect
    // at start without the settings frame).
    QTest::newRow("settings") << "settingsFrameButton" << 4 << "Settings" << "settingsFrame";
    QTest::newRow("firmware") << "firmwareFrameButton" << 1 << "Firmware change" << "firmwareFrame";
    QTest::newRow("about") << "aboutFrameButton" << 5 << "About program" << "aboutFrame";
}

void TestMainWindow::sideButtonsSwitchFrames()
{
    QFETCH(QString, button);
    QFETCH(int, frame);
    QFETCH(QString, name);
    QFETCH(QString, frameItem);

    QVERIFY(load());
    QQuickItem *stack = item("frameStack");
    // Every load starts on the effects frame at index 0. The target frame does not exist yet, so
    // item() finds nothing.
    QCOMPARE(stack->property("currentIndex").toInt(), 0);
    QCOMPARE(item("frameNameLabel")->property("text").toString(), QStringLiteral("Effects"));
    QVERIFY(!item(frameItem));
    QVERIFY(QmlDriver::click(item(button)));
    QTRY_COMPARE(stack->property("currentIndex").toInt(), frame);
    QCOMPARE(item("frameNameLabel")->property("text").toString(), name);
    // With room to spare the name is not broken over two lines.
    QTRY_COMPARE(item("frameNameLabel")->property("lineCount").toInt(), 1);
    QVERIFY(item(button)->property("checked").toBool());
    QVERIFY(!item("effectsFrameButton")->property("checked").toBool());
    // A QPointer, so that if the frame were destroyed on switching away, QVERIFY(shown) below
    // fails instead of using a dangling pointer.
    QPointer<QQuickItem> shown = item(frameItem);
    QVERIFY(QmlDriver::isShown(shown));
    // The effects tool bar shows only with its frame.
    QVERIFY(QmlDriver::click(item("effectsFrameButton")));
    QTRY_COMPARE(stack->property("currentIndex").toInt(), 0);
    QCOMPARE(item("frameNameLabel")->property("text").toString(), QStringLiteral("Effects"));
    // A frame once made is kept, with what the user left in it.
    QVERIFY(shown);
    QVERIFY(!shown->isVisible());
    QCOMPARE(item(frameItem), shown.data());
}

void TestMainWindow::narrowWindowShortensTopBar()
{
    // A normal window, wide at first.
    store()->setValue("window/windowX", 0);
    store()->setValue("window/windowY", 30);
    store()->setValue("window/windowWidth", 1280);
    store()->setValue("window/windowHeight", 700);
    store()->setValue("window/windowState", 0);
    QVERIFY(load());
    QQuickItem *name = item("frameNameLabel");
    QQuickItem *selected = item("selectedLabel");
    // Scene x of an item's right and left edges. This compares items that sit in different parents
    // of the top bar.
    const auto right = [](QQuickItem *i) { return i->mapToScene(QPointF(i->width(), 0)).x(); };
    const auto left = [](QQuickItem *i) { return i->mapToScene(QPointF()).x(); };

    QCOMPARE(m_window->width(), 1280);
    QTRY_VERIFY(QmlDriver::isShown(name));
    // Wide enough for the long form of the selection label.
    QVERIFY2(selected->property("text").toString().startsWith("Selected: "), qPrintable(selected->property("text").toString()));

    // Narrow: the effects tool bar keeps every control clear of the donation button.
    m_window->setWidth(700);
    QmlDriver::settle(m_window);
    QTRY_VERIFY(!QmlDriver::isShown(name));
    QQuickItem *donate = item("donateButton");
    // Each tool-bar control must still be shown and must end at or before the donation button's
    // left edge.
    for (const char *control : {"newButton", "openButton", "saveButton", "saveAsButton", "importButton",
                                "writeButton", "undoLastWriteButton", "pedalFilesButton", "memoryGauge", "selectedLabel"}) {
        QQuickItem *c = item(control);
        QVERIFY2(c && QmlDriver::isShown(c), control);
        QVERIFY2(right(c) <= left(donate), control);
    }
    // The selection label is shortened to the form "n/m".
    QVERIFY2(QRegularExpression("^\\d+/\\d+$").match(selected->property("text").toString()).hasMatch(),
             qPrintable(selected->property("text").toString()));
    // The connection label must not run into the first tool-bar button.
    QVERIFY(right(item("connectionLabel")) <= left(item("newButton")));

    // A frame without a tool bar of its own keeps its name.
    QVERIFY(QmlDriver::click(item("settingsFrameButton")));
    QTRY_VERIFY(QmlDriver::isShown(name));
    QCOMPARE(name->property("text").toString(), QStringLiteral("Settings"));
}

void TestMainWindow::developerFramesFollowBuild()
{
    QVERIFY(load());
    AppGlobalVariables *g = AppGlobalVariables::instance();
    // The experimental frame's button shows in debug or test builds, the custom-effects button
    // only in debug builds, and settings in every build.
    QCOMPARE(QmlDriver::isShown(item("experimentalFrameButton")), g->isDebug() || g->isTest());
    QCOMPARE(QmlDriver::isShown(item("customEffectsFrameButton")), g->isDebug());
    QVERIFY(QmlDriver::isShown(item("settingsFrameButton")));
}

void TestMainWindow::updateButtonFollowsAvailability()
{
    QVERIFY(load());
    // The flag was cleared in init(), and the update check at start is off, so the button starts
    // hidden.
    QVERIFY(!QmlDriver::isShown(item("updateProgramButton")));
    AppGlobalVariables::instance()->setAppUpdateAvailable(true);
    QTRY_VERIFY(QmlDriver::isShown(item("updateProgramButton")));
    // It acts as a plain button, not a frame toggle like the side buttons.
    QVERIFY(!item("updateProgramButton")->property("checkable").toBool());
}

void TestMainWindow::selectorStartsAtStoredModel()
{
    // The selector's indexes match DeviceManager's numbering, so the stored enum value is also the
    // expected currentIndex.
    store()->setValue("main/lastActiveDevice", int(DeviceManager::G3n));
    QVERIFY(load());
    QQuickItem *selector = item("deviceSelector");
    QCOMPARE(selector->property("currentIndex").toInt(), int(DeviceManager::G3n));
    QCOMPARE(AppGlobalVariables::instance()->currentDeviceIndex(), int(DeviceManager::G3n));
    QCOMPARE(AppGlobalVariables::instance()->currentEffectGeneration(), quint8(2));
    QCOMPARE(selector->property("currentText").toString(), QStringLiteral("G3n"));
    // A stored model is only a selection. No pedal is connected at start.
    QCOMPARE(item("connectionLabel")->property("text").toString(), QStringLiteral("Not connected"));
    QVERIFY(!AppGlobalVariables::instance()->isDeviceConnected());
}

void TestMainWindow::connectingPedalIsSelected()
{
    QVERIFY(load());
    QQuickItem *selector = item("deviceSelector");
    // With an empty store the selector starts at index 0.
    QCOMPARE(selector->property("currentIndex").toInt(), 0);
    // Connecting a pedal moves the selector to its model and saves that model as
    // lastSelectedDevice.
    DeviceManager::instance()->deviceConnected(DeviceManager::B1on);
    QTRY_COMPARE(selector->property("currentIndex").toInt(), int(DeviceManager::B1on));
    QTRY_COMPARE(item("connectionLabel")->property("text").toString(), QStringLiteral("Connected"));
    QVERIFY(AppGlobalVariables::instance()->isDeviceConnected());
    QCOMPARE(AppGlobalVariables::instance()->currentDeviceIndex(), int(DeviceManager::B1on));
    QTRY_COMPARE(shared("AppSettings")->property("lastSelectedDevice").toInt(), int(DeviceManager::B1on));

    // Choosing another model shows that one's state; the pedal goes away.
    selector->setProperty("currentIndex", int(DeviceManager::G1on));
    QTRY_COMPARE(item("connectionLabel")->property("text").toString(), QStringLiteral("Not connected"));
    QVERIFY(!AppGlobalVariables::instance()->isDeviceConnected());
    // Going back to B1on shows it connected again without a new deviceConnected call.
    selector->setProperty("currentIndex", int(DeviceManager::B1on));
    QTRY_VERIFY(AppGlobalVariables::instance()->isDeviceConnected());
    DeviceManager::instance()->deviceDisconnected(DeviceManager::B1on);
    QTRY_COMPARE(item("connectionLabel")->property("text").toString(), QStringLiteral("Not connected"));
    QVERIFY(!AppGlobalVariables::instance()->isDeviceConnected());
}

// Columns: whether each generation's list failed to open at start, and the messages expected, in
// that order.
void TestMainWindow::startupListErrors_data()
{
    QTest::addColumn<bool>("gen1");
    QTest::addColumn<bool>("gen2");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("both") << true << true << QStringList{"first list broken", "second list broken"};
    QTest::newRow("first only") << true << false << QStringList{"first list broken"};
    QTest::newRow("second only") << false << true << QStringList{"second list broken"};
}

void TestMainWindow::startupListErrors()
{
    QFETCH(bool, gen1);
    QFETCH(bool, gen2);
    QFETCH(QStringList, messages);

    AppGlobalVariables *g = AppGlobalVariables::instance();
    // Both list paths are stored so the test can see which ones are dropped after an error.
    store()->setValue("effectFileSaveSettings/lastUsedEffectListFileGen1", "file:///nowhere/one.stv");
    store()->setValue("effectFileSaveSettings/lastUsedEffectListFileGen2", "file:///nowhere/two.stv");
    // The texts are set before the flags, and both before load(), so the window finds them when it
    // starts.
    g->setStartupOpenFileGen1Text("first list broken");
    g->setStartupOpenFileGen2Text("second list broken");
    g->setStartupOpenFileGen1Error(gen1);
    g->setStartupOpenFileGen2Error(gen2);
    QVERIFY(load());

    QObject *dialog = shared("AppDialog");
    // One dialog per broken list, the first generation's first. Icon 1 differs from the 0 that
    // infoShown() in the pedal-files test takes as information.
    for (const QString &message : messages) {
        QTRY_VERIFY(dialog->property("opened").toBool());
        QCOMPARE(dialog->property("message").toString(), message);
        QCOMPARE(dialog->property("icon").toInt(), 1);
        QVERIFY(answerDialog("okButton"));
        // Gives the dialog time to close before the next message is checked, so the opened check
        // does not pass on the old dialog.
        QTest::qWait(20);
    }
    QTRY_VERIFY(!dialog->property("visible").toBool());
    // Both flags are cleared once shown. Only a broken list's stored path is emptied, and a good
    // one is kept.
    QVERIFY(!g->startupOpenFileGen1Error());
    QVERIFY(!g->startupOpenFileGen2Error());
    QObject *settings = shared("AppSettings");
    QCOMPARE(settings->property("lastUsedEffectListFileGen1").toString().isEmpty(), gen1);
    QCOMPARE(settings->property("lastUsedEffectListFileGen2").toString().isEmpty(), gen2);
}

void TestMainWindow::fatalErrorHidesFramesAndQuits()
{
    AppGlobalVariables::instance()->setFatalErrorText(
        QStringLiteral("File \"drums.dat\" not found, reinstall application"));
    // Set before load(), so the window starts in the fatal state.
    AppGlobalVariables::instance()->setIsFatalError(true);
    QVERIFY(load());
    // Made after load(), which is early enough: quit comes only after OK is clicked.
    QSignalSpy quit(m_engine, &QQmlEngine::quit);
    QObject *dialog = shared("AppDialog");
    QTRY_VERIFY(dialog->property("opened").toBool());
    QCOMPARE(QmlDriver::findItem(dialog, "titleLabel")->property("text").toString(), QStringLiteral("Fatal error"));
    QCOMPARE(dialog->property("message").toString(),
             QStringLiteral("File \"drums.dat\" not found, reinstall application"));
    // The frames stay hidden behind the fatal error.
    QVERIFY(!item("frameStack")->isVisible());
    QVERIFY(answerDialog("okButton"));
    QTRY_COMPARE(quit.count(), 1);
}

void TestMainWindow::closingQuitsWithNothingUnsaved()
{
    QVERIFY(load());
    QSignalSpy quit(m_engine, &QQmlEngine::quit);
    m_window->close();
    // One close gives exactly one quit.
    QTRY_COMPARE(quit.count(), 1);
    // The close itself is refused: the program ends through quit.
    QVERIFY(m_window->isVisible());
}

STOMPVAULT_GUI_TEST_MAIN(TestMainWindow)

#include "tst_mainwindow.moc"

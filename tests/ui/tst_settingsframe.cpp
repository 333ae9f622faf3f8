// The settings frame on its own, offscreen, under a Russian system locale: creation
// writes no setting, the language follows the system without storing it, the backend
// options are pushed into AppGlobalVariables, restart notices, and the folder rows.
#include "testsupport.h"
#include "app/AppGlobalVariables.h"
#include "app/Translator.h"
#include "device/DeviceManager.h"
#include "operations/ThreadManager.h"
#include "qmldriver.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QtTest>

namespace {
// Loaded by open(). The window is created visible so that QTest::qWaitForWindowExposed in open()
// can succeed, and StoredOptions applies the stored options once the window is complete.
const char *const frameSource = R"(
import QtQuick 2.15
import QtQuick.Window 2.15
import "SettingsFrame"
Window {
    width: 1100; height: 1300; visible: true
    SettingsFrame { anchors.fill: parent }
    // As the program does at start, before the frame is first shown.
    StoredOptions { Component.onCompleted: apply() }
}
)";

// The program's start without the settings frame: the stored options alone.
const char *const optionsSource = R"(
import QtQuick 2.15
import "SettingsFrame"
StoredOptions { Component.onCompleted: apply() }
)";

// Everything in the store, read afresh from its file.
QVariantMap storeContents()
{
    // A new QSettings is opened on each call rather than the shared one from AppGlobalVariables.
    // The snapshot then holds only what has reached the file, for example after cleanup() has
    // deleted the engine.
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Stompvault"),
                    QStringLiteral("Stompvault 2"));
    QVariantMap all;
    // Keys come back with their group, such as "main/translatorIndex", in the same form that
    // prepareStore writes them and that the tests look up.
    for (const QString &key : store.allKeys())
        all.insert(key, store.value(key));
    return all;
}

// Keeps the event loop turning for at least ms milliseconds, in slices of up to 20 ms, so that
// anything queued or timed during that span runs. It returns at the first check after the time has
// passed.
void wait(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}
}

// Each test fills the shared store through prepareStore and usually builds the frame with open().
// After every test function the framework calls cleanup(), which removes the window and then the
// engine. Translator, AppGlobalVariables and ThreadManager are singletons that outlive each test,
// so init() and some tests reset them.
class TestSettingsFrame : public QObject
{
    Q_OBJECT
private slots:
    // Confirms that the environment set in main reached QLocale. The "follow the system" cases
    // expect Russian, and they would be meaningless under any other locale.
    void initTestCase();
    // Puts the shared language back to English with no stored translator name before each test, so
    // a language chosen in one test cannot carry into the next.
    void init();
    void cleanup();

    void openingWritesNothing_data();
    void openingWritesNothing();
    void languageFollowsRussianSystem();
    void listsKeepSelectionOnLanguageSwitch();
    void optionsPushedIntoGlobals_data();
    void optionsPushedIntoGlobals();
    void transferSpeed_data();
    void transferSpeed();
    void undoFoldersKept_data();
    void undoFoldersKept();
    void storedOptionsTakeEffectWithoutFrame_data();
    void storedOptionsTakeEffectWithoutFrame();
    void restartNotices_data();
    void restartNotices();
    void zd2RowsFollowReadSwitch();
    void folderLabel_data();
    void folderLabel();

private:
    // The whole store is cleared first, so each case starts from exactly the given keys. sync()
    // writes them to the file, where storeContents() and a freshly created engine can read them.
    void prepareStore(const QVariantMap &values);
    // Returns false if the QML fails to create or the window is never exposed. m_engine is set
    // even on failure, so cleanup() still deletes it.
    bool open();
    QQuickItem *item(const QString &name) { return QmlDriver::findItem(m_window, name); }
    QObject *settings() { return QmlDriver::singleton(m_engine, "AppSettings"); }
    QObject *dialog() { return QmlDriver::singleton(m_engine, "AppDialog"); }

    // Both objects are owned by the test and deleted only in cleanup(), window first. They stay
    // null between tests.
    QQmlEngine *m_engine = nullptr;
    QQuickWindow *m_window = nullptr;
};

void TestSettingsFrame::initTestCase()
{
    QCOMPARE(QLocale::system().name(), QStringLiteral("ru_RU"));
    QmlDriver::registerAll();
}

void TestSettingsFrame::init()
{
    Translator::instance()->setTranslation(QStringLiteral("en_EN"));
    AppGlobalVariables::instance()->setTranslatorName(QString());
}

void TestSettingsFrame::cleanup()
{
    // The window goes before the engine that created its items.
    delete m_window;
    m_window = nullptr;
    delete m_engine; // flushes what the settings wrote
    m_engine = nullptr;
}

void TestSettingsFrame::prepareStore(const QVariantMap &values)
{
    QSettings *store = AppGlobalVariables::instance()->settings();
    store->clear();
    for (auto it = values.begin(); it != values.end(); ++it)
        store->setValue(it.key(), it.value());
    store->sync();
}

bool TestSettingsFrame::open()
{
    m_engine = new QQmlEngine();
    m_window = qobject_cast<QQuickWindow *>(QmlDriver::create(m_engine, frameSource));
    if (!m_window || !QTest::qWaitForWindowExposed(m_window))
        return false;
    QmlDriver::settle(m_window);
    return true;
}

// Each row holds the raw store contents before opening. As languageFollowsRussianSystem shows, 999
// stands for following the system.
void TestSettingsFrame::openingWritesNothing_data()
{
    QTest::addColumn<QVariantMap>("stored");
    QTest::newRow("follow the system") << QVariantMap{{"main/translatorIndex", 999}};
    QTest::newRow("English") << QVariantMap{{"main/translatorIndex", 0}, {"main/themeIndex", 0}};
    QTest::newRow("options off") << QVariantMap{{"main/translatorIndex", 1}, {"main/writeDrums", false},
                                                {"main/writeShrinkedEffects", false},
                                                {"main/readEffectsZd2FromFolder", true},
                                                {"effectFileSaveSettings/saveEffectListFileAtExitProgram", 2}};
}

// Two runs start from the same store: one creates only the AppSettings singleton, and the other
// opens the whole frame. Their store contents must match, so any key the frame writes beyond the
// settings' own defaults fails the test. The stored index must also survive, for example 999 stays
// 999 and is not turned into the shown 1.
void TestSettingsFrame::openingWritesNothing()
{
    QFETCH(QVariantMap, stored);

    // What the settings alone leave in the store (they add the defaults of absent keys).
    prepareStore(stored);
    {
        // A separate local engine. Leaving the block destroys it and so flushes its writes, just
        // as cleanup() does for the frame.
        QQmlEngine engine;
        QVERIFY(QmlDriver::singleton(&engine, "AppSettings"));
        // Gives this run the same 700 ms of event processing that the frame run gets after open().
        wait(700);
    }
    const QVariantMap withoutFrame = storeContents();

    prepareStore(stored);
    QVERIFY(open());
    wait(700);
    // Called here so that the engine is deleted and the store is flushed before it is read. The
    // framework's own later call to cleanup() finds null pointers and deletes nothing.
    cleanup();
    QCOMPARE(storeContents(), withoutFrame);
    QCOMPARE(storeContents().value("main/translatorIndex").toInt(), stored.value("main/translatorIndex").toInt());
}

void TestSettingsFrame::languageFollowsRussianSystem()
{
    prepareStore({{"main/translatorIndex", 999}});
    QVERIFY(open());
    QQuickItem *list = item("languageList");
    // With 999 stored under a Russian system, the list shows index 1 (Russian). The name and
    // catalogue are applied and the theme list is already translated, yet the settings still hold
    // 999, so following the system is never written as a choice.
    QCOMPARE(list->property("currentIndex").toInt(), 1);
    QCOMPARE(list->property("displayText").toString(), QStringLiteral("Русский"));
    QCOMPARE(AppGlobalVariables::instance()->translatorName(), QStringLiteral("ru_RU"));
    QVERIFY(Translator::instance()->isCatalogueInstalled());
    QCOMPARE(item("themeList")->property("displayText").toString(), QStringLiteral("Тёмная"));
    QCOMPARE(settings()->property("translatorIndex").toInt(), 999);

    // The user's choice is stored and applied at once, there and back.
    list->setProperty("currentIndex", 0);
    // Setting currentIndex acts as the user's pick. It stores 0 at once and switches to en_EN,
    // which removes the catalogue and turns the theme entry back to English.
    QCOMPARE(settings()->property("translatorIndex").toInt(), 0);
    QCOMPARE(AppGlobalVariables::instance()->translatorName(), QStringLiteral("en_EN"));
    QVERIFY(!Translator::instance()->isCatalogueInstalled());
    QCOMPARE(item("themeList")->property("displayText").toString(), QStringLiteral("Dark"));
    list->setProperty("currentIndex", 1);
    QCOMPARE(settings()->property("translatorIndex").toInt(), 1);
    QCOMPARE(item("themeList")->property("displayText").toString(), QStringLiteral("Тёмная"));
}

// Checks that translating the list entries leaves the selected index and the stored value alone,
// both for the at-exit list (index 2) and for the icon contrast list (0).
void TestSettingsFrame::listsKeepSelectionOnLanguageSwitch()
{
    prepareStore({{"main/translatorIndex", 0}, {"effectFileSaveSettings/saveEffectListFileAtExitProgram", 2},
                  {"EffectsFrame/effectIconContrast", 0}});
    QVERIFY(open());
    QQuickItem *atExit = item("atExitList");
    QCOMPARE(atExit->property("currentIndex").toInt(), 2);
    QCOMPARE(atExit->property("displayText").toString(), QStringLiteral("Don't save"));
    QCOMPARE(item("iconContrastList")->property("displayText").toString(), QStringLiteral("Low"));

    // The language is switched through Translator directly, not through the language list, so only
    // the entries' text is rebuilt.
    Translator::instance()->setTranslation(QStringLiteral("ru_RU"));
    QCOMPARE(atExit->property("currentIndex").toInt(), 2);
    QCOMPARE(atExit->property("displayText").toString(), QStringLiteral("Не сохранять"));
    QCOMPARE(item("iconContrastList")->property("displayText").toString(), QStringLiteral("Низкая"));
    // Rebuilding the entries is not a choice of the user.
    QCOMPARE(settings()->property("saveEffectListFileAtExitProgram").toInt(), 2);
    QCOMPARE(settings()->property("effectIconContrast").toInt(), 0);
    // English again, to show the entry translates back while it stays selected.
    Translator::instance()->setTranslation(QStringLiteral("en_EN"));
    QCOMPARE(atExit->property("displayText").toString(), QStringLiteral("Don't save"));
}

// Each row gives the control's objectName, the key (stored under "main/" and read back as an
// AppSettings property) and the AppGlobalVariables property. The key and global names happen to be
// equal, but they are read from separate columns.
void TestSettingsFrame::optionsPushedIntoGlobals_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("global");
    QTest::newRow("shrinked") << "writeShrinkedEffectsSwitch" << "writeShrinkedEffects"
                              << QByteArray("writeShrinkedEffects");
    QTest::newRow("newer") << "checkForNewerVersionSwitch" << "checkForNewerVersionOfEffects"
                           << QByteArray("checkForNewerVersionOfEffects");
    QTest::newRow("smaller") << "checkForSmallerSizeSwitch" << "checkForSmallerSizeEffects"
                             << QByteArray("checkForSmallerSizeEffects");
    QTest::newRow("drums") << "writeDrumsSwitch" << "writeDrums" << QByteArray("writeDrums");
}

void TestSettingsFrame::optionsPushedIntoGlobals()
{
    QFETCH(QString, control);
    QFETCH(QString, key);
    QFETCH(QByteArray, global);

    AppGlobalVariables *globals = AppGlobalVariables::instance();
    // The global is first set to true, so reading false after open() proves that the stored false
    // was pushed at start and is not a leftover.
    globals->setProperty(global, true);
    prepareStore({{"main/translatorIndex", 0}, {"main/" + key, false}});
    QVERIFY(open());
    QCOMPARE(globals->property(global).toBool(), false);
    QCOMPARE(item(control)->property("checked").toBool(), false);

    // One click turns the switch on. The settings and the global must follow at once.
    QVERIFY(QmlDriver::click(item(control)));
    QCOMPARE(item(control)->property("checked").toBool(), true);
    QCOMPARE(settings()->property(key.toUtf8()).toBool(), true);
    QCOMPARE(globals->property(global).toBool(), true);
    // These options raise no notice, unlike the switches in restartNotices.
    QVERIFY(!dialog()->property("visible").toBool());
}

// The transfer speed list shows the stored speed (Fast where none or an unknown one is
// stored), the backend waits at it, and the user's choice is stored and applied at once.
void TestSettingsFrame::transferSpeed_data()
{
    // Columns: the raw store, the English and Russian text expected to be shown, and the other
    // entry that the user then picks.
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("shownInRussian");
    QTest::addColumn<QString>("picked");
    QTest::newRow("nothing stored") << QVariantMap{{"main/translatorIndex", 0}} << "Fast" << "Быстрая"
                                    << "Compatible";
    QTest::newRow("fast stored") << QVariantMap{{"main/translatorIndex", 0}, {"main/transferSpeed", "Fast"}}
                                 << "Fast" << "Быстрая" << "Compatible";
    QTest::newRow("compatible stored")
        << QVariantMap{{"main/translatorIndex", 0}, {"main/transferSpeed", "Compatible"}} << "Compatible"
        << "Совместимая" << "Fast";
    QTest::newRow("unknown stored") << QVariantMap{{"main/translatorIndex", 0}, {"main/transferSpeed", "Turbo"}}
                                    << "Fast" << "Быстрая" << "Compatible";
}

void TestSettingsFrame::transferSpeed()
{
    QFETCH(QVariantMap, stored);
    QFETCH(QString, shown);
    QFETCH(QString, shownInRussian);
    QFETCH(QString, picked);

    ThreadManager *threads = ThreadManager::instance();
    // The backend starts at the speed opposite to the one expected, for example Compatible when
    // Fast should be shown. Matching after open() then proves that the stored or default speed was
    // pushed.
    threads->setTransferSpeed(shown == QLatin1String("Fast") ? "Compatible" : "Fast");
    prepareStore(stored);
    QVERIFY(open());
    QQuickItem *list = item("transferSpeedList");
    QVERIFY(QmlDriver::isShown(list));
    QCOMPARE(list->property("displayText").toString(), shown);
    QCOMPARE(threads->transferSpeed(), shown);
    // Even when nothing or "Turbo" is stored, the settings property reads Fast.
    QCOMPARE(settings()->property("transferSpeed").toString(), shown);

    Translator::instance()->setTranslation(QStringLiteral("ru_RU"));
    QCOMPARE(list->property("displayText").toString(), shownInRussian);
    Translator::instance()->setTranslation(QStringLiteral("en_EN"));

    // The user opens the list and takes the other entry.
    QVERIFY(QmlDriver::click(list));
    QTRY_VERIFY(list->property("popup").value<QObject *>()->property("opened").toBool());
    // Up reaches Fast and Down reaches Compatible, which assumes Fast is the entry above
    // Compatible in the open popup.
    QTest::keyClick(m_window, picked == QLatin1String("Fast") ? Qt::Key_Up : Qt::Key_Down);
    QTest::keyClick(m_window, Qt::Key_Return);
    QTRY_COMPARE(list->property("displayText").toString(), picked);
    QCOMPARE(threads->transferSpeed(), picked);
    QCOMPARE(settings()->property("transferSpeed").toString(), picked);
    // Deleting the engine flushes the choice to the file that storeContents() reads.
    cleanup();
    QCOMPARE(storeContents().value("main/transferSpeed").toString(), picked);
    // ThreadManager outlives the test, so its speed goes back to Fast for the tests that follow.
    threads->setTransferSpeed("Fast");
}

void TestSettingsFrame::undoFoldersKept_data()
{
    // An invalid QVariant leaves the key out of the store. The rows expect 10 when the value is
    // absent or not a number, and a value brought into 1..100 otherwise: 0 gives 1 and 5000 gives
    // 100.
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("kept"); // what the next write keeps, before the user changes it
    QTest::newRow("nothing stored") << QVariant() << 10 << 10;
    QTest::newRow("three") << QVariant(3) << 3 << 3;
    QTest::newRow("zero keeps one") << QVariant(0) << 1 << 1;
    QTest::newRow("far too many") << QVariant(5000) << 100 << 100;
    QTest::newRow("not a number") << QVariant("many") << 10 << 10;
}

void TestSettingsFrame::undoFoldersKept()
{
    QFETCH(QVariant, stored);
    QFETCH(int, shown);
    QFETCH(int, kept);
    QVariantMap values{{"main/translatorIndex", 0}};
    if (stored.isValid())
        values.insert("main/undoFoldersKept", stored);
    prepareStore(values);
    // A second-generation pedal in normal mode: its writes keep undo folders.
    AppGlobalVariables::instance()->setCurrentDeviceIndex(DeviceManager::G1_Four);
    AppGlobalVariables::instance()->setIsNormalMode(true);
    QVERIFY(open());
    ThreadManager *threads = ThreadManager::instance();
    // A non-empty root shows that the undo recording was set up when the frame opened.
    QVERIFY(!threads->undoRecording().root.isEmpty());
    QCOMPARE(threads->undoRecording().kept, kept);
    QQuickItem *box = item("undoFoldersKeptBox");
    QVERIFY(QmlDriver::isShown(box));
    QCOMPARE(box->property("value").toInt(), shown);

    // The user steps the number with the keyboard (up from the lowest): the store and the next write follow.
    box->forceActiveFocus();
    // From the lowest value 1, Down would change nothing, so the test steps up to 2. Otherwise it
    // steps down: 10 becomes 9, 3 becomes 2, and 100 becomes 99.
    QTest::keyClick(m_window, shown == 1 ? Qt::Key_Up : Qt::Key_Down);
    const int chosen = shown == 1 ? 2 : shown - 1;
    QTRY_COMPARE(box->property("value").toInt(), chosen);
    QTRY_COMPARE(settings()->property("undoFoldersKept").toInt(), chosen);
    cleanup();
    QCOMPARE(storeContents().value("main/undoFoldersKept").toInt(), chosen);
    // sync() on the shared QSettings also reloads what the engine's teardown wrote to the file.
    // The backend's kept count is checked only after that.
    AppGlobalVariables::instance()->settings()->sync();
    QCOMPARE(threads->undoRecording().kept, chosen);
}

// The settings frame is made when first shown: the stored language and backend options
// take effect at start without it, and nothing is written.
void TestSettingsFrame::storedOptionsTakeEffectWithoutFrame_data()
{
    // Columns: the raw store, the translator name expected at start, and whether the four backend
    // options should end up on.
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("optionsOn");
    QTest::newRow("follow the Russian system, options off")
        << QVariantMap{{"main/translatorIndex", 999}, {"main/writeShrinkedEffects", false},
                       {"main/checkForNewerVersionOfEffects", false}, {"main/checkForSmallerSizeEffects", false},
                       {"main/writeDrums", false}}
        << "ru_RU" << false;
    QTest::newRow("English stored, options on")
        << QVariantMap{{"main/translatorIndex", 0}, {"main/writeShrinkedEffects", true},
                       {"main/checkForNewerVersionOfEffects", true}, {"main/checkForSmallerSizeEffects", true},
                       {"main/writeDrums", true}}
        << "en_EN" << true;
    QTest::newRow("Russian stored, nothing else stored (options on by default)")
        << QVariantMap{{"main/translatorIndex", 1}} << "ru_RU" << true;
}

void TestSettingsFrame::storedOptionsTakeEffectWithoutFrame()
{
    QFETCH(QVariantMap, stored);
    QFETCH(QString, language);
    QFETCH(bool, optionsOn);

    AppGlobalVariables *globals = AppGlobalVariables::instance();
    const QList<QByteArray> options = {"writeShrinkedEffects", "checkForNewerVersionOfEffects",
                                       "checkForSmallerSizeEffects", "writeDrums"};
    // Each global starts opposite to the expected value, so a pass proves that
    // StoredOptions.apply() set it.
    for (const QByteArray &name : options)
        globals->setProperty(name, !optionsOn);
    prepareStore(stored);
    const QVariantMap before = storeContents();

    m_engine = new QQmlEngine();
    // Only StoredOptions is created here, with no window or frame. The scoped pointer removes it
    // before the engine is deleted.
    QScopedPointer<QObject> startOptions(QmlDriver::create(m_engine, optionsSource));
    QVERIFY(startOptions);
    QCOMPARE(globals->translatorName(), language);
    QCOMPARE(Translator::instance()->isCatalogueInstalled(), language == QLatin1String("ru_RU"));
    for (const QByteArray &name : options)
        QVERIFY2(globals->property(name).toBool() == optionsOn, name.constData());
    // The settings keep the stored index, for example 999 rather than the applied Russian 1.
    QCOMPARE(settings()->property("translatorIndex").toInt(), stored.value("main/translatorIndex").toInt());
    startOptions.reset();
    delete m_engine;
    m_engine = nullptr;
    const QVariantMap after = storeContents();
    // Only keys present beforehand are compared, so defaults added for absent keys are allowed.
    // The values are compared as text, so a value read back from the file matches the one written
    // with its original type.
    for (auto it = before.begin(); it != before.end(); ++it)
        QCOMPARE(after.value(it.key()).toString(), it.value().toString());
}

// Each row names the switch, its key, the stored state before one click, and the notice expected
// after it. An empty notice means no dialog may appear.
void TestSettingsFrame::restartNotices_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("storedOn");
    QTest::addColumn<QString>("notice");

    const QString reading = "Effects are read from the folder from the next start of the program";
    const QString restart = "The changes will take effect after restarting the program";
    QTest::newRow("debug log on") << "enableDebugLogSwitch" << "enableDebugLog" << false
                                  << "The debug log is written from the next start of the program";
    QTest::newRow("debug log off") << "enableDebugLogSwitch" << "enableDebugLog" << true << QString();
    QTest::newRow("read ZDL on") << "readZdlSwitch" << "readEffectsZdlFromFolder" << false << reading;
    QTest::newRow("read ZD2 on") << "readZd2Switch" << "readEffectsZd2FromFolder" << false << reading;
    QTest::newRow("read ZD2 off") << "readZd2Switch" << "readEffectsZd2FromFolder" << true << QString();
    QTest::newRow("prefer ZDL on") << "zdlPreferSwitch" << "effectsZdlPreferLoadFromFolder" << false << restart;
    QTest::newRow("prefer ZD2 off") << "zd2PreferSwitch" << "effectsZd2PreferLoadFromFolder" << true << restart;
    QTest::newRow("update check, none") << "checkUpdatesOnStartupSwitch" << "checkUpdatesOnStartup" << true
                                        << QString();
}

void TestSettingsFrame::restartNotices()
{
    QFETCH(QString, control);
    QFETCH(QString, key);
    QFETCH(bool, storedOn);
    QFETCH(QString, notice);

    // The folder switches are reachable only while reading from folders is on.
    QVariantMap stored{{"main/translatorIndex", 0}, {"main/readEffectsZdlFromFolder", true},
                       {"main/readEffectsZd2FromFolder", true}};
    // The row's key is stored in the given state, overriding the folder-reading keys above when it
    // is one of them, and the click then flips it.
    stored.insert("main/" + key, storedOn);
    prepareStore(stored);
    QVERIFY(open());
    QVERIFY(QmlDriver::click(item(control)));
    QCOMPARE(settings()->property(key.toUtf8()).toBool(), !storedOn);
    if (notice.isEmpty()) {
        // With no dialog expected there is nothing to wait for, so a short pause lets any pending
        // opening show before the check.
        QTest::qWait(50);
        QVERIFY(!dialog()->property("visible").toBool());
        return;
    }
    QTRY_VERIFY(dialog()->property("opened").toBool());
    QCOMPARE(dialog()->property("message").toString(), notice);
    QCOMPARE(dialog()->property("frameTitle").toString(), QStringLiteral("Information"));
    // The notice is dismissed through its okButton, after which the dialog must hide.
    QVERIFY(QmlDriver::click(QmlDriver::findItem(dialog(), "okButton")));
    QTRY_VERIFY(!dialog()->property("visible").toBool());
}

void TestSettingsFrame::zd2RowsFollowReadSwitch()
{
    // Reading ZD2 from the folder is on, with a path and both replace options set. ZDL reading is
    // not stored, so its rows stay disabled throughout.
    prepareStore({{"main/translatorIndex", 0}, {"main/readEffectsZd2FromFolder", true},
                  {"main/effectsZd2FolderPath", "file:///tmp/zd2"}, {"main/effectsZd2PreferLoadFromFolder", true},
                  {"main/replaceTypeNumberZd2", true}, {"main/replace0xCIndexZd2", true}});
    QVERIFY(open());
    const QStringList rows{"zd2FolderRowButton", "zd2PreferSwitch", "replaceTypeNumberSwitch", "replace0xCIndexSwitch"};
    for (const QString &row : rows)
        QVERIFY2(item(row)->isEnabled(), qPrintable(row));
    // The ZDL rows follow their own switch.
    QVERIFY(!item("zdlFolderRowButton")->isEnabled());
    QVERIFY(!item("zdlPreferSwitch")->isEnabled());

    // Turning ZD2 reading off disables its rows but keeps their stored values and the checked
    // state of the switches.
    QVERIFY(QmlDriver::click(item("readZd2Switch")));
    for (const QString &row : rows)
        QVERIFY2(!item(row)->isEnabled(), qPrintable(row));
    QCOMPARE(settings()->property("effectsZd2FolderPath").toString(), QStringLiteral("file:///tmp/zd2"));
    QCOMPARE(settings()->property("effectsZd2PreferLoadFromFolder").toBool(), true);
    QCOMPARE(settings()->property("replaceTypeNumberZd2").toBool(), true);
    QCOMPARE(settings()->property("replace0xCIndexZd2").toBool(), true);
    QCOMPARE(item("replace0xCIndexSwitch")->property("checked").toBool(), true);
}

void TestSettingsFrame::folderLabel_data()
{
    // An empty stored path shows "Folder not selected". A file URL is shown as the local path,
    // with its space kept.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("none") << QString() << "Folder not selected";
    QTest::newRow("folder") << "file:///home/user/zdl effects" << "/home/user/zdl effects";
}

void TestSettingsFrame::folderLabel()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    prepareStore({{"main/translatorIndex", 0}, {"main/readEffectsZdlFromFolder", true},
                  {"main/effectsZdlFolderPath", stored}});
    QVERIFY(open());
    QCOMPARE(item("zdlFolderRowPath")->property("text").toString(), shown);
    // A chosen folder is stored as its URL and shown as a path.
    QVERIFY(QMetaObject::invokeMethod(item("zdlFolderRow"), "choose", Q_ARG(QVariant, QStringLiteral("file:///data/new"))));
    QCOMPARE(settings()->property("effectsZdlFolderPath").toString(), QStringLiteral("file:///data/new"));
    QCOMPARE(item("zdlFolderRowPath")->property("text").toString(), QStringLiteral("/data/new"));
}

int main(int argc, char **argv)
{
    // A system whose language is the Russian of Russia.
    qputenv("LC_ALL", "ru_RU.UTF-8");
    // Both variables are set before QGuiApplication is created, so that QLocale::system() reports
    // ru_RU, as initTestCase checks.
    qputenv("LANG", "ru_RU.UTF-8");
    QGuiApplication app(argc, argv);
    // Called once the application exists and before qExec, so it takes effect before every test
    // function.
    TestSupport::useProgramNames();
    TestSettingsFrame test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settingsframe.moc"

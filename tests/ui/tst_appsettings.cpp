// The QML settings facade: load-time rules, language migration, old key names,
// defaults written on first load, and one store shared with the backend.
#include "app/AppGlobalVariables.h"
#include "guitestmain.h"
#include "qmldriver.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QSettings>
#include <QtTest>

// Each test writes raw values into the shared QSettings store, then makes a new QQmlEngine and
// reads the AppSettings or AppColors singleton from it, so the values pass through the facade's
// load step. Tests that check what the facade writes back delete the engine before reading the
// store.
class TestAppSettings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void loadTimeRules_data();
    void loadTimeRules();
    void languageMigration_data();
    void languageMigration();
    void renamedKeysKeepTheirValue_data();
    void renamedKeysKeepTheirValue();
    void absentKeysAreWrittenWithDefaults();
    void normalisedValueIsStoredBack();
    void qmlWriteIsReadByBackend();
    void backendWriteIsReadByQml();
    void colours_data();
    void colours();

private:
    // The same store the backend reads through AppGlobalVariables, which is what the shared-store
    // tests depend on.
    QSettings *store() { return AppGlobalVariables::instance()->settings(); }
    // A fresh engine, so the singletons read the store anew.
    QQmlEngine *newEngine();
    // A QPointer becomes null once the engine is deleted, so deleting it again (in a test and then
    // in init) does nothing.
    QPointer<QQmlEngine> m_engine;
};

QQmlEngine *TestAppSettings::newEngine()
{
    // Any earlier engine goes first, so only one engine's singletons read or write the store at a
    // time.
    delete m_engine;
    m_engine = new QQmlEngine(this);
    return m_engine;
}

void TestAppSettings::initTestCase()
{
    QmlDriver::registerAll();
    QVERIFY(store());
}

void TestAppSettings::init()
{
    delete m_engine; // flushes the QML side's pending writes
    // An empty store per test: absentKeysAreWrittenWithDefaults checks this.
    store()->clear();
    store()->sync();
}

void TestAppSettings::loadTimeRules_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("expected");

    // An out-of-range theme such as 7 falls back to 1 (dark), and text such as "0" is converted to
    // a number.
    QTest::newRow("theme 7 -> dark") << "main/themeIndex" << QVariant(7) << "themeIndex" << QVariant(1);
    QTest::newRow("theme light kept") << "main/themeIndex" << QVariant(0) << "themeIndex" << QVariant(0);
    QTest::newRow("theme as text") << "main/themeIndex" << QVariant("0") << "themeIndex" << QVariant(0);
    QTest::newRow("view 5 -> grouped") << "EffectsFrame/effectsView" << QVariant(5) << "effectsView" << QVariant(0);
    QTest::newRow("view -1 -> grouped") << "EffectsFrame/effectsView" << QVariant(-1) << "effectsView" << QVariant(0);
    QTest::newRow("table view kept") << "EffectsFrame/effectsView" << QVariant(2) << "effectsView" << QVariant(2);
    // An out-of-range scale falls back to the default 0.8, while 1.04 and "1.26" round to one
    // decimal, giving 1.0 and 1.3.
    QTest::newRow("group scale 2.0") << "EffectsFrame/effectGroupScale" << QVariant(2.0) << "effectGroupScale" << QVariant(0.8);
    QTest::newRow("group scale 1.04") << "EffectsFrame/effectGroupScale" << QVariant(1.04) << "effectGroupScale" << QVariant(1.0);
    QTest::newRow("group scale as text") << "EffectsFrame/effectGroupScale" << QVariant("1.26") << "effectGroupScale" << QVariant(1.3);
    // 0.46 rounds to 0.5, which is allowed; 0.44 rounds to 0.4, which is not, so the next row
    // expects 0.8.
    QTest::newRow("flow scale 0.46 rounds in") << "EffectsFrame/effectFlowScale" << QVariant(0.46) << "effectFlowScale" << QVariant(0.5);
    QTest::newRow("flow scale 0.44 out") << "EffectsFrame/effectFlowScale" << QVariant(0.44) << "effectFlowScale" << QVariant(0.8);
    QTest::newRow("table scale 1.6 out") << "EffectsFrame/tableScale" << QVariant(1.6) << "tableScale" << QVariant(1.0);
    QTest::newRow("table scale 1.5 kept") << "EffectsFrame/tableScale" << QVariant(1.5) << "tableScale" << QVariant(1.5);
    QTest::newRow("contrast 9") << "EffectsFrame/effectIconContrast" << QVariant(9) << "effectIconContrast" << QVariant(1);
    QTest::newRow("contrast high kept") << "EffectsFrame/effectIconContrast" << QVariant(2) << "effectIconContrast" << QVariant(2);
    // An unknown language index becomes 999, the same value the migration rows use for following
    // the system language.
    QTest::newRow("translator 5") << "main/translatorIndex" << QVariant(5) << "translatorIndex" << QVariant(999);
    QTest::newRow("at exit 3") << "effectFileSaveSettings/saveEffectListFileAtExitProgram" << QVariant(3) << "saveEffectListFileAtExitProgram" << QVariant(1);
    QTest::newRow("at exit nothing kept") << "effectFileSaveSettings/saveEffectListFileAtExitProgram" << QVariant(2) << "saveEffectListFileAtExitProgram" << QVariant(2);
    // 23 and -1 both fall back to 0, while 22 is kept, so 22 is the top accepted model.
    QTest::newRow("model 23") << "main/lastActiveDevice" << QVariant(23) << "lastSelectedDevice" << QVariant(0);
    QTest::newRow("model -1") << "main/lastActiveDevice" << QVariant(-1) << "lastSelectedDevice" << QVariant(0);
    QTest::newRow("model 22 kept") << "main/lastActiveDevice" << QVariant(22) << "lastSelectedDevice" << QVariant(22);
    // A negative build becomes 0, which is also what an unset skip reads as in tst_aboutframe.
    QTest::newRow("skip build -4") << "main/skipUpdateBuildNumber" << QVariant(-4) << "skipUpdateBuildNumber" << QVariant(0);
    QTest::newRow("skip build 30 kept") << "main/skipUpdateBuildNumber" << QVariant(30) << "skipUpdateBuildNumber" << QVariant(30);
    // Window coordinates are rounded to a whole number: 12.6 becomes 13.
    QTest::newRow("window x rounded") << "window/windowX" << QVariant(12.6) << "windowX" << QVariant(13.0);
    QTest::newRow("debug log on") << "main/enableDebugLog" << QVariant(true) << "enableDebugLog" << QVariant(true);
}

void TestAppSettings::loadTimeRules()
{
    QFETCH(QString, key);
    QFETCH(QVariant, stored);
    QFETCH(QString, property);
    QFETCH(QVariant, expected);

    store()->setValue(key, stored);
    QObject *settings = QmlDriver::singleton(newEngine(), "AppSettings");
    QVERIFY(settings);
    const QVariant actual = settings->property(qPrintable(property));
    // Doubles are compared within a tolerance because rounded values like 1.3 may differ in their
    // last bits. Everything else is compared as text, so an int 1 and a stored "1" match whatever
    // the variant type.
    if (expected.type() == QVariant::Double)
        QVERIFY2(qAbs(actual.toDouble() - expected.toDouble()) < 1e-9, qPrintable(actual.toString()));
    else
        QCOMPARE(actual.toString(), expected.toString());
}

void TestAppSettings::languageMigration_data()
{
    QTest::addColumn<QVariant>("version");
    QTest::addColumn<QVariant>("index");
    QTest::addColumn<int>("expectedIndex");

    // Version 0 with index 2 becomes 999, while version 1 keeps 2. Index 1 survives either way, an
    // unknown version 7 is treated like 0, and an empty store gives 999.
    QTest::newRow("old Chinese follows system") << QVariant(0) << QVariant(2) << 999;
    QTest::newRow("new Chinese kept") << QVariant(1) << QVariant(2) << 2;
    QTest::newRow("old Russian kept") << QVariant(0) << QVariant(1) << 1;
    QTest::newRow("bad version, Chinese") << QVariant(7) << QVariant(2) << 999;
    QTest::newRow("nothing stored") << QVariant() << QVariant() << 999;
}

void TestAppSettings::languageMigration()
{
    QFETCH(QVariant, version);
    QFETCH(QVariant, index);
    QFETCH(int, expectedIndex);

    if (version.isValid())
        store()->setValue("main/translatorVersion", version);
    if (index.isValid())
        store()->setValue("main/translatorIndex", index);
    QObject *settings = QmlDriver::singleton(newEngine(), "AppSettings");
    QVERIFY(settings);
    QCOMPARE(settings->property("translatorIndex").toInt(), expectedIndex);
    // Every case ends on version 1, even when the stored version was 7 or absent.
    QCOMPARE(settings->property("translatorVersion").toInt(), 1);
    // Deleting the engine makes the QML side write back, so the store can be checked for the
    // migrated values.
    delete m_engine;
    QCOMPARE(store()->value("main/translatorVersion").toInt(), 1);
    QCOMPARE(store()->value("main/translatorIndex").toInt(), expectedIndex);
}

void TestAppSettings::renamedKeysKeepTheirValue_data()
{
    QTest::addColumn<QString>("oldKey");
    QTest::addColumn<QString>("newKey");
    QTest::addColumn<QVariant>("newValue");
    QTest::addColumn<QString>("property");
    QTest::addColumn<int>("expected");

    // The old model key holds 12, which the new key's default of 0 cannot give; when the new key
    // holds 4 it takes precedence.
    QTest::newRow("model from old key") << "main/lastActiveEffect" << "main/lastActiveDevice" << QVariant() << "lastSelectedDevice" << 12;
    QTest::newRow("new model key wins") << "main/lastActiveEffect" << "main/lastActiveDevice" << QVariant(4) << "lastSelectedDevice" << 4;
    // The old at-exit key holds 0, against a default of 1 under the new key, so reading 0 proves
    // the old value was carried over.
    QTest::newRow("at-exit from old key") << "effectFileSaveSettings/saveEffectListFileAtExitingProgram"
                                          << "effectFileSaveSettings/saveEffectListFileAtExitProgram" << QVariant() << "saveEffectListFileAtExitProgram" << 0;
}

void TestAppSettings::renamedKeysKeepTheirValue()
{
    QFETCH(QString, oldKey);
    QFETCH(QString, newKey);
    QFETCH(QVariant, newValue);
    QFETCH(QString, property);
    QFETCH(int, expected);

    // Each old value is chosen to differ from the new key's default.
    store()->setValue(oldKey, oldKey.contains("lastActiveEffect") ? 12 : 0);
    if (newValue.isValid())
        store()->setValue(newKey, newValue);
    QObject *settings = QmlDriver::singleton(newEngine(), "AppSettings");
    QVERIFY(settings);
    QCOMPARE(settings->property(qPrintable(property)).toInt(), expected);
    delete m_engine;
    // After the write-back, the carried-over value sits under the new key.
    QCOMPARE(store()->value(newKey).toInt(), expected);
}

void TestAppSettings::absentKeysAreWrittenWithDefaults()
{
    QVERIFY(store()->allKeys().isEmpty());
    QVERIFY(QmlDriver::singleton(newEngine(), "AppSettings"));
    const QList<QPair<QString, QVariant>> defaults = {
        {"main/themeIndex", 1}, {"main/translatorIndex", 999}, {"main/writeDrums", true},
        {"main/lastActiveDevice", 0}, {"main/checkUpdatesOnStartup", true},
        {"main/enableDebugLog", false}, {"main/effectsZd2FolderPath", ""},
        {"effectFileSaveSettings/loadLastSevedEffectListFileAtStart", true},
        {"effectFileSaveSettings/saveEffectListFileAtExitProgram", 1},
        {"window/windowWidth", -1}, {"window/windowState", 0},
        {"EffectsFrame/effectGroupScale", 0.8}, {"EffectsFrame/tableScale", 1},
        {"EffectsFrame/effectIconContrast", 1}, {"Experimental/lastUsedFwBinFolder", ""}};
    for (const auto &entry : defaults) {
        QVERIFY2(store()->contains(entry.first), qPrintable(entry.first));
        // Compared as text so a stored 0.8 or true matches its expected value whatever type the
        // store returns.
        QCOMPARE(store()->value(entry.first).toString(), entry.second.toString());
    }
    // The old key names are never created.
    QVERIFY(!store()->contains("main/lastActiveEffect"));
}

void TestAppSettings::normalisedValueIsStoredBack()
{
    store()->setValue("main/themeIndex", 7);
    QVERIFY(QmlDriver::singleton(newEngine(), "AppSettings"));
    // No engine is deleted here, so QTRY waits until the corrected theme appears in the store.
    QTRY_COMPARE(store()->value("main/themeIndex").toInt(), 1);
}

void TestAppSettings::qmlWriteIsReadByBackend()
{
    QObject *settings = QmlDriver::singleton(newEngine(), "AppSettings");
    QVERIFY(settings);
    // setProperty returns true only when AppSettings declares that property.
    QVERIFY(settings->setProperty("enableDebugLog", true));
    QVERIFY(settings->setProperty("lastUsedEffectListFileGen2", "file:///tmp/list.stv"));
    QTRY_COMPARE(store()->value("main/enableDebugLog").toBool(), true);
    QTRY_COMPARE(store()->value("effectFileSaveSettings/lastUsedEffectListFileGen2").toString(),
                 QStringLiteral("file:///tmp/list.stv"));
}

void TestAppSettings::backendWriteIsReadByQml()
{
    // Written before the engine exists, so the singleton's load step reads them.
    store()->setValue("main/enableDeveloperFunctions", true);
    store()->setValue("EffectsFrame/effectsView", 1);
    QObject *settings = QmlDriver::singleton(newEngine(), "AppSettings");
    QVERIFY(settings);
    QCOMPARE(settings->property("enableDeveloperFunctions").toBool(), true);
    QCOMPARE(settings->property("effectsView").toInt(), 1);
}

void TestAppSettings::colours_data()
{
    QTest::addColumn<int>("theme");
    QTest::addColumn<int>("contrast");
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("primaryVariant");
    QTest::addColumn<double>("inactiveValue");

    // Background and primaryVariant depend only on the theme. The grey of onSurfaceInactive also
    // depends on contrast: it goes lighter in light (0.55 to 0.75) and darker in dark (0.60, 0.45,
    // 0.35).
    QTest::newRow("light low") << 0 << 0 << "#eaeaea" << "#ff9100" << 0.55;
    QTest::newRow("light high") << 0 << 2 << "#eaeaea" << "#ff9100" << 0.75;
    QTest::newRow("dark low") << 1 << 0 << "#111111" << "#ff6f00" << 0.60;
    QTest::newRow("dark medium") << 1 << 1 << "#111111" << "#ff6f00" << 0.45;
    QTest::newRow("dark high") << 1 << 2 << "#111111" << "#ff6f00" << 0.35;
}

void TestAppSettings::colours()
{
    QFETCH(int, theme);
    QFETCH(int, contrast);
    QFETCH(QString, background);
    QFETCH(QString, primaryVariant);
    QFETCH(double, inactiveValue);

    store()->setValue("main/themeIndex", theme);
    store()->setValue("EffectsFrame/effectIconContrast", contrast);
    QQmlEngine *engine = newEngine();
    QObject *colors = QmlDriver::singleton(engine, "AppColors");
    QVERIFY(colors);
    QCOMPARE(colors->property("isLightColorTheme").toBool(), theme == 0);
    QCOMPARE(colors->property("background").value<QColor>().name(), background);
    QCOMPARE(colors->property("primaryVariant").value<QColor>().name(), primaryVariant);
    QCOMPARE(colors->property("primary").value<QColor>().name(), QStringLiteral("#ff9100"));
    const QColor inactive = colors->property("onSurfaceInactive").value<QColor>();
    // A saturation of 0 means the inactive colour is a pure grey, so only its value changes with
    // contrast.
    QCOMPARE(inactive.hsvSaturationF(), 0.0);
    QVERIFY2(qAbs(inactive.valueF() - inactiveValue) < 0.01, qPrintable(inactive.name()));

    // Switching the theme at run time recolours at once.
    QObject *settings = QmlDriver::singleton(engine, "AppSettings");
    // The theme is flipped on the same engine, with no reload, and AppColors must follow at once.
    settings->setProperty("themeIndex", theme == 0 ? 1 : 0);
    QCOMPARE(colors->property("isLightColorTheme").toBool(), theme != 0);
}

STOMPVAULT_GUI_TEST_MAIN(TestAppSettings)

#include "tst_appsettings.moc"

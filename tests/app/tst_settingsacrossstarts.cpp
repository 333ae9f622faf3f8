// The built program started and closed as a user does (offscreen), over a settings file
// written beforehand as a user's earlier run or hand edit leaves it: every stored setting
// keeps its value, and the window comes back at the size it was closed at.
#include "appprocess.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <functional>

using Values = QMap<QString, QVariant>;
Q_DECLARE_METATYPE(Values)

class TestSettingsAcrossStarts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void storedValuesSurviveAStart_data();
    void storedValuesSurviveAStart();
    void windowComesBackAtItsSize_data();
    void windowComesBackAtItsSize();

private:
    // The settings file the program reads: the native store of its names.
    static QString settingsFile();
    static void writeStore(const Values &values);
    static Values readStore(const QStringList &keys);
    // Starts the program, lets DURING act on it, and closes it as a user does.
    void runProgram(const std::function<void(AppProcess &)> &during);

    QTemporaryDir m_folder;
};

QString TestSettingsAcrossStarts::settingsFile()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Stompvault"),
                     QStringLiteral("Stompvault 2"))
        .fileName();
}

void TestSettingsAcrossStarts::writeStore(const Values &values)
{
    QFile::remove(settingsFile());
    QSettings store(settingsFile(), QSettings::IniFormat);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        store.setValue(it.key(), it.value());
    store.sync();
    QCOMPARE(store.status(), QSettings::NoError);
}

Values TestSettingsAcrossStarts::readStore(const QStringList &keys)
{
    QSettings store(settingsFile(), QSettings::IniFormat);
    Values values;
    for (const QString &key : keys)
        values.insert(key, store.value(key));
    return values;
}

void TestSettingsAcrossStarts::runProgram(const std::function<void(AppProcess &)> &during)
{
    AppProcess app;
    QString error;
    QVERIFY2(app.start(&error), qPrintable(error));
    QTRY_VERIFY(app.isShown(QStringLiteral("effectsFrame")));
    during(app);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(app.quit(&error), qPrintable(error + app.output()));
}

void TestSettingsAcrossStarts::initTestCase()
{
    QVERIFY(QFile::exists(AppProcess::programPath()));
    QVERIFY(m_folder.isValid());
    // The offscreen platform for the program, whatever the caller's environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

void TestSettingsAcrossStarts::init()
{
    qunsetenv("QT_SCALE_FACTOR");
}

void TestSettingsAcrossStarts::storedValuesSurviveAStart_data()
{
    QTest::addColumn<Values>("stored");

    const QString folder = QUrl::fromLocalFile(m_folder.path()).toString();
    const QString list1 = QUrl::fromLocalFile(m_folder.filePath("one.stv")).toString();
    const QString list2 = QUrl::fromLocalFile(m_folder.filePath("two.stv")).toString();

    // Every key the program stores, each with a valid value other than its default.
    QTest::newRow("every key") << Values{
        {"main/themeIndex", 0}, {"main/translatorVersion", 1}, {"main/translatorIndex", 1},
        {"main/writeDrums", false}, {"main/lastActiveDevice", 5}, {"main/checkUpdatesOnStartup", false},
        {"main/skipUpdateBuildNumber", 31}, {"main/enableDeveloperFunctions", true},
        {"main/enableDebugLog", true}, {"main/writeShrinkedEffects", false},
        {"main/checkForNewerVersionOfEffects", false}, {"main/checkForSmallerSizeEffects", false},
        {"main/readEffectsZdlFromFolder", true}, {"main/effectsZdlFolderPath", folder},
        {"main/effectsZdlPreferLoadFromFolder", true}, {"main/readEffectsZd2FromFolder", true},
        {"main/effectsZd2FolderPath", folder}, {"main/replaceTypeNumberZd2", true},
        {"main/replace0xCIndexZd2", true}, {"main/effectsZd2PreferLoadFromFolder", true},
        {"effectFileSaveSettings/lastUsedEffectListFileGen1", list1},
        {"effectFileSaveSettings/lastUsedEffectListFileGen2", list2},
        {"effectFileSaveSettings/loadLastSevedEffectListFileAtStart", false},
        {"effectFileSaveSettings/saveEffectListFileAtExitProgram", 2},
        {"window/windowX", 40}, {"window/windowY", 50}, {"window/windowWidth", 600},
        {"window/windowHeight", 400}, {"window/windowState", 2},
        {"EffectsFrame/effectGroupScale", 1.2}, {"EffectsFrame/effectFlowScale", 0.6},
        {"EffectsFrame/tableScale", 1.3}, {"EffectsFrame/effectsView", 2},
        {"EffectsFrame/effectIconContrast", 2},
        {"Experimental/lastUsedFsBinFolder", m_folder.path()},
        {"Experimental/lastUsedFwBinFolder", m_folder.path()}};
    // Other keys of the same group missing, as after an earlier version: the stored
    // ones must not be written back with their defaults.
    QTest::newRow("list settings, don't save") << Values{
        {"main/checkUpdatesOnStartup", false},
        {"effectFileSaveSettings/loadLastSevedEffectListFileAtStart", false},
        {"effectFileSaveSettings/saveEffectListFileAtExitProgram", 2}};
    QTest::newRow("list settings, autosave") << Values{
        {"main/checkUpdatesOnStartup", false},
        {"effectFileSaveSettings/saveEffectListFileAtExitProgram", 0}};
    QTest::newRow("last key of each group") << Values{
        {"main/checkUpdatesOnStartup", false}, {"main/effectsZd2PreferLoadFromFolder", true},
        {"effectFileSaveSettings/saveEffectListFileAtExitProgram", 0}, {"window/windowState", 2},
        {"EffectsFrame/effectIconContrast", 0}, {"Experimental/lastUsedFwBinFolder", m_folder.path()}};
}

void TestSettingsAcrossStarts::storedValuesSurviveAStart()
{
    QFETCH(Values, stored);

    writeStore(stored);
    runProgram([](AppProcess &) {});
    const Values after = readStore(stored.keys());
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        QVERIFY2(after.value(it.key()).toString() == it.value().toString(),
                 qPrintable(QStringLiteral("%1: stored %2, after a start %3")
                                .arg(it.key(), it.value().toString(), after.value(it.key()).toString())));
    // Keys that were missing are written with their defaults.
    QVERIFY(!readStore({"main/translatorIndex"}).value("main/translatorIndex").isNull());
    QVERIFY(!readStore({"effectFileSaveSettings/lastUsedEffectListFileGen1"})
                 .value("effectFileSaveSettings/lastUsedEffectListFileGen1").isNull());
}

void TestSettingsAcrossStarts::windowComesBackAtItsSize_data()
{
    QTest::addColumn<QString>("scale");     // QT_SCALE_FACTOR for the program
    QTest::addColumn<QRect>("stored");      // as the store has it before the first start
    QTest::addColumn<QSize>("resizedTo");   // what the user resizes the window to, in window pixels

    // The offscreen screen is 800 by 600 of its own pixels.
    QTest::newRow("screen's own scale") << "1" << QRect(20, 40, 700, 500) << QSize(611, 431);
    QTest::newRow("scaled by 1.042") << "1.042" << QRect(20, 40, 700, 500) << QSize(600, 433);
    QTest::newRow("scaled by 1.25") << "1.25" << QRect(20, 40, 700, 500) << QSize(500, 361);
}

void TestSettingsAcrossStarts::windowComesBackAtItsSize()
{
    QFETCH(QString, scale);
    QFETCH(QRect, stored);
    QFETCH(QSize, resizedTo);

    qputenv("QT_SCALE_FACTOR", scale.toLatin1());
    writeStore({{"main/checkUpdatesOnStartup", false}, {"window/windowX", stored.x()},
                {"window/windowY", stored.y()}, {"window/windowWidth", stored.width()},
                {"window/windowHeight", stored.height()}, {"window/windowState", 0}});
    const QStringList keys{"window/windowX", "window/windowY", "window/windowWidth", "window/windowHeight",
                           "window/windowState"};

    // The first start shows the stored size in the screen's pixels; the user resizes the
    // window and closes it.
    double ratio = 0;
    runProgram([&](AppProcess &app) {
        ratio = app.get("mainWindow", "pixelRatio").toDouble();
        // Screen pixels per window pixel: the 800 pixels wide screen over its width in window pixels.
        QVERIFY2(qAbs(ratio - 800.0 / app.get("mainWindow", "desktopWidth").toInt()) < 0.01,
                 qPrintable(QString::number(ratio)));
        QVERIFY(ratio >= scale.toDouble());
        QCOMPARE(app.get("mainWindow", "width").toInt(), qRound(stored.width() / ratio));
        QCOMPARE(app.get("mainWindow", "height").toInt(), qRound(stored.height() / ratio));
        QVERIFY(app.set("mainWindow", "width", resizedTo.width()));
        QVERIFY(app.set("mainWindow", "height", resizedTo.height()));
        QTRY_COMPARE(app.get("mainWindow", "width").toInt(), resizedTo.width());
        QTRY_COMPARE(app.get("mainWindow", "height").toInt(), resizedTo.height());
    });
    if (QTest::currentTestFailed())
        return;
    // The store holds the size the screen showed, in its pixels.
    Values closed = readStore(keys);
    QCOMPARE(closed.value("window/windowWidth").toInt(), qRound(resizedTo.width() * ratio));
    QCOMPARE(closed.value("window/windowHeight").toInt(), qRound(resizedTo.height() * ratio));
    QCOMPARE(closed.value("window/windowX").toInt(), stored.x());
    QCOMPARE(closed.value("window/windowY").toInt(), stored.y());
    QCOMPARE(closed.value("window/windowState").toInt(), 0);

    // The next start shows it again, and closing without a change keeps every value.
    runProgram([&](AppProcess &app) {
        QCOMPARE(app.get("mainWindow", "width").toInt(), resizedTo.width());
        QCOMPARE(app.get("mainWindow", "height").toInt(), resizedTo.height());
    });
    if (QTest::currentTestFailed())
        return;
    const Values again = readStore(keys);
    for (const QString &key : keys)
        QCOMPARE(again.value(key).toInt(), closed.value(key).toInt());
}

QTEST_GUILESS_MAIN(TestSettingsAcrossStarts)
#include "tst_settingsacrossstarts.moc"

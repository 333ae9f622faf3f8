// The library reading the user's effect folders at construction, as the settings ask.
#include "app/AppGlobalVariables.h"
#include "library/Effect.h"
#include "EffectFileFixtures.h"
#include "effectfolder.h"
#include "EffectFixtures.h"
#include "models/EffectManager.h"
#include "models/EffectModel.h"
#include "models/Filter.h"
#include "models/FilterModel.h"
#include "base/Logger.h"

#include <QSettings>
#include <QUrl>
#include <QtTest>

// Each test builds an EffectManager from the fixture catalogues after writing the folder settings.
// It then inspects the generation 1 or 2 library sets.
class TestEffectsFromFolder : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void settingOffReadsNothing();
    void folderWithOneNonEffectAddsFilterRow();
    void preferSetting_data();
    void preferSetting();
    void secondGenerationFolder();
    void everyStepInTheDebugLog();

private:
    QStringList deviceFilterNames(EffectManager &manager, quint8 generation) const;

    // A fresh temporary effect folder for each test, replaced in init.
    QScopedPointer<EffectFolder> m_folder;
};

void TestEffectsFromFolder::initTestCase()
{
    // The debug log is switched on for this process, so the scan can be read back.
    AppGlobalVariables::instance()->settings()->setValue("main/enableDebugLog", true);
    // Turning the debug log on through the settings must open the log file, which the last test
    // reads.
    QVERIFY(Logger::instance()->isOpen());
}

// Removing every folder key returns the settings to their defaults, so no test sees another's
// folder path or flags.
void TestEffectsFromFolder::init()
{
    m_folder.reset(new EffectFolder);
    QSettings *settings = AppGlobalVariables::instance()->settings();
    for (const char *key : {"main/readEffectsZdlFromFolder", "main/readEffectsZd2FromFolder",
                            "main/effectsZdlFolderPath", "main/effectsZd2FolderPath",
                            "main/effectsZdlPreferLoadFromFolder", "main/effectsZd2PreferLoadFromFolder"})
        settings->remove(key);
}

// Collects the names of the device filter rows of one generation, in row order.
QStringList TestEffectsFromFolder::deviceFilterNames(EffectManager &manager, quint8 generation) const
{
    QStringList names;
    const FilterModel *filters = manager.librarySet(generation)->filterDeviceModel;
    for (int row = 0; row < filters->rowCount(); ++row)
        names << filters->filterAt(row)->name();
    return names;
}

void TestEffectsFromFolder::settingOffReadsNothing()
{
    // A path alone does nothing while the read flag is unset: the seven catalogue effects and
    // eight filters stay unchanged.
    m_folder->put("160_COMP-v1.01.ZDL", EffectFileFixtures::zdl());
    AppGlobalVariables::instance()->settings()->setValue("main/effectsZdlFolderPath",
                                                        m_folder->url());
    EffectManager manager(EffectFixtures::fixtureCatalogues());
    QCOMPARE(manager.librarySet(1)->effectModel->rowCount(), 7);
    QCOMPARE(deviceFilterNames(manager, 1).size(), 8);
    QVERIFY(!deviceFilterNames(manager, 1).contains("From folder"));
}

void TestEffectsFromFolder::folderWithOneNonEffectAddsFilterRow()
{
    // A file that does not parse adds no effect, yet the "From folder" filter row is still
    // appended, only for generation 1.
    m_folder->put("readme.ZDL", "not an effect");
    QSettings *settings = AppGlobalVariables::instance()->settings();
    settings->setValue("main/readEffectsZdlFromFolder", true);
    settings->setValue("main/effectsZdlFolderPath", m_folder->url());
    EffectManager manager(EffectFixtures::fixtureCatalogues());
    QCOMPARE(manager.librarySet(1)->effectModel->rowCount(), 7);
    QCOMPARE(manager.librarySet(1)->effectModel->allEffectsCount(), 7);
    QCOMPARE(deviceFilterNames(manager, 1).size(), 9);
    QCOMPARE(deviceFilterNames(manager, 1).last(), QStringLiteral("From folder"));
    QVERIFY(!deviceFilterNames(manager, 2).contains("From folder"));
}

void TestEffectsFromFolder::preferSetting_data()
{
    QTest::addColumn<bool>("prefer");
    QTest::addColumn<int>("row");
    QTest::newRow("off") << false << 0;
    // With prefer on, the lookups point at the folder copy in row 7 instead of library row 0.
    QTest::newRow("on") << true << 7;
}

void TestEffectsFromFolder::preferSetting()
{
    QFETCH(bool, prefer);
    QFETCH(int, row);
    // The same identifier as the library's "160 Comp" (row 0).
    m_folder->put("mine/160_COMP-v1.02.ZDL", EffectFileFixtures::zdl(1024, 1, 16777269, "1.02"));
    QSettings *settings = AppGlobalVariables::instance()->settings();
    settings->setValue("main/readEffectsZdlFromFolder", true);
    settings->setValue("main/effectsZdlFolderPath", m_folder->url());
    settings->setValue("main/effectsZdlPreferLoadFromFolder", prefer);
    EffectManager manager(EffectFixtures::fixtureCatalogues());
    const EffectLibrarySet *set = manager.librarySet(1);
    // The folder effect is appended as row 8 in either case; prefer changes only which row the
    // hashes point to.
    QCOMPARE(set->effectModel->rowCount(), 8);
    QCOMPARE(set->effectModel->allEffectsCount(), 8);
    QCOMPARE(set->effectModel->effect(7)->devicesContain(), QStringList({"From folder"}));
    QCOMPARE(set->effectIndexHash.value(16777269), row);
    // The device file name key is the effect's name in the device, not the folder file name with
    // its version.
    QCOMPARE(set->effectInDeviceFileNameHash.value("160_COMP.ZDL"), row);
}

void TestEffectsFromFolder::secondGenerationFolder()
{
    m_folder->put("BASSDRV-1.10.ZD2", EffectFileFixtures::zd2());
    QSettings *settings = AppGlobalVariables::instance()->settings();
    settings->setValue("main/readEffectsZd2FromFolder", true);
    settings->setValue("main/effectsZd2FolderPath", m_folder->url());
    EffectManager manager(EffectFixtures::fixtureCatalogues());
    const EffectModel *model = manager.librarySet(2)->effectModel;
    // The ZD2 folder adds a fourth effect to generation 2 and leaves the generation 1 filters at
    // eight.
    QCOMPARE(model->rowCount(), 4);
    QCOMPARE(model->effect(3)->name(), QStringLiteral("Bass DRV"));
    QCOMPARE(deviceFilterNames(manager, 2).last(), QStringLiteral("From folder"));
    QCOMPARE(deviceFilterNames(manager, 1).size(), 8);
}

void TestEffectsFromFolder::everyStepInTheDebugLog()
{
    const QString path = m_folder->put("Hall-1.00.zdl", EffectFileFixtures::zdl(2048, 9, 0x09000001, "1.00"));
    QSettings *settings = AppGlobalVariables::instance()->settings();
    settings->setValue("main/readEffectsZdlFromFolder", true);
    settings->setValue("main/effectsZdlFolderPath", m_folder->url());
    EffectManager manager(EffectFixtures::fixtureCatalogues());
    // The folder is read with the built-in library of its generation, when that is first needed.
    QVERIFY(manager.librarySet(1));
    QFile log(Logger::instance()->filePath());
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    const QString start = "Start reading file " + path;
    // The last match is taken because the log file can hold earlier runs.
    const int at = text.lastIndexOf(start);
    QVERIFY(at >= 0);
    const QStringList lines = text.mid(at).split('\n');
    QStringList messages;
    for (const QString &line : lines)
        messages << line.section(QStringLiteral(" - "), 1); // "hh:mm:ss - message"
    // Message 0 is the start line itself. 150994945 is the decimal form of 0x09000001.
    QCOMPARE(messages.mid(1, 4), QStringList({"Name: Hall-1", "Effect index: 150994945",
                                              "Effect IndexHex: 0x09000001", "Type Number: 9"}));
    QVERIFY(text.mid(at).contains("Type: Reverb"));
    QVERIFY(text.mid(at).contains("In device file name: HALL.ZDL"));
    QVERIFY(text.mid(at).contains("Effect added"));
    QVERIFY(text.mid(at).contains("Reading ZDL effects from folder complete"));
}

QTEST_MAIN(TestEffectsFromFolder)
#include "tst_effectsfromfolder.moc"

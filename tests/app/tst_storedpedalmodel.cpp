// The pedal model the start selects before the interface is made: the one stored last time,
// read by the same rules the interface applies, or the first model.
#include "app/AppStartup.h"
#include "device/DeviceManager.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

class TestStoredPedalModel : public QObject
{
    Q_OBJECT
private slots:
    void readsTheStoredModel_data();
    void readsTheStoredModel();
};

void TestStoredPedalModel::readsTheStoredModel_data()
{
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<int>("model");
    QTest::newRow("nothing stored") << QVariantMap{} << 0;
    QTest::newRow("a second-generation model") << QVariantMap{{"main/lastActiveDevice", int(DeviceManager::G1_Four)}}
                                               << int(DeviceManager::G1_Four);
    QTest::newRow("a first-generation model") << QVariantMap{{"main/lastActiveDevice", int(DeviceManager::MS_50G)}}
                                              << int(DeviceManager::MS_50G);
    QTest::newRow("the last model") << QVariantMap{{"main/lastActiveDevice", DeviceManager::DeviceCount - 1}}
                                    << DeviceManager::DeviceCount - 1;
    QTest::newRow("stored as text with spaces") << QVariantMap{{"main/lastActiveDevice", " 5 "}} << 5;
    QTest::newRow("the older key") << QVariantMap{{"main/lastActiveEffect", 7}} << 7;
    QTest::newRow("the current key wins over the older one")
        << QVariantMap{{"main/lastActiveDevice", 3}, {"main/lastActiveEffect", 7}} << 3;
    QTest::newRow("past the last model") << QVariantMap{{"main/lastActiveDevice", int(DeviceManager::DeviceCount)}} << 0;
    QTest::newRow("negative") << QVariantMap{{"main/lastActiveDevice", -1}} << 0;
    QTest::newRow("no number") << QVariantMap{{"main/lastActiveDevice", "G1 Four"}} << 0;
    QTest::newRow("empty") << QVariantMap{{"main/lastActiveDevice", ""}} << 0;
    QTest::newRow("a fraction") << QVariantMap{{"main/lastActiveDevice", "2.5"}} << 2;
    QTest::newRow("a fraction of the last model")
        << QVariantMap{{"main/lastActiveDevice", QString::number(DeviceManager::DeviceCount - 0.5)}}
        << DeviceManager::DeviceCount - 1;
    QTest::newRow("a fraction past the last model")
        << QVariantMap{{"main/lastActiveDevice", QString::number(DeviceManager::DeviceCount + 0.5)}} << 0;
}

void TestStoredPedalModel::readsTheStoredModel()
{
    QFETCH(QVariantMap, stored);
    QFETCH(int, model);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QSettings store(folder.filePath("settings.ini"), QSettings::IniFormat);
    for (auto it = stored.constBegin(); it != stored.constEnd(); ++it)
        store.setValue(it.key(), it.value());
    store.sync();
    // As read back from the file, where every value is text.
    const QSettings reread(folder.filePath("settings.ini"), QSettings::IniFormat);
    QCOMPARE(AppStartup::storedPedalModel(store), model);
    QCOMPARE(AppStartup::storedPedalModel(reread), model);
}

QTEST_GUILESS_MAIN(TestStoredPedalModel)
#include "tst_storedpedalmodel.moc"

// The demo library as the program loads it: both generations come in whole, every
// pedal model of the catalogue finds effects it accepts, and the support files are there.

#include "app/AppGlobalVariables.h"
#include "library/BaseFile.h"
#include "library/EffectDependencyFile.h"
#include "models/EffectLibrarySet.h"
#include "models/EffectManager.h"
#include "models/EffectModel.h"
#include "testsupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

// Reads the catalogue as a Qt resource; a file that cannot be opened, or JSON that is invalid or
// not an array, gives an empty array, so acceptedBy returns 0.
QJsonArray catalogue(const QString &path)
{
    QFile file(QStringLiteral(":/") + path);
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).array() : QJsonArray();
}

// Effects that have at least one file the model accepts.
int acceptedBy(const QJsonArray &effects, const QString &model)
{
    int count = 0;
    for (const QJsonValue &effect : effects) {
        for (const QJsonValue &file : effect.toObject().value("effectFiles").toArray()) {
            // A model is accepted when it is a key of the file's supportedDevices object; the
            // value under that key is not looked at.
            if (file.toObject().value("supportedDevices").toObject().contains(model)) {
                ++count;
                // One accepting file is enough: an effect with several still adds 1.
                break;
            }
        }
    }
    return count;
}

}

class TestDemoLibraryLoading : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test; if the mount fails, QtTest runs none of the tests.
    void initTestCase() { QVERIFY(TestSupport::mountDataFiles()); }
    void bothGenerationsLoad();
    void everyModelFindsItsEffects_data();
    void everyModelFindsItsEffects();
};

void TestDemoLibraryLoading::bothGenerationsLoad()
{
    EffectManager *manager = EffectManager::instance();
    // These counts, names and sizes pin the shipped demo library, so changing its data means
    // changing them.
    QCOMPARE(manager->librarySet(1)->effectModel->rowCount(), 241);
    QCOMPARE(manager->librarySet(2)->effectModel->rowCount(), 326);
    QCOMPARE(manager->librarySet(1)->effectModel->dependencyFiles().keys(),
             (QStringList{"CMN_BASS.ZDL", "CMN_DRV.ZDL"}));
    QCOMPARE(manager->librarySet(1)->effectModel->dependencyFile("CMN_DRV.ZDL")->byteSize(), 22933u);
    QCOMPARE(manager->librarySet(2)->effectModel->commonFiles().keys(),
             (QStringList{"B_OUT_EQ.BDL", "GUARDZDL.ZT2", "G_OUT_EQ.BDL"}));
    QCOMPARE(manager->librarySet(2)->effectModel->commonFile("GUARDZDL.ZT2")->byteSize(), 1040u);
}

void TestDemoLibraryLoading::everyModelFindsItsEffects_data()
{
    QTest::addColumn<int>("device");
    QTest::addColumn<QString>("model");
    const QStringList models = {"MS-50G", "MS-60B", "MS-70CDR", "G1on", "G1Xon", "B1on", "B1Xon", "G1on-AK",
                                "G1Xon-K", "G1 Four", "G1X Four", "B1 Four", "B1X Four", "A1 Four", "A1X Four",
                                "G3n", "G3Xn", "B3n", "G5n"};
    // A model's device index is its position in this list.
    for (int device = 0; device < models.size(); ++device)
        QTest::newRow(qPrintable(models.at(device))) << device << models.at(device);
}

void TestDemoLibraryLoading::everyModelFindsItsEffects()
{
    QFETCH(int, device);
    QFETCH(QString, model);
    EffectManager *manager = EffectManager::instance();
    AppGlobalVariables *globals = AppGlobalVariables::instance();
    // The first nine models, MS-50G to G1Xon-K, use the ZDL catalogue: "G1 Four" has index 9, so 9
    // < 9 is false and it takes effects_zd2.json.
    const QJsonArray effects = catalogue(device < 9 ? "effects_zdl/effects_zdl.json" : "effects_zd2/effects_zd2.json");
    const int expected = acceptedBy(effects, model);
    // Zero means either no effect accepts the model or the catalogue did not load.
    QVERIFY(expected > 0);

    // Every effect is built full-size and shrinked, so the preference changes no availability.
    for (const bool shrinked : {false, true}) {
        globals->setWriteShrinkedEffects(shrinked);
        globals->setCurrentDeviceIndex(device);
        manager->recountCheckedEffectsPageSize();
        EffectModel *model = manager->effectModel();
        // One row per catalogue effect whatever the device, so the pedal's choice shows only in
        // AvailableRole.
        QCOMPARE(model->rowCount(), effects.size());
        int available = 0;
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->data(model->index(row, 0), EffectModel::AvailableRole).toBool())
                ++available;
        QCOMPARE(available, expected);
    }
}

// Starts a QCoreApplication without a GUI and runs the private slots as tests.
QTEST_GUILESS_MAIN(TestDemoLibraryLoading)
#include "tst_demolibraryloading.moc"

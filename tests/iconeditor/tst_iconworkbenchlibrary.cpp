// The icon workbench on the built-in demo library: effect files read from the
// mounted data files through the library's current effect model.
#include "app/AppGlobalVariables.h"
#include "iconeditor/CustomEffectManager.h"
#include "library/DemoMarker.h"
#include "library/Effect.h"
#include "library/EffectFile.h"
#include "iconeditor/EffectIconModel.h"
#include "models/EffectManager.h"
#include "models/EffectModel.h"
#include "iconeditor/IconPatterns.h"
#include "iconeditor/IconRunLength.h"
#include "testsupport.h"

#include <QImage>
#include <QStandardPaths>
#include <QtTest>

// The tests run in declaration order against the shared effect model and the global settings that
// initTestCase sets. The second test changes those settings and then puts them back.
class TestIconWorkbenchLibrary : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void compressedPictureOfFirstGeneration();
    void smallPictureOfSecondGeneration();
    void rowOutsideTheModel();

private:
    static QByteArray effectBytes(int row);
};

void TestIconWorkbenchLibrary::initTestCase()
{
    QVERIFY(TestSupport::mountDataFiles());
    AppGlobalVariables::instance()->setCurrentDeviceIndex(0); // MS-50G, generation 1
    AppGlobalVariables::instance()->setCurrentEffectGeneration(1);
    // Reloads the effect model for the device and generation just set. The tests below read row 0,
    // so the model must not be empty.
    EffectManager::instance()->changeEffectModel();
    QVERIFY(EffectManager::instance()->effectModel()->rowCount() > 0);
}

// Reads the effect file that the model row names from the resources. The result is empty when the
// file cannot be opened.
QByteArray TestIconWorkbenchLibrary::effectBytes(int row)
{
    const EffectFile *file = EffectManager::instance()->effectModel()->currentEffectFile(row);
    QFile data(QStringLiteral(":/") + file->fileName());
    return data.open(QIODevice::ReadOnly) ? data.readAll() : QByteArray();
}

void TestIconWorkbenchLibrary::compressedPictureOfFirstGeneration()
{
    // The manager is built after generation 1 is set, so its icon model is 128 wide.
    CustomEffectManager manager;
    EffectModel *model = EffectManager::instance()->effectModel();
    QCOMPARE(manager.effectIconModel()->width(), 128);
    const int row = 0;
    const QByteArray bytes = effectBytes(row);
    QVERIFY(bytes.size() > DemoMarker::zdlIconOffset);

    manager.startReadIconFromZdl(row); // from the start of the file: not the picture
    QVERIFY(manager.iconLength() > 0);
    // The second read starts at the picture offset of the demo files.
    manager.setIconOffset(DemoMarker::zdlIconOffset);
    manager.continueReadIconFromZdl();
    // 1024 bytes hold the whole 128 x 64 picture at one bit per pixel.
    const QByteArray picture = IconRunLength::decode(bytes, DemoMarker::zdlIconOffset, 1024).output;
    QCOMPARE(manager.effectIconModel()->bands().toHex(), picture.toHex());
    // A blank picture would match an untouched model, so at least one byte must be set.
    QVERIFY(picture.count(char(0)) < 1024);

    // Compressing the picture again gives the stream the file holds.
    manager.calcIconSizeHex();
    QCOMPARE(manager.iconLengthHex(), manager.iconLength());
    QCOMPARE(manager.effectIconModel()->compressedPicture(),
             bytes.mid(DemoMarker::zdlIconOffset, manager.iconLength()));

    manager.saveIcon(row);
    const QString iconFile = model->data(model->index(row), EffectModel::IconFileRole).toString();
    QVERIFY(iconFile.startsWith(QStringLiteral("effects_zdl/icons/")));
    // The PNG is written under Documents, in the app's folder, at the icon path that the model
    // reports.
    const QString saved = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                          + QStringLiteral("/Stompvault/") + iconFile;
    const QImage image(saved);
    QCOMPARE(image.size(), QSize(128, 64));
    // The first byte holds column 0, rows 0 to 7, with bit k for row k: 0x05 would make rows 0 and
    // 2 black.
    const int firstColumnByte = quint8(picture[0]);
    for (int k = 0; k < 8; ++k)
        QCOMPARE(image.pixel(0, k) == qRgb(0, 0, 0), bool(firstColumnByte & (1 << k)));
}

void TestIconWorkbenchLibrary::smallPictureOfSecondGeneration()
{
    AppGlobalVariables::instance()->setCurrentDeviceIndex(9); // G1 Four
    AppGlobalVariables::instance()->setCurrentEffectGeneration(2);
    CustomEffectManager manager;
    QCOMPARE(manager.effectIconModel()->width(), 23);
    const QByteArray bytes = effectBytes(0);
    // This is the offset of the uncompressed picture, and it must lie past the start of the file.
    const int at = IconPatterns::findPicture(bytes);
    QVERIFY(at > 0);
    manager.findByPattern47x32(0);
    const QByteArray bands = manager.effectIconModel()->bands();
    // 47 columns of four bytes each, with one byte for each 8 of the 32 rows.
    QCOMPARE(bands.toHex(), bytes.mid(at, 47 * 4).toHex());
    // Restores the settings from initTestCase, which the later test relies on.
    AppGlobalVariables::instance()->setCurrentEffectGeneration(1);
    AppGlobalVariables::instance()->setCurrentDeviceIndex(0);
}

void TestIconWorkbenchLibrary::rowOutsideTheModel()
{
    CustomEffectManager manager;
    const int rows = EffectManager::instance()->effectModel()->rowCount();
    // -1 and rowCount both lie just outside the model. Every call must leave the manager and the
    // disk alone: the offset stays 5, the 22 x 32 picture stays all zero, and no effects_zd2
    // folder appears.
    manager.setIconOffset(5);
    for (int row : {-1, rows}) {
        manager.startReadIconFromZdl(row);
        manager.findByPattern22x32(row);
        manager.saveIcon(row);
    }
    QCOMPARE(manager.iconOffset(), 5);
    QCOMPARE(manager.iconModel(CustomEffectManager::Icon_22x32)->bands(), QByteArray(22 * 4, 0));
    QVERIFY(!QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                  + QStringLiteral("/Stompvault/effects_zd2")).exists());
}

QTEST_MAIN(TestIconWorkbenchLibrary)
#include "tst_iconworkbenchlibrary.moc"

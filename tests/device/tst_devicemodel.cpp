/*
 * Checks DeviceModel, the list model DeviceManager exposes over its Device records, through Qt
 * Test slots that run in declaration order against the shared DeviceManager singleton. Role
 * numbers start at 257, one past Qt::UserRole. Each role's data must equal the Device property of
 * the role's name, except the three file-system roles, which must stay empty. A standalone
 * DeviceModel shows that append announces the new row and that destroying the model also deletes
 * the appended Device. The last test writes listed Device properties twice through the meta-object
 * and expects exactly one notify signal.
 */
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

#include "device/Device.h"
#include "device/DeviceManager.h"
#include "device/DeviceModel.h"

// The list model of pedal models: its contract under the model tester, role
// numbers and names, values per role and the invalid answers.
class TestDeviceModel : public QObject
{
    Q_OBJECT
private slots:
    void passesModelTester();
    void roleNames();
    void roleValues_data();
    void roleValues();
    void invalidRequestsGiveNothing_data();
    void invalidRequestsGiveNothing();
    void appendOwnsAndAnnouncesRows();
    void deviceSettersSignalOnlyOnChange_data();
    void deviceSettersSignalOnlyOnChange();
};

void TestDeviceModel::passesModelTester()
{
    DeviceManager *manager = DeviceManager::instance();
    DeviceModel *model = manager->deviceModel();
    // The tester stays attached through the connect, disconnect and reset below, so any malformed
    // change signal those calls emit fails the test.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model->rowCount(), 19);
    QCOMPARE(model->rowCount(model->index(3)), 0); // rows have no children
    // A connect and disconnect of one pedal, then a full reset, must emit only signals the tester
    // accepts; the reset also undoes the connection for the later tests.
    manager->deviceConnected(DeviceManager::G3n);
    manager->deviceDisconnected(DeviceManager::G3n);
    manager->resetAllDevices();
    // The model is read-only: no editable flag, and setData refuses even a name.
    QVERIFY(!model->flags(model->index(0)).testFlag(Qt::ItemIsEditable));
    QVERIFY(!model->setData(model->index(0), QStringLiteral("x"), DeviceModel::NameRole));
}

void TestDeviceModel::roleNames()
{
    const QHash<int, QByteArray> names = DeviceManager::instance()->deviceModel()->roleNames();
    const QList<QByteArray> expected{
        "name", "number", "effectGeneration", "id", "subId", "icon", "iconFirmwareChange",
        "iconFactoryReset", "readInstalledEffectsSupport", "normalModeWriteEffectsSupport",
        "firmwareUpdateModeWriteEffectsSupport", "firmwareChangeSupport", "fsAddress", "fsByteSize",
        "fsPageSize", "isDrumsSupport", "drumset", "numberPatches", "numberEffectsInPatch",
        "metadataPagesNumber", "metadataFilesCount", "maxFilesInFs", "startingAddressFilesInFs",
        "isConnected", "isNormalMode", "fwBootFile", "fwBootPageSize", "fwBootOffset", "fwMainFile",
        "fwMainPageSize", "fwMainOffset", "fwMainInfoFile", "fwMainInfoPageSize", "fwMainInfoOffset",
        "fwPresetFile", "fwPresetPageSize", "fwPresetOffset", "fwFsFile", "fwFsPageSize", "fwFsOffset"};
    // 40 names, so roles 257 to 296 in list order; fsAddress, fsByteSize and fsPageSize land on
    // 269, 270 and 271, the contiguous range roleValues skips.
    QCOMPARE(names.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(names.value(257 + i), expected[i]);
}

// Every named role except the three file-system ones answers with the record's
// property of the same name.
void TestDeviceModel::roleValues_data()
{
    QTest::addColumn<int>("row");
    // Rows are device numbers, and each data row is labelled with that record's name.
    for (int row : {int(DeviceManager::MS_50G), int(DeviceManager::A1_Four), int(DeviceManager::G5n)})
        QTest::newRow(qPrintable(DeviceManager::instance()->device(row)->name())) << row;
}

void TestDeviceModel::roleValues()
{
    QFETCH(int, row);
    DeviceModel *model = DeviceManager::instance()->deviceModel();
    const Device *device = model->device(row);
    QVERIFY(device);
    const QHash<int, QByteArray> names = model->roleNames();
    // Walks the model's own role table, so a role with no Device property of the same name fails
    // at the validity check below.
    for (auto it = names.begin(); it != names.end(); ++it) {
        const QVariant value = model->index(row).data(it.key());
        // The three file-system roles must answer with an invalid QVariant.
        if (it.key() >= DeviceModel::FsAddressRole && it.key() <= DeviceModel::FsPageSizeRole) {
            QVERIFY2(!value.isValid(), it.value().constData());
            continue;
        }
        // QObject::property looks the role name up as a Q_PROPERTY; the role name doubles as the
        // failure message so a failing role is named.
        const QVariant property = device->property(it.value().constData());
        QVERIFY2(property.isValid(), it.value().constData());
        QVERIFY2(value == property, it.value().constData());
    }
    QCOMPARE(model->index(row).data(DeviceModel::NameRole).toString(), device->name());
    // NumberRole gives the record's device number, which equals its row.
    QCOMPARE(model->index(row).data(DeviceModel::NumberRole).toInt(), row);
}

void TestDeviceModel::invalidRequestsGiveNothing_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("role");
    // Row 19 is one past the last of the 19 rows.
    QTest::newRow("row past the end") << 19 << 0 << int(DeviceModel::NameRole);
    QTest::newRow("display role") << 0 << 0 << int(Qt::DisplayRole);
    // 256 and 297 lie just below and just above the 257 to 296 role range.
    QTest::newRow("role below range") << 0 << 0 << 256;
    QTest::newRow("role above range") << 0 << 0 << 297;
    // A valid row still gives nothing for the file-system roles.
    QTest::newRow("fsAddress") << 15 << 0 << int(DeviceModel::FsAddressRole);
    QTest::newRow("fsByteSize") << 15 << 0 << int(DeviceModel::FsByteSizeRole);
    QTest::newRow("fsPageSize") << 15 << 0 << int(DeviceModel::FsPageSizeRole);
}

void TestDeviceModel::invalidRequestsGiveNothing()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, role);
    DeviceModel *model = DeviceManager::instance()->deviceModel();
    // Covers both an invalid index (the past-the-end row) and a valid index asked for an unhandled
    // role.
    QVERIFY(!model->data(model->index(row, column), role).isValid());
    // A default QModelIndex must yield nothing as well.
    QVERIFY(!model->data(QModelIndex(), DeviceModel::NameRole).isValid());
}

void TestDeviceModel::appendOwnsAndAnnouncesRows()
{
    QPointer<Device> kept;
    {
        // A local model, not the singleton's, so its destruction at the closing brace can be
        // observed.
        DeviceModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(&model, &DeviceModel::rowsInserted);
        auto *device = new Device();
        device->setName(QStringLiteral("Test"));
        // QPointer clears itself when the Device it points to is deleted.
        kept = device;
        model.append(device);
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.device(0), device);
        // device() returns null outside 0 to rowCount minus 1.
        QVERIFY(!model.device(1));
        QVERIFY(!model.device(-1));
        QCOMPARE(model.index(0).data(DeviceModel::NameRole).toString(), QStringLiteral("Test"));
    }
    // The model's destruction deleted the Device it was given, so append takes ownership.
    QVERIFY(kept.isNull());
}

void TestDeviceModel::deviceSettersSignalOnlyOnChange_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("value");
    // One property per value type, each given a value that differs from a fresh Device's, so the
    // first write is a change.
    QTest::newRow("text") << QByteArray("name") << QVariant(QStringLiteral("G3n"));
    QTest::newRow("8-bit") << QByteArray("subId") << QVariant::fromValue(quint8(13));
    QTest::newRow("flag") << QByteArray("isDrumsSupport") << QVariant(true);
    QTest::newRow("connection flag") << QByteArray("isConnected") << QVariant(true);
    QTest::newRow("mode flag") << QByteArray("isNormalMode") << QVariant(true);
    QTest::newRow("unsigned") << QByteArray("maxFilesInFs") << QVariant::fromValue(quint32(255));
    QTest::newRow("signed") << QByteArray("fwFsOffset") << QVariant::fromValue(qint32(1441792));
}

void TestDeviceModel::deviceSettersSignalOnlyOnChange()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);
    Device device;
    // An unknown name gives index -1 and thus an invalid QMetaProperty, so a misspelt row fails at
    // hasNotifySignal.
    const QMetaProperty meta = device.metaObject()->property(device.metaObject()->indexOfProperty(property));
    QVERIFY(meta.hasNotifySignal());
    // Each notify signal is named after its property plus Changed.
    QCOMPARE(meta.notifySignal().name(), property + "Changed");
    QSignalSpy changed(&device, meta.notifySignal());
    QSignalSpy anyName(&device, &Device::nameChanged);
    // Two writes of one value: the first changes the property, the second must emit nothing, so
    // the spy counts 1.
    QVERIFY(meta.write(&device, value));
    QVERIFY(meta.write(&device, value));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(meta.read(&device), value);
    // Catches setters that emit nameChanged for another property; for the name row the two spies
    // watch the same signal.
    if (property != "name")
        QCOMPARE(anyName.count(), 0);
}

QTEST_GUILESS_MAIN(TestDeviceModel)
#include "tst_devicemodel.moc"

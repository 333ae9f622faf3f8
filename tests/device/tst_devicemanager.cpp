/*
 * Exercises the process-wide DeviceManager together with the AppGlobalVariables singleton it
 * follows by default. The device index and write-drums switch set on the globals drive the
 * manager's current-model values, its file-system page budget and the signals it emits. Both
 * singletons live for the whole run, so init restores one baseline before each test function.
 * Other tests build managers on a given drum manager, and on a private PedalSelection, to check
 * that a manager reads only the selection it was given. The rest covers identity lookup,
 * connection flags and the device model's row signals, per-model MIDI ports, the model-family
 * predicates and the static name tables.
 */
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

#include "app/AppGlobalVariables.h"
#include "device/Device.h"
#include "device/DeviceManager.h"
#include "device/DrumManager.h"

using DN = DeviceManager::DeviceNumber;

// The process-wide device catalogue: identification, the current model's
// values and page budget, connection flags and the model-family tests.
class TestDeviceManager : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void followsTheSelectionItIsGiven();

    void deviceNumberFromIdentity_data();
    void deviceNumberFromIdentity();

    void budget_data();
    void budget();
    void switchingDrumsOnSignalsOnce();
    void missingDrumCatalogueCostsNoPages();
    void budgetWithoutCurrentRecordIsZero_data();
    void budgetWithoutCurrentRecordIsZero();

    void changingDeviceCopiesBudgetToOnlineSilently();
    void onlineBudgetSignalsOnlyOnChange();
    void changingDeviceSignalsCurrentValues();
    void currentDeviceValues();

    void connectSetsFlags_data();
    void connectSetsFlags();
    void disconnectClearsGlobalNormalModeEvenWithOtherConnected();
    void resetAllDevicesClearsEveryRowInOneSignal();
    void modelsWithoutRecordAreIgnored_data();
    void modelsWithoutRecordAreIgnored();
    void midiErrorIsPassedOn();
    void chosenPortsPerModel();

    void predicates_data();
    void predicates();
    void nameTables();
    void effectGenerationOf_data();
    void effectGenerationOf();
    void writeDrumsReadFromSettings_data();
    void writeDrumsReadFromSettings();

private:
    // Borrowed singleton pointers refreshed in init; the test never deletes them.
    DeviceManager *m_manager = nullptr;
    AppGlobalVariables *m_globals = nullptr;
};

void TestDeviceManager::init()
{
    // The 19 rows match the 19 built-in records. State carried over from earlier tests is undone
    // here: connection flags through resetAllDevices, and each record's normal mode separately,
    // since disconnecting keeps that mode on the record.
    m_manager = DeviceManager::instance();
    m_globals = AppGlobalVariables::instance();
    QCOMPARE(m_manager->deviceModel()->rowCount(), 19);
    m_manager->resetAllDevices();
    for (int n = 0; n < 19; ++n)
        m_manager->device(n)->setIsNormalMode(false);
    m_globals->setIsNormalMode(false);
    m_globals->setWriteDrums(false);
    // MS-50G is selected last, so every test starts from the same model and its 698-page budget,
    // and a switch to another model is a real change.
    m_globals->setCurrentDeviceIndex(DeviceManager::MS_50G);
}

void TestDeviceManager::deviceNumberFromIdentity_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("subId");
    QTest::addColumn<int>("number");
    // Second-generation models share 0x6E and are told apart by subId. A first-generation id
    // stands alone and its subId is ignored, even one that names a second-generation model: 0x61
    // with 13 still gives MS-70CDR.
    QTest::newRow("G1X Four") << 0x6E << 13 << int(DeviceManager::G1X_Four);
    QTest::newRow("first generation ignores subId") << 0x58 << 7 << int(DeviceManager::MS_50G);
    QTest::newRow("G1Xon-K") << 0x73 << 0 << int(DeviceManager::G1Xon_K);
    QTest::newRow("G5n has subId 0") << 0x6E << 0 << int(DeviceManager::G5n);
    QTest::newRow("G3n") << 0x6E << 2 << int(DeviceManager::G3n);
    QTest::newRow("A1X Four") << 0x6E << 18 << int(DeviceManager::A1X_Four);
    // No record under 0x6E uses subId 1, so the lookup finds nothing.
    QTest::newRow("unknown subId") << 0x6E << 1 << int(DeviceManager::UnknownDevice);
    QTest::newRow("unknown id") << 0x00 << 0 << int(DeviceManager::UnknownDevice);
    QTest::newRow("second-generation subId on a gen-1 id") << 0x61 << 13 << int(DeviceManager::MS_70CDR);
}

void TestDeviceManager::deviceNumberFromIdentity()
{
    QFETCH(int, id);
    QFETCH(int, subId);
    QFETCH(int, number);
    QCOMPARE(int(m_manager->deviceNumberFromIdentity(quint8(id), quint8(subId))), number);
}

// Each budget equals the model's file-system pages minus its metadata pages, e.g. G3n 1696 - 14 =
// 1682 and MS 711 - 13 = 698. With drums on, the drum set's pages come off too: 148 for the
// default set and 177 for A1_Four. Models without drums keep their budget either way.
void TestDeviceManager::budget_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<uint>("withoutDrums");
    QTest::addColumn<uint>("withDrums");
    QTest::newRow("MS-50G has no drums") << int(DeviceManager::MS_50G) << 698u << 698u;
    QTest::newRow("MS-70CDR") << int(DeviceManager::MS_70CDR) << 698u << 698u;
    QTest::newRow("G1on") << int(DeviceManager::G1on) << 776u << 776u - 148u;
    QTest::newRow("G1Xon-K") << int(DeviceManager::G1Xon_K) << 776u << 776u - 148u;
    QTest::newRow("G1 Four") << int(DeviceManager::G1_Four) << 745u << 745u - 148u;
    QTest::newRow("A1 Four") << int(DeviceManager::A1_Four) << 745u << 745u - 177u;
    QTest::newRow("A1X Four") << int(DeviceManager::A1X_Four) << 745u << 745u - 177u;
    // 1534 is 1682 - 148, the default drum set.
    QTest::newRow("G3n") << int(DeviceManager::G3n) << 1682u << 1534u;
    QTest::newRow("B3n") << int(DeviceManager::B3n) << 1682u << 1534u;
    QTest::newRow("G5n") << int(DeviceManager::G5n) << 1557u << 1557u - 148u;
}

void TestDeviceManager::budget()
{
    QFETCH(int, number);
    QFETCH(uint, withoutDrums);
    QFETCH(uint, withDrums);
    // The budget follows the globals directly: changing the index or the drum switch recomputes
    // currentFsPageSize without any call on the manager.
    m_globals->setCurrentDeviceIndex(number);
    QCOMPARE(m_manager->currentFsPageSize(), withoutDrums);
    m_globals->setWriteDrums(true);
    QCOMPARE(m_manager->currentFsPageSize(), withDrums);
    m_globals->setWriteDrums(false);
    QCOMPARE(m_manager->currentFsPageSize(), withoutDrums);
}

void TestDeviceManager::switchingDrumsOnSignalsOnce()
{
    m_globals->setCurrentDeviceIndex(DeviceManager::G3n);
    QCOMPARE(m_manager->currentFsPageSize(), 1682u);
    QSignalSpy spy(m_manager, &DeviceManager::currentFsPageSizeChanged);
    m_globals->setWriteDrums(true);
    // currentFsPageSizeChanged fires exactly once for one real change of the budget.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(m_manager->currentFsPageSize(), 1682u - 148u);

    // A model without drums loses nothing, so the switch changes nothing there.
    m_globals->setCurrentDeviceIndex(DeviceManager::MS_60B);
    // The spy is cleared after the model switch, so only a signal caused by the drum switch would
    // count.
    spy.clear();
    m_globals->setWriteDrums(false);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(m_manager->currentFsPageSize(), 698u);
}

void TestDeviceManager::missingDrumCatalogueCostsNoPages()
{
    // This resource path does not exist, so the local manager sees no drum sets and subtracts
    // nothing for drums. It still follows the global selection, which is why it reports the G3n
    // budget.
    DrumManager noDrums(QStringLiteral(":/no/such/drums.json"));
    DeviceManager manager(DeviceManager::defaultCataloguePath(), &noDrums);
    m_globals->setCurrentDeviceIndex(DeviceManager::G3n);
    m_globals->setWriteDrums(true);
    QCOMPARE(manager.currentFsPageSize(), 1682u);
    QCOMPARE(m_manager->currentFsPageSize(), 1534u); // the shared catalogue still has its drums
}

void TestDeviceManager::budgetWithoutCurrentRecordIsZero_data()
{
    QTest::addColumn<int>("index");
    // Index -1, a record-less model past the 19 records and UnknownDevice all leave no current
    // record. Every current value then falls back to zero, empty or false, and currentDevice()
    // returns null.
    QTest::newRow("no selection") << -1;
    QTest::newRow("model without record") << int(DeviceManager::MS_50G_Plus);
    QTest::newRow("unknown device") << int(DeviceManager::UnknownDevice);
}

void TestDeviceManager::budgetWithoutCurrentRecordIsZero()
{
    QFETCH(int, index);
    m_globals->setCurrentDeviceIndex(index);
    QCOMPARE(m_manager->currentFsPageSize(), 0u);
    QVERIFY(m_manager->currentDeviceName().isEmpty());
    QCOMPARE(int(m_manager->currentDeviceEffectGeneration()), 0);
    QVERIFY(!m_manager->currentDeviceIsConnected());
    QVERIFY(!m_manager->currentDevice());
}

void TestDeviceManager::changingDeviceCopiesBudgetToOnlineSilently()
{
    // 1200 is not the new model's budget, so the copy below is visible.
    m_manager->setCurrentFsPageSizeOnline(1200);
    QSignalSpy online(m_manager, &DeviceManager::currentFsPageSizeOnlineChanged);
    QSignalSpy offline(m_manager, &DeviceManager::currentFsPageSizeChanged);
    m_globals->setCurrentDeviceIndex(DeviceManager::G5n);
    QCOMPARE(offline.count(), 1);
    // Changing model copies the offline budget into the online one without
    // currentFsPageSizeOnlineChanged, while the offline signal fires once for 698 to 1557.
    QCOMPARE(m_manager->currentFsPageSizeOnline(), 1557u);
    QCOMPARE(online.count(), 0);
}

void TestDeviceManager::onlineBudgetSignalsOnlyOnChange()
{
    // Starts from 0 before the spy, so the first 1000 is a change and the second a repeat that
    // must stay silent.
    m_manager->setCurrentFsPageSizeOnline(0);
    QSignalSpy spy(m_manager, &DeviceManager::currentFsPageSizeOnlineChanged);
    m_manager->setCurrentFsPageSizeOnline(1000);
    m_manager->setCurrentFsPageSizeOnline(1000);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(m_manager->currentFsPageSizeOnline(), 1000u);
}

void TestDeviceManager::changingDeviceSignalsCurrentValues()
{
    QStringList order;
    QList<QMetaObject::Connection> connections;
    // Appends each signal's name as it arrives. The lambdas hold the local list by reference, so
    // every connection is removed right after the change; otherwise a later emission on the
    // singleton would write into a destroyed list.
    auto track = [&](auto signal, const char *name) {
        connections << connect(m_manager, signal, this, [&order, name]() { order << QLatin1String(name); });
    };
    track(&DeviceManager::currentDeviceNameChanged, "name");
    track(&DeviceManager::currentDeviceIconChanged, "icon");
    track(&DeviceManager::currentDeviceIconFirmwareChangeChanged, "iconFirmwareChange");
    track(&DeviceManager::currentDeviceIconFactoryResetChanged, "iconFactoryReset");
    track(&DeviceManager::currentDeviceFirmwareChangeSupportChanged, "firmwareChangeSupport");
    track(&DeviceManager::currentDeviceEffectGenerationChanged, "effectGeneration");
    track(&DeviceManager::currentFsPageSizeChanged, "fsPageSize");
    track(&DeviceManager::currentDeviceDrumsetNameChanged, "drumset");

    m_globals->setCurrentDeviceIndex(DeviceManager::G1_Four);
    for (const auto &c : qAsConst(connections))
        disconnect(c);
    // The current-value signals must arrive in this fixed sequence, ending with the budget and
    // then the drumset.
    QCOMPARE(order, QStringList({"name", "icon", "iconFirmwareChange", "iconFactoryReset",
                                 "firmwareChangeSupport", "effectGeneration", "fsPageSize", "drumset"}));
    // The new model's effect generation is also copied into the globals.
    QCOMPARE(m_globals->currentEffectGeneration(), quint8(2));

    // Selecting the same model again changes nothing.
    QSignalSpy name(m_manager, &DeviceManager::currentDeviceNameChanged);
    m_globals->setCurrentDeviceIndex(DeviceManager::G1_Four);
    QCOMPARE(name.count(), 0);
}

void TestDeviceManager::currentDeviceValues()
{
    m_globals->setCurrentDeviceIndex(DeviceManager::A1X_Four);
    // currentDevice() is the same record pointer that device() returns for the selected number.
    QCOMPARE(m_manager->currentDevice(), m_manager->device(DeviceManager::A1X_Four));
    QCOMPARE(m_manager->currentDeviceName(), QStringLiteral("A1X Four"));
    QCOMPARE(int(m_manager->currentDeviceId()), 0x6E);
    QCOMPARE(int(m_manager->currentDeviceSubId()), 18);
    QCOMPARE(m_manager->currentDeviceIcon(), QStringLiteral("devices/icons/GBA1X_Four.png"));
    QCOMPARE(m_manager->currentDeviceIconFirmwareChange(), QStringLiteral("devices/icons/GBA1X_Four_firmwareChange.png"));
    QCOMPARE(m_manager->currentDeviceIconFactoryReset(), QStringLiteral("devices/icons/GBA1X_Four_factoryReset.png"));
    QVERIFY(m_manager->currentDeviceReadInstalledEffectsSupport());
    QVERIFY(m_manager->currentDeviceNormalModeWriteEffectsSupport());
    QVERIFY(m_manager->currentDeviceFirmwareUpdateModeWriteEffectsSupport());
    QVERIFY(!m_manager->currentDeviceFirmwareChangeSupport());
    QCOMPARE(int(m_manager->currentDeviceEffectGeneration()), 2);
    QCOMPARE(m_manager->currentDeviceMetadataFilesCount(), 3u);
    QCOMPARE(m_manager->currentDeviceMaxFilesInFs(), 255u);
    QCOMPARE(m_manager->currentDeviceDrumsetName(), QStringLiteral("A1_Four"));

    QVERIFY(!m_manager->currentDeviceIsConnected());
    QVERIFY(!m_manager->currentDeviceIsInNormalMode());
    // Both current flags are read from the record, so setting normal mode before deviceConnected
    // makes both true.
    m_manager->device(DeviceManager::A1X_Four)->setIsNormalMode(true);
    m_manager->deviceConnected(DeviceManager::A1X_Four);
    QVERIFY(m_manager->currentDeviceIsConnected());
    QVERIFY(m_manager->currentDeviceIsInNormalMode());

    // MS-60B has no drums, cannot write effects in normal mode and, as a first-generation model,
    // reports subId 0.
    m_globals->setCurrentDeviceIndex(DeviceManager::MS_60B);
    QVERIFY(m_manager->currentDeviceDrumsetName().isEmpty());
    QVERIFY(!m_manager->currentDeviceNormalModeWriteEffectsSupport());
    QCOMPARE(int(m_manager->currentDeviceSubId()), 0);
}

void TestDeviceManager::connectSetsFlags_data()
{
    QTest::addColumn<int>("number");
    // recordInNormalMode is what the record holds before connecting, and globalNormalMode is what
    // the globals must show after. Only a second-generation model copies a normal-mode record into
    // the globals.
    QTest::addColumn<bool>("recordInNormalMode");
    QTest::addColumn<bool>("globalNormalMode");
    QTest::newRow("second generation, normal mode") << int(DeviceManager::G3n) << true << true;
    QTest::newRow("second generation, update mode") << int(DeviceManager::G1_Four) << false << false;
    QTest::newRow("first generation never sets normal mode") << int(DeviceManager::MS_50G) << true << false;
    QTest::newRow("first generation in update mode") << int(DeviceManager::G1Xon) << false << false;
}

void TestDeviceManager::connectSetsFlags()
{
    QFETCH(int, number);
    QFETCH(bool, recordInNormalMode);
    QFETCH(bool, globalNormalMode);
    DeviceModel *model = m_manager->deviceModel();
    m_manager->device(number)->setIsNormalMode(recordInNormalMode);
    QSignalSpy changed(model, &DeviceModel::dataChanged);
    QSignalSpy listChanged(m_manager, &DeviceManager::deviceListChanged);

    m_manager->deviceConnected(DN(number));

    QVERIFY(m_manager->device(number)->isConnected());
    QCOMPARE(model->index(number).data(DeviceModel::IsConnectedRole).toBool(), true);
    QCOMPARE(m_globals->isNormalMode(), globalNormalMode);
    // Connecting emits one dataChanged, limited to that row and carrying a single role, plus one
    // deviceListChanged that carries the device number.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed[0][0].toModelIndex().row(), number);
    QCOMPARE(changed[0][1].toModelIndex().row(), number);
    QCOMPARE(changed[0][2].value<QVector<int>>(), QVector<int>({280}));
    QCOMPARE(listChanged.count(), 1);
    QCOMPARE(listChanged[0][0].value<DN>(), DN(number));
    // init cleared all connections, so only the row just connected may report itself connected.
    for (int other = 0; other < model->rowCount(); ++other)
        QCOMPARE(m_manager->device(other)->isConnected(), other == number);
}

void TestDeviceManager::disconnectClearsGlobalNormalModeEvenWithOtherConnected()
{
    // Both connect in normal mode as second-generation models, so the global flag is set.
    for (int n : {int(DeviceManager::G3n), int(DeviceManager::G5n)}) {
        m_manager->device(n)->setIsNormalMode(true);
        m_manager->deviceConnected(DN(n));
    }
    QVERIFY(m_globals->isNormalMode());
    QSignalSpy changed(m_manager->deviceModel(), &DeviceModel::dataChanged);
    QSignalSpy listChanged(m_manager, &DeviceManager::deviceListChanged);

    m_manager->deviceDisconnected(DeviceManager::G3n);

    // Disconnecting one pedal clears the global flag, although G5n is still connected in normal
    // mode.
    QVERIFY(!m_globals->isNormalMode());
    QVERIFY(!m_manager->device(DeviceManager::G3n)->isConnected());
    QVERIFY(m_manager->device(DeviceManager::G5n)->isConnected());
    // The mode the unit answered stays with its record.
    QVERIFY(m_manager->device(DeviceManager::G3n)->isNormalMode());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed[0][0].toModelIndex().row(), int(DeviceManager::G3n));
    QCOMPARE(changed[0][2].value<QVector<int>>(), QVector<int>({280}));
    // Only the row signal fires; deviceListChanged comes from connecting alone.
    QCOMPARE(listChanged.count(), 0);
}

void TestDeviceManager::resetAllDevicesClearsEveryRowInOneSignal()
{
    // Two rows are connected first so that the reset has more than one row to clear.
    m_manager->deviceConnected(DeviceManager::MS_50G);
    m_manager->deviceConnected(DeviceManager::G5n);
    QSignalSpy changed(m_manager->deviceModel(), &DeviceModel::dataChanged);
    m_manager->resetAllDevices();
    // The reset is reported as one dataChanged spanning rows 0 to 18, not one signal per row.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed[0][0].toModelIndex().row(), 0);
    QCOMPARE(changed[0][1].toModelIndex().row(), 18);
    QCOMPARE(changed[0][2].value<QVector<int>>(), QVector<int>({280}));
    for (int n = 0; n < 19; ++n)
        QVERIFY(!m_manager->device(n)->isConnected());
}

void TestDeviceManager::modelsWithoutRecordAreIgnored_data()
{
    QTest::addColumn<int>("number");
    // MS-200D+ has a device number but no record; like UnknownDevice, connecting or disconnecting
    // it must emit nothing.
    QTest::newRow("MS-200D+") << int(DeviceManager::MS_200D_Plus);
    QTest::newRow("unknown") << int(DeviceManager::UnknownDevice);
}

void TestDeviceManager::modelsWithoutRecordAreIgnored()
{
    QFETCH(int, number);
    QSignalSpy changed(m_manager->deviceModel(), &DeviceModel::dataChanged);
    QSignalSpy listChanged(m_manager, &DeviceManager::deviceListChanged);
    m_manager->deviceConnected(DN(number));
    m_manager->deviceDisconnected(DN(number));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(listChanged.count(), 0);
}

void TestDeviceManager::midiErrorIsPassedOn()
{
    QSignalSpy spy(m_manager, &DeviceManager::midiError);
    // The message type and text are passed through midiError unchanged.
    m_manager->midiErrorDeviceSearch(DeviceManager::Error, QStringLiteral("port vanished"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy[0][0].value<DeviceManager::MessageType>(), DeviceManager::Error);
    QCOMPARE(spy[0][1].toString(), QStringLiteral("port vanished"));
}

void TestDeviceManager::predicates_data()
{
    QTest::addColumn<QString>("predicate");
    QTest::addColumn<QList<int>>("trueFor");
    QTest::newRow("isMsDevice") << "isMsDevice" << QList<int>{0, 1, 2};
    QTest::newRow("isBGXonDevice") << "isBGXonDevice" << QList<int>{4, 6, 8};
    QTest::newRow("isBGonDevice") << "isBGonDevice" << QList<int>{3, 5, 7};
    QTest::newRow("isFourDevice") << "isFourDevice" << QList<int>{9, 10, 11, 12, 13, 14};
    QTest::newRow("isGBA_FourDevice") << "isGBA_FourDevice" << QList<int>{9, 11, 13};
    QTest::newRow("isGBAX_FourDevice") << "isGBAX_FourDevice" << QList<int>{10, 12, 14};
    QTest::newRow("isBBX_FourDevice") << "isBBX_FourDevice" << QList<int>{11, 12};
    QTest::newRow("isGB3nDevice") << "isGB3nDevice" << QList<int>{15, 16, 17};
    QTest::newRow("isG5nDevice") << "isG5nDevice" << QList<int>{18};
    QTest::newRow("isMsPlusDevice") << "isMsPlusDevice" << QList<int>{19, 20, 21, 22};
}

void TestDeviceManager::predicates()
{
    QFETCH(QString, predicate);
    QFETCH(QList<int>, trueFor);
    using Predicate = bool (DeviceManager::*)(DN) const;
    static const QHash<QString, Predicate> byName{
        {"isMsDevice", &DeviceManager::isMsDevice},
        {"isBGXonDevice", &DeviceManager::isBGXonDevice},
        {"isBGonDevice", &DeviceManager::isBGonDevice},
        {"isFourDevice", &DeviceManager::isFourDevice},
        {"isGBA_FourDevice", &DeviceManager::isGBA_FourDevice},
        {"isGBAX_FourDevice", &DeviceManager::isGBAX_FourDevice},
        {"isBBX_FourDevice", &DeviceManager::isBBX_FourDevice},
        {"isGB3nDevice", &DeviceManager::isGB3nDevice},
        {"isG5nDevice", &DeviceManager::isG5nDevice},
        {"isMsPlusDevice", &DeviceManager::isMsPlusDevice},
    };
    QVERIFY(byName.contains(predicate));
    const Predicate test = byName.value(predicate);
    // Every number up to and including UnknownDevice is checked, so each predicate must be false
    // outside its list. The MS-Plus numbers 19 to 22 have no records but still match
    // isMsPlusDevice.
    for (int n = 0; n <= int(DeviceManager::UnknownDevice); ++n)
        QVERIFY2((m_manager->*test)(DN(n)) == trueFor.contains(n), qPrintable(QString::number(n)));
}

void TestDeviceManager::nameTables()
{
    const auto &all = DeviceManager::modelNumberByName();
    const auto &gen1 = DeviceManager::gen1ModelNumberByName();
    const auto &gen2 = DeviceManager::gen2ModelNumberByName();
    // 23 names are the 19 records plus 4 record-less models. The generation tables split the full
    // one without overlap: 9 names numbered 0 to 8 and 14 numbered from 9, so those 4 fall in the
    // second.
    QCOMPARE(all.size(), 23);
    QCOMPARE(gen1.size(), 9);
    QCOMPARE(gen2.size(), 14);
    // Every catalogue record is found under its own name.
    for (int n = 0; n < 19; ++n)
        QCOMPARE(all.value(m_manager->device(n)->name(), -1), n);
    QCOMPARE(all.value(QStringLiteral("MS-200D+"), -1), int(DeviceManager::MS_200D_Plus));
    QCOMPARE(all.value(QStringLiteral("MS-50G+"), -1), int(DeviceManager::MS_50G_Plus));
    QCOMPARE(gen1.value(QStringLiteral("G1Xon-K"), -1), int(DeviceManager::G1Xon_K));
    QCOMPARE(gen2.value(QStringLiteral("G1 Four"), -1), int(DeviceManager::G1_Four));
    QVERIFY(!gen1.contains(QStringLiteral("G1 Four")));
    QVERIFY(!gen2.contains(QStringLiteral("MS-50G")));
    // Name lookup is case-sensitive.
    QVERIFY(!all.contains(QStringLiteral("ms-50g")));
    // Each generation table must give the same number as the full table for every name it holds.
    for (auto it = gen1.begin(); it != gen1.end(); ++it)
        QVERIFY(it.value() <= 8 && all.value(it.key()) == it.value());
    for (auto it = gen2.begin(); it != gen2.end(); ++it)
        QVERIFY(it.value() >= 9 && all.value(it.key()) == it.value());
}

void TestDeviceManager::effectGenerationOf_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("generation");
    QTest::newRow("MS-50G") << 0 << 1;
    QTest::newRow("G1Xon-K") << 8 << 1;
    QTest::newRow("G1 Four") << 9 << 2;
    QTest::newRow("G5n") << 18 << 2;
    QTest::newRow("MS-50G+ has no record") << 19 << 0;
    QTest::newRow("negative") << -1 << 0;
}

void TestDeviceManager::effectGenerationOf()
{
    QFETCH(int, number);
    QFETCH(int, generation);
    // Any number without a record, including a negative one, gives generation 0.
    QCOMPARE(int(m_manager->effectGenerationOf(number)), generation);
}

void TestDeviceManager::writeDrumsReadFromSettings_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("writeDrums");
    QTest::newRow("absent reads as off") << QVariant() << false;
    QTest::newRow("on") << QVariant(true) << true;
    QTest::newRow("off") << QVariant(false) << false;
}

void TestDeviceManager::writeDrumsReadFromSettings()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, writeDrums);
    QSettings *settings = m_globals->settings();
    const QString key = QStringLiteral("main/writeDrums");
    // A missing key must read as off, so that case removes the key instead of storing a value.
    if (stored.isValid())
        settings->setValue(key, stored);
    else
        settings->remove(key);
    // The globals are set to the opposite of the expected value, so the check proves
    // readStoredWriteDrums changed them.
    m_globals->setWriteDrums(!writeDrums);
    m_globals->setCurrentDeviceIndex(DeviceManager::G3n);

    m_globals->readStoredWriteDrums();
    // A manager built after the read uses the stored switch for G3n: 1534 pages with drums, 1682
    // without.
    DeviceManager manager;
    QCOMPARE(m_globals->writeDrums(), writeDrums);
    QCOMPARE(manager.currentFsPageSize(), writeDrums ? 1534u : 1682u);
    // The key is removed so the stored value does not carry into later tests or later runs.
    settings->remove(key);
}

// The ports the search chose, per model; the current model's port is a property.
void TestDeviceManager::chosenPortsPerModel()
{
    AppGlobalVariables::instance()->setCurrentDeviceIndex(DeviceManager::G3n);
    QSignalSpy portChanged(m_manager, &DeviceManager::currentDevicePortNameChanged);
    // Setting ports for a model that is not current only stores them; currentDevicePortNameChanged
    // stays silent.
    const PedalPorts a{QStringLiteral("ZOOM A:MIDI 1"), QStringLiteral("ZOOM A-01:MIDI 1")};
    m_manager->setDevicePorts(DeviceManager::G1_Four, a);
    QCOMPARE(portChanged.count(), 0);
    QCOMPARE(m_manager->devicePorts(DeviceManager::G1_Four), a);
    QCOMPARE(m_manager->currentDevicePortName(), QString());

    m_manager->setDevicePorts(DeviceManager::G3n, a);
    QCOMPARE(portChanged.count(), 1);
    // The current port name is the first port of the pair, also readable through the property
    // system.
    QCOMPARE(m_manager->property("currentDevicePortName").toString(), QStringLiteral("ZOOM A:MIDI 1"));
    // Setting identical ports again emits nothing.
    m_manager->setDevicePorts(DeviceManager::G3n, a);
    QCOMPARE(portChanged.count(), 1);

    // Clearing the current model's ports emits again. Switching to G1_Four then exposes the ports
    // stored for it earlier.
    m_manager->setDevicePorts(DeviceManager::G3n, PedalPorts());
    QCOMPARE(portChanged.count(), 2);
    QVERIFY(m_manager->devicePorts(DeviceManager::G3n).isEmpty());
    AppGlobalVariables::instance()->setCurrentDeviceIndex(DeviceManager::G1_Four);
    QCOMPARE(m_manager->currentDevicePortName(), QStringLiteral("ZOOM A:MIDI 1"));
    // Clears G1_Four's ports so the singleton does not keep them into later tests.
    m_manager->setDevicePorts(DeviceManager::G1_Four, PedalPorts());
}

// A manager given its own selection reads the model, the drum option and the mode
// from it alone, and writes the mode of a connecting pedal there.
void TestDeviceManager::followsTheSelectionItIsGiven()
{
    // The drum path does not exist. The selection is on G3n before the manager is built, so the
    // constructor already reads it.
    DrumManager noDrums(QStringLiteral("/nonexistent/drums.json"));
    PedalSelection selection;
    selection.setDeviceIndex(DeviceManager::G3n);
    DeviceManager manager(DeviceManager::defaultCataloguePath(), &noDrums, &selection);
    QCOMPARE(manager.selection(), &selection);
    QCOMPARE(manager.currentDeviceName(), QStringLiteral("G3n"));
    QSignalSpy nameChanged(&manager, &DeviceManager::currentDeviceNameChanged);

    // A change of the global index leaves this manager on G3n and emits nothing.
    m_globals->setCurrentDeviceIndex(DeviceManager::G5n);
    QCOMPARE(manager.currentDeviceName(), QStringLiteral("G3n"));
    QCOMPARE(nameChanged.count(), 0);
    selection.setDeviceIndex(DeviceManager::G1_Four);
    QCOMPARE(manager.currentDeviceName(), QStringLiteral("G1 Four"));
    QCOMPARE(nameChanged.count(), 1);

    // The connecting pedal's normal mode goes into the given selection, not the globals, and
    // disconnecting clears it there.
    manager.device(DeviceManager::G1_Four)->setIsNormalMode(true);
    manager.deviceConnected(DeviceManager::G1_Four);
    QVERIFY(selection.normalMode());
    QVERIFY(!m_globals->isNormalMode());
    manager.deviceDisconnected(DeviceManager::G1_Four);
    QVERIFY(!selection.normalMode());
}

// Uses a main without a GUI application; none of these tests need a display.
QTEST_GUILESS_MAIN(TestDeviceManager)
#include "tst_devicemanager.moc"

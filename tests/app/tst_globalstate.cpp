/*
 * Tests the process-wide AppGlobalVariables instance: version strings built from their parts,
 * constants fixed for this build, and the rule that each writable property signals once, and only
 * when its value really changes. Further cases check order across singletons: when the device
 * index or the drum flag changes, the pedal selection, device manager, library options and effect
 * model have already followed before any listener hears the notify signal. A device record
 * switching to normal mode reaches the global property. All cases share one instance, so several
 * put back at their end what they changed. main runs TestSupport::useProgramNames before any case,
 * and the settings path checked last depends on the application identity.
 */
#include "testsupport.h"
#include "app/AppGlobalVariables.h"
#include "device/Device.h"
#include "device/DeviceManager.h"
#include "device/PedalSelection.h"
#include "models/EffectManager.h"
#include "models/LibraryOptions.h"

#include <QMetaProperty>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

class TestGlobalState : public QObject
{
    Q_OBJECT
private slots:
    void versionStrings_data();
    void versionStrings();
    void buildConstants();
    void settersSignalOnlyOnChange_data();
    void settersSignalOnlyOnChange();
    void currentDeviceIndexSetsGeneration();
    void backendFollowsBeforeTheInterfaceIsTold();
    void modeFromTheDeviceRecordsReachesTheInterface();
    void updateUrlSignalsOwnChange();
    void settingsStoreIsShared();
};

// An empty label adds nothing; any other label is joined with a hyphen, and os and arch follow in
// parentheses, so "beta" gives "2.3.3-beta (MacOS x64)".
void TestGlobalState::versionStrings_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("os");
    QTest::addColumn<QString>("arch");
    QTest::addColumn<QString>("expectedLong");
    QTest::newRow("release") << "" << "MacOS" << "x64" << "2.3.3 (MacOS x64)";
    QTest::newRow("beta") << "beta" << "MacOS" << "x64" << "2.3.3-beta (MacOS x64)";
    QTest::newRow("test build") << "exp" << "Linux" << "arm64" << "2.3.3-exp (Linux arm64)";
}

void TestGlobalState::versionStrings()
{
    QFETCH(QString, label);
    QFETCH(QString, os);
    QFETCH(QString, arch);
    QFETCH(QString, expectedLong);
    // versionLong is static and takes every part as an argument, so these rows do not depend on
    // the build's own values; versionShort pads nothing, so 10, 0, 12 gives "10.0.12".
    QCOMPARE(AppGlobalVariables::versionLong(2, 3, 3, label, os, arch), expectedLong);
    QCOMPARE(AppGlobalVariables::versionShort(2, 3, 3), QStringLiteral("2.3.3"));
    QCOMPARE(AppGlobalVariables::versionShort(10, 0, 12), QStringLiteral("10.0.12"));
}

void TestGlobalState::buildConstants()
{
    AppGlobalVariables *g = AppGlobalVariables::instance();
    QCOMPARE(g->appName(), QStringLiteral("Stompvault"));
    QCOMPARE(g->appVersionShort(), QStringLiteral("2.3.3"));
    QCOMPARE(g->os(), QStringLiteral("Linux"));
    QVERIFY(g->appVersionLong().endsWith(QStringLiteral(" (Linux ") + g->appArchitecture() + ")"));
    QVERIFY(g->urlDistInfo().endsWith(QStringLiteral("/dist//linux/version.json")));
    // isTest must be true exactly when the build's label is "exp".
    QCOMPARE(g->isTest(), g->appVersionLabel() == QStringLiteral("exp"));
    QCOMPARE(g->toolTipDelay(), 1000);
    QCOMPARE(g->toolTipTimeout(), 5000);
    QCOMPARE(g->appVersionBuild(), 25);
    QVERIFY(g->settings() != nullptr);
}

// Every writable property: a first write of a new value signals once, a repeat does not.
void TestGlobalState::settersSignalOnlyOnChange_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("value");
    const QMetaObject &mo = AppGlobalVariables::staticMetaObject;
    // Starting at propertyOffset covers only properties declared by AppGlobalVariables itself, not
    // inherited ones such as objectName.
    for (int i = mo.propertyOffset(); i < mo.propertyCount(); ++i) {
        QMetaProperty p = mo.property(i);
        // currentDeviceIndex also sets the effect generation, so it has its own case below.
        if (!p.isWritable() || QLatin1String(p.name()) == QLatin1String("currentDeviceIndex"))
            continue;
        QVariant v;
        // Each value must differ from the current one: a bool is the negation of what the instance
        // holds when the rows are built, ints and unsigned chars get fixed numbers, and any other
        // type gets a text value.
        switch (p.userType()) {
        case QMetaType::Bool: v = !p.read(AppGlobalVariables::instance()).toBool(); break;
        case QMetaType::Int: v = 4711; break;
        case QMetaType::UChar: v = QVariant::fromValue<quint8>(7); break;
        default: v = QStringLiteral("changed text"); break;
        }
        QTest::newRow(p.name()) << QString::fromLatin1(p.name()) << v;
    }
}

void TestGlobalState::settersSignalOnlyOnChange()
{
    QFETCH(QString, property);
    QFETCH(QVariant, value);
    AppGlobalVariables *g = AppGlobalVariables::instance();
    const QMetaObject &mo = AppGlobalVariables::staticMetaObject;
    // The data function can only pass the name, so the property is looked up again here.
    QMetaProperty p = mo.property(mo.indexOfProperty(property.toLatin1()));
    QVERIFY(p.hasNotifySignal());
    // The notify signal must be named after the property with "Changed" added.
    QCOMPARE(QString::fromLatin1(p.notifySignal().name()), property + QStringLiteral("Changed"));
    QSignalSpy spy(g, p.notifySignal());
    // The first write signals once and reads back; the second write of the same value must leave
    // the count at 1.
    QVERIFY(p.write(g, value));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(p.read(g), value);
    QVERIFY(p.write(g, value));
    QCOMPARE(spy.count(), 1);
}

void TestGlobalState::currentDeviceIndexSetsGeneration()
{
    AppGlobalVariables *g = AppGlobalVariables::instance();
    // Device 0 sets generation 1, so the switch to 15 below is a real change for both properties.
    g->setCurrentDeviceIndex(0);
    QCOMPARE(int(g->currentEffectGeneration()), 1);
    QSignalSpy indexSpy(g, &AppGlobalVariables::currentDeviceIndexChanged);
    QSignalSpy genSpy(g, &AppGlobalVariables::currentEffectGenerationChanged);
    g->setCurrentDeviceIndex(15); // G3n
    QCOMPARE(int(g->currentEffectGeneration()), 2);
    QCOMPARE(indexSpy.count(), 1);
    QCOMPARE(genSpy.count(), 1);
    // The same index again: the generation is looked up again, nothing changes, nothing signals.
    g->setCurrentEffectGeneration(0);
    g->setCurrentDeviceIndex(15);
    QCOMPARE(int(g->currentEffectGeneration()), 2);
    QCOMPARE(indexSpy.count(), 1);
    // Device 3 maps back to generation 1.
    g->setCurrentDeviceIndex(3); // G1on
    QCOMPARE(int(g->currentEffectGeneration()), 1);
}

// A binding that reads the backend when a value changes sees the backend already changed.
void TestGlobalState::backendFollowsBeforeTheInterfaceIsTold()
{
    AppGlobalVariables *g = AppGlobalVariables::instance();
    DeviceManager *devices = DeviceManager::instance();
    EffectManager *library = EffectManager::instance();
    // Drums off and device 0 give a known state, so the writes below are changes that signal.
    g->setWriteDrums(false);
    g->setCurrentDeviceIndex(0); // MS-50G, generation 1

    QStringList seen;
    // Each recorder reads the backend at the moment the signal arrives and captures locals by
    // reference.
    auto recordIndex = connect(g, &AppGlobalVariables::currentDeviceIndexChanged, this, [&] {
        seen << QStringLiteral("index %1 %2 %3")
                    .arg(PedalSelection::program()->deviceIndex())
                    .arg(devices->currentDeviceName())
                    .arg(library->effectModel()->context().deviceNumber);
    });
    auto recordGeneration = connect(g, &AppGlobalVariables::currentEffectGenerationChanged, this, [&] {
        seen << QStringLiteral("generation %1 %2")
                    .arg(LibraryOptions::program()->generation())
                    .arg(library->effectModel() == library->librarySet(2)->effectModel);
    });
    // The switch to device 15 runs before the drums recorder is connected, so it adds only the
    // index and generation entries, and the page size stored here is the one without drums.
    const quint32 pagesWithoutDrums = [&] {
        g->setCurrentDeviceIndex(15); // G3n, generation 2
        return devices->currentFsPageSize();
    }();
    auto recordDrums = connect(g, &AppGlobalVariables::writeDrumsChanged, this, [&] {
        // Writing drums must already have lowered the device manager's page size when the signal
        // arrives, which prints as "1".
        seen << QStringLiteral("drums %1").arg(devices->currentFsPageSize() < pagesWithoutDrums);
    });
    g->setWriteDrums(true);
    // The connections belong to this object and would outlive the captured locals, so they are cut
    // before the function returns.
    disconnect(recordIndex);
    disconnect(recordGeneration);
    disconnect(recordDrums);
    // "index 15 G3n 15": pedal selection, device name and the effect model's device number have
    // all followed; "generation 2 1": library options hold 2 and the effect model is the one of
    // library set 2.
    QCOMPARE(seen, (QStringList{QStringLiteral("index 15 G3n 15"), QStringLiteral("generation 2 1"),
                                QStringLiteral("drums 1")}));
    // Restores drums off for the cases that follow.
    g->setWriteDrums(false);
}

// The device records switch the mode when a pedal in normal mode connects or leaves;
// the interface hears of it through the program's property.
void TestGlobalState::modeFromTheDeviceRecordsReachesTheInterface()
{
    AppGlobalVariables *g = AppGlobalVariables::instance();
    DeviceManager *devices = DeviceManager::instance();
    // Starting from false makes the connect below a change that signals.
    g->setIsNormalMode(false);
    QSignalSpy modeSpy(g, &AppGlobalVariables::isNormalModeChanged);
    // The record is marked normal before it connects; connecting then sets the global flag, and
    // disconnecting clears it, with one signal each.
    devices->device(DeviceManager::G1_Four)->setIsNormalMode(true);
    devices->deviceConnected(DeviceManager::G1_Four);
    QVERIFY(g->isNormalMode());
    QCOMPARE(modeSpy.count(), 1);
    devices->deviceDisconnected(DeviceManager::G1_Four);
    QVERIFY(!g->isNormalMode());
    QCOMPARE(modeSpy.count(), 2);
    // Restores the device record for later cases.
    devices->device(DeviceManager::G1_Four)->setIsNormalMode(false);
}

void TestGlobalState::updateUrlSignalsOwnChange()
{
    AppGlobalVariables *g = AppGlobalVariables::instance();
    // Setting the update URL must signal its own property only, not appUpdateAvailable.
    QSignalSpy urlSpy(g, &AppGlobalVariables::appUpdateUrlChanged);
    QSignalSpy availableSpy(g, &AppGlobalVariables::appUpdateAvailableChanged);
    g->setAppUpdateUrl(QStringLiteral("https://example.invalid/setup.deb"));
    QCOMPARE(urlSpy.count(), 1);
    QCOMPARE(availableSpy.count(), 0);
}

void TestGlobalState::settingsStoreIsShared()
{
    // The backend store is the one Qt's own settings use for the application identity.
    QSettings *s = AppGlobalVariables::instance()->settings();
    // The settings file must lie under XDG_CONFIG_HOME and be named from the application identity
    // set in main.
    QVERIFY(s->fileName().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
    QVERIFY(s->fileName().endsWith(QStringLiteral("/Stompvault/Stompvault 2.conf")));
}

int main(int argc, char **argv)
{
    // A core application, without a GUI, is enough for these cases and must exist before the
    // program names are set.
    QCoreApplication app(argc, argv);
    // Runs before any case reads the settings.
    TestSupport::useProgramNames();
    TestGlobalState test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_globalstate.moc"

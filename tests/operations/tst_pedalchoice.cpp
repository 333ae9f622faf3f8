// Which pedal a user's import and write reach: only a pedal of the selected
// model, and of several such units the one the device search chose.
#include "app/AppGlobalVariables.h"
#include "device/DeviceManager.h"
#include "operations/DeviceSearch.h"
#include "models/EffectManager.h"
#include "models/EffectModel.h"
#include "LoopbackMidiBus.h"
#include "midi/Midi.h"
#include "midi/MidiTiming.h"
#include "operations/ThreadManager.h"
#include "libraryonpedal.h"
#include "logcapture.h"
#include "testsupport.h"

#include <QtTest>

namespace {
using Faults = SimulatedPedal::Faults;

Faults subId(unsigned char value)
{
    Faults faults;
    faults.subIdByte = value;
    return faults;
}
}

class TestPedalChoice : public QObject
{
    Q_OBJECT
    std::shared_ptr<LoopbackMidiBus> m_bus;

    EffectModel *model() const { return EffectManager::instance()->effectModel(); }

    std::shared_ptr<SimulatedPedal> plug(const QString &name, const QString &port, const Faults &faults = Faults(),
                                         int *handle = nullptr)
    {
        auto pedal = std::make_shared<SimulatedPedal>(*PedalModels::byName(name));
        pedal->setFaults(faults);
        const int plugged = m_bus->plug(pedal, port, port);
        if (handle)
            *handle = plugged;
        return pedal;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(LogCapture::enable());
        QVERIFY(TestSupport::mountDataFiles());
        MidiTiming::setScale(0.05);
        QVERIFY(model());
    }
    void init()
    {
        m_bus = LoopbackMidiBus::create();
        m_bus->install();
        AppGlobalVariables::instance()->setCurrentDeviceIndex(DeviceManager::G1_Four);
        AppGlobalVariables::instance()->setIsNormalMode(true);
        // As after an import of an empty pedal: nothing checked, every action known,
        // so that a write gets as far as the port check.
        EffectManager::instance()->clearEffectList(2, EffectManager::NoneAction);
    }
    void cleanup()
    {
        LoopbackMidiBus::uninstall();
        DeviceManager::instance()->setDevicePorts(DeviceManager::G1_Four, PedalPorts());
    }

    // A G1 Four is selected, but the pedal that answers is another one: the
    // operation ends with an error and that pedal hears nothing but the identity request.
    void otherPedalsHearOnlyTheIdentityRequest_data()
    {
        QTest::addColumn<QString>("answering");
        QTest::addColumn<SimulatedPedal::Faults>("faults");
        QTest::addColumn<bool>("write");
        QTest::addColumn<QString>("result");
        const QString unknown = QStringLiteral("Device not found");
        QTest::newRow("G3n, import") << "G3n" << Faults() << false << Midi::otherPedalText("G3n", "G1 Four");
        QTest::newRow("G3n, write") << "G3n" << Faults() << true << Midi::otherPedalText("G3n", "G1 Four");
        QTest::newRow("G1X Four, write") << "G1X Four" << Faults() << true << Midi::otherPedalText("G1X Four", "G1 Four");
        QTest::newRow("sub-id of the G1X Four, import")
            << "G1 Four" << subId(0x0D) << false << Midi::otherPedalText("G1X Four", "G1 Four");
        QTest::newRow("unknown sub-id, write") << "G1 Four" << subId(0x7F) << true << unknown;
    }
    void otherPedalsHearOnlyTheIdentityRequest()
    {
        QFETCH(QString, answering);
        QFETCH(SimulatedPedal::Faults, faults);
        QFETCH(bool, write);
        QFETCH(QString, result);
        auto pedal = plug(answering, QStringLiteral("ZOOM G Series MIDI 1"), faults);
        pedal->setFileSystem(LibraryOnPedal::pedalWith(DeviceManager::G1_Four, LibraryOnPedal::availableRows(2)));
        const PedalFileSystem before = pedal->fileSystem();
        const QVector<int> rows = LibraryOnPedal::availableRows(1, 4);
        QVERIFY(model()->setData(model()->index(rows[0]), true, EffectModel::CheckedRole));

        ThreadManager threads;
        threads.setLastImport(ImportFindings()); // as after the import of an empty pedal
        QCOMPARE(write ? threads.writeEffects() : threads.readInstalledEffects(), result);
        const SimulatedPedal::Counters counters = pedal->counters();
        QVERIFY(counters.requests >= 1);
        QCOMPARE(counters.commands.value(QStringLiteral("identity")), counters.requests);
        QCOMPARE(pedal->fileSystem().toJson(), before.toJson());
        QVERIFY(model()->setData(model()->index(rows[0]), false, EffectModel::CheckedRole));
    }

    // Two G1 Four units: the search chooses one by its ports and keeps it; the
    // import and the write reach that unit only.
    void twoUnitsOfTheSelectedModel()
    {
        const QVector<int> installed = LibraryOnPedal::availableRows(2);
        int firstHandle = -1;
        auto first = plug(QStringLiteral("G1 Four"), QStringLiteral("ZOOM G1 Four A"), Faults(), &firstHandle);
        auto second = plug(QStringLiteral("G1 Four"), QStringLiteral("ZOOM G1 Four B"));
        first->setFileSystem(LibraryOnPedal::pedalWith(DeviceManager::G1_Four, installed));
        second->setFileSystem(LibraryOnPedal::pedalWith(DeviceManager::G1_Four, installed));
        const PedalFileSystem firstBefore = first->fileSystem();

        DeviceSearch search;
        connect(&search, &DeviceSearch::devicePortsChanged, DeviceManager::instance(), &DeviceManager::setDevicePorts);
        search.tick();
        QCOMPARE(DeviceManager::instance()->currentDevicePortName(), QStringLiteral("ZOOM G1 Four A"));
        // The first unit goes and comes back: the choice stays with the second one.
        m_bus->unplug(firstHandle);
        search.tick();
        m_bus->plug(first, QStringLiteral("ZOOM G1 Four A"), QStringLiteral("ZOOM G1 Four A"));
        search.tick();
        QCOMPARE(DeviceManager::instance()->currentDevicePortName(), QStringLiteral("ZOOM G1 Four B"));
        first->resetCounters();

        ThreadManager threads;
        QCOMPARE(threads.readInstalledEffects(), Midi::ok);
        const QVector<int> added = LibraryOnPedal::availableRows(1, 4);
        QVERIFY(model()->setData(model()->index(added[0]), true, EffectModel::CheckedRole));
        QCOMPARE(threads.writeEffects(), Midi::ok);
        QCOMPARE(first->counters().requests, 0);
        QCOMPARE(first->fileSystem().toJson(), firstBefore.toJson());
        QVERIFY(second->fileSystem().toJson() != firstBefore.toJson());
    }
};

QTEST_GUILESS_MAIN(TestPedalChoice)
#include "tst_pedalchoice.moc"

// The device search's ticks against simulated pedals on the in-memory loopback.
#include "AppGlobalVaribles.h"
#include "Device.h"
#include "DeviceManager.h"
#include "DeviceSearch.h"
#include "LoopbackMidiBus.h"
#include "MidiTiming.h"
#include "ThreadManager.h"
#include "logcapture.h"

#include <QtTest>

namespace {

// The loopback with pedals plugged in by name, so steps can refer to them.
struct Rig
{
    std::shared_ptr<LoopbackMidiBus> bus = LoopbackMidiBus::create();
    QMap<QString, int> handles;
    QMap<QString, std::shared_ptr<SimulatedPedal>> pedals;

    void plug(const QString &key, const QString &model,
              SimulatedPedal::Mode mode = SimulatedPedal::Mode::Normal)
    {
        auto pedal = std::make_shared<SimulatedPedal>(*PedalModels::byName(model), mode);
        pedals.insert(key, pedal);
        handles.insert(key, bus->plug(pedal));
    }
    void unplug(const QString &key) { bus->unplug(handles.take(key)); }
};

struct Step
{
    std::function<void(Rig &)> change;
    QStringList events; // what the tick emits, in order: "+n" connected, "-n" disconnected
};
using Scenario = QVector<Step>;

}

Q_DECLARE_METATYPE(Scenario)

class TestDeviceSearch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(LogCapture::enable());
        MidiTiming::setScale(0.05);
    }
    void cleanup() { LoopbackMidiBus::uninstall(); }

    void ticks_data()
    {
        QTest::addColumn<Scenario>("scenario");
        const auto none = [](Rig &) {};

        QTest::newRow("no ports") << Scenario{{none, {}}, {none, {}}};
        QTest::newRow("plug once")
            << Scenario{{[](Rig &r) { r.plug("a", "G1X Four"); }, {"+10"}}, {none, {}}, {none, {}}};
        QTest::newRow("two units, unplug one then both")
            << Scenario{{[](Rig &r) { r.plug("a", "G3n"); r.plug("b", "G3n"); }, {"+15"}},
                        {[](Rig &r) { r.unplug("a"); }, {}},
                        {[](Rig &r) { r.unplug("b"); }, {"-15"}}};
        QTest::newRow("second unit of a model")
            << Scenario{{[](Rig &r) { r.plug("a", "G3n"); }, {"+15"}},
                        {[](Rig &r) { r.plug("b", "G3n"); }, {"+15"}}};
        QTest::newRow("model swap in ascending order")
            << Scenario{{[](Rig &r) { r.plug("a", "B3n"); }, {"+17"}},
                        {[](Rig &r) { r.unplug("a"); r.plug("b", "G1 Four"); }, {"+9", "-17"}}};
        QTest::newRow("swap the other way")
            << Scenario{{[](Rig &r) { r.plug("a", "G1 Four"); }, {"+9"}},
                        {[](Rig &r) { r.unplug("a"); r.plug("b", "MS-50G"); }, {"+0", "-9"}}};
        QTest::newRow("two different models at once")
            << Scenario{{[](Rig &r) { r.plug("a", "G5n"); r.plug("b", "MS-70CDR"); }, {"+2", "+18"}}};
        QTest::newRow("extra ZOOM input after the pair")
            << Scenario{{[](Rig &r) {
                             r.plug("a", "G1X Four");
                             r.bus->addInputPort("ZOOM G Series MIDI 2");
                         },
                         {"+10"}}};
        QTest::newRow("extra ZOOM input before the pair")
            << Scenario{{[](Rig &r) {
                             r.bus->addInputPort("ZOOM G Series MIDI 2");
                             r.plug("a", "G1X Four");
                         },
                         {}}};
        QTest::newRow("other instruments around a pedal")
            << Scenario{{[](Rig &r) {
                             r.bus->addInputPort("Synth");
                             r.bus->addOutputPort("Synth");
                             r.plug("a", "A1 Four");
                         },
                         {"+13"}}};
        QTest::newRow("silent pedal") << Scenario{{[](Rig &r) {
                                                       r.plug("a", "G1X Four");
                                                       SimulatedPedal::Faults f;
                                                       f.silent = true;
                                                       r.pedals["a"]->setFaults(f);
                                                   },
                                                   {}}};
        QTest::newRow("pedal falls silent")
            << Scenario{{[](Rig &r) { r.plug("a", "G1X Four"); }, {"+10"}},
                        {[](Rig &r) {
                             SimulatedPedal::Faults f;
                             f.silent = true;
                             r.pedals["a"]->setFaults(f);
                         },
                         {"-10"}}};
        QTest::newRow("plus model") << Scenario{{[](Rig &r) { r.plug("a", "MS-200D+"); }, {"+22"}},
                                                {[](Rig &r) { r.unplug("a"); }, {"-22"}}};
    }
    void ticks()
    {
        QFETCH(Scenario, scenario);
        Rig rig;
        rig.bus->install();
        DeviceSearch search;
        QStringList events;
        connect(&search, &DeviceSearch::deviceConnected, this,
                [&events](DeviceManager::DeviceNumber n) { events << QStringLiteral("+%1").arg(n); });
        connect(&search, &DeviceSearch::deviceDisconected, this,
                [&events](DeviceManager::DeviceNumber n) { events << QStringLiteral("-%1").arg(n); });
        for (int i = 0; i < scenario.size(); ++i) {
            scenario[i].change(rig);
            events.clear();
            search.tick();
            QVERIFY2(events == scenario[i].events,
                     qPrintable(QStringLiteral("step %1: got %2").arg(i).arg(events.join(' '))));
        }
    }

    void tickLogs()
    {
        auto bus = LoopbackMidiBus::create();
        bus->install();
        DeviceSearch search;
        LogCapture empty;
        search.tick();
        QCOMPARE(empty.lines(), QStringList({"\n ----- search for midi devices", "inPortCount: 0", "outPortCount: 0"}));

        bus->addInputPort(QStringLiteral("Synth"));
        bus->plug(std::make_shared<SimulatedPedal>(*PedalModels::byName(QStringLiteral("G3n"))));
        LogCapture found;
        search.tick();
        const QStringList lines = found.lines();
        for (const char *line : {"inPortCount: 2", "outPortCount: 1", "inPortNumber: 0 ,inPortName: Synth",
                                 "inPortNumber: 1 ,inPortName: ZOOM G Series MIDI 1",
                                 "outPortNumber: 0 ,outPortName: ZOOM G Series MIDI 1", "ZOOM device found",
                                 "inPortNumber: 1, outPortNumber: 0", "signal - device connected"})
            QVERIFY2(lines.contains(QString::fromLatin1(line)), line);
    }

    void stopAndStartKeepCounts()
    {
        Rig rig;
        rig.bus->install();
        DeviceSearch search;
        QSignalSpy connected(&search, &DeviceSearch::deviceConnected);
        QSignalSpy disconnected(&search, &DeviceSearch::deviceDisconected);
        rig.plug("a", "G1X Four");
        search.start();
        search.tick();
        QCOMPARE(connected.count(), 1);
        search.stop();
        search.start();
        search.tick();
        QCOMPARE(connected.count(), 1);
        // Removed while stopped: reported at the first tick after the restart.
        search.stop();
        rig.unplug("a");
        search.start();
        search.tick();
        QCOMPARE(disconnected.count(), 1);
        QCOMPARE(disconnected.at(0).at(0).value<DeviceManager::DeviceNumber>(), DeviceManager::G1X_Four);
        search.stop();
    }

    void timerRunsTheTicks()
    {
        Rig rig;
        rig.bus->install();
        DeviceSearch search;
        QSignalSpy connected(&search, &DeviceSearch::deviceConnected);
        rig.plug("a", "G1 Four");
        search.start();
        QTRY_COMPARE(connected.count(), 1);
        search.stop();
        rig.unplug("a");
        QSignalSpy disconnected(&search, &DeviceSearch::deviceDisconected);
        QTest::qWait(MidiTiming::scaled(DeviceSearch::interval) * 3);
        QCOMPARE(disconnected.count(), 0);
    }

    // ThreadManager runs the search on its own thread and feeds the catalogue.
    void threadManagerFeedsTheCatalogue()
    {
        Rig rig;
        rig.bus->install();
        ThreadManager manager;
        QSignalSpy stopSignal(&manager, &ThreadManager::stopDeviceSearchThreadSignal);
        // Stopping before any start reaches nobody.
        manager.stopDeviceSearch();
        QCOMPARE(stopSignal.count(), 1);

        Device *g3xn = DeviceManager::instance()->device(DeviceManager::G3Xn);
        QVERIFY(g3xn && !g3xn->isConnected());
        QSignalSpy listChanged(DeviceManager::instance(), &DeviceManager::deviceListChanged);
        rig.plug("a", "G3Xn", SimulatedPedal::Mode::FirmwareUpdate);
        g3xn->setIsNormalMode(true);
        manager.startDeviceSearch();
        QTRY_VERIFY(g3xn->isConnected());
        QCOMPARE(listChanged.count(), 1);
        QCOMPARE(listChanged.at(0).at(0).value<DeviceManager::DeviceNumber>(), DeviceManager::G3Xn);
        QVERIFY(!g3xn->isNormalMode());

        rig.unplug("a");
        QTRY_VERIFY(!g3xn->isConnected());

        // While stopped nothing is seen; after the restart the pedal is found again.
        manager.stopDeviceSearch();
        QTest::qWait(MidiTiming::scaled(DeviceSearch::interval));
        rig.plug("b", "G3Xn");
        QTest::qWait(MidiTiming::scaled(DeviceSearch::interval) * 3);
        QVERIFY(!g3xn->isConnected());
        manager.startDeviceSearch();
        QTRY_VERIFY(g3xn->isConnected());
        QVERIFY(g3xn->isNormalMode());
    }
};

QTEST_GUILESS_MAIN(TestDeviceSearch)
#include "tst_devicesearch.moc"

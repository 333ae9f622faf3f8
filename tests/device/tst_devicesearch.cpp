// The device search's ticks against simulated pedals on the in-memory loopback.
#include "app/AppGlobalVariables.h"
#include "device/Device.h"
#include "device/DeviceManager.h"
#include "device/PedalPortLock.h"
#include "operations/DeviceSearch.h"
#include "LoopbackMidiBus.h"
#include "midi/Midi.h"
#include "midi/MidiTiming.h"
#include "midi/PedalLink.h"
#include "operations/PedalOperation.h"
#include "operations/ThreadManager.h"
#include "logcapture.h"

#include <QTemporaryDir>
#include <QtTest>

// An operation's worker: finds the selected pedal and runs a few exchanges with it.
class LinkWorker : public QObject
{
    Q_OBJECT
public slots:
    // Opens the ports of the pedal selected in DeviceManager, then checks normal mode and turns PC
    // mode on and off, stopping at the first answer other than Midi::ok; the ports are closed
    // whatever happened, and ended carries that result.
    void talk()
    {
        Midi midi;
        midi.setContext(MidiContext::selectedIn(*DeviceManager::instance()));
        QString result = midi.openPorts();
        if (result == Midi::ok)
            result = midi.checkNormalMode();
        if (result == Midi::ok)
            result = midi.onPcMode();
        if (result == Midi::ok)
            result = midi.offPcMode();
        midi.closePorts();
        emit ended(result);
    }
signals:
    void ended(QString result);
};

// Stands in for ThreadManager's operations.
class LinkOwner : public QObject
{
    Q_OBJECT
public:
    // Runs one LinkWorker operation and returns its result text; the worker's talk starts only
    // when go is emitted from run's start callback, through the connection made in prepare.
    QString run(int linkWaitMs)
    {
        PedalOperation<LinkWorker> operation(this, m_thread, m_worker, &LinkWorker::ended, 20000);
        // Bounds how long the operation waits for the pedal link held by a running search; the
        // slow-tick test passes 10000 or 300.
        operation.setLinkWaitMs(linkWaitMs);
        operation.prepare([this](LinkWorker *worker) { connect(this, &LinkOwner::go, worker, &LinkWorker::talk); });
        return operation.run([this] { emit go(); });
    }
signals:
    void go();

private:
    QThread *m_thread = nullptr;
    LinkWorker *m_worker = nullptr;
};

namespace {

// The loopback with pedals plugged in by name, so steps can refer to them.
struct Rig
{
    // A fresh bus per Rig; each test installs it, and cleanup uninstalls it.
    std::shared_ptr<LoopbackMidiBus> bus = LoopbackMidiBus::create();
    // Bus handle of each plugged pedal by key, needed to unplug it and to read what was sent to
    // it.
    QMap<QString, int> handles;
    // unplug leaves these entries, so a pedal's settings and counters stay reachable by key.
    QMap<QString, std::shared_ptr<SimulatedPedal>> pedals;

    // Plugs with the bus's default port names, which tickLogs shows as ZOOM G Series MIDI 1.
    void plug(const QString &key, const QString &model,
              SimulatedPedal::Mode mode = SimulatedPedal::Mode::Normal)
    {
        auto pedal = std::make_shared<SimulatedPedal>(*PedalModels::byName(model), mode);
        pedals.insert(key, pedal);
        handles.insert(key, bus->plug(pedal));
    }
    // Names the input and output ports, for scenarios about how a port service lists and numbers
    // them.
    void plug(const QString &key, const QString &model, const QString &input, const QString &output)
    {
        auto pedal = std::make_shared<SimulatedPedal>(*PedalModels::byName(model));
        pedals.insert(key, pedal);
        handles.insert(key, bus->plug(pedal, input, output));
    }
    // QMap::take drops the key, so a second unplug of the same key hands the bus a default 0
    // handle.
    void unplug(const QString &key) { bus->unplug(handles.take(key)); }
};

struct Step
{
    // Applied to the rig just before the step's tick.
    std::function<void(Rig &)> change;
    QStringList events; // what the tick emits, in order: "+n" connected, "-n" disconnected
};
using Scenario = QVector<Step>;

}

// Needed to carry Scenario in a QTest data column.
Q_DECLARE_METATYPE(Scenario)

class TestDeviceSearch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Log capture is switched on once for the tickLogs and choosesOneUnitPerModel checks.
        QVERIFY(LogCapture::enable());
        // Timings shrink by the factor 0.05; the waits below take the same factor through
        // MidiTiming::scaled.
        MidiTiming::setScale(0.05);
    }
    // Each test installs its own bus; uninstalling after each keeps the next from seeing its
    // ports.
    void cleanup() { LoopbackMidiBus::uninstall(); }

    void ticks_data()
    {
        QTest::addColumn<Scenario>("scenario");
        const auto none = [](Rig &) {};

        // Nothing is reported while no port exists.
        QTest::newRow("no ports") << Scenario{{none, {}}, {none, {}}};
        // A pedal is reported once; later ticks see no change and emit nothing.
        QTest::newRow("plug once")
            << Scenario{{[](Rig &r) { r.plug("a", "G1X Four"); }, {"+10"}}, {none, {}}, {none, {}}};
        // Of two G3n units, unplugging one reports nothing; the model is reported gone only when
        // no unit is left.
        QTest::newRow("two units, unplug one then both")
            << Scenario{{[](Rig &r) { r.plug("a", "G3n"); r.plug("b", "G3n"); }, {"+15"}},
                        {[](Rig &r) { r.unplug("a"); }, {}},
                        {[](Rig &r) { r.unplug("b"); }, {"-15"}}};
        // A unit added to a model already connected is reported as connected again.
        QTest::newRow("second unit of a model")
            << Scenario{{[](Rig &r) { r.plug("a", "G3n"); }, {"+15"}},
                        {[](Rig &r) { r.plug("b", "G3n"); }, {"+15"}}};
        // In both swaps the new model's connection is reported before the old model's
        // disconnection.
        QTest::newRow("model swap in ascending order")
            << Scenario{{[](Rig &r) { r.plug("a", "B3n"); }, {"+17"}},
                        {[](Rig &r) { r.unplug("a"); r.plug("b", "G1 Four"); }, {"+9", "-17"}}};
        QTest::newRow("swap the other way")
            << Scenario{{[](Rig &r) { r.plug("a", "G1 Four"); }, {"+9"}},
                        {[](Rig &r) { r.unplug("a"); r.plug("b", "MS-50G"); }, {"+0", "-9"}}};
        // Two new models in one tick come out in ascending device number.
        QTest::newRow("two different models at once")
            << Scenario{{[](Rig &r) { r.plug("a", "G5n"); r.plug("b", "MS-70CDR"); }, {"+2", "+18"}}};
        // A ZOOM-named input with no matching output, before or after the pair, adds no event.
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
                         {"+10"}}};
        // Each pedal's ports as a JACK service lists them: the client of its second
        // port gets a number, and the second pedal's ports come between.
        QTest::newRow("second pedal beside the first, service-numbered clients")
            << Scenario{{[](Rig &r) { r.plug("a", "G1 Four", "ZOOM G Series:MIDI 1", "ZOOM G Series-01:MIDI 1"); },
                         {"+9"}},
                        {[](Rig &r) { r.plug("b", "G3n", "ZOOM G Series-02:MIDI 1", "ZOOM G Series-03:MIDI 1"); },
                         {"+15"}},
                        {[](Rig &r) { r.unplug("a"); }, {"-9"}}};
        // Once the search's input is open, the service lists it among the outputs
        // (at a freed place); the second pedal's output then moves down the list.
        QTest::newRow("own input listed before the second pedal's output")
            << Scenario{{[](Rig &r) {
                             r.bus->setOwnPortsListedAt(1);
                             r.plug("a", "G1 Four", "ZOOM A:MIDI 1", "ZOOM A:MIDI 1");
                             r.plug("b", "G3n", "ZOOM B:MIDI 1", "ZOOM B:MIDI 1");
                         },
                         {"+9", "+15"}},
                        {[](Rig &r) { r.unplug("a"); }, {"-9"}}};
        QTest::newRow("own input listed first")
            << Scenario{{[](Rig &r) {
                             r.bus->setOwnPortsListedAt(0);
                             r.plug("a", "G1 Four", "ZOOM A:MIDI 1", "ZOOM A:MIDI 1");
                             r.plug("b", "G3n", "ZOOM B:MIDI 1", "ZOOM B:MIDI 1");
                         },
                         {"+9", "+15"}}};
        // Two G1 Four units with the program's own ports listed between them give one event for
        // the model.
        QTest::newRow("the program's own ports listed between the pedals")
            << Scenario{{[](Rig &r) {
                             r.plug("a", "G1 Four", "ZOOM A:MIDI 1", "ZOOM A:MIDI 1");
                             r.bus->addInputPort("RtMidi Output Client:RtMidi Output");
                             r.bus->addOutputPort("RtMidi Input Client:RtMidi Input");
                             r.plug("b", "G1 Four", "ZOOM B:MIDI 1", "ZOOM B:MIDI 1");
                         },
                         {"+9"}}};
        // Another instrument's ports on both sides do not hide the pedal.
        QTest::newRow("other instruments around a pedal")
            << Scenario{{[](Rig &r) {
                             r.bus->addInputPort("Synth");
                             r.bus->addOutputPort("Synth");
                             r.plug("a", "A1 Four");
                         },
                         {"+13"}}};
        // A pedal that never answers is not reported.
        QTest::newRow("silent pedal") << Scenario{{[](Rig &r) {
                                                       r.plug("a", "G1X Four");
                                                       SimulatedPedal::Faults f;
                                                       f.silent = true;
                                                       r.pedals["a"]->setFaults(f);
                                                   },
                                                   {}}};
        // A connected pedal that stops answering is reported disconnected at the next tick.
        QTest::newRow("pedal falls silent")
            << Scenario{{[](Rig &r) { r.plug("a", "G1X Four"); }, {"+10"}},
                        {[](Rig &r) {
                             SimulatedPedal::Faults f;
                             f.silent = true;
                             r.pedals["a"]->setFaults(f);
                         },
                         {"-10"}}};
        // MS-200D+ reports as device number 22, and its unplug is reported too.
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
        // Each signal is logged as +n or -n, so a step compares the tick's signals in order.
        connect(&search, &DeviceSearch::deviceConnected, this,
                [&events](DeviceManager::DeviceNumber n) { events << QStringLiteral("+%1").arg(n); });
        connect(&search, &DeviceSearch::deviceDisconected, this,
                [&events](DeviceManager::DeviceNumber n) { events << QStringLiteral("-%1").arg(n); });
        // One DeviceSearch serves all steps, so each tick is judged against what the earlier ticks
        // found.
        for (int i = 0; i < scenario.size(); ++i) {
            scenario[i].change(rig);
            // Cleared after the change, so only what the tick emits is compared.
            events.clear();
            search.tick();
            QVERIFY2(events == scenario[i].events,
                     qPrintable(QStringLiteral("step %1: got %2").arg(i).arg(events.join(' '))));
        }
    }

    // The search talks only to ports whose lock it holds: a pedal another program holds
    // is not asked, and the search keeps the lock of the pedal it chose until that pedal goes.
    void honoursPortLocks()
    {
        // A private lock folder keeps locks outside this test away.
        QTemporaryDir lockFolder;
        Rig rig;
        rig.bus->install();
        rig.plug("a", "G1X Four", "ZOOM A:MIDI 1", "ZOOM A:MIDI 1");
        // The lock name comes from the pair of port names; the other holder below uses the same
        // name.
        const QString port = PedalPortLocks::portOf(PedalPorts{"ZOOM A:MIDI 1", "ZOOM A:MIDI 1"});
        DeviceSearch search(lockFolder.path());
        QStringList events;
        connect(&search, &DeviceSearch::deviceConnected, this,
                [&events](DeviceManager::DeviceNumber n) { events << QStringLiteral("+%1").arg(n); });
        connect(&search, &DeviceSearch::deviceDisconected, this,
                [&events](DeviceManager::DeviceNumber n) { events << QStringLiteral("-%1").arg(n); });

        // A second lock holder on the same folder plays the other program.
        auto other = std::make_unique<PedalPortLocks>(lockFolder.path());
        QCOMPARE(other->take(port), PedalPortLocks::Take::Held);
        search.tick();
        QCOMPARE(events, QStringList());
        // The held pedal was never even sent an identity request.
        QCOMPARE(rig.pedals["a"]->count("identity"), 0);

        // Once the other holder lets go, the search takes the lock and reports the pedal.
        other->release(port);
        search.tick();
        QCOMPARE(events, QStringList{"+10"});
        // Held by the search while the pedal stays.
        QCOMPARE(other->take(port), PedalPortLocks::Take::InUse);
        search.tick();
        // A later tick keeps the lock.
        QCOMPARE(other->take(port), PedalPortLocks::Take::InUse);

        events.clear();
        rig.unplug("a");
        search.tick();
        QCOMPARE(events, QStringList{"-10"});
        // The disconnect released the lock, so the other holder now gets it.
        QCOMPARE(other->take(port), PedalPortLocks::Take::Held);
    }

    // The search changes what it knows of a pedal's mode only on a clear answer: a lost or
    // garbled reply does not turn a pedal known to run normally into one in update mode.
    void modeFollowsClearReplies_data()
    {
        QTest::addColumn<bool>("knownNormal"); // what the tick before found
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("normalAfter");
        // Only a normal or an update-mode reply changes the recorded mode; garbled and lost
        // replies leave whatever was set before the second tick.
        QTest::newRow("normal reply") << false << "" << true;
        QTest::newRow("update-mode reply") << true << "updateMode" << false;
        QTest::newRow("garbled reply, known normal") << true << "garbled" << true;
        QTest::newRow("lost reply, known normal") << true << "lost" << true;
        QTest::newRow("garbled reply, mode not known") << false << "garbled" << false;
        QTest::newRow("lost reply, mode not known") << false << "lost" << false;
    }
    void modeFollowsClearReplies()
    {
        QFETCH(bool, knownNormal);
        QFETCH(QString, fault);
        QFETCH(bool, normalAfter);
        Rig rig;
        rig.bus->install();
        rig.plug("a", "G1 Four");
        DeviceSearch search;
        search.tick(); // connected; its mode as the pedal says
        // The record lives in the DeviceManager singleton, which the search writes to.
        Device *record = DeviceManager::instance()->device(DeviceManager::G1_Four);
        QVERIFY(record->isNormalMode());
        // Overwrites what the first tick found, so the second tick's effect shows against a known
        // starting mode.
        record->setIsNormalMode(knownNormal);

        SimulatedPedal::Faults faults;
        // The row's choice sets the mode code the pedal answers with, or drops its modeQuery
        // commands from the first one on, up to 1000 of them.
        if (fault == "updateMode")
            faults.modeCode = 0x00;
        else if (fault == "garbled")
            faults.modeCode = 0x55;
        else if (fault == "lost")
            faults.dropCommand = QStringLiteral("modeQuery"), faults.dropOccurrence = 1, faults.dropCount = 1000;
        rig.pedals["a"]->setFaults(faults);
        // Counters restart, so the count below shows the second tick did ask for the mode.
        rig.pedals["a"]->resetCounters();
        search.tick();
        QVERIFY(rig.pedals["a"]->count("modeQuery") > 0);
        QCOMPARE(record->isNormalMode(), normalAfter);
    }

    void tickLogs()
    {
        auto bus = LoopbackMidiBus::create();
        bus->install();
        DeviceSearch search;
        LogCapture empty;
        search.tick();
        // With no ports the tick logs exactly these three lines.
        QCOMPARE(empty.lines(), QStringList({"\n ----- search for midi devices", "inPortCount: 0", "outPortCount: 0"}));

        // Synth takes input 0, so the pedal's input is 1 while its output is 0; the log pairs
        // those different numbers.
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
        // The tick is called by hand right after start.
        search.start();
        search.tick();
        QCOMPARE(connected.count(), 1);
        // Stop and start keep what the search knows, so the pedal is not reported again.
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
        // No manual tick here: only the timer started by start can find the pedal.
        QTRY_COMPARE(connected.count(), 1);
        search.stop();
        rig.unplug("a");
        // Made after stop, so the spy sees only what a stopped search would emit.
        QSignalSpy disconnected(&search, &DeviceSearch::deviceDisconected);
        // Three scaled intervals without a disconnect show the timer stopped.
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
        // The stop signal goes out even with no search started.
        QCOMPARE(stopSignal.count(), 1);

        Device *g3xn = DeviceManager::instance()->device(DeviceManager::G3Xn);
        QVERIFY(g3xn && !g3xn->isConnected());
        QSignalSpy listChanged(DeviceManager::instance(), &DeviceManager::deviceListChanged);
        // Plugged in update mode while the record says normal, so the check below shows the search
        // wrote the pedal's mode into the catalogue.
        rig.plug("a", "G3Xn", SimulatedPedal::Mode::FirmwareUpdate);
        g3xn->setIsNormalMode(true);
        manager.startDeviceSearch();
        QTRY_VERIFY(g3xn->isConnected());
        // Exactly one deviceListChanged, carrying G3Xn.
        QCOMPARE(listChanged.count(), 1);
        QCOMPARE(listChanged.at(0).at(0).value<DeviceManager::DeviceNumber>(), DeviceManager::G3Xn);
        QVERIFY(!g3xn->isNormalMode());

        rig.unplug("a");
        QTRY_VERIFY(!g3xn->isConnected());

        // While stopped nothing is seen; after the restart the pedal is found again.
        manager.stopDeviceSearch();
        // One interval lets a tick already under way finish before the second unit appears.
        QTest::qWait(MidiTiming::scaled(DeviceSearch::interval));
        rig.plug("b", "G3Xn");
        QTest::qWait(MidiTiming::scaled(DeviceSearch::interval) * 3);
        QVERIFY(!g3xn->isConnected());
        manager.startDeviceSearch();
        QTRY_VERIFY(g3xn->isConnected());
        // The second unit was plugged in normal mode, and the restarted search records that.
        QVERIFY(g3xn->isNormalMode());
    }

    // Of several units of one model the first one found is chosen, and it stays
    // chosen while it is there; the operations go to its ports.
    void choosesOneUnitPerModel()
    {
        Rig rig;
        rig.bus->install();
        DeviceSearch search;
        QStringList chosen;
        // Each choice is logged as number input|output; empty ports leave both sides of the bar
        // blank.
        connect(&search, &DeviceSearch::devicePortsChanged, this,
                [&chosen](DeviceManager::DeviceNumber n, const PedalPorts &ports) {
                    chosen << QStringLiteral("%1 %2|%3").arg(n).arg(ports.input, ports.output);
                });
        LogCapture log;
        rig.plug("a", "G3n", "ZOOM A:MIDI 1", "ZOOM A-01:MIDI 1");
        rig.plug("b", "G3n", "ZOOM B:MIDI 1", "ZOOM B:MIDI 1");
        // G1 Four keeps the default port names and is the only unit of its model.
        rig.plug("c", "G1 Four");
        search.tick();
        // Choices come in ascending device number; of the two G3n units, the first plugged wins.
        QCOMPARE(chosen, (QStringList{"9 ZOOM G Series MIDI 1|ZOOM G Series MIDI 1", "15 ZOOM A:MIDI 1|ZOOM A-01:MIDI 1"}));
        QVERIFY(log.contains(QStringLiteral("pedal chosen for model 15: input port \"ZOOM A:MIDI 1\", output port "
                                            "\"ZOOM A-01:MIDI 1\" (2 unit(s) of this model connected)")));
        chosen.clear();
        rig.unplug("a");
        // Losing the chosen unit moves the choice to the remaining one.
        search.tick();
        QCOMPARE(chosen, QStringList{"15 ZOOM B:MIDI 1|ZOOM B:MIDI 1"});
        chosen.clear();
        // Plugged in again, the first unit does not take the choice back.
        rig.plug("a", "G3n", "ZOOM A:MIDI 1", "ZOOM A-01:MIDI 1");
        search.tick();
        QCOMPARE(chosen, QStringList());
        rig.unplug("a");
        rig.unplug("b");
        // With G3n's last unit gone its ports are reported empty; G1 Four, still there, reports
        // nothing.
        search.tick();
        QCOMPARE(chosen, QStringList{"15 |"});
    }

    // A search tick that is slow just when an operation starts: the operation
    // waits for the tick to close its ports (the window's events flowing), then
    // talks to the pedal alone; when the tick outlasts the bound, the operation
    // is refused and sends nothing.
    void slowTickDuringAStop_data()
    {
        QTest::addColumn<bool>("stopFirst");
        QTest::addColumn<bool>("releaseDuringWait");
        QTest::addColumn<int>("linkWaitMs");
        QTest::addColumn<QString>("result");
        QTest::newRow("stopped: the tick ends early, then the operation runs") << true << true << 10000 << "ok";
        QTest::newRow("not stopped: the tick still gives way") << false << true << 10000 << "ok";
        // A 300 ms bound, with the tick held until after the operation gives up, yields busyText.
        QTest::newRow("the tick outlasts the bound: refused")
            << true << false << 300 << PedalOperation<LinkWorker>::busyText();
    }
    void slowTickDuringAStop()
    {
        QFETCH(bool, stopFirst);
        QFETCH(bool, releaseDuringWait);
        QFETCH(int, linkWaitMs);
        QFETCH(QString, result);

        Rig rig;
        rig.bus->install();
        // LinkWorker talks to the selected pedal, so G1 Four must be the current device.
        AppGlobalVariables::instance()->setCurrentDeviceIndex(DeviceManager::G1_Four);
        rig.plug("a", "G1 Four");
        const int handle = rig.handles.value("a");
        // Clears connection state left in the singleton by earlier tests, so the wait below sees
        // this search's connect.
        DeviceManager::instance()->resetAllDevices();
        Device *record = DeviceManager::instance()->device(DeviceManager::G1_Four);
        QVERIFY(record && !record->isConnected());

        // The slow tick: its identity request is held on its way to the pedal.
        std::atomic<bool> armed{false};
        // 0 means no request is held yet.
        std::atomic<int> heldLayer{0};
        std::size_t heldIndex = 0;
        QSemaphore release;
        // Only messages equal to this one can be held.
        const MidiMessage identity = {0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7};
        rig.bus->setSendHook([&](int layer, const MidiMessage &message) {
            // exchange(false) disarms on the first match, so exactly one matching request is held.
            if (message == identity && armed.exchange(false)) {
                // The number of messages the pedal had received before the held one, which is the
                // held one's position in sendersTo.
                heldIndex = rig.bus->sentTo(handle).size();
                heldLayer = layer;
                // Blocks the sending tick's thread until released, for at most 30 seconds.
                release.tryAcquire(1, 30000);
            }
        });

        ThreadManager manager;
        manager.startDeviceSearch();
        QTRY_VERIFY(record->isConnected());
        // Armed only after the connect, so the held request belongs to a later tick.
        armed = true;
        // Waits until a tick is blocked inside the send; that tick holds the pedal link.
        QTRY_VERIFY(heldLayer != 0);
        QVERIFY(PedalLink::isTaken());
        if (stopFirst)
            manager.stopDeviceSearch();
        bool releasedWhileWaiting = false;
        if (releaseDuringWait)
            QTimer::singleShot(100, [&] {
                releasedWhileWaiting = true;
                release.release();
            });
        LinkOwner owner;
        QCOMPARE(owner.run(linkWaitMs), result);
        QCOMPARE(releasedWhileWaiting, releaseDuringWait);
        // On refusal the tick is released only now, after run has returned.
        if (!releaseDuringWait)
            release.release();
        manager.stopDeviceSearch();
        // The search gives the link back once stopped and its last tick is done.
        QTRY_VERIFY(!PedalLink::isTaken());
        // The tick that gave way reported nothing: the pedal is still connected.
        QCoreApplication::processEvents();
        QVERIFY(record->isConnected());

        // Who spoke to the pedal when: the operation's requests form one block,
        // after the held tick's, with nothing of the search in between.
        const std::vector<int> senders = rig.bus->sendersTo(handle);
        // Positions of messages from any layer other than the held tick's, taken as the
        // operation's.
        std::vector<std::size_t> operationAt;
        for (std::size_t i = 0; i < senders.size(); ++i)
            if (senders[i] != heldLayer)
                operationAt.push_back(i);
        if (result != Midi::ok) {
            // Refused: nothing of the operation reached the pedal, and PC mode was never turned
            // on.
            QVERIFY(operationAt.empty());
            QCOMPARE(rig.pedals["a"]->count(QStringLiteral("pcModeOn")), 0);
            return;
        }
        // At least four requests from the operation, at positions without a gap, so no search
        // message came between them.
        QVERIFY(operationAt.size() >= 4);
        QCOMPARE(operationAt.back() - operationAt.front() + 1, operationAt.size());
        // The held request reached the pedal before anything of the operation did.
        QCOMPARE(senders.at(heldIndex), heldLayer.load());
        // The operation started only after the held request was delivered.
        QVERIFY(operationAt.front() > heldIndex);
        QCOMPARE(rig.pedals["a"]->count(QStringLiteral("pcModeOn")), 1);
        QCOMPARE(rig.pedals["a"]->count(QStringLiteral("pcModeOff")), 1);
        // Clears G1 Four's ports in the singleton so later tests start without them.
        DeviceManager::instance()->setDevicePorts(DeviceManager::G1_Four, PedalPorts());
    }
};

QTEST_GUILESS_MAIN(TestDeviceSearch)
#include "tst_devicesearch.moc"

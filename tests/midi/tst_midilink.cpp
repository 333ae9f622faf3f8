// The link and identification layer of Midi against the simulated pedal over the
// in-memory loopback, at a shortened time setting unless a test says otherwise.
#include "app/AppGlobalVariables.h"
#include "device/Device.h"
#include "device/DeviceManager.h"
#include "LoopbackMidiBus.h"
#include "midi/Midi.h"
#include "midi/MidiTiming.h"
#include "logcapture.h"
#include "transferspeedrows.h"

#include <QtTest>


namespace {
using Mode = SimulatedPedal::Mode;
using Faults = SimulatedPedal::Faults;

// Builds a simulated pedal of the named model in the given mode and with the given faults. It is
// held by a shared pointer because the bus and the test both keep it, and the test reads its
// counters after the exchange.
std::shared_ptr<SimulatedPedal> pedal(const char *name, Mode mode = Mode::Normal, Faults faults = Faults())
{
    auto p = std::make_shared<SimulatedPedal>(*PedalModels::byName(QString::fromLatin1(name)), mode);
    p->setFaults(faults);
    return p;
}

// Returns a Faults value that differs from a default-constructed one only by what the lambda
// changes, so a data row can set a single fault inline.
Faults fault(std::function<void(Faults &)> change)
{
    Faults f;
    change(f);
    return f;
}

// The exact bytes each identity exchange is expected to put on the wire. Tests compare the bus's
// record of sent messages against it, and the expected log in identifyLogs shows the same bytes.
const MidiMessage identityRequest = {0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7};
}

// Each test runs against a fresh loopback bus created in init and uninstalled in cleanup, so ports
// plugged by one test are not seen by the next.
class TestMidiLink : public QObject
{
    Q_OBJECT
    std::shared_ptr<LoopbackMidiBus> m_bus;

private slots:
    // Every test function runs once per transfer speed row added here, and init applies the
    // current row before each test.
    void initTestCase_data() { TransferSpeedRows::addRows(); }
    void initTestCase()
    {
        // LogCapture objects in the tests depend on capture being enabled; if it cannot be
        // enabled, the failing QVERIFY stops the whole case here.
        QVERIFY(LogCapture::enable());
        // Shortens every wait so that silent-pedal cases finish quickly. The tests that need real
        // timing set 1.0 themselves, and cleanup restores this value.
        MidiTiming::setScale(0.05);
    }
    void init()
    {
        // Applies the transfer speed of the current global data row; cleanup puts the chosen speed
        // back to Fast afterwards.
        TransferSpeedRows::apply();
        // A new bus per test; install is what lets the Midi objects created afterwards see the
        // ports it offers.
        m_bus = LoopbackMidiBus::create();
        m_bus->install();
        // Default selected model; tests that need another model set it again themselves.
        AppGlobalVariables::instance()->setCurrentDeviceIndex(DeviceManager::G1X_Four);
    }
    void cleanup()
    {
        // Undoes what a test may have changed: the bus, a timing scale raised to 1.0, and the
        // reply speed set by the data row.
        LoopbackMidiBus::uninstall();
        MidiTiming::setScale(0.05);
        ReplyWait::setChosenSpeed(TransferSpeed::Fast);
    }

    // With the bus installed but nothing plugged, both port counts are zero, and openPorts reports
    // that no device was found rather than an error.
    void openPortsWithoutPorts()
    {
        LogCapture log;
        Midi midi;
        midi.setContext(MidiContext::selectedIn(*DeviceManager::instance()));
        QCOMPARE(midi.openPorts(), QStringLiteral("Device not found"));
        QVERIFY(log.contains(QStringLiteral("midiIn port count - 0")));
        QVERIFY(log.contains(QStringLiteral("midiOut port count - 0")));
        QVERIFY(log.contains(QStringLiteral("no errors, device not found")));
    }

    // A pair is tried only if both the input and the output name contain ZOOM, matched
    // case-sensitively. As the jack-style row shows, the word may sit anywhere inside a longer
    // name.
    void openPortsNeedsZoomOnBothSides_data()
    {
        QTest::addColumn<QString>("inputName");
        QTest::addColumn<QString>("outputName");
        QTest::addColumn<QString>("result");
        QTest::newRow("usb names") << "ZOOM G Series MIDI 1" << "ZOOM G Series MIDI 1" << "ok";
        QTest::newRow("zoom only on the input") << "ZOOM G Series MIDI 1" << "Synth out" << "Device not found";
        QTest::newRow("zoom only on the output") << "Synth in" << "ZOOM G Series MIDI 1" << "Device not found";
        QTest::newRow("lower case") << "zoom g series" << "zoom g series" << "Device not found";
        QTest::newRow("inside a longer name") << "jack:ZOOM-x" << "client:ZOOMy" << "ok";
    }
    void openPortsNeedsZoomOnBothSides()
    {
        QFETCH(QString, inputName);
        QFETCH(QString, outputName);
        QFETCH(QString, result);
        // The pedal sits behind ports named by the row, so the name filter alone decides whether
        // it is ever asked.
        auto g1x = pedal("G1X Four");
        m_bus->plug(g1x, inputName, outputName);
        Midi midi;
        midi.setContext(MidiContext::selectedIn(*DeviceManager::instance()));
        QCOMPARE(midi.openPorts(), result);
        // Only a matching pair is ever asked.
        QCOMPARE(g1x->count(QStringLiteral("identity")), result == Midi::ok ? 1 : 0);
    }

    // The port check: only an identity reply that names the selected model opens
    // the link; any other pedal hears nothing beyond the identity request.
    void openPortsChecksTheModel_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("model");
        QTest::addColumn<SimulatedPedal::Faults>("faults");
        QTest::addColumn<QString>("result");
        // Plain refusal, expected when the reply cannot be read as any model. A reply that names
        // another known model instead yields otherPedalText naming both models.
        const QString refused = QStringLiteral("Device not found");
        QTest::newRow("the selected model") << int(DeviceManager::G1_Four) << "G1 Four" << Faults() << "ok";
        QTest::newRow("G3n answers, G1 Four selected")
            << int(DeviceManager::G1_Four) << "G3n" << Faults() << Midi::otherPedalText("G3n", "G1 Four");
        QTest::newRow("G1X Four answers, G1 Four selected")
            << int(DeviceManager::G1_Four) << "G1X Four" << Faults() << Midi::otherPedalText("G1X Four", "G1 Four");
        // The G1 Four answers with another sub-id, and the row expects the reply to be judged by
        // its bytes, not by which simulated model sent it.
        QTest::newRow("sub-id of another model")
            << int(DeviceManager::G1_Four) << "G1 Four" << fault([](Faults &f) { f.subIdByte = 0x0D; })
            << Midi::otherPedalText("G1X Four", "G1 Four");
        QTest::newRow("unknown sub-id")
            << int(DeviceManager::G1_Four) << "G1 Four" << fault([](Faults &f) { f.subIdByte = 0x01; }) << refused;
        QTest::newRow("model byte of another family")
            << int(DeviceManager::G1_Four) << "G1 Four" << fault([](Faults &f) { f.modelByte = 0x58; })
            << Midi::otherPedalText("MS-50G", "G1 Four");
        QTest::newRow("not an identity reply")
            << int(DeviceManager::G1X_Four) << "G1X Four"
            << fault([](Faults &f) { f.identity = SimulatedPedal::IdentityFault::WrongManufacturer; }) << refused;
        QTest::newRow("truncated identity reply")
            << int(DeviceManager::G3n) << "G3n"
            << fault([](Faults &f) { f.identity = SimulatedPedal::IdentityFault::Truncated; }) << refused;
        // For the MS-50G selection any sub-id passes, while the next row shows that another model
        // of that family is still refused.
        QTest::newRow("first-generation model, any sub-id")
            << int(DeviceManager::MS_50G) << "MS-50G" << fault([](Faults &f) { f.subIdByte = 0x07; }) << "ok";
        QTest::newRow("first-generation model, another one")
            << int(DeviceManager::MS_50G) << "MS-60B" << Faults() << Midi::otherPedalText("MS-60B", "MS-50G");
    }
    void openPortsChecksTheModel()
    {
        QFETCH(int, selected);
        QFETCH(QString, model);
        QFETCH(SimulatedPedal::Faults, faults);
        QFETCH(QString, result);
        AppGlobalVariables::instance()->setCurrentDeviceIndex(selected);
        auto unit = pedal(qPrintable(model), Mode::Normal, faults);
        // plug returns the bus port index used later to read back what was sent to this pedal.
        const int port = m_bus->plug(unit);
        LogCapture log;
        Midi midi;
        midi.setContext(MidiContext::selectedIn(*DeviceManager::instance()));
        QCOMPARE(midi.openPorts(), result);
        // Whatever the outcome, exactly one message reaches the pedal, the identity request;
        // nothing follows it before the model check.
        QCOMPARE(m_bus->sentTo(port), std::vector<MidiMessage>{identityRequest});
        // A refused pedal is logged as an ordinary not-found, and the returned text is either the
        // plain refusal or the other-pedal message ending in "try again.".
        if (result != Midi::ok) {
            QVERIFY(log.contains(QStringLiteral("no errors, device not found")));
            QVERIFY(result.endsWith(QStringLiteral("try again.")) || result == QStringLiteral("Device not found"));
            // Nothing is open: no later request of the operation can reach the pedal.
            QVERIFY(midi.sendMessage() != Midi::ok);
            // requests counts every request the pedal received, so one means nothing was sent
            // after the identity request.
            QCOMPARE(unit->counters().requests, 1);
        }
    }

    // A wrong pedal answering first is passed over for the selected one behind it.
    void openPortsPassesOverOtherModels()
    {
        AppGlobalVariables::instance()->setCurrentDeviceIndex(DeviceManager::G1_Four);
        auto g3n = pedal("G3n");
        auto g1 = pedal("G1 Four");
        // The G3n is plugged first so that it answers first. Its port index is kept to prove that
        // it got only the identity request.
        const int g3nPort = m_bus->plug(g3n, QStringLiteral("ZOOM G3n MIDI 1"), QStringLiteral("ZOOM G3n MIDI 1"));
        m_bus->plug(g1, QStringLiteral("ZOOM G1 MIDI 1"), QStringLiteral("ZOOM G1 MIDI 1"));
        LogCapture log;
        Midi midi;
        midi.setContext(MidiContext::selectedIn(*DeviceManager::instance()));
        QCOMPARE(midi.openPorts(), Midi::ok);
        // checkNormalMode uses the pair left open, so a single mode query at the G1 Four proves
        // openPorts kept the second pair and not the first.
        QCOMPARE(midi.checkNormalMode(), Midi::ok);
        QCOMPARE(g1->count(QStringLiteral("modeQuery")), 1);
        QCOMPARE(m_bus->sentTo(g3nPort), std::vector<MidiMessage>{identityRequest});
        // The refusal is logged with both model names, which the returned text alone would not
        // show for a pedal that was passed over.
        QVERIFY(log.contains(QStringLiteral(
            "invalid model number: the pedal on this port is G3n, the selected model is G1 Four")));
    }

    // Two units of one model: the operation talks to the one the search chose, by its ports.
    void openPortsGoesToTheChosenUnit_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("reached");
        QTest::newRow("first unit chosen") << "ZOOM G Series A" << "a";
        QTest::newRow("second unit chosen") << "ZOOM G Series B" << "b";
        QTest::newRow("nothing chosen yet: the first that answers") << "" << "a";
        QTest::newRow("chosen port gone: no other unit instead") << "ZOOM G Series C" << "";
    }
    // An empty chosen name means no choice has been made yet. A chosen port that is gone makes
    // openPorts refuse rather than fall back to the other unit.
    void openPortsGoesToTheChosenUnit()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, reached);
        AppGlobalVariables::instance()->setCurrentDeviceIndex(DeviceManager::G3n);
        // Two units of the same model behind distinctly named ports, keyed by the letters the rows
        // use for reached.
        QMap<QString, std::shared_ptr<SimulatedPedal>> units{{"a", pedal("G3n")}, {"b", pedal("G3n")}};
        m_bus->plug(units["a"], QStringLiteral("ZOOM G Series A"), QStringLiteral("ZOOM G Series A"));
        m_bus->plug(units["b"], QStringLiteral("ZOOM G Series B"), QStringLiteral("ZOOM G Series B"));
        // Stores the chosen input and output port names on the G3n record, where the search reads
        // them.
        DeviceManager::instance()->setDevicePorts(DeviceManager::G3n, PedalPorts{chosen, chosen});
        Midi midi;
        midi.setContext(MidiContext::selectedIn(*DeviceManager::instance()));
        if (reached.isEmpty()) {
            QCOMPARE(midi.openPorts(), QStringLiteral("Device not found"));
        } else {
            QCOMPARE(midi.openPorts(), Midi::ok);
            QCOMPARE(midi.checkNormalMode(), Midi::ok);
        }
        // Clears the stored ports before the remaining comparisons, which return early on failure,
        // so the choice cannot stay set for later tests.
        DeviceManager::instance()->setDevicePorts(DeviceManager::G3n, PedalPorts());
        // Only the reached unit got a mode query; when nothing is reached, no unit got one.
        for (const QString &key : units.keys())
            QCOMPARE(units[key]->count(QStringLiteral("modeQuery")), key == reached ? 1 : 0);
        // The chosen unit is the only one asked at all; a unit that was not chosen hears nothing.
        if (!chosen.isEmpty())
            for (const QString &key : units.keys())
                if (key != reached)
                    QCOMPARE(units[key]->counters().requests, 0);
    }

    // Which output belongs to which input, whatever the order of the lists.
    void portPairs_data()
    {
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QStringList>("outputs");
        QTest::addColumn<QStringList>("pairs"); // "input index>output index"
        // Each row lists its pairs in input order, and a pedal pair is matched by name, not by
        // list position.
        QTest::newRow("one pedal") << QStringList{"ZOOM G Series MIDI 1"} << QStringList{"ZOOM G Series MIDI 1"}
                                   << QStringList{"0>0"};
        QTest::newRow("other instruments around")
            << QStringList{"Synth", "ZOOM G Series MIDI 1"} << QStringList{"ZOOM G Series MIDI 1", "Synth"}
            << QStringList{"1>0"};
        // The extra pedal input has no output of its name, so it is left out and only input 1
        // pairs with output 0.
        QTest::newRow("extra pedal input before the pair")
            << QStringList{"ZOOM G Series MIDI 2", "ZOOM G Series MIDI 1"} << QStringList{"ZOOM G Series MIDI 1"}
            << QStringList{"1>0"};
        // The outputs are listed in reverse, yet each input still pairs with the output of its own
        // name.
        QTest::newRow("two pedals, outputs listed the other way round")
            << QStringList{"ZOOM A:ZOOM A MIDI 1", "ZOOM B:ZOOM B MIDI 1"}
            << QStringList{"ZOOM B:ZOOM B MIDI 1", "ZOOM A:ZOOM A MIDI 1"} << QStringList{"0>1", "1>0"};
        // The client names differ by a -01 suffix on one side, yet each input pairs with the
        // output whose port part matches.
        QTest::newRow("client numbers added by the MIDI service")
            << QStringList{"ZOOM G Series-01:ZOOM G Series MIDI 1", "ZOOM B1 Four:ZOOM B1 Four MIDI 1"}
            << QStringList{"ZOOM B1 Four-01:ZOOM B1 Four MIDI 1", "ZOOM G Series:ZOOM G Series MIDI 1"}
            << QStringList{"0>1", "1>0"};
        // The program's own ports carry no ZOOM and are left out, so only index 1 on each side
        // forms a pair.
        QTest::newRow("the program's own ports are no pedal")
            << QStringList{"RtMidi Output Client:RtMidi Output", "ZOOM G Series:ZOOM G Series MIDI 1"}
            << QStringList{"RtMidi Input Client:RtMidi Input", "ZOOM G Series-01:ZOOM G Series MIDI 1"}
            << QStringList{"1>1"};
        // When no names match across the lists, the row expects the pedal ports to be paired in
        // list order.
        QTest::newRow("names that differ: list order") << QStringList{"ZOOM in x", "ZOOM in y"}
                                                        << QStringList{"ZOOM out x", "ZOOM out y"}
                                                        << QStringList{"0>0", "1>1"};
    }
    void portPairs()
    {
        QFETCH(QStringList, inputs);
        QFETCH(QStringList, outputs);
        QFETCH(QStringList, pairs);
        // Bare ports with no pedal behind them; pedalPortPairs is expected to work from the names
        // alone, so nothing needs to answer.
        for (const QString &name : inputs)
            m_bus->addInputPort(name);
        for (const QString &name : outputs)
            m_bus->addOutputPort(name);
        Midi midi;
        midi.setContext(MidiContext::selectedIn(*DeviceManager::instance()));
        QStringList found;
        // Each pair also carries both names, checked against the lists by its indices so that
        // index and name cannot disagree.
        for (const Midi::PortPair &pair : midi.pedalPortPairs()) {
            found << QStringLiteral("%1>%2").arg(pair.input).arg(pair.output);
            QCOMPARE(pair.names.input, inputs.at(int(pair.input)));
            QCOMPARE(pair.names.output, outputs.at(int(pair.output)));
        }
        // Compares whole lists, so both the set of pairs and their order must match the row.
        QCOMPARE(found, pairs);
    }

    // Some MIDI services list the program's own open input among the outputs; a
    // pair opened by a stale index then hears the program's own request. Opened
    // by the ports' names, the operation reaches the pedal.
    void ownInputListedAmongTheOutputs()
    {
        // Puts the program's own input at index 0 of the outputs, so output index 0 no longer
        // leads to the pedal.
        m_bus->setOwnPortsListedAt(0);
        auto g1x = pedal("G1X Four");
        m_bus->plug(g1x);
        {
            Midi midi;
            midi.setContext(MidiContext::selectedIn(*DeviceManager::instance()));
            // Opening by index succeeds, but the request comes back to the program itself:
            // checkModel fails and the pedal never hears an identity request.
            QVERIFY(midi.openPortPair(0, 0));
            QVERIFY(!midi.checkModel());
            QCOMPARE(g1x->count(QStringLiteral("identity")), 0);
        }
        LogCapture log;
        Midi midi;
        midi.setContext(MidiContext::selectedIn(*DeviceManager::instance()));
        QCOMPARE(midi.openPorts(), Midi::ok);
        // When opened through openPorts, the program's own request never shows up as a stray
        // reply.
        QVERIFY(!log.contains(QStringLiteral("not an identity reply: f0 7e 00 06 01 f7 ")));
        QCOMPARE(midi.checkNormalMode(), Midi::ok);
        QCOMPARE(g1x->count(QStringLiteral("modeQuery")), 1);
        // identifyDevice with indices 0 and 0 still finds the G1X Four here, unlike openPortPair
        // with the same indices above.
        QCOMPARE(midi.identifyDevice(0, 0), DeviceManager::G1X_Four);
    }

    // A stop request ends every wait at once, so a worker returns within one exchange.
    void stopRequestEndsTheWait_data()
    {
        QTest::addColumn<bool>("byInterruption");
        QTest::newRow("the thread's interruption request") << true;
        QTest::newRow("the stop check") << false;
    }
    void stopRequestEndsTheWait()
    {
        QFETCH(bool, byInterruption);
        // Real timing, so any pause that was taken would show as a clearly nonzero total.
        MidiTiming::setScale(1.0);
        // A silent pedal would hold openPorts for its full waiting time; only the stop request can
        // end that early.
        auto silent = pedal("G1X Four", Mode::Normal, fault([](Faults &f) { f.silent = true; }));
        m_bus->plug(silent);
        LogCapture log;
        // Both start at values the worker must overwrite: true is the opposite of the expected
        // result, and -1 is not a possible paused total.
        bool opened = true;
        long long paused = -1;
        // A worker thread is needed because the interruption row marks the current thread, so
        // openPorts must run on the thread that is marked.
        std::unique_ptr<QThread> worker(QThread::create([&] {
            Midi midi;
            midi.setContext(MidiContext::selectedIn(*DeviceManager::instance()));
            if (byInterruption)
                QThread::currentThread()->requestInterruption();
            else
                midi.setStopCheck([] { return true; });
            // Reset inside the worker, just before openPorts, so only the pauses of this call are
            // summed.
            MidiTiming::resetPausedTotal();
            opened = midi.openPorts() == Midi::ok;
            paused = MidiTiming::pausedTotalMs();
        }));
        worker->start();
        // A generous limit: a wait that never ends fails the test instead of blocking the run.
        QVERIFY(worker->wait(60000));
        QVERIFY(!opened);
        // Not one pause of the waiting rule was taken.
        QCOMPARE(paused, 0LL);
        // The request itself is still sent once; only the wait for its reply is cut short.
        QCOMPARE(silent->count(QStringLiteral("identity")), 1);
        QVERIFY(log.contains(QStringLiteral("stop requested: no more waiting for the pedal")));
    }

    // The silent pedal's pair gives a read error and the search moves on. The log then shows the
    // next pair, number 1 on both sides, being opened.
    void openPortsMovesOnFromSilentPair()
    {
        LogCapture log;
        auto silent = pedal("G1X Four", Mode::Normal, fault([](Faults &f) { f.silent = true; }));
        auto live = pedal("G1X Four");
        m_bus->plug(silent);
        m_bus->plug(live);
        Midi midi;
        midi.setContext(MidiContext::selectedIn(*DeviceManager::instance()));
        QCOMPARE(midi.openPorts(), Midi::ok);
        QCOMPARE(silent->count(QStringLiteral("identity")), 1);
        QCOMPARE(live->count(QStringLiteral("identity")), 1);
        QVERIFY(log.contains(QStringLiteral("read message error")));
        QVERIFY(log.contains(QStringLiteral("inPortName - ZOOM G Series MIDI 1, in port number - 1")));
        QVERIFY(log.contains(QStringLiteral("outPortName - ZOOM G Series MIDI 1, out port number - 1")));
        // The pair left open talks to the second pedal.
        QCOMPARE(midi.checkNormalMode(), Midi::ok);
        QCOMPARE(live->count(QStringLiteral("modeQuery")), 1);
        QCOMPARE(silent->count(QStringLiteral("modeQuery")), 0);
    }

    // With opening failing on the bus, the library's error is logged and openPorts returns its own
    // port-error text rather than the not-found text.
    void openPortsReportsPortErrors()
    {
        LogCapture log;
        m_bus->plug(pedal("G1X Four"));
        m_bus->setOpenFailure(true);
        Midi midi;
        midi.setContext(MidiContext::selectedIn(*DeviceManager::instance()));
        QCOMPARE(midi.openPorts(), QStringLiteral("Error open device port"));
        const QStringList lines = log.lines();
        // Counts exact matches among the captured lines, so the error must be logged as this whole
        // line exactly three times.
        QCOMPARE(lines.count(QStringLiteral("Open midi port error: error opening the loopback port")), 3);
        QVERIFY(lines.contains(QStringLiteral("Error open device port")));
    }

    // With no outgoing message set, sendMessage returns ok and puts nothing on the wire.
    void emptyMessageSendsNothing()
    {
        const int port = m_bus->plug(pedal("G1X Four"));
        Midi midi;
        midi.setContext(MidiContext::selectedIn(*DeviceManager::instance()));
        QVERIFY(midi.openPortPair(0, 0));
        // The later checkModel sends only the identity request, so the empty send left nothing
        // queued on the link.
        QCOMPARE(midi.sendMessage(), Midi::ok);
        QVERIFY(m_bus->sentTo(port).empty());
        QVERIFY(midi.checkModel());
        QCOMPARE(m_bus->sentTo(port), std::vector<MidiMessage>{identityRequest});
    }

    // checkModel fails while no port is open. After openPortPair and closePorts, sendMessage
    // returns a text other than ok.
    void sendWithoutOpenPortReturnsLibraryText()
    {
        m_bus->plug(pedal("G1X Four"));
        Midi midi;
        midi.setContext(MidiContext::selectedIn(*DeviceManager::instance()));
        QVERIFY(!midi.checkModel());
        QVERIFY(midi.openPortPair(0, 0));
        QCOMPARE(midi.closePorts(), Midi::ok);
        QVERIFY(midi.sendMessage() != Midi::ok);
    }

    // At real timing: a reply that misses its wait is taken by the next request.
    void lateReplyIsTakenByNextRequest()
    {
        // Real timing is needed so that the late reply lands after checkModel has stopped waiting,
        // not within its wait.
        MidiTiming::setScale(1.0);
        auto late = pedal("G3n", Mode::Normal, fault([](Faults &f) { f.late = true; }));
        m_bus->plug(late);
        Midi midi;
        midi.setContext(MidiContext::selectedIn(*DeviceManager::instance()));
        QVERIFY(midi.openPortPair(0, 0));
        // checkModel gives up, and nothing has been received in time.
        QVERIFY(!midi.checkModel());
        QVERIFY(midi.inMessage().empty());
        // getDeviceMode runs with the G3n selected, the model that is plugged.
        AppGlobalVariables::instance()->setCurrentDeviceIndex(DeviceManager::G3n);
        // The mode query gets the identity reply that came late: neither mode.
        int mode = -1;
        // The mode query takes the late identity reply as its answer; mode 2 is what getDeviceMode
        // reports for a reply that is neither mode, as modeOperations also shows.
        QCOMPARE(midi.getDeviceMode(mode), QStringLiteral("Device is in unknown mode"));
        QCOMPARE(mode, 2);
        // The second byte matches that of the identity request, which marks the message taken as
        // the late identity reply.
        QCOMPARE(midi.inMessage()[1], 0x7E);
    }

    // Drives the port layer directly, without Midi, to fill the input queue: 150 replies arrive,
    // but takeMessage yields only queueLimit of them before returning false.
    void queueHoldsAtMostOneHundredMessages()
    {
        auto g1x = pedal("G1X Four");
        m_bus->plug(g1x);
        std::unique_ptr<MidiPortLayer> ports = m_bus->createPortLayer();
        ports->openInputPort(0, QStringLiteral("in"));
        ports->openOutputPort(0, QStringLiteral("out"));
        for (int i = 0; i < 150; ++i)
            ports->sendMessage(identityRequest);
        // The pedal did answer all 150 requests, so the limit drops messages on the receiving
        // side.
        QCOMPARE(g1x->counters().replies, 150);
        MidiMessage message;
        int taken = 0;
        while (ports->takeMessage(message))
            ++taken;
        QCOMPARE(taken, int(MidiPortLayer::queueLimit));
        // A take that finds nothing leaves its out parameter empty, as seen after the loop ends.
        QVERIFY(message.empty());
    }

    void identifyDevice_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<SimulatedPedal::Mode>("mode");
        QTest::addColumn<SimulatedPedal::Faults>("faults");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("modeQueries");
        QTest::addColumn<bool>("normalMode");
        QTest::addColumn<bool>("before"); // what was known of the mode before

        // Columns: the model plugged and its mode, the faults, the device number identifyDevice
        // must return, how many mode queries it sends, the normal-mode flag expected afterwards,
        // and the flag stored beforehand.
        QTest::newRow("G1X Four normal") << "G1X Four" << Mode::Normal << Faults() << 10 << 1 << true << false;
        QTest::newRow("G1X Four update") << "G1X Four" << Mode::FirmwareUpdate << Faults() << 10 << 1 << false << true;
        QTest::newRow("G5n") << "G5n" << Mode::Normal << Faults() << 18 << 1 << true << false;
        // The MS-50G row expects device number 0 whatever the sub-id, after one mode query.
        QTest::newRow("MS-50G any sub-id")
            << "MS-50G" << Mode::Normal << fault([](Faults &f) { f.subIdByte = 0x07; }) << 0 << 1 << true << false;
        QTest::newRow("G1Xon-K") << "G1Xon-K" << Mode::FirmwareUpdate << Faults() << 8 << 1 << false << true;
        // Each row that cannot be identified expects 24 and no mode query, so its stored flag is
        // never compared.
        QTest::newRow("unknown sub-id")
            << "G1 Four" << Mode::Normal << fault([](Faults &f) { f.subIdByte = 0x01; }) << 24 << 0 << false << true;
        QTest::newRow("wrong model byte")
            << "G1 Four" << Mode::Normal << fault([](Faults &f) { f.modelByte = 0x10; }) << 24 << 0 << false << true;
        QTest::newRow("wrong manufacturer")
            << "G3n" << Mode::Normal
            << fault([](Faults &f) { f.identity = SimulatedPedal::IdentityFault::WrongManufacturer; }) << 24 << 0
            << false << true;
        QTest::newRow("truncated identity")
            << "G3n" << Mode::Normal
            << fault([](Faults &f) { f.identity = SimulatedPedal::IdentityFault::Truncated; }) << 24 << 0 << false << true;
        // answerLimit 1: the first identity request is answered and the second is not, so
        // identification fails.
        QTest::newRow("silent second identity reply")
            << "G3n" << Mode::Normal << fault([](Faults &f) { f.answerLimit = 1; }) << 24 << 0 << false << true;
        QTest::newRow("silent") << "G3n" << Mode::Normal << fault([](Faults &f) { f.silent = true; }) << 24 << 0
                                << false << true;
        // An unclear answer to the mode query changes nothing of what was known.
        QTest::newRow("silent mode query, known normal")
            << "B3n" << Mode::Normal << fault([](Faults &f) { f.answerLimit = 2; }) << 17 << 1 << true << true;
        // The mode query goes unanswered with nothing known beforehand, and the flag stays false.
        QTest::newRow("silent mode query, mode not known")
            << "B3n" << Mode::Normal << fault([](Faults &f) { f.answerLimit = 2; }) << 17 << 1 << false << false;
        QTest::newRow("mode reply of another code, known normal")
            << "B3n" << Mode::Normal << fault([](Faults &f) { f.modeCode = 0x05; }) << 17 << 1 << true << true;
        QTest::newRow("mode reply of another code, mode not known")
            << "B3n" << Mode::Normal << fault([](Faults &f) { f.modeCode = 0x05; }) << 17 << 1 << false << false;
        // These plus models are identified without any mode query, so the stored flag is not
        // checked.
        QTest::newRow("MS-50G+ skips the mode query") << "MS-50G+" << Mode::FirmwareUpdate << Faults() << 19 << 0
                                                      << false << true;
        QTest::newRow("MS-60B+") << "MS-60B+" << Mode::Normal << Faults() << 20 << 0 << false << true;
        QTest::newRow("MS-70CDR+") << "MS-70CDR+" << Mode::Normal << Faults() << 21 << 0 << false << true;
        QTest::newRow("MS-200D+") << "MS-200D+" << Mode::Normal << Faults() << 22 << 0 << false << true;
    }
    void identifyDevice()
    {
        QFETCH(QString, model);
        QFETCH(SimulatedPedal::Mode, mode);
        QFETCH(SimulatedPedal::Faults, faults);
        QFETCH(int, number);
        QFETCH(int, modeQueries);
        QFETCH(bool, normalMode);
        QFETCH(bool, before);

        // The current device is another model: the mode query must use the reply's model byte.
        AppGlobalVariables::instance()->setCurrentDeviceIndex(DeviceManager::MS_60B);
        auto unit = std::make_shared<SimulatedPedal>(*PedalModels::byName(model), mode);
        unit->setFaults(faults);
        // A non-pedal pair is listed first, which puts the pedal at index 1 on both sides, the
        // indices identifyDevice(1, 1) uses.
        m_bus->addInputPort(QStringLiteral("Synth in"));
        m_bus->addOutputPort(QStringLiteral("Synth out"));
        m_bus->plug(unit);
        // The record is looked up by the expected number and may be null; only a found record gets
        // the prior flag.
        Device *record = DeviceManager::instance()->device(number);
        if (record)
            record->setIsNormalMode(before);

        Midi midi;

        midi.setContext(MidiContext::selectedIn(*DeviceManager::instance()));
        QCOMPARE(int(midi.identifyDevice(1, 1)), number);
        // A silent pedal is asked once; any reply to the first request brings the second.
        QCOMPARE(unit->count(QStringLiteral("identity")), faults.silent ? 1 : 2);
        QCOMPARE(unit->count(QStringLiteral("modeQuery")), modeQueries);
        // The flag is compared only when a mode query was sent, since otherwise nothing could have
        // set it.
        if (record && modeQueries > 0)
            QCOMPARE(record->isNormalMode(), normalMode);
        // Both ports are closed again whatever happened.
        QVERIFY(midi.sendMessage() != Midi::ok);
    }

    // Checks the exact order of the first log lines of a successful identification, then that a
    // device name line follows them.
    void identifyLogs()
    {
        LogCapture log;
        m_bus->plug(pedal("G1X Four"));
        Midi midi;
        midi.setContext(MidiContext::selectedIn(*DeviceManager::instance()));
        QCOMPARE(midi.identifyDevice(0, 0), DeviceManager::G1X_Four);
        const QStringList lines = log.lines();
        QStringList expected = {
            "cheking Zoom Device",
            "outMessage: f0 7e 00 06 01 f7 ",
            "inMessage: f0 7e 00 06 02 52 6e 00 0d 00 32 2e 30 30 2d 53 49 4d 55 4c 41 54 45 44 f7 ",
            "cheking Zoom Device - completed",
            "deviceId: 6e , deviceSubId: d",
            "device number: 10",
        };
        QCOMPARE(lines.mid(0, expected.size()), expected);
        // Only the prefix is fixed, so the name's wording can change without breaking the test.
        QVERIFY(lines.at(expected.size()).startsWith(QStringLiteral("device name: ")));
    }

    // A reply with the wrong manufacturer cannot be identified: the result is UnknownDevice, and
    // the log shows the id bytes that were read.
    void identifyLogsUnknownReply()
    {
        LogCapture log;
        m_bus->plug(pedal("G1X Four", Mode::Normal,
                          fault([](Faults &f) { f.identity = SimulatedPedal::IdentityFault::WrongManufacturer; })));
        Midi midi;
        midi.setContext(MidiContext::selectedIn(*DeviceManager::instance()));
        QCOMPARE(midi.identifyDevice(0, 0), DeviceManager::UnknownDevice);
        QVERIFY(log.contains(QStringLiteral("unknown device, device number is 6e d")));
    }

    void identifyWithUnopenablePorts()
    {
        LogCapture log;
        m_bus->plug(pedal("G1X Four"));
        Midi midi;
        midi.setContext(MidiContext::selectedIn(*DeviceManager::instance()));
        // With one pedal plugged, port index 3 cannot be opened, so identifyDevice returns
        // UnknownDevice and logs that the port did not open.
        QCOMPARE(midi.identifyDevice(3, 0), DeviceManager::UnknownDevice);
        QVERIFY(log.contains(QStringLiteral("device port not open\n")));
        // Nothing stays open: an identity exchange on the object finds no port.
        QVERIFY(!midi.checkModel());
        QVERIFY(midi.sendMessage() != Midi::ok);
    }

    void modeOperations_data()
    {
        QTest::addColumn<SimulatedPedal::Mode>("mode");
        QTest::addColumn<SimulatedPedal::Faults>("faults");
        QTest::addColumn<QString>("update");
        QTest::addColumn<QString>("normal");
        QTest::addColumn<QString>("deviceModeResult");
        QTest::addColumn<int>("deviceMode");

        // The text all three calls return when the pedal stays silent; in that case the mode is
        // left at -1.
        const QString timeout = QStringLiteral("Check device: response time from the device has expired");
        // checkUpdateMode returns ok only in update mode and checkNormalMode only in normal mode.
        // getDeviceMode sets 0 for normal and 1 for update.
        QTest::newRow("normal mode") << Mode::Normal << Faults() << "SwitchToUpdateMode" << "ok" << "ok" << 0;
        QTest::newRow("update mode") << Mode::FirmwareUpdate << Faults() << "ok" << "SwitchToNormalMode" << "ok"
                                     << 1;
        // An unexpected mode code or model byte makes both checks ask for a switch, and
        // getDeviceMode reports unknown mode with 2.
        QTest::newRow("other code") << Mode::Normal << fault([](Faults &f) { f.modeCode = 0x05; })
                                    << "SwitchToUpdateMode" << "SwitchToNormalMode" << "Device is in unknown mode"
                                    << 2;
        QTest::newRow("other model byte") << Mode::Normal << fault([](Faults &f) { f.modelByte = 0x58; })
                                          << "SwitchToUpdateMode" << "SwitchToNormalMode"
                                          << "Device is in unknown mode" << 2;
        QTest::newRow("silent") << Mode::Normal << fault([](Faults &f) { f.silent = true; }) << timeout << timeout
                                << timeout << -1;
    }
    void modeOperations()
    {
        QFETCH(SimulatedPedal::Mode, mode);
        QFETCH(SimulatedPedal::Faults, faults);
        QFETCH(QString, update);
        QFETCH(QString, normal);
        QFETCH(QString, deviceModeResult);
        QFETCH(int, deviceMode);

        auto g1x = std::make_shared<SimulatedPedal>(*PedalModels::byName(QStringLiteral("G1X Four")), mode);
        g1x->setFaults(faults);
        const int port = m_bus->plug(g1x);
        Midi midi;
        midi.setContext(MidiContext::selectedIn(*DeviceManager::instance()));
        QVERIFY(midi.openPortPair(0, 0));
        QCOMPARE(midi.checkUpdateMode(), update);
        QCOMPARE(midi.checkNormalMode(), normal);
        int result = -1;
        QCOMPARE(midi.getDeviceMode(result), deviceModeResult);
        QCOMPARE(result, deviceMode);
        // Each of the three calls sends this same query once and nothing else, even when the pedal
        // stays silent.
        const MidiMessage query = {0xF0, 0x52, 0x00, 0x6E, 0x01, 0xF7};
        QCOMPARE(m_bus->sentTo(port), std::vector<MidiMessage>(3, query));
    }

    void pcMode_data()
    {
        QTest::addColumn<SimulatedPedal::Faults>("faults");
        QTest::addColumn<QString>("result");
        QTest::newRow("acknowledged") << Faults() << "ok";
        // A reply with a different model byte still counts as an acknowledgement in this row; only
        // the silent row fails.
        QTest::newRow("malformed reply accepted") << fault([](Faults &f) { f.modelByte = 0x01; }) << "ok";
        QTest::newRow("silent") << fault([](Faults &f) { f.silent = true; })
                                << "The response time from the device has expired";
    }
    void pcMode()
    {
        QFETCH(SimulatedPedal::Faults, faults);
        QFETCH(QString, result);
        auto g1x = pedal("G1X Four", Mode::Normal, faults);
        const int port = m_bus->plug(g1x);
        Midi midi;
        midi.setContext(MidiContext::selectedIn(*DeviceManager::instance()));
        QVERIFY(midi.openPortPair(0, 0));
        // The pedal's flag is read after each call, on and then off, in every row including the
        // silent one.
        QCOMPARE(midi.onPcMode(), result);
        QCOMPARE(g1x->pcMode(), true);
        QCOMPARE(midi.offPcMode(), result);
        QCOMPARE(g1x->pcMode(), false);
        // Exactly two messages reach the pedal, on and then off, and they differ only in their
        // fifth byte.
        const std::vector<MidiMessage> sent = {{0xF0, 0x52, 0x00, 0x6E, 0x52, 0xF7},
                                               {0xF0, 0x52, 0x00, 0x6E, 0x53, 0xF7}};
        QCOMPARE(m_bus->sentTo(port), sent);
    }

    void exitUpdateMode_data()
    {
        QTest::addColumn<int>("caller");
        QTest::addColumn<QByteArray>("signal");
        QTest::addColumn<QString>("completion");
        QTest::addColumn<QString>("error");
        using C = Midi::ExitUpdateModeCaller;
        // Each caller reports through its own progress signal with its own completion text, and a
        // wrong reply yields an error text that depends on the caller.
        QTest::newRow("effects write") << int(C::EffectsWrite) << QByteArray(SIGNAL(writeProgress(QString, float)))
                                       << "Completed, restart your device" << "Exit firmware update mode error";
        QTest::newRow("firmware change")
            << int(C::FirmwareChange) << QByteArray(SIGNAL(fwChangeProgress(QString, float)))
            << "Completed, reboot your device with factory reset" << "Exit firmware update mode error";
        QTest::newRow("fs image") << int(C::FsImage) << QByteArray(SIGNAL(fsWriteProgress(QString, float)))
                                  << "Completed, reboot your device" << "Exit fs write error";
        QTest::newRow("fw image") << int(C::FwImage) << QByteArray(SIGNAL(fwWriteProgress(QString, float)))
                                  << "Completed, reboot your device" << "Exit fw write error";
    }
    void exitUpdateMode()
    {
        QFETCH(int, caller);
        QFETCH(QByteArray, signal);
        QFETCH(QString, completion);
        QFETCH(QString, error);
        // The caller enum travels through the data table as an int and is cast back here.
        const auto variant = Midi::ExitUpdateModeCaller(caller);

        auto g3n = pedal("G3n", Mode::FirmwareUpdate);
        m_bus->plug(g3n);
        AppGlobalVariables::instance()->setCurrentDeviceIndex(DeviceManager::G3n);
        Midi midi;
        midi.setContext(MidiContext::selectedIn(*DeviceManager::instance()));
        // Spies on the caller's own progress signal only; the count shows that it fires once, on
        // success.
        QSignalSpy spy(&midi, signal.constData());
        QVERIFY(midi.openPortPair(0, 0));
        QCOMPARE(midi.exitUpdateMode(variant), Midi::ok);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), completion);
        // Progress 1.0 accompanies the completion text.
        QCOMPARE(spy.at(0).at(1).toFloat(), 1.0f);
        // The acknowledged command brings the simulated pedal back to normal mode.
        QCOMPARE(g3n->mode(), Mode::Normal);

        // A reply that is not the acknowledgement.
        g3n->setMode(Mode::FirmwareUpdate);
        // The pedal is back in update mode but replies with a wrong model byte, which is not taken
        // as the acknowledgement.
        g3n->setFaults(fault([](Faults &f) { f.modelByte = 0x61; }));
        QCOMPARE(midi.exitUpdateMode(variant), error);
        // No reply at all (a pedal running normally does not know the command).
        g3n->setFaults(Faults());
        // With the faults cleared and the pedal left in normal mode, no reply comes and the wait
        // expires.
        QCOMPARE(midi.exitUpdateMode(variant), QStringLiteral("The response time from the device has expired"));
        // The count is still 1 after both failures: progress is signalled only on success.
        QCOMPARE(spy.count(), 1);
    }
};

// Runs without a GUI application object; the moc file is included because the QObject class is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(TestMidiLink)
#include "tst_midilink.moc"

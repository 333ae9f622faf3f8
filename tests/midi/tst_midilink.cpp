// The link and identification layer of Midi against the simulated pedal over the
// in-memory loopback, at a shortened time setting unless a test says otherwise.
#include "AppGlobalVaribles.h"
#include "Device.h"
#include "DeviceManager.h"
#include "LoopbackMidiBus.h"
#include "Midi.h"
#include "MidiTiming.h"
#include "logcapture.h"

#include <QtTest>


namespace {
using Mode = SimulatedPedal::Mode;
using Faults = SimulatedPedal::Faults;

std::shared_ptr<SimulatedPedal> pedal(const char *name, Mode mode = Mode::Normal, Faults faults = Faults())
{
    auto p = std::make_shared<SimulatedPedal>(*PedalModels::byName(QString::fromLatin1(name)), mode);
    p->setFaults(faults);
    return p;
}

Faults fault(std::function<void(Faults &)> change)
{
    Faults f;
    change(f);
    return f;
}

const MidiMessage identityRequest = {0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7};
}

class TestMidiLink : public QObject
{
    Q_OBJECT
    std::shared_ptr<LoopbackMidiBus> m_bus;

private slots:
    void initTestCase()
    {
        QVERIFY(LogCapture::enable());
        MidiTiming::setScale(0.05);
    }
    void init()
    {
        m_bus = LoopbackMidiBus::create();
        m_bus->install();
        AppGlobalVaribles::instance()->setCurrentDeviceIndex(DeviceManager::G1X_Four);
    }
    void cleanup()
    {
        LoopbackMidiBus::uninstall();
        MidiTiming::setScale(0.05);
    }

    void openPortsWithoutPorts()
    {
        LogCapture log;
        Midi midi;
        QCOMPARE(midi.openPorts(), QStringLiteral("Device not found"));
        QVERIFY(log.contains(QStringLiteral("midiIn port count - 0")));
        QVERIFY(log.contains(QStringLiteral("midiOut port count - 0")));
        QVERIFY(log.contains(QStringLiteral("no errors, device not found")));
    }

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
        auto g1x = pedal("G1X Four");
        m_bus->plug(g1x, inputName, outputName);
        Midi midi;
        QCOMPARE(midi.openPorts(), result);
        // Only a matching pair is ever asked.
        QCOMPARE(g1x->count(QStringLiteral("identity")), result == Midi::ok ? 1 : 0);
    }

    void openPortsAcceptsAnyReplyStartingWithF0()
    {
        // A reply that is no identity reply at all still passes the check.
        m_bus->plug(pedal("G1X Four", Mode::Normal,
                          fault([](Faults &f) { f.identity = SimulatedPedal::IdentityFault::WrongManufacturer; })));
        Midi midi;
        QCOMPARE(midi.openPorts(), Midi::ok);
        QCOMPARE(midi.inMessage().front(), 0xF0);
        QCOMPARE(midi.inMessage()[5], 0x41);
    }

    void openPortsMovesOnFromSilentPair()
    {
        LogCapture log;
        auto silent = pedal("G1 Four", Mode::Normal, fault([](Faults &f) { f.silent = true; }));
        auto live = pedal("B1X Four");
        m_bus->plug(silent);
        m_bus->plug(live);
        Midi midi;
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

    void openPortsReportsPortErrors()
    {
        LogCapture log;
        m_bus->plug(pedal("G1X Four"));
        m_bus->setOpenFailure(true);
        Midi midi;
        QCOMPARE(midi.openPorts(), QStringLiteral("Error open device port"));
        const QStringList lines = log.lines();
        QCOMPARE(lines.count(QStringLiteral("Open midi port error: error opening the loopback port")), 3);
        QVERIFY(lines.contains(QStringLiteral("Error open device port")));
    }

    void emptyMessageSendsNothing()
    {
        const int port = m_bus->plug(pedal("G1X Four"));
        Midi midi;
        QVERIFY(midi.openPortPair(0, 0));
        QCOMPARE(midi.sendMessage(), Midi::ok);
        QVERIFY(m_bus->sentTo(port).empty());
        QVERIFY(midi.checkModel());
        QCOMPARE(m_bus->sentTo(port), std::vector<MidiMessage>{identityRequest});
    }

    void sendWithoutOpenPortReturnsLibraryText()
    {
        m_bus->plug(pedal("G1X Four"));
        Midi midi;
        QVERIFY(!midi.checkModel());
        QVERIFY(midi.openPortPair(0, 0));
        QCOMPARE(midi.closePorts(), Midi::ok);
        QVERIFY(midi.sendMessage() != Midi::ok);
    }

    // At real timing: a reply that misses its wait is taken by the next request.
    void lateReplyIsTakenByNextRequest()
    {
        MidiTiming::setScale(1.0);
        auto late = pedal("G3n", Mode::Normal, fault([](Faults &f) { f.late = true; }));
        m_bus->plug(late);
        Midi midi;
        QVERIFY(midi.openPortPair(0, 0));
        QVERIFY(!midi.checkModel());
        QVERIFY(midi.inMessage().empty());
        AppGlobalVaribles::instance()->setCurrentDeviceIndex(DeviceManager::G3n);
        // The mode query gets the identity reply that came late: neither mode.
        int mode = -1;
        QCOMPARE(midi.getDeviceMode(mode), QStringLiteral("Device is in unknown mode"));
        QCOMPARE(mode, 2);
        QCOMPARE(midi.inMessage()[1], 0x7E);
    }

    void queueHoldsAtMostOneHundredMessages()
    {
        auto g1x = pedal("G1X Four");
        m_bus->plug(g1x);
        std::unique_ptr<MidiPortLayer> ports = m_bus->createPortLayer();
        ports->openInputPort(0, QStringLiteral("in"));
        ports->openOutputPort(0, QStringLiteral("out"));
        for (int i = 0; i < 150; ++i)
            ports->sendMessage(identityRequest);
        QCOMPARE(g1x->counters().replies, 150);
        MidiMessage message;
        int taken = 0;
        while (ports->takeMessage(message))
            ++taken;
        QCOMPARE(taken, int(MidiPortLayer::queueLimit));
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

        QTest::newRow("G1X Four normal") << "G1X Four" << Mode::Normal << Faults() << 10 << 1 << true;
        QTest::newRow("G1X Four update") << "G1X Four" << Mode::FirmwareUpdate << Faults() << 10 << 1 << false;
        QTest::newRow("G5n") << "G5n" << Mode::Normal << Faults() << 18 << 1 << true;
        QTest::newRow("MS-50G any sub-id")
            << "MS-50G" << Mode::Normal << fault([](Faults &f) { f.subIdByte = 0x07; }) << 0 << 1 << true;
        QTest::newRow("G1Xon-K") << "G1Xon-K" << Mode::FirmwareUpdate << Faults() << 8 << 1 << false;
        QTest::newRow("unknown sub-id")
            << "G1 Four" << Mode::Normal << fault([](Faults &f) { f.subIdByte = 0x01; }) << 24 << 0 << false;
        QTest::newRow("wrong model byte")
            << "G1 Four" << Mode::Normal << fault([](Faults &f) { f.modelByte = 0x10; }) << 24 << 0 << false;
        QTest::newRow("wrong manufacturer")
            << "G3n" << Mode::Normal
            << fault([](Faults &f) { f.identity = SimulatedPedal::IdentityFault::WrongManufacturer; }) << 24 << 0
            << false;
        QTest::newRow("truncated identity")
            << "G3n" << Mode::Normal
            << fault([](Faults &f) { f.identity = SimulatedPedal::IdentityFault::Truncated; }) << 24 << 0 << false;
        QTest::newRow("silent second identity reply")
            << "G3n" << Mode::Normal << fault([](Faults &f) { f.answerLimit = 1; }) << 24 << 0 << false;
        QTest::newRow("silent") << "G3n" << Mode::Normal << fault([](Faults &f) { f.silent = true; }) << 24 << 0
                                << false;
        QTest::newRow("silent mode query")
            << "B3n" << Mode::Normal << fault([](Faults &f) { f.answerLimit = 2; }) << 17 << 1 << false;
        QTest::newRow("mode reply of another code")
            << "B3n" << Mode::Normal << fault([](Faults &f) { f.modeCode = 0x05; }) << 17 << 1 << false;
        QTest::newRow("MS-50G+ skips the mode query") << "MS-50G+" << Mode::FirmwareUpdate << Faults() << 19 << 0
                                                      << false;
        QTest::newRow("MS-60B+") << "MS-60B+" << Mode::Normal << Faults() << 20 << 0 << false;
        QTest::newRow("MS-70CDR+") << "MS-70CDR+" << Mode::Normal << Faults() << 21 << 0 << false;
        QTest::newRow("MS-200D+") << "MS-200D+" << Mode::Normal << Faults() << 22 << 0 << false;
    }
    void identifyDevice()
    {
        QFETCH(QString, model);
        QFETCH(SimulatedPedal::Mode, mode);
        QFETCH(SimulatedPedal::Faults, faults);
        QFETCH(int, number);
        QFETCH(int, modeQueries);
        QFETCH(bool, normalMode);

        // The current device is another model: the mode query must use the reply's model byte.
        AppGlobalVaribles::instance()->setCurrentDeviceIndex(DeviceManager::MS_60B);
        auto unit = std::make_shared<SimulatedPedal>(*PedalModels::byName(model), mode);
        unit->setFaults(faults);
        m_bus->addInputPort(QStringLiteral("Synth in"));
        m_bus->addOutputPort(QStringLiteral("Synth out"));
        m_bus->plug(unit);
        Device *record = DeviceManager::instance()->device(number);
        if (record)
            record->setIsNormalMode(!normalMode);

        Midi midi;
        QCOMPARE(int(midi.identifyDevice(1, 1)), number);
        // A silent pedal is asked once; any reply to the first request brings the second.
        QCOMPARE(unit->count(QStringLiteral("identity")), faults.silent ? 1 : 2);
        QCOMPARE(unit->count(QStringLiteral("modeQuery")), modeQueries);
        if (record && modeQueries > 0)
            QCOMPARE(record->isNormalMode(), normalMode);
        // Both ports are closed again whatever happened.
        QVERIFY(midi.sendMessage() != Midi::ok);
    }

    void identifyLogs()
    {
        LogCapture log;
        m_bus->plug(pedal("G1X Four"));
        Midi midi;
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
        QVERIFY(lines.at(expected.size()).startsWith(QStringLiteral("device name: ")));
    }

    void identifyLogsUnknownReply()
    {
        LogCapture log;
        m_bus->plug(pedal("G1X Four", Mode::Normal,
                          fault([](Faults &f) { f.identity = SimulatedPedal::IdentityFault::WrongManufacturer; })));
        Midi midi;
        QCOMPARE(midi.identifyDevice(0, 0), DeviceManager::UnknownDevice);
        QVERIFY(log.contains(QStringLiteral("unknown device, device number is 6e d")));
    }

    void identifyWithUnopenablePorts()
    {
        LogCapture log;
        m_bus->plug(pedal("G1X Four"));
        Midi midi;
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

        const QString timeout = QStringLiteral("Check device: response time from the device has expired");
        QTest::newRow("normal mode") << Mode::Normal << Faults() << "SwitchToUpdateMode" << "ok" << "ok" << 0;
        QTest::newRow("update mode") << Mode::FirmwareUpdate << Faults() << "ok" << "SwitchToNormalMode" << "ok"
                                     << 1;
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
        QVERIFY(midi.openPortPair(0, 0));
        QCOMPARE(midi.checkUpdateMode(), update);
        QCOMPARE(midi.checkNormalMode(), normal);
        int result = -1;
        QCOMPARE(midi.getDeviceMode(result), deviceModeResult);
        QCOMPARE(result, deviceMode);
        const MidiMessage query = {0xF0, 0x52, 0x00, 0x6E, 0x01, 0xF7};
        QCOMPARE(m_bus->sentTo(port), std::vector<MidiMessage>(3, query));
    }

    void pcMode_data()
    {
        QTest::addColumn<SimulatedPedal::Faults>("faults");
        QTest::addColumn<QString>("result");
        QTest::newRow("acknowledged") << Faults() << "ok";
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
        QVERIFY(midi.openPortPair(0, 0));
        QCOMPARE(midi.onPcMode(), result);
        QCOMPARE(g1x->pcMode(), true);
        QCOMPARE(midi.offPcMode(), result);
        QCOMPARE(g1x->pcMode(), false);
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
        const auto variant = Midi::ExitUpdateModeCaller(caller);

        auto g3n = pedal("G3n", Mode::FirmwareUpdate);
        m_bus->plug(g3n);
        AppGlobalVaribles::instance()->setCurrentDeviceIndex(DeviceManager::G3n);
        Midi midi;
        QSignalSpy spy(&midi, signal.constData());
        QVERIFY(midi.openPortPair(0, 0));
        QCOMPARE(midi.exitUpdateMode(variant), Midi::ok);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), completion);
        QCOMPARE(spy.at(0).at(1).toFloat(), 1.0f);
        QCOMPARE(g3n->mode(), Mode::Normal);

        // A reply that is not the acknowledgement.
        g3n->setMode(Mode::FirmwareUpdate);
        g3n->setFaults(fault([](Faults &f) { f.modelByte = 0x61; }));
        QCOMPARE(midi.exitUpdateMode(variant), error);
        // No reply at all (a pedal running normally does not know the command).
        g3n->setFaults(Faults());
        QCOMPARE(midi.exitUpdateMode(variant), QStringLiteral("The response time from the device has expired"));
        QCOMPARE(spy.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestMidiLink)
#include "tst_midilink.moc"

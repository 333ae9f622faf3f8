// The device search on the real MIDI path: the program's own classes find the
// stompvault-pedal-sim program through RtMidi and a private JACK server, at real
// timing, as they would find a pedal on USB.
#include "app/AppGlobalVariables.h"
#include "device/Device.h"
#include "device/DeviceManager.h"
#include "operations/DeviceSearch.h"
#include "midi/Midi.h"
#include "midi/MidiPortLayer.h"
#include "midi/SimulatorIdentity.h"
#include "operations/ThreadManager.h"
#include "jackfixture.h"
#include "logcapture.h"

#include <QtTest>

class TestJackDeviceSearch : public QObject
{
    Q_OBJECT
    JackServer m_jack;
    std::unique_ptr<ThreadManager> m_threads;

    // One search period, plus the scan itself (three exchanges) on a busy machine.
    static constexpr int searchPeriod = DeviceSearch::interval + 1500;
    // Other test programs share the two cores; a scan may take longer then.
    static constexpr int loadedWait = 3 * searchPeriod;

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY(LogCapture::enable());
        QVERIFY2(m_jack.start(&error), qPrintable(error));
        QVERIFY(QFile::exists(PedalSimProcess::programPath()));
        m_threads = std::make_unique<ThreadManager>();
        m_threads->startDeviceSearch();
    }
    void cleanupTestCase()
    {
        m_threads.reset();
        m_jack.stop();
    }

    void pedalAppearsAndDisappears_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("number");
        QTest::newRow("G3n in firmware-update mode") << "G3n" << "update" << int(DeviceManager::G3n);
        QTest::newRow("G1X Four running normally") << "G1X Four" << "normal" << int(DeviceManager::G1X_Four);
    }
    void pedalAppearsAndDisappears()
    {
        QFETCH(QString, model);
        QFETCH(QString, mode);
        QFETCH(int, number);
        Device *record = DeviceManager::instance()->device(number);
        QVERIFY(record);
        QVERIFY(!record->isConnected());
        record->setIsNormalMode(mode != QLatin1String("normal"));
        QSignalSpy listChanged(DeviceManager::instance(), &DeviceManager::deviceListChanged);

        LogCapture log;
        PedalSimProcess pedal;
        QString error;
        QVERIFY2(pedal.start({QStringLiteral("--model"), model, QStringLiteral("--mode"), mode}, &error),
                 qPrintable(error));
        QTRY_VERIFY2_WITH_TIMEOUT(record->isConnected(), qPrintable(log.lines().join('\n')), loadedWait);
        QCOMPARE(listChanged.count(), 1);
        QCOMPARE(listChanged.at(0).at(0).toInt(), number);
        QCOMPARE(record->isNormalMode(), mode == QLatin1String("normal"));

        pedal.stop();
        QTRY_VERIFY_WITH_TIMEOUT(!record->isConnected(), loadedWait);
    }

    // A second pedal beside the first: both are found, each on its own ports, and
    // each model's chosen unit is the pedal of that model.
    void secondPedalBesideTheFirst_data()
    {
        QTest::addColumn<QString>("secondClient");
        QTest::newRow("a client name of its own") << "ZOOM G3n";
        // The MIDI service then numbers the clients: "ZOOM G Series-01" and so on.
        QTest::newRow("the same client name as the first") << "";
    }
    void secondPedalBesideTheFirst()
    {
        QFETCH(QString, secondClient);
        Device *g1 = DeviceManager::instance()->device(DeviceManager::G1_Four);
        Device *g3n = DeviceManager::instance()->device(DeviceManager::G3n);
        QVERIFY(g1 && g3n);
        QVERIFY(!g1->isConnected() && !g3n->isConnected());
        LogCapture log;
        PedalSimProcess first, second;
        QString error;
        QVERIFY2(first.start({QStringLiteral("--model"), QStringLiteral("G1 Four")}, &error), qPrintable(error));
        QTRY_VERIFY2_WITH_TIMEOUT(g1->isConnected(), qPrintable(log.lines().join('\n')), loadedWait);
        QStringList arguments{QStringLiteral("--model"), QStringLiteral("G3n")};
        if (!secondClient.isEmpty())
            arguments << QStringLiteral("--client-name") << secondClient;
        QVERIFY2(second.start(arguments, &error), qPrintable(error));
        QTRY_VERIFY2_WITH_TIMEOUT(g3n->isConnected(), qPrintable(log.lines().join('\n')), loadedWait);
        QVERIFY(g1->isConnected());
        QTRY_VERIFY_WITH_TIMEOUT(!DeviceManager::instance()->devicePorts(DeviceManager::G3n).isEmpty(), loadedWait);
        const PedalPorts g1Ports = DeviceManager::instance()->devicePorts(DeviceManager::G1_Four);
        const PedalPorts g3nPorts = DeviceManager::instance()->devicePorts(DeviceManager::G3n);
        QVERIFY(!g1Ports.isEmpty());
        QVERIFY(g1Ports.input != g3nPorts.input && g1Ports.output != g3nPorts.output);
        if (!secondClient.isEmpty()) {
            QVERIFY2(g3nPorts.input.startsWith(secondClient), qPrintable(g3nPorts.input));
            QVERIFY2(g3nPorts.output.startsWith(secondClient), qPrintable(g3nPorts.output));
        }
        // No pair ever heard the program's own request back.
        QVERIFY(!log.contains(QStringLiteral("the port pair returns the program's own request: not a pedal")));

        second.stop();
        QTRY_VERIFY_WITH_TIMEOUT(!g3n->isConnected(), loadedWait);
        QVERIFY(g1->isConnected());
        first.stop();
        QTRY_VERIFY_WITH_TIMEOUT(!g1->isConnected(), loadedWait);
    }

    // Commands over the virtual ports, and a SysEx message of flash-block size.
    void linkAndBigMessages()
    {
        // Only this test talks to the pedal: the search is stopped before it appears.
        m_threads->stopDeviceSearch();
        QTest::qWait(DeviceSearch::interval);
        PedalSimProcess pedal;
        QString error;
        QVERIFY2(pedal.start({QStringLiteral("--model"), QStringLiteral("B1 Four"), QStringLiteral("--client-name"),
                              QStringLiteral("ZOOM Bench")},
                             &error),
                 qPrintable(error));

        AppGlobalVariables::instance()->setCurrentDeviceIndex(DeviceManager::B1_Four);

        // The link itself on the real path: find the pedal, ask its mode, PC mode on.
        {
            Midi midi;
            midi.setContext(MidiContext::selectedIn(*DeviceManager::instance()));
            QCOMPARE(midi.openPorts(), Midi::ok);
            QCOMPARE(midi.checkNormalMode(), Midi::ok);
            QCOMPARE(midi.checkUpdateMode(), QStringLiteral("SwitchToUpdateMode"));
            QCOMPARE(midi.onPcMode(), Midi::ok);
            QCOMPARE(midi.offPcMode(), Midi::ok);
            QCOMPARE(midi.closePorts(), Midi::ok);
        }

        auto ports = MidiPortLayer::create();
        ports->lookForPedalPorts();
        int in = -1, out = -1;
        for (unsigned i = 0; i < ports->inputPortCount(); ++i)
            if (ports->inputPortName(i).contains(QStringLiteral("ZOOM Bench")))
                in = int(i);
        for (unsigned j = 0; j < ports->outputPortCount(); ++j)
            if (ports->outputPortName(j).contains(QStringLiteral("ZOOM Bench")))
                out = int(j);
        QVERIFY(in >= 0 && out >= 0);
        ports->openInputPort(unsigned(in), QStringLiteral("RtMidi Input"));
        ports->openOutputPort(unsigned(out), QStringLiteral("RtMidi Output"));
        // An unknown ZOOM command of flash-block size gets no answer; the identity request after it does.
        MidiMessage big(2359, 0x11);
        big.front() = 0xF0;
        big[1] = 0x52;
        big[2] = 0x00;
        big[3] = 0x6E;
        big[4] = 0x7A;
        big.back() = 0xF7;
        ports->sendMessage(big);
        ports->sendMessage({0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7});
        MidiMessage reply;
        QElapsedTimer clock;
        clock.start();
        while (!ports->takeMessage(reply) && clock.elapsed() < loadedWait)
            QThread::msleep(10);
        QCOMPARE(reply.size(), std::size_t(15 + SimulatorIdentity::tag().size()));
        QCOMPARE(int(reply[8]), 0x0E);
        ports->closeInputPort();
        ports->closeOutputPort();
        m_threads->startDeviceSearch();
    }
};

QTEST_GUILESS_MAIN(TestJackDeviceSearch)
#include "tst_jackdevicesearch.moc"

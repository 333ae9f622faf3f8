// How a link waits for the pedal's replies at each transfer speed, against the
// simulated pedal over the in-memory loopback. "Fast" is proven by counting:
// no look at the queue in the compatible pace and no pause in MidiTiming's total
// beyond the pauses that stand for the pedal's own work.
#include "app/AppGlobalVariables.h"
#include "device/DeviceManager.h"
#include "LoopbackMidiBus.h"
#include "midi/Midi.h"
#include "midi/MidiContext.h"
#include "midi/MidiTiming.h"
#include "midi/ReplyWait.h"
#include "logcapture.h"
#include "portlesslayer.h"

#include <QtTest>

#include <deque>

Q_DECLARE_METATYPE(TransferSpeed)

namespace {

QByteArray pattern(int size, int seed = 0)
{
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i)
        data[i] = char((i * 31 + seed) & 0xFF);
    return data;
}

const QString fellBackAfterTimeout = QStringLiteral(
    "Transfer speed: no reply in time while fast; the rest of this operation waits at the compatible pace");
const QString fellBackAfterBadReply = QStringLiteral(
    "Transfer speed: a malformed reply while fast; the rest of this operation waits at the compatible pace");

// A port layer that only knows how to take: the default wait serves it.
class TakeOnlyLayer : public PortlessLayer
{
public:
    std::deque<MidiMessage> queued;
    int takes = 0;

    bool takeMessage(MidiMessage &message) override
    {
        ++takes;
        message.clear();
        if (queued.empty())
            return false;
        message = queued.front();
        queued.pop_front();
        return true;
    }
};

}

class TestReplyWait : public QObject
{
    Q_OBJECT
    std::shared_ptr<LoopbackMidiBus> m_bus;
    std::shared_ptr<SimulatedPedal> m_pedal;
    int m_handle = 0;

    std::unique_ptr<Midi> openedMidi()
    {
        auto midi = std::make_unique<Midi>();
        midi->setContext(MidiContext::selectedIn(*DeviceManager::instance()));
        if (midi->openPorts() != Midi::ok)
            return nullptr;
        return midi;
    }

    void withFiles(const QVector<QPair<QString, QByteArray>> &files)
    {
        PedalFileSystem fs(PedalFileSystem::capacityPagesOf(DeviceManager::G1X_Four));
        for (const auto &file : files)
            fs.put(file.first, file.second);
        m_pedal->setFileSystem(fs);
    }

    // Runs one file-system command; "ok" or its error.
    static QString run(Midi &midi, const QString &operation)
    {
        if (operation == QLatin1String("write 12 KB"))
            return midi.writeFile(QStringLiteral("NEW.ZD2"), pattern(12000, 9));
        if (operation == QLatin1String("read")) {
            QByteArray data;
            const QString result = midi.readFile(QStringLiteral("A.ZD2"), data);
            return result == Midi::ok && data != pattern(9000, 1) ? QStringLiteral("wrong bytes") : result;
        }
        if (operation == QLatin1String("list"))
            return midi.getFileList().value(QStringLiteral("result")).toString();
        if (operation == QLatin1String("delete"))
            return midi.deleteFile(QStringLiteral("B.ZD2"));
        return QStringLiteral("unknown operation");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(LogCapture::enable());
        AppGlobalVariables::instance()->setCurrentDeviceIndex(DeviceManager::G1X_Four);
    }
    void init()
    {
        MidiTiming::setScale(0.05);
        ReplyWait::setChosenSpeed(TransferSpeed::Fast);
        ReplyWait::beginOperation();
        m_bus = LoopbackMidiBus::create();
        m_bus->install();
        m_pedal = std::make_shared<SimulatedPedal>(*PedalModels::byName(QStringLiteral("G1X Four")));
        withFiles({{"A.ZD2", pattern(9000, 1)}, {"B.ZD2", pattern(500, 2)}});
        m_handle = m_bus->plug(m_pedal);
    }
    void cleanup()
    {
        LoopbackMidiBus::uninstall();
        ReplyWait::setChosenSpeed(TransferSpeed::Fast);
        MidiTiming::setScale(0.05);
    }

    void speedNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<TransferSpeed>("speed");
        QTest::newRow("fast") << "Fast" << TransferSpeed::Fast;
        QTest::newRow("compatible") << "Compatible" << TransferSpeed::Compatible;
        QTest::newRow("empty: the default") << "" << TransferSpeed::Fast;
        QTest::newRow("unknown: the default") << "Turbo" << TransferSpeed::Fast;
    }
    void speedNames()
    {
        QFETCH(QString, name);
        QFETCH(TransferSpeed, speed);
        QCOMPARE(TransferSpeeds::fromName(name), speed);
        if (!name.isEmpty() && name != QLatin1String("Turbo"))
            QCOMPARE(TransferSpeeds::name(speed), name);
    }

    // The same command at both speeds: the fast one makes the same exchanges and
    // looks at the queue in no pause; the pauses it leaves out are exactly the
    // compatible looks.
    void fastLeavesOutOnlyThePollPauses_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("latencyMs");
        for (const char *operation : {"write 12 KB", "read", "list", "delete"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, replies at once").arg(operation))) << operation << 0;
            QTest::newRow(qPrintable(QStringLiteral("%1, 3 ms latency").arg(operation))) << operation << 3;
        }
    }
    void fastLeavesOutOnlyThePollPauses()
    {
        QFETCH(QString, operation);
        QFETCH(int, latencyMs);
        SimulatedPedal::Faults faults;
        faults.latencyMs = latencyMs;
        m_pedal->setFaults(faults);

        struct Run
        {
            QString result;
            long long pausedMs = 0;
            int pacedLooks = 0;
            int wokenWaits = 0;
            std::vector<MidiMessage> sent;
            QStringList files;
        };
        const PedalFileSystem start = m_pedal->fileSystem();
        auto runAt = [&](TransferSpeed speed) {
            ReplyWait::setChosenSpeed(speed);
            m_pedal->setFileSystem(start);
            Run run;
            std::unique_ptr<Midi> midi = openedMidi();
            if (!midi)
                return run;
            const std::size_t before = m_bus->sentTo(m_handle).size();
            const int looksBefore = midi->replyWait().pacedLooks();
            const int wokenBefore = midi->replyWait().wokenWaits();
            MidiTiming::resetPausedTotal();
            run.result = TestReplyWait::run(*midi, operation);
            run.pausedMs = MidiTiming::pausedTotalMs();
            run.pacedLooks = midi->replyWait().pacedLooks() - looksBefore;
            run.wokenWaits = midi->replyWait().wokenWaits() - wokenBefore;
            const std::vector<MidiMessage> all = m_bus->sentTo(m_handle);
            run.sent.assign(all.begin() + long(before), all.end());
            run.files = m_pedal->fileSystem().names();
            return run;
        };
        const Run compatible = runAt(TransferSpeed::Compatible);
        const Run fast = runAt(TransferSpeed::Fast);

        QCOMPARE(compatible.result, Midi::ok);
        QCOMPARE(fast.result, Midi::ok);
        // The same requests, byte for byte, and the same outcome on the pedal.
        QVERIFY(fast.sent == compatible.sent);
        QCOMPARE(fast.files, compatible.files);
        QVERIFY(compatible.wokenWaits == 0);
        QVERIFY(compatible.pacedLooks > 0);
        QCOMPARE(fast.pacedLooks, 0);
        QVERIFY(fast.wokenWaits > 0);
        // Every compatible look came after one poll pause; nothing else differs.
        QCOMPARE(compatible.pausedMs - fast.pausedMs,
                 (long long)compatible.pacedLooks * MidiTiming::scaled(Midi::replyPollMs));
        if (latencyMs == 0)
            QCOMPARE(fast.wokenWaits, compatible.pacedLooks);
        QCOMPARE(ReplyWait::chosenSpeed(), TransferSpeed::Fast);
    }

    // A dropped reply while fast: the usual retry saves the write, the rest of
    // the operation runs at the compatible pace, and the next operation is fast.
    void droppedReplyFallsBackForTheRestOfTheOperation()
    {
        std::unique_ptr<Midi> midi = openedMidi();
        QVERIFY(midi);
        SimulatedPedal::Faults faults;
        faults.dropCommand = QStringLiteral("fsStatus");
        faults.dropOccurrence = 2;
        m_pedal->setFaults(faults);
        LogCapture log;
        QCOMPARE(midi->replyWait().speed(), TransferSpeed::Fast);
        QCOMPARE(midi->writeFile(QStringLiteral("NEW.ZD2"), pattern(12000, 9)), Midi::ok);
        QCOMPARE(m_pedal->fileSystem().file(QStringLiteral("NEW.ZD2")), pattern(12000, 9));
        QVERIFY(log.contains(QStringLiteral("No answer to the status request before a write; asking once more")));
        QCOMPARE(log.lines().count(fellBackAfterTimeout), 1);
        QCOMPARE(midi->replyWait().speed(), TransferSpeed::Compatible);
        // The retry and every exchange after it looked at the compatible pace.
        const int looksAfterFallBack = midi->replyWait().pacedLooks();
        QVERIFY(looksAfterFallBack >= 4);

        ReplyWait::beginOperation();
        QCOMPARE(midi->replyWait().speed(), TransferSpeed::Fast);
        const int wokenBefore = midi->replyWait().wokenWaits();
        QCOMPARE(midi->deleteFile(QStringLiteral("B.ZD2")), Midi::ok);
        QCOMPARE(midi->replyWait().pacedLooks(), looksAfterFallBack);
        QVERIFY(midi->replyWait().wokenWaits() > wokenBefore);
        QCOMPARE(log.lines().count(fellBackAfterTimeout), 1);
    }

    void malformedReplyFallsBack()
    {
        std::unique_ptr<Midi> midi = openedMidi();
        QVERIFY(midi);
        // The delete's status reply loses its last data byte.
        m_bus->setReplyHook([](const MidiMessage &request, std::vector<MidiMessage> replies) {
            if (request.size() > 5 && request[4] == 0x60 && request[5] == 0x24)
                for (MidiMessage &reply : replies)
                    reply.erase(reply.end() - 2);
            return replies;
        });
        LogCapture log;
        QCOMPARE(midi->deleteFile(QStringLiteral("B.ZD2")), QStringLiteral("Error deleting file B.ZD2"));
        QVERIFY(log.contains(fellBackAfterBadReply));
        QCOMPARE(midi->replyWait().speed(), TransferSpeed::Compatible);
        m_bus->setReplyHook({});
        QByteArray data;
        QCOMPARE(midi->readFile(QStringLiteral("A.ZD2"), data), Midi::ok);
        QCOMPARE(data, pattern(9000, 1));
    }

    // A pedal that never answers: each wait runs out once; only the first says so.
    void silentPedalFallsBackOnce()
    {
        std::unique_ptr<Midi> midi = openedMidi();
        QVERIFY(midi);
        m_pedal->setFaults(SimulatedPedal::Faults{true});
        LogCapture log;
        QCOMPARE(midi->deleteFile(QStringLiteral("B.ZD2")), QStringLiteral("Delete file, no answer from device"));
        QCOMPARE(midi->closeFile(), QStringLiteral("No answer from device - close File 1"));
        QCOMPARE(log.lines().count(fellBackAfterTimeout), 1);
        // The silent pedal still carried the delete out; nothing else changed.
        QCOMPARE(m_pedal->fileSystem().names(), QStringList{"A.ZD2"});
    }

    // At the compatible speed the link never says it falls back: it is there already.
    void compatibleNeverFallsBack()
    {
        ReplyWait::setChosenSpeed(TransferSpeed::Compatible);
        std::unique_ptr<Midi> midi = openedMidi();
        QVERIFY(midi);
        m_pedal->setFaults(SimulatedPedal::Faults{true});
        LogCapture log;
        QCOMPARE(midi->deleteFile(QStringLiteral("B.ZD2")), QStringLiteral("Delete file, no answer from device"));
        QVERIFY(!log.contains(fellBackAfterTimeout));
        QCOMPARE(midi->replyWait().wokenWaits(), 0);
        QCOMPARE(midi->replyWait().pacedLooks(), 1 + Midi::replyTakes);
    }

    // A stop ends the fast wait at once and is no reason to slow down.
    void stopEndsTheFastWait()
    {
        std::unique_ptr<Midi> midi = openedMidi();
        QVERIFY(midi);
        m_pedal->setFaults(SimulatedPedal::Faults{true});
        midi->setStopCheck([] { return true; });
        LogCapture log;
        QCOMPARE(midi->deleteFile(QStringLiteral("B.ZD2")), QStringLiteral("Delete file, no answer from device"));
        QVERIFY(log.contains(QStringLiteral("stop requested: no more waiting for the pedal")));
        QVERIFY(!log.contains(fellBackAfterTimeout));
        QCOMPARE(midi->replyWait().speed(), TransferSpeed::Fast);
    }

    // The loopback holds a reply back for the pedal's latency: not takeable before.
    void latencyHoldsRepliesBack_data()
    {
        QTest::addColumn<int>("latencyMs");
        QTest::addColumn<bool>("takeableAtOnce");
        QTest::newRow("none") << 0 << true;
        QTest::newRow("a minute") << 60000 << false;
    }
    void latencyHoldsRepliesBack()
    {
        QFETCH(int, latencyMs);
        QFETCH(bool, takeableAtOnce);
        SimulatedPedal::Faults faults;
        faults.latencyMs = latencyMs;
        m_pedal->setFaults(faults);
        std::unique_ptr<MidiPortLayer> layer = m_bus->createPortLayer();
        layer->openInputPort(0, QString());
        layer->openOutputPort(0, QString());
        layer->sendMessage({0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7});
        MidiMessage reply;
        QCOMPARE(layer->waitForMessage(reply, 0), takeableAtOnce);
        QCOMPARE(reply.empty(), !takeableAtOnce);
        if (takeableAtOnce)
            QCOMPARE(reply[1], 0x7E); // the identity reply
        // One reply only: taken, or still held back.
        QVERIFY(!layer->takeMessage(reply));
        QVERIFY(reply.empty());
        QCOMPARE(m_pedal->counters().replies, 1);
    }

    // The pedal counts how long the program took from each reply to its next request.
    void pedalReportsTheGapAfterEachReply()
    {
        std::unique_ptr<Midi> midi = openedMidi();
        QVERIFY(midi);
        m_pedal->resetCounters();
        QCOMPARE(midi->deleteFile(QStringLiteral("B.ZD2")), Midi::ok);
        QCOMPARE(midi->closeFile(), Midi::ok);
        const SimulatedPedal::Counters counters = m_pedal->counters();
        QCOMPARE(counters.requests, 3);
        QCOMPARE(counters.replies, 3);
        // Every request but the first followed a reply.
        QCOMPARE(counters.replyGaps, 2);
        QVERIFY(counters.replyGapTotalMs >= 0);
        QVERIFY(counters.replyGapMaxMs <= counters.replyGapTotalMs);
    }

    void defaultWaitServesATakeOnlyLayer()
    {
        TakeOnlyLayer layer;
        MidiMessage message;
        QVERIFY(!layer.waitForMessage(message, 0));
        QVERIFY(message.empty());
        layer.queued.push_back({0xF0, 0x01, 0xF7});
        layer.queued.push_back({0xF0, 0x02, 0xF7});
        QVERIFY(layer.waitForMessage(message, 1000));
        QCOMPARE(message, (MidiMessage{0xF0, 0x01, 0xF7}));
        QVERIFY(layer.waitForMessage(message, 0));
        QCOMPARE(message, (MidiMessage{0xF0, 0x02, 0xF7}));
    }
};

QTEST_GUILESS_MAIN(TestReplyWait)
#include "tst_replywait.moc"

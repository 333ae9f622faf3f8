// The blocking-call machinery of ThreadManager, with a stand-in worker and a
// shortened time-out.
#include "app/AppGlobalVariables.h"
#include "device/DeviceManager.h"
#include "LoopbackMidiBus.h"
#include "midi/Midi.h"
#include "midi/PedalLink.h"
#include "operations/PedalOperation.h"
#include "logcapture.h"

#include "portlesslayer.h"

#include <QtTest>

#include <atomic>

namespace {
std::atomic<int> workersAlive{0};
std::atomic<bool> slotReturned{false};
std::atomic<int> slotsStarted{0};
// A worker deaf to every stop request runs until the test lets it go.
std::atomic<bool> letDeafWorkerGo{false};
}

// Reports progress every `every` ms for `total` ms, then ends with "done" (or with text).
class StandInWorker : public QObject
{
    Q_OBJECT
public:
    StandInWorker() { ++workersAlive; }
    ~StandInWorker() override { --workersAlive; }

public slots:
    void work(int total, int every, QString text)
    {
        workerThread = QThread::currentThread();
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < total) {
            QThread::msleep(ulong(every > 0 ? std::min<qint64>(every, total - clock.elapsed()) : total));
            if (every > 0)
                emit progress(QStringLiteral("step"), float(clock.elapsed()) / float(total));
        }
        slotReturned = true;
        emit ended(text);
    }

    // Never looks at its thread's stop request.
    void deaf()
    {
        ++slotsStarted;
        while (!letDeafWorkerGo)
            QThread::msleep(5);
        slotReturned = true;
        emit ended(QStringLiteral("deaf worker done"));
    }

    // Lists the files of the pedal on the loopback, as the import does.
    void listFiles()
    {
        ++slotsStarted;
        Midi midi;
        midi.setContext(MidiContext::selectedIn(*DeviceManager::instance()));
        QString result = midi.openPorts();
        if (result == Midi::ok)
            result = midi.getFileList().value(QStringLiteral("result")).toString();
        midi.closePorts();
        slotReturned = true;
        emit ended(result);
    }

signals:
    void progress(QString message, float completionPercent);
    void otherProgress(QString top, float topPercent, QString bottom, float bottomPercent);
    void ended(QString result);

public:
    QThread *workerThread = nullptr;
};

// Stands in for ThreadManager: a start signal, a forwarded progress signal.
class StandInOwner : public QObject
{
    Q_OBJECT
public:
    QThread *m_thread = nullptr;
    StandInWorker *m_worker = nullptr;
    QThread *lastWorkerThread = nullptr;

    QString runWork(int total, int every, const QString &text, int timeoutMs)
    {
        PedalOperation<StandInWorker> operation(this, m_thread, m_worker, &StandInWorker::ended, timeoutMs);
        operation.prepare([this](StandInWorker *worker) {
            connect(this, &StandInOwner::workSignal, worker, &StandInWorker::work);
            connect(worker, &StandInWorker::progress, this, &StandInOwner::progressSignal, Qt::DirectConnection);
        });
        operation.restartOn(&StandInWorker::progress);
        operation.restartOn(&StandInWorker::otherProgress);
        QPointer<StandInWorker> worker = m_worker;
        const QString result = operation.run([&] { emit workSignal(total, every, text); });
        return result;
    }

    // Runs one of the worker's other slots with the given bounds.
    QString runSlot(void (StandInWorker::*slot)(), int timeoutMs, int stopWaitMs, int linkWaitMs)
    {
        PedalOperation<StandInWorker> operation(this, m_thread, m_worker, &StandInWorker::ended, timeoutMs);
        operation.setStopWaitMs(stopWaitMs);
        operation.setLinkWaitMs(linkWaitMs);
        operation.prepare([this, slot](StandInWorker *worker) { connect(this, &StandInOwner::otherSignal, worker, slot); });
        return operation.run([this] { emit otherSignal(); });
    }

signals:
    void workSignal(int total, int every, QString text);
    void otherSignal();
    void progressSignal(QString message, float completionPercent);
};

class TestPedalOperation : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(LogCapture::enable()); }
    void init()
    {
        slotReturned = false;
        slotsStarted = 0;
        letDeafWorkerGo = false;
    }
    void cleanup()
    {
        letDeafWorkerGo = true;
        LoopbackMidiBus::uninstall();
        // Every operation gives the pedal link back when its worker has ended.
        QTRY_VERIFY(!PedalLink::isTaken());
        QTRY_COMPARE(workersAlive.load(), 0);
    }

    void endsWithWorkersResult_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("every");
        QTest::addColumn<int>("timeout");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        // The time-out bounds the silence between reports, not the whole operation.
        QTest::newRow("progress more often than the time-out") << 900 << 70 << 200 << "ok" << "ok";
        QTest::newRow("quick, no progress") << 20 << 0 << 500 << "ok" << "ok";
        QTest::newRow("error text passes unchanged") << 20 << 0 << 500 << "Device not found" << "Device not found";
        QTest::newRow("silence longer than the time-out") << 600 << 0 << 150 << "ok" << "Timeout expired";
        QTest::newRow("reports stop, then silence") << 700 << 400 << 150 << "ok" << "Timeout expired";
    }
    void endsWithWorkersResult()
    {
        QFETCH(int, total);
        QFETCH(int, every);
        QFETCH(int, timeout);
        QFETCH(QString, text);
        QFETCH(QString, result);

        StandInOwner owner;
        QSignalSpy forwarded(&owner, &StandInOwner::progressSignal);
        QCOMPARE(owner.runWork(total, every, text, timeout), result);
        // Whatever ended the wait, the call returns only after the worker's slot did.
        QVERIFY(slotReturned);
        QVERIFY(owner.m_thread == nullptr);
        QVERIFY(owner.m_worker == nullptr);
        QTRY_COMPARE(workersAlive.load(), 0);
        // Progress reaches the owner's signal while the operation runs.
        if (every > 0 && result == text)
            QVERIFY(forwarded.count() >= total / every - 1);
    }

    void timeoutEmitsEndSignalOnCallingThread()
    {
        StandInOwner owner;
        QThread *endThread = nullptr;
        QString endText;
        // Whoever listens to the worker's end signal hears the time-out too.
        PedalOperation<StandInWorker> operation(&owner, owner.m_thread, owner.m_worker, &StandInWorker::ended, 100);
        operation.prepare([&owner](StandInWorker *worker) {
            QObject::connect(&owner, &StandInOwner::workSignal, worker, &StandInWorker::work);
        });
        QObject::connect(owner.m_worker, &StandInWorker::ended, &owner, [&](const QString &text) {
            if (endText.isEmpty()) {
                endThread = QThread::currentThread();
                endText = text;
            }
        }, Qt::DirectConnection);
        QCOMPARE(operation.run([&] { emit owner.workSignal(400, 0, QStringLiteral("late")); }),
                 QStringLiteral("Timeout expired"));
        QCOMPARE(endText, QStringLiteral("Timeout expired"));
        QCOMPARE(endThread, QThread::currentThread());
    }

    void secondCallGetsFreshPair()
    {
        StandInOwner owner;
        QCOMPARE(owner.runWork(10, 0, QStringLiteral("first"), 500), QStringLiteral("first"));
        QCOMPARE(owner.runWork(10, 0, QStringLiteral("second"), 500), QStringLiteral("second"));
        QTRY_COMPARE(workersAlive.load(), 0);
    }

    void workerRunsOnItsOwnThread()
    {
        StandInOwner owner;
        QThread *seen = nullptr;
        PedalOperation<StandInWorker> operation(&owner, owner.m_thread, owner.m_worker, &StandInWorker::ended, 500);
        operation.prepare([&owner](StandInWorker *worker) {
            QObject::connect(&owner, &StandInOwner::workSignal, worker, &StandInWorker::work);
        });
        QObject::connect(owner.m_worker, &StandInWorker::ended, owner.m_worker,
                         [&seen] { seen = QThread::currentThread(); }, Qt::DirectConnection);
        QCOMPARE(operation.run([&] { emit owner.workSignal(10, 0, QStringLiteral("ok")); }), QStringLiteral("ok"));
        QVERIFY(seen != nullptr);
        QVERIFY(seen != QThread::currentThread());
    }

    // A worker that ignores the stop: the call still returns (the worker is left
    // to end in the background), the window's events keep flowing meanwhile, and
    // no later operation talks beside it.
    void deafWorkerNeverHoldsTheWindow()
    {
        StandInOwner owner;
        int heartbeats = 0;
        QTimer heart;
        connect(&heart, &QTimer::timeout, [&heartbeats] { ++heartbeats; });
        heart.start(5);
        LogCapture log;
        QCOMPARE(owner.runSlot(&StandInWorker::deaf, 100, 200, 1000), QStringLiteral("Timeout expired"));
        // Returned while the worker is still inside its slot: the wait was bounded.
        QVERIFY(!slotReturned);
        QVERIFY(heartbeats > 0);
        QVERIFY(log.contains(QStringLiteral("the worker did not stop in time; it ends in the background")));
        // Nothing of the abandoned pair is left with the owner.
        QVERIFY(owner.m_thread == nullptr);
        QVERIFY(owner.m_worker == nullptr);
        QCOMPARE(workersAlive.load(), 1);
        QVERIFY(PedalLink::isTaken());

        // The next operation is refused unstarted while the first one still runs.
        QCOMPARE(owner.runSlot(&StandInWorker::deaf, 100, 200, 100), PedalOperation<StandInWorker>::busyText());
        QCOMPARE(slotsStarted.load(), 1);
        QVERIFY(owner.m_thread == nullptr);
        QVERIFY(owner.m_worker == nullptr);

        // Once it ends, its worker and thread go and the link is free again.
        letDeafWorkerGo = true;
        QTRY_COMPARE(workersAlive.load(), 0);
        QTRY_VERIFY(!PedalLink::isTaken());
        QCOMPARE(owner.runWork(10, 0, QStringLiteral("after"), 500), QStringLiteral("after"));
    }

    // A link that fell back to the compatible pace in one operation waits fast
    // again once the next operation has begun.
    void nextOperationStartsFast()
    {
        struct SilentLayer : PortlessLayer
        {
            bool takeMessage(MidiMessage &message) override
            {
                message.clear();
                return false;
            }
        } silent;
        ReplyWait link(3, 1);
        MidiMessage reply;
        QVERIFY(!link.wait(silent, reply, 1, [] { return false; }));
        QCOMPARE(link.speed(), TransferSpeed::Compatible);
        StandInOwner owner;
        QCOMPARE(owner.runWork(10, 0, QStringLiteral("next"), 500), QStringLiteral("next"));
        QCOMPARE(link.speed(), TransferSpeed::Fast);
    }

    // A pedal that never ends an answer: every "next file" request gets a file
    // entry again. The time-out stops the worker within one exchange.
    void neverEndingPedalIsStopped()
    {
        auto bus = LoopbackMidiBus::create();
        bus->install();
        AppGlobalVariables::instance()->setCurrentDeviceIndex(DeviceManager::G1_Four);
        auto pedal = std::make_shared<SimulatedPedal>(*PedalModels::byName(QStringLiteral("G1 Four")));
        // Answering like a pedal on USB, the 400 entries a listing may take last
        // longer than the time-out, however fast the link takes each one.
        SimulatedPedal::Faults faults;
        faults.latencyMs = 5;
        pedal->setFaults(faults);
        bus->plug(pedal);
        auto entry = std::make_shared<MidiMessage>();
        bus->setReplyHook([entry](const MidiMessage &request, std::vector<MidiMessage> replies) {
            const bool fileSearch = request.size() > 5 && request[4] == 0x60;
            if (fileSearch && request[5] == 0x25 && !replies.empty() && replies[0].size() > 5 && replies[0][5] == 0x04)
                *entry = replies[0];
            if (fileSearch && request[5] == 0x26 && !entry->empty())
                return std::vector<MidiMessage>{*entry};
            return replies;
        });

        StandInOwner owner;
        QCOMPARE(owner.runSlot(&StandInWorker::listFiles, 400, 3000, 1000), QStringLiteral("Timeout expired"));
        QVERIFY(!entry->empty());
        // The worker returned within the bounded teardown, its listing cut short.
        QVERIFY(slotReturned);
        QVERIFY(!PedalLink::isTaken());
        const int asked = pedal->count(QStringLiteral("fsFindNext"));
        QVERIFY2(asked > 2, qPrintable(QString::number(asked)));
        // Nobody asks the pedal anything any more.
        const int requests = pedal->counters().requests;
        QTest::qWait(200);
        QCOMPARE(pedal->counters().requests, requests);
    }
};

QTEST_GUILESS_MAIN(TestPedalOperation)
#include "tst_pedaloperation.moc"

// The blocking-call machinery of ThreadManager, with a stand-in worker and a
// shortened time-out.
#include "PedalOperation.h"

#include <QtTest>

#include <atomic>

namespace {
std::atomic<int> workersAlive{0};
std::atomic<bool> slotReturned{false};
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

signals:
    void workSignal(int total, int every, QString text);
    void progressSignal(QString message, float completionPercent);
};

class TestPedalOperation : public QObject
{
    Q_OBJECT
private slots:
    void init() { slotReturned = false; }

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
};

QTEST_GUILESS_MAIN(TestPedalOperation)
#include "tst_pedaloperation.moc"

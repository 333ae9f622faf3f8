// The one progress of the pedal operation under way: what it keeps, when it listens,
// and that every worker's reports reach it from the worker's thread, in order.
#include "operations/OperationProgress.h"
#include "operations/ThreadManager.h"

#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <functional>

// Tests OperationProgress both alone and as ThreadManager's progress. In the ThreadManager case,
// signals emitted on a worker thread reach it only when this thread handles its events.
class TestOperationProgress : public QObject
{
    Q_OBJECT
private slots:
    void reportsCountOnlyWhileRunning();
    void beginClearsTheLastOperation();
    void oneBarKeepsTheStep();
    void workersReportFromTheirThreads_data();
    void workersReportFromTheirThreads();
    void reportsArriveInOrder();
};

namespace {
// Runs WORK on a thread of its own and waits for it; its queued reports are then
// waiting in this thread's event queue.
void onWorkerThread(const std::function<void()> &work)
{
    // The lambda becomes the thread's body. wait() returns after it finishes, so every emit is
    // done before the test calls processEvents.
    QThread *thread = QThread::create(work);
    thread->start();
    thread->wait();
    delete thread;
}
}

void TestOperationProgress::reportsCountOnlyWhileRunning()
{
    OperationProgress progress;
    QSignalSpy running(&progress, &OperationProgress::runningChanged);
    // A report before begin() is dropped, so message and value keep their empty starting values.
    progress.report(QStringLiteral("before"), 0.5);
    QCOMPARE(progress.message(), QString());
    QCOMPARE(progress.value(), 0.0);

    progress.begin();
    QVERIFY(progress.running());
    progress.report(QStringLiteral("Writing"), 0.25);
    QCOMPARE(progress.message(), QStringLiteral("Writing"));
    QCOMPARE(progress.value(), 0.25);

    progress.end();
    QVERIFY(!progress.running());
    // A late report of the operation that ended is not shown.
    progress.report(QStringLiteral("late"), 1.0);
    // reportSteps after end() is dropped too, so the step message stays empty.
    progress.reportSteps(QStringLiteral("late step"), 1.0, QStringLiteral("late"), 1.0);
    QCOMPARE(progress.message(), QStringLiteral("Writing"));
    QCOMPARE(progress.value(), 0.25);
    QCOMPARE(progress.stepMessage(), QString());
    // Exactly two runningChanged signals, from begin and end; reports made while idle emit none.
    QCOMPARE(running.count(), 2);
}

void TestOperationProgress::beginClearsTheLastOperation()
{
    OperationProgress progress;
    progress.begin();
    progress.reportSteps(QStringLiteral("file 2 of 3"), 0.5, QStringLiteral("Writing"), 0.7);
    progress.end();
    // The spy is made after the first operation, so it counts only what the second begin() emits.
    QSignalSpy changed(&progress, &OperationProgress::changed);
    progress.begin();
    // One changed signal clears the message, value, step message and step value together.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(progress.message(), QString());
    QCOMPARE(progress.value(), 0.0);
    QCOMPARE(progress.stepMessage(), QString());
    QCOMPARE(progress.stepValue(), 0.0);
    // A second begin while running stays running and says nothing new.
    QSignalSpy running(&progress, &OperationProgress::runningChanged);
    progress.begin();
    QCOMPARE(running.count(), 0);
    QCOMPARE(changed.count(), 1);
}

void TestOperationProgress::oneBarKeepsTheStep()
{
    OperationProgress progress;
    progress.begin();
    progress.reportSteps(QStringLiteral("file 1 of 2"), 1.0, QStringLiteral("Writing"), 0.5);
    // report() replaces only the overall message and value; the step pair set by reportSteps
    // stays.
    progress.report(QStringLiteral("Writing the list"), 0.9);
    QCOMPARE(progress.stepMessage(), QStringLiteral("file 1 of 2"));
    QCOMPARE(progress.stepValue(), 1.0);
    QCOMPARE(progress.message(), QStringLiteral("Writing the list"));
    QCOMPARE(progress.value(), 0.9);
}

void TestOperationProgress::workersReportFromTheirThreads_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("steps");
    // Five ThreadManager signals carry a single bar. The double signal, in the last row, also
    // fills the step bar.
    for (const char *name : {"import", "image write", "firmware change", "file-system image", "firmware image"})
        QTest::newRow(name) << QString(name) << false;
    QTest::newRow("file-by-file write") << QStringLiteral("file-by-file write") << true;
}

void TestOperationProgress::workersReportFromTheirThreads()
{
    QFETCH(QString, operation);
    QFETCH(bool, steps);

    ThreadManager manager;
    // The progress is owned by the manager, which lives on this thread; the queued delivery
    // checked below is to this thread.
    OperationProgress *progress = manager.progress();
    QVERIFY(progress);
    progress->begin();
    onWorkerThread([&] {
        const QString message = QStringLiteral("Reading");
        // Every row sends "Reading" at 0.5 overall. The double signal also sends "file 1 of 4" at
        // 0.25 as the step.
        if (operation == "import")
            emit manager.readProgressSignal(message, 0.5f);
        else if (operation == "image write")
            emit manager.writeProgressSignal(message, 0.5f);
        else if (operation == "firmware change")
            emit manager.fwChangeProgressSignal(message, 0.5f);
        else if (operation == "file-system image")
            emit manager.writeFsProgressSignal(message, 0.5f);
        else if (operation == "firmware image")
            emit manager.writeFwProgressSignal(message, 0.5f);
        else
            emit manager.writeDoubleProgressSignal(QStringLiteral("file 1 of 4"), 0.25f, message, 0.5f);
    });
    // Queued to the progress's thread: nothing arrives before its events are handled.
    QCOMPARE(progress->message(), QString());
    QCoreApplication::processEvents();
    QCOMPARE(progress->message(), QStringLiteral("Reading"));
    // 0.5f and 0.25f are exact in float, so comparing with the double values is exact.
    QCOMPARE(progress->value(), 0.5);
    QCOMPARE(progress->stepMessage(), steps ? QStringLiteral("file 1 of 4") : QString());
    // A single-bar signal leaves the step at its cleared values from begin().
    QCOMPARE(progress->stepValue(), steps ? 0.25 : 0.0);
    progress->end();
}

void TestOperationProgress::reportsArriveInOrder()
{
    ThreadManager manager;
    OperationProgress *progress = manager.progress();
    progress->begin();
    QStringList seen;
    // Collects the message at each changed signal, in the order the queued reports are handled.
    connect(progress, &OperationProgress::changed, this, [&] { seen << progress->message(); });
    QStringList sent;
    for (int i = 1; i <= 20; ++i)
        sent << QStringLiteral("file %1").arg(i);
    onWorkerThread([&] {
        for (int i = 0; i < sent.size(); ++i)
            emit manager.writeDoubleProgressSignal(sent[i], 1.0f, sent[i], float(i + 1) / float(sent.size()));
    });
    QCoreApplication::processEvents();
    // An equal list means one changed signal per report, none dropped, merged or reordered.
    QCOMPARE(seen, sent);
    QCOMPARE(progress->value(), 1.0);
    progress->end();
}

QTEST_GUILESS_MAIN(TestOperationProgress)
#include "tst_operationprogress.moc"

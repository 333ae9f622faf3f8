// Whether a window that stands above a frame's work is open, as the windows report it.
#include "app/SharedWindowHost.h"

#include <QQmlEngine>
#include <QSignalSpy>
#include <QtTest>

// Checks that the host reports open while any reported window is still open. Its change signal
// fires only when that combined state flips.
class TestSharedWindowHost : public QObject
{
    Q_OBJECT
private slots:
    void openUntilTheLastCloses();
    void repeatedReportsCountOnce();
    void windowDestroyedWhileOpenCountsNoMore();
    void unknownOrNullWindowClosingChangesNothing();
};

void TestSharedWindowHost::openUntilTheLastCloses()
{
    QQmlEngine engine;
    SharedWindowHost host(&engine);
    QObject dialog, progress;
    QSignalSpy changed(&host, &SharedWindowHost::workWindowOpenChanged);
    QVERIFY(!host.workWindowOpen());

    host.setWorkWindowOpen(&dialog, true);
    QVERIFY(host.workWindowOpen());
    host.setWorkWindowOpen(&progress, true);
    // A second window opening while one is already open leaves the state unchanged and sends no
    // signal.
    QCOMPARE(changed.count(), 1);

    host.setWorkWindowOpen(&dialog, false);
    QVERIFY(host.workWindowOpen());
    QCOMPARE(changed.count(), 1);
    host.setWorkWindowOpen(&progress, false);
    QVERIFY(!host.workWindowOpen());
    // The state closes and signals only when the last open window reports closing.
    QCOMPARE(changed.count(), 2);
}

void TestSharedWindowHost::repeatedReportsCountOnce()
{
    QQmlEngine engine;
    SharedWindowHost host(&engine);
    QObject dialog;
    QSignalSpy changed(&host, &SharedWindowHost::workWindowOpenChanged);
    host.setWorkWindowOpen(&dialog, true);
    host.setWorkWindowOpen(&dialog, true);
    // One close undoes any number of reports of the same opening.
    host.setWorkWindowOpen(&dialog, false);
    QVERIFY(!host.workWindowOpen());
    host.setWorkWindowOpen(&dialog, false);
    // Two signals in all: the opening and the close. A repeated close of a window already closed
    // sends nothing.
    QCOMPARE(changed.count(), 2);
}

void TestSharedWindowHost::windowDestroyedWhileOpenCountsNoMore()
{
    QQmlEngine engine;
    SharedWindowHost host(&engine);
    QObject stays;
    auto *goes = new QObject;
    host.setWorkWindowOpen(goes, true);
    host.setWorkWindowOpen(&stays, true);
    delete goes;
    // Destroying an open window removes it, but the host stays open because another window is
    // still open.
    QVERIFY(host.workWindowOpen());

    QSignalSpy changed(&host, &SharedWindowHost::workWindowOpenChanged);
    host.setWorkWindowOpen(&stays, false);
    QVERIFY(!host.workWindowOpen());
    QCOMPARE(changed.count(), 1);

    auto *alone = new QObject;
    host.setWorkWindowOpen(alone, true);
    delete alone;
    QVERIFY(!host.workWindowOpen());
    // Three signals: the one above, then alone's opening, then its destruction, which closes the
    // host.
    QCOMPARE(changed.count(), 3);

    // A window that closed before it was destroyed is not counted out twice.
    auto *closed = new QObject;
    host.setWorkWindowOpen(closed, true);
    host.setWorkWindowOpen(closed, false);
    delete closed;
    QVERIFY(!host.workWindowOpen());
    // Five signals: this window's open and close add two, and its later destruction adds none.
    QCOMPARE(changed.count(), 5);
}

void TestSharedWindowHost::unknownOrNullWindowClosingChangesNothing()
{
    QQmlEngine engine;
    SharedWindowHost host(&engine);
    QObject dialog;
    QSignalSpy changed(&host, &SharedWindowHost::workWindowOpenChanged);
    host.setWorkWindowOpen(nullptr, true);
    host.setWorkWindowOpen(&dialog, false);
    QVERIFY(!host.workWindowOpen());
    // A null window opening is ignored, and closing a window never reported open sends no signal.
    QCOMPARE(changed.count(), 0);
}

QTEST_GUILESS_MAIN(TestSharedWindowHost)
#include "tst_sharedwindowhost.moc"

// The lock file of each pedal port that the interface and the command-line program honour.
#include "device/PedalPortLock.h"

#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The one port name that every case locks. Its colons and spaces never reach the file name, which
// comes from a hash.
const QString port = QStringLiteral("ZOOM G Series:ZOOM G Series MIDI 1 24:0");

// A lock file as a QLockFile of another process leaves it: this process's own
// contents with another process's id and name.
void writeForeignLock(const QString &path, qint64 pid, const QString &processName)
{
    // Rather than building the QLockFile format by hand, the helper has a real QLockFile lock
    // itself in a scratch folder and copies its contents.
    QByteArray contents;
    {
        QTemporaryDir scratch;
        QLockFile own(scratch.filePath(QStringLiteral("own.lock")));
        QVERIFY(own.tryLock(0));
        QFile file(scratch.filePath(QStringLiteral("own.lock")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        contents = file.readAll();
    }
    QList<QByteArray> lines = contents.split('\n');
    QVERIFY(lines.size() >= 3);
    // QLockFile keeps the process id on the first line and the application name on the second.
    // Replacing these makes the lock look as if another process left it.
    lines[0] = QByteArray::number(pid);
    lines[1] = processName.toUtf8();
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(lines.join('\n'));
}

// A process that has ended: its id is free.
qint64 endedProcessId()
{
    QProcess process;
    // Runs `true` to its end so the returned id belongs to no running process. When processId
    // reports 0, the fixed fallback id is returned instead.
    process.start(QStringLiteral("true"), QStringList());
    process.waitForFinished();
    return process.processId() ? process.processId() : 0x3FFFFF;
}

}

// Runs one case with two holders in one folder (as two programs would be) and, when
// the case asks for it, another process's lock file in place first.
using Case = std::function<void(PedalPortLocks &first, PedalPortLocks &second, const QString &folder)>;
// Registered so that a Case can be stored in a QTest data column.
Q_DECLARE_METATYPE(Case)

class TestPedalPortLock : public QObject
{
    Q_OBJECT

private slots:
    void cases_data()
    {
        QTest::addColumn<Case>("run");
        using Take = PedalPortLocks::Take;
        QTest::newRow("free port is taken") << Case([](PedalPortLocks &a, PedalPortLocks &, const QString &folder) {
            QCOMPARE(a.take(port), Take::Held);
            QVERIFY(a.holds(port));
            // A held port shows as a file at lockFilePath(folder, port).
            QVERIFY(QFile::exists(PedalPortLocks::lockFilePath(folder, port)));
        });
        QTest::newRow("a second holder is refused") << Case([](PedalPortLocks &a, PedalPortLocks &b, const QString &) {
            QCOMPARE(a.take(port), Take::Held);
            // Two holders on one folder act like two programs: the second is refused while the
            // first keeps its hold.
            QCOMPARE(b.take(port), Take::InUse);
            QVERIFY(!b.holds(port));
            QVERIFY(a.holds(port));
        });
        QTest::newRow("its holder takes it again") << Case([](PedalPortLocks &a, PedalPortLocks &b, const QString &) {
            QCOMPARE(a.take(port), Take::Held);
            // Taking a port it already holds gives Held again, not InUse.
            QCOMPARE(a.take(port), Take::Held);
            QCOMPARE(b.take(port), Take::InUse);
        });
        QTest::newRow("released, then taken by another")
            << Case([](PedalPortLocks &a, PedalPortLocks &b, const QString &folder) {
                   QCOMPARE(a.take(port), Take::Held);
                   a.release(port);
                   // Releasing deletes the lock file, so the next holder finds the port free.
                   QVERIFY(!QFile::exists(PedalPortLocks::lockFilePath(folder, port)));
                   QCOMPARE(b.take(port), Take::Held);
               });
        QTest::newRow("keepOnly lets the others go") << Case([](PedalPortLocks &a, PedalPortLocks &b, const QString &) {
            const QString other = QStringLiteral("ZOOM B:MIDI 1");
            QCOMPARE(a.take(port), Take::Held);
            QCOMPARE(a.take(other), Take::Held);
            // keepOnly releases every held port that is not in the list.
            a.keepOnly({other});
            QCOMPARE(a.held(), QStringList{other});
            QCOMPARE(b.take(port), Take::Held);
            QCOMPARE(b.take(other), Take::InUse);
        });
        QTest::newRow("the holder's end lets go") << Case([](PedalPortLocks &, PedalPortLocks &b, const QString &folder) {
            {
                // The holder's locks are released when it is destroyed at the end of this block.
                PedalPortLocks shortLived(folder);
                QCOMPARE(shortLived.take(port), Take::Held);
                QCOMPARE(b.take(port), Take::InUse);
            }
            QCOMPARE(b.take(port), Take::Held);
        });
        QTest::newRow("stale lock of an ended process is taken over")
            << Case([](PedalPortLocks &a, PedalPortLocks &, const QString &folder) {
                   // A lock whose process id no longer runs counts as stale and is taken over.
                   writeForeignLock(PedalPortLocks::lockFilePath(folder, port), endedProcessId(),
                                    QStringLiteral("stompvault"));
                   QCOMPARE(a.take(port), Take::Held);
               });
        QTest::newRow("lock of a running process is refused")
            << Case([](PedalPortLocks &a, PedalPortLocks &, const QString &folder) {
                   QProcess holder;
                   // `sleep 60` provides a live process id for the foreign lock, and killing it
                   // turns the same file stale.
                   holder.start(QStringLiteral("sleep"), {QStringLiteral("60")});
                   QVERIFY(holder.waitForStarted());
                   writeForeignLock(PedalPortLocks::lockFilePath(folder, port), holder.processId(),
                                    QStringLiteral("sleep"));
                   QCOMPARE(a.take(port), Take::InUse);
                   holder.kill();
                   holder.waitForFinished();
                   // Gone: its lock is stale now.
                   QCOMPARE(a.take(port), Take::Held);
               });
        QTest::newRow("a folder that is not there: unavailable")
            << Case([](PedalPortLocks &, PedalPortLocks &, const QString &folder) {
                   // The missing folder is not created; take reports Unavailable instead of InUse.
                   PedalPortLocks nowhere(folder + QStringLiteral("/missing/deeper"));
                   QCOMPARE(nowhere.take(port), Take::Unavailable);
                   QVERIFY(!nowhere.holds(port));
               });
    }
    void cases()
    {
        QFETCH(Case, run);
        // Each row gets a fresh folder, so no lock carries over between cases.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        PedalPortLocks first(folder.path());
        PedalPortLocks second(folder.path());
        run(first, second, folder.path());
    }

    // The port's name never becomes a path: any name gives one file in the folder.
    void fileNameFromHash_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "ZOOM G Series MIDI 1";
        QTest::newRow("slashes and dots") << "../../etc/passwd";
        QTest::newRow("colons and numbers") << "ZOOM G Series:ZOOM G Series MIDI 1 24:0";
        QTest::newRow("empty") << "";
        QTest::newRow("not Latin") << QStringLiteral("ZOOM \u0416 \u6F22");
    }
    void fileNameFromHash()
    {
        QFETCH(QString, name);
        // lockFilePath only builds a string, so "/run/x" does not need to exist. The name becomes
        // 40 hex digits, the length of a SHA-1 hex digest, whatever characters it holds.
        const QString path = PedalPortLocks::lockFilePath(QStringLiteral("/run/x"), name);
        QVERIFY2(QRegularExpression(QStringLiteral("^/run/x/stompvault-port-[0-9a-f]{40}\\.lock$")).match(path).hasMatch(),
                 qPrintable(path));
        // Adding one character gives a different file.
        QVERIFY(path != PedalPortLocks::lockFilePath(QStringLiteral("/run/x"), name + QLatin1Char('x')));
    }

    // The default folder is the user's runtime folder (the test runner gives a private one).
    void defaultFolderIsTheRuntimeFolder()
    {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (runtime.isEmpty())
            QSKIP("no runtime folder in this environment");
        // Canonical paths make the comparison ignore symlinks and trailing slashes.
        QCOMPARE(QDir(PedalPortLocks::defaultFolder()).canonicalPath(), QDir(runtime).canonicalPath());
    }
};

// Runs without a GUI, so only a core application object is created.
QTEST_GUILESS_MAIN(TestPedalPortLock)
#include "tst_pedalportlock.moc"

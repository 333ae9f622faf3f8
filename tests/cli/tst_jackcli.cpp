// The built stompvault-cli program against the stompvault-pedal-sim program over a
// private JACK server, at real timing: each command's exit code, its JSON output and
// what the pedal holds afterwards (read from the simulator's state folder), the
// simulator's faults, and the refusal while the interface program holds the pedal.
#include "PedalFileSystem.h"
#include "PedalStateFolder.h"
#include "appprocess.h"
#include "childprocess.h"
#include "jackfixture.h"
#include "testsupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// A command at real timing on a busy machine (an import and a write included).
constexpr int commandTime = 300000;
// The interface's device search finds a pedal within a few of its periods.
constexpr int searchTime = 60000;

// The ending of the sentence printed when the interface program holds the pedal. Only the ending
// is compared (with endsWith), because the start of the line names the port and that differs from
// machine to machine.
const char busySentence[] = "is in use by Stompvault; close it (or choose another pedal) and try again";

// One finished run of the command-line program. exitCode stays -1 when the program did not start
// or did not end in time, and becomes -2 when it ended abnormally. With either value, every
// comparison against a real exit code fails.
struct CliRun
{
    int exitCode = -1;
    QByteArray out;
    // If stdout is not a JSON object, the document is null and object() is empty. Lookups then
    // give undefined values, so the tests pass a default such as toBool(true) or toInt(-1) that
    // cannot match the expected value.
    QByteArray err;
    QJsonObject json() const { return QJsonDocument::fromJson(out).object(); }
    // The program's own lines on standard error (the MIDI libraries may add theirs).
    QStringList errorLines() const
    {
        // Keeps only lines with the program's prefix. The failure checks can then demand exactly
        // one error sentence even when libraries write other lines to stderr.
        QStringList lines;
        for (const QByteArray &line : err.split('\n'))
            if (line.startsWith("stompvault-cli: "))
                lines << QString::fromLocal8Bit(line);
        return lines;
    }
    // Used as the message of QVERIFY2, so a failed check shows the exit code and both output
    // streams together.
    QString describe() const
    {
        return QStringLiteral("exit %1\nstdout: %2\nstderr: %3")
            .arg(exitCode)
            .arg(QString::fromLocal8Bit(out), QString::fromLocal8Bit(err));
    }
};

// The command-line program is looked for under the build's bin folder. initTestCase checks that it
// exists before any test runs.
QString cliPath()
{
    return TestSupport::binaryDir() + QStringLiteral("/bin/stompvault-cli");
}

// Relative paths given as arguments, such as "delay.bin" or "saved", resolve against
// workingFolder. An empty workingFolder or home leaves the test's own directory and HOME in place.
CliRun runCli(const QStringList &arguments, const QString &workingFolder = QString(), const QString &home = QString())
{
    ChildProcess process;
    // The sentences checked here are the English ones.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Forces the C locale with UTF-8 so that the messages come out in English and match the
    // sentences compared below.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    // A home of the test function's own: the undo folders of one function's pedal are not another's.
    if (!home.isEmpty())
        environment.insert(QStringLiteral("HOME"), home);
    process.setProcessEnvironment(environment);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.start(cliPath(), arguments);
    CliRun run;
    // Waits up to 30 s for the start and then commandTime (300 s) for the end. On either timeout
    // the child is killed and waited for, so no stray process stays on the JACK server. exitCode
    // is left at -1.
    if (!process.waitForStarted(30000) || !process.waitForFinished(commandTime)) {
        process.kill();
        process.waitForFinished();
        run.err = "the program did not end";
        return run;
    }
    // A crash or a signal gives -2 rather than whatever exitCode() holds, so it can never be
    // mistaken for a real exit code such as 0 or 1.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// A file that cannot be opened, including a missing one, reads as an empty array. It then compares
// unequal to any non-empty expected content.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Checks that the file opened and that every byte was written. A short write shows up as a size
// mismatch.
void writeBytes(const QString &path, const QByteArray &data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(data), qint64(data.size()));
}

// Keeps only the .ZD2 names and sorts them. Comparisons then do not depend on the order of the
// pedal's listing, and other files such as FLST_SEQ.ZT2 are left out.
QStringList effectFiles(const PedalFileSystem &fs)
{
    QStringList names;
    for (const QString &name : fs.names())
        if (name.endsWith(QLatin1String(".ZD2")))
            names << name;
    names.sort();
    return names;
}

}

// Runs the real programs against the simulator. One JACK server serves the whole test case and
// starts in initTestCase. init gives each test function new state and work folders. cleanup stops
// the simulator a test started, even after a failed check.
class TestJackCli : public QObject
{
    Q_OBJECT
    JackServer m_jack;
    // The simulator's state folder. pedalFiles reads the pedal's contents from here directly,
    // independently of the program under test.
    std::unique_ptr<QTemporaryDir> m_state;
    std::unique_ptr<QTemporaryDir> m_work;
    // Stays null in the failure rows that run with no pedal at all.
    std::unique_ptr<PedalSimProcess> m_pedal;

    // Any faults (for example "--fault corrupt-checksum") are appended after the model and
    // state-folder arguments. A start error fails the test with the simulator's message.
    void startPedal(const QStringList &faults = {})
    {
        m_pedal = std::make_unique<PedalSimProcess>();
        QString error;
        QVERIFY2(m_pedal->start(QStringList{QStringLiteral("--model"), QStringLiteral("G1X Four"),
                                            QStringLiteral("--state-dir"), m_state->path()}
                                    + faults,
                                &error),
                 qPrintable(error));
    }
    // If the state folder cannot be loaded, an empty file system is returned. Name comparisons
    // then fail instead of dereferencing a missing value.
    PedalFileSystem pedalFiles() const
    {
        return PedalStateFolder(m_state->path()).loadFileSystem().value_or(PedalFileSystem());
    }
    QString work(const QString &name) const { return m_work->filePath(name); }
    // Every command runs in the work folder, with a HOME inside it. init creates that home before
    // any command runs, so one test function's undo data never reaches another.
    CliRun cli(const QStringList &arguments) const
    {
        return runCli(arguments, m_work->path(), m_work->filePath(QStringLiteral("home")));
    }

private slots:
    // Both programs must be built. JACK is started once here and serves every test function.
    void initTestCase()
    {
        QVERIFY2(QFile::exists(cliPath()), qPrintable(cliPath()));
        QVERIFY(QFile::exists(PedalSimProcess::programPath()));
        QString error;
        QVERIFY2(m_jack.start(&error), qPrintable(error));
    }
    // Replacing the pointers destroys the previous test's temporary folders and, with them, their
    // contents.
    void init()
    {
        m_state = std::make_unique<QTemporaryDir>();
        m_work = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir(m_work->path()).mkpath(QStringLiteral("home/Documents")));
    }
    // Stops the simulator even when a check returned early. The next test function then starts
    // with no pedal running.
    void cleanup()
    {
        if (m_pedal)
            m_pedal->stop();
        m_pedal.reset();
    }

    void pedalsAndLs()
    {
        startPedal();
        const CliRun pedals = cli({"--json", "pedals"});
        QVERIFY2(pedals.exitCode == 0, qPrintable(pedals.describe()));
        const QJsonArray found = pedals.json().value("pedals").toArray();
        QCOMPARE(found.size(), 1);
        const QJsonObject pedal = found.first().toObject();
        QCOMPARE(pedal.value("model").toString(), QString("G1X Four"));
        QCOMPARE(pedal.value("mode").toString(), QString("normal"));
        QVERIFY(!pedal.value("firmware").toString().isEmpty());
        // A default of true makes a missing "inUse" key fail the comparison with false.
        QCOMPARE(pedal.value("inUse").toBool(true), false);
        QCOMPARE(pedals.json().value("ok").toBool(), true);

        const CliRun ls = cli({"ls", "--json"});
        QVERIFY2(ls.exitCode == 0, qPrintable(ls.describe()));
        const PedalFileSystem fs = pedalFiles();
        QStringList listed;
        for (const QJsonValue &file : ls.json().value("files").toArray()) {
            const QString name = file.toObject().value("name").toString();
            listed << name;
            // Each listed size must equal the size of that file in the state folder. A default of
            // -1 makes a missing size fail.
            QCOMPARE(file.toObject().value("size").toInt(-1), fs.file(name).size());
        }
        // The comparison is not sorted, so ls must list the files in the same order as the pedal's
        // file system.
        QCOMPARE(listed, fs.names());
        const QJsonObject usage = ls.json().value("usage").toObject();
        QVERIFY(usage.value("pages").toInt() > 0);
        QVERIFY(usage.value("freePages").toInt() > 0);
        // Free pages can be at most the total pages, and both must be positive.
        QVERIFY(usage.value("freePages").toInt() <= usage.value("pages").toInt());

        // Text for people: one line per file and the usage.
        const CliRun text = cli({"ls"});
        QCOMPARE(text.exitCode, 0);
        // trimmed drops the final newline so that no empty element is counted. For example, 12
        // files give 13 lines: one per file plus the usage line.
        QCOMPARE(text.out.trimmed().split('\n').size(), fs.names().size() + 1);
    }

    // get, put and rm change exactly what they name; a put never replaces silently.
    void filesRoundTrip()
    {
        startPedal();
        const PedalFileSystem before = pedalFiles();
        // The tests below depend on the simulator's default contents including DELAY.ZD2.
        QVERIFY(before.contains("DELAY.ZD2"));

        const CliRun get = cli({"get", "DELAY.ZD2", "delay.bin", "--json"});
        QVERIFY2(get.exitCode == 0, qPrintable(get.describe()));
        QCOMPARE(bytesOf(work("delay.bin")), before.file("DELAY.ZD2"));
        QCOMPARE(get.json().value("size").toInt(), before.file("DELAY.ZD2").size());
        // An existing local file is kept unless --replace.
        writeBytes(work("keep.bin"), "mine");
        // Without --replace, exit code 1 is expected and the local file must still hold "mine".
        QCOMPARE(cli({"get", "DELAY.ZD2", "keep.bin"}).exitCode, 1);
        QCOMPARE(bytesOf(work("keep.bin")), QByteArray("mine"));
        QCOMPARE(cli({"get", "DELAY.ZD2", "keep.bin", "--replace"}).exitCode, 0);
        QCOMPARE(bytesOf(work("keep.bin")), before.file("DELAY.ZD2"));

        const QByteArray own = QByteArray("user bytes ").repeated(300);
        writeBytes(work("mine.zd2"), own);
        const CliRun put = cli({"put", "mine.zd2", "MINE.ZD2", "--json"});
        QVERIFY2(put.exitCode == 0, qPrintable(put.describe()));
        // A first put must report that it replaced nothing. A default of true makes a missing key
        // fail.
        QCOMPARE(put.json().value("replaced").toBool(true), false);
        QCOMPARE(pedalFiles().file("MINE.ZD2"), own);

        const CliRun again = cli({"put", "mine.zd2", "MINE.ZD2"});
        QCOMPARE(again.exitCode, 1);
        // A refused put gives exactly one error line, and the pedal's copy stays the first upload.
        QCOMPARE(again.errorLines().size(), 1);
        QVERIFY2(again.errorLines().first().contains("exists on the pedal; add --replace"), qPrintable(again.describe()));
        QCOMPARE(pedalFiles().file("MINE.ZD2"), own);

        const QByteArray other = QByteArray("other bytes ").repeated(500);
        writeBytes(work("other.zd2"), other);
        const CliRun replace = cli({"put", "other.zd2", "MINE.ZD2", "--replace", "--json"});
        QVERIFY2(replace.exitCode == 0, qPrintable(replace.describe()));
        QCOMPARE(replace.json().value("replaced").toBool(), true);
        QCOMPARE(pedalFiles().file("MINE.ZD2"), other);

        QCOMPARE(cli({"rm", "MINE.ZD2"}).exitCode, 0);
        const PedalFileSystem after = pedalFiles();
        // After removing the extra file, the names must match the starting set in order, and so
        // must every byte of each file.
        QCOMPARE(after.names(), before.names());
        for (const QString &name : before.names())
            QCOMPARE(after.file(name), before.file(name));
        const CliRun gone = cli({"rm", "MINE.ZD2"});
        QCOMPARE(gone.exitCode, 1);
        // value(0) gives an empty string when there is no error line, so the check fails rather
        // than reading past the list.
        QVERIFY(gone.errorLines().value(0).contains("no file MINE.ZD2"));
    }

    // import -o saves what the pedal carries; write makes the pedal carry a list.
    void importAndWrite()
    {
        startPedal();
        // The sorted effect files the pedal carries before anything is written. Both the import
        // check and the expected result after the write are based on it.
        const QStringList installed = effectFiles(pedalFiles());
        const CliRun imported = cli({"--json", "import", "-o", "pedal.stv"});
        QVERIFY2(imported.exitCode == 0, qPrintable(imported.describe()));
        QStringList files;
        QString dropped;
        // Collects each imported effect's file. It also remembers the name of the effect stored in
        // DELAY.ZD2, because the saved list keys its effects by name, not by file.
        for (const QJsonValue &effect : imported.json().value("effects").toArray()) {
            files << effect.toObject().value("file").toString();
            if (effect.toObject().value("file").toString() == QLatin1String("DELAY.ZD2"))
                dropped = effect.toObject().value("name").toString();
        }
        files.sort();
        // The import must account for every installed effect file, no more and no fewer.
        QCOMPARE(files, installed);
        QVERIFY(!dropped.isEmpty());

        // The saved list without one effect and with one more.
        QJsonObject list = QJsonDocument::fromJson(bytesOf(work("pedal.stv"))).object();
        // The saved list has one entry per installed effect, keyed by effect name.
        QJsonObject effects = list.value("Effects").toObject();
        QCOMPARE(effects.size(), installed.size());
        effects.remove(dropped);
        effects.insert("Tremolo", QJsonObject{{"Checked", true}, {"Locked", false}});
        list.insert("Effects", effects);
        writeBytes(work("changed.stv"), QJsonDocument(list).toJson());
        // Tremolo must be missing from the pedal at the start, so the write has to upload it.
        QVERIFY(!installed.contains("TREMOLO.ZD2"));

        // An effect the pedal carries goes only when the user says so.
        const PedalFileSystem unchanged = pedalFiles();
        // The changed list drops an installed effect, so without --yes the command must refuse.
        // Its one error line must mention --yes and the effect it would remove, and the pedal must
        // stay byte for byte the same.
        const CliRun asked = cli({"write", "changed.stv"});
        QCOMPARE(asked.exitCode, 1);
        QCOMPARE(asked.errorLines().size(), 1);
        QVERIFY2(asked.errorLines().first().contains("--yes") && asked.errorLines().first().contains(dropped),
                 qPrintable(asked.describe()));
        QCOMPARE(pedalFiles().names(), unchanged.names());
        for (const QString &name : unchanged.names())
            QVERIFY2(pedalFiles().file(name) == unchanged.file(name), qPrintable(name));

        const CliRun written = cli({"--json", "write", "changed.stv", "--yes"});
        QVERIFY2(written.exitCode == 0, qPrintable(written.describe()));
        // Exactly one upload (Tremolo) and one deletion (the dropped Delay). The effect files end
        // up as the installed list minus DELAY.ZD2 plus TREMOLO.ZD2.
        QCOMPARE(written.json().value("uploads").toInt(), 1);
        QCOMPARE(written.json().value("deletions").toInt(), 1);
        QCOMPARE(written.json().value("written").toBool(), true);
        QStringList expected = installed;
        expected.removeAll("DELAY.ZD2");
        expected << "TREMOLO.ZD2";
        expected.sort();
        QCOMPARE(effectFiles(pedalFiles()), expected);

        // Written again: nothing to do, and said so.
        const CliRun same = cli({"--json", "write", "changed.stv"});
        // Writing the same list again would delete nothing, so no --yes is needed. "written" must
        // be false, and a default of true makes a missing key fail.
        QVERIFY2(same.exitCode == 0, qPrintable(same.describe()));
        QCOMPARE(same.json().value("written").toBool(true), false);
        QCOMPARE(effectFiles(pedalFiles()), expected);
    }

    // undo puts the pedal's files back byte for byte (its effect list included), and
    // undoing again redoes the write.
    void writeThenUndo()
    {
        startPedal();
        // With no earlier write in this test's home there is nothing to undo, so the result is
        // exit code 1 with one error line.
        const CliRun nothing = cli({"undo"});
        QCOMPARE(nothing.exitCode, 1);
        QCOMPARE(nothing.errorLines().size(), 1);

        const PedalFileSystem before = pedalFiles();
        QCOMPARE(cli({"import", "-o", "pedal.stv"}).exitCode, 0);
        QJsonObject list = QJsonDocument::fromJson(bytesOf(work("pedal.stv"))).object();
        QJsonObject effects = list.value("Effects").toObject();
        // QJsonObject keeps its keys sorted, so the effect removed is the one whose name sorts
        // first.
        effects.remove(effects.keys().first());
        effects.insert("Tremolo", QJsonObject{{"Checked", true}, {"Locked", false}});
        list.insert("Effects", effects);
        writeBytes(work("changed.stv"), QJsonDocument(list).toJson());
        const CliRun written = cli({"write", "changed.stv", "--yes"});
        QVERIFY2(written.exitCode == 0, qPrintable(written.describe()));
        const PedalFileSystem afterWrite = pedalFiles();
        // The write must actually have changed the set of names, or the undo checks below would
        // prove nothing.
        QVERIFY(afterWrite.names() != before.names());

        const CliRun undone = cli({"--json", "undo"});
        QVERIFY2(undone.exitCode == 0, qPrintable(undone.describe()));
        // The undo's report names the write's changes: TREMOLO.ZD2 as added and one file as
        // deleted.
        QCOMPARE(undone.json().value("added").toArray(), QJsonArray{"TREMOLO.ZD2"});
        QCOMPARE(undone.json().value("deleted").toArray().size(), 1);
        const PedalFileSystem afterUndo = pedalFiles();
        // Both name lists are sorted before comparing, so files put back in a different order
        // still match. The bytes are then compared file by file.
        QStringList expected = before.names(), got = afterUndo.names();
        expected.sort();
        got.sort();
        QCOMPARE(got, expected);
        for (const QString &name : before.names())
            QVERIFY2(afterUndo.file(name) == before.file(name), qPrintable(name));

        // A second undo succeeds and brings back every file exactly as it was after the write.
        const CliRun redone = cli({"undo"});
        QVERIFY2(redone.exitCode == 0, qPrintable(redone.describe()));
        for (const QString &name : afterWrite.names())
            QVERIFY2(pedalFiles().file(name) == afterWrite.file(name), qPrintable(name));
    }

    // A pedal in firmware-update mode is written as one image, only with --yes; it then
    // carries exactly the list's effects.
    void writeInUpdateMode()
    {
        // The simulator starts in update mode, and the pedals command must report that mode.
        startPedal({"--mode", "update"});
        const CliRun pedals = cli({"--json", "pedals"});
        QCOMPARE(pedals.json().value("pedals").toArray().first().toObject().value("mode").toString(),
                 QString("update"));
        // A minimal list holding two effects, Tremolo and Delay.
        writeBytes(work("two.stv"), R"({"EffectGeneration": 2, "FileVersion": "2.0", "FilterDevices": {}, "FilterTypes": {},
            "Effects": {"Tremolo": {"Checked": true, "Locked": false}, "Delay": {"Checked": true, "Locked": false}}})");
        // Even this write needs --yes. Without it, the first error line must mention --yes.
        const CliRun asked = cli({"write", "two.stv"});
        QCOMPARE(asked.exitCode, 1);
        QVERIFY2(asked.errorLines().value(0).contains("--yes"), qPrintable(asked.describe()));

        const CliRun written = cli({"--json", "write", "two.stv", "--yes"});
        QVERIFY2(written.exitCode == 0, qPrintable(written.describe()));
        // The JSON reports that the write went through update mode and put 2 effects on the pedal.
        QCOMPARE(written.json().value("mode").toString(), QString("update"));
        QCOMPARE(written.json().value("effects").toInt(), 2);
        // The pedal runs normally again and carries the two effects.
        const CliRun imported = cli({"--json", "import"});
        QVERIFY2(imported.exitCode == 0, qPrintable(imported.describe()));
        QStringList names;
        for (const QJsonValue &effect : imported.json().value("effects").toArray())
            names << effect.toObject().value("name").toString();
        names.sort();
        QCOMPARE(names, (QStringList{"Delay", "Tremolo"}));
    }

    // backup saves every file; restore shows what it changes, and with --yes makes the
    // pedal hold the backup's files again, byte for byte; a tampered backup is refused
    // before any pedal is asked.
    void backupAndRestore()
    {
        startPedal();
        const PedalFileSystem original = pedalFiles();
        // "saved" is relative, so it resolves inside the work folder, and the reported folder must
        // be exactly work("saved").
        const CliRun backup = cli({"--json", "backup", "saved"});
        QVERIFY2(backup.exitCode == 0, qPrintable(backup.describe()));
        const QString folder = backup.json().value("folder").toString();
        QCOMPARE(folder, work("saved"));
        for (const QString &name : original.names())
            QCOMPARE(bytesOf(folder + "/" + name), original.file(name));
        // Besides one copy of each file, the backup folder must hold manifest.json.
        QVERIFY(QFile::exists(folder + "/manifest.json"));

        // The pedal changes: one file gone, one new, one replaced.
        QCOMPARE(cli({"rm", "DELAY.ZD2"}).exitCode, 0);
        writeBytes(work("new.bin"), QByteArray("new ").repeated(300));
        QCOMPARE(cli({"put", "new.bin", "NEW.ZD2"}).exitCode, 0);
        // CHORUS.ZD2 is overwritten with new.bin's bytes. This gives exactly one removed, one
        // added and one replaced file relative to the backup.
        QCOMPARE(cli({"put", "new.bin", "CHORUS.ZD2", "--replace"}).exitCode, 0);
        const PedalFileSystem changed = pedalFiles();

        // Without --yes the changes are shown and nothing is done.
        const CliRun asked = cli({"--json", "restore", "saved"});
        QCOMPARE(asked.exitCode, 1);
        const QJsonObject changes = asked.json().value("changes").toObject();
        QCOMPARE(changes.value("added").toArray(), QJsonArray{"DELAY.ZD2"});
        QCOMPARE(changes.value("deleted").toArray(), QJsonArray{"NEW.ZD2"});
        QCOMPARE(changes.value("replaced").toArray(), QJsonArray{"CHORUS.ZD2"});
        QCOMPARE(pedalFiles().names(), changed.names());

        // With --yes the pedal must hold the original names, compared sorted, and each file byte
        // for byte.
        const CliRun restored = cli({"--json", "restore", "saved", "--yes"});
        QVERIFY2(restored.exitCode == 0, qPrintable(restored.describe()));
        QCOMPARE(restored.json().value("restored").toBool(), true);
        const PedalFileSystem after = pedalFiles();
        QStringList afterNames = after.names(), originalNames = original.names();
        afterNames.sort();
        originalNames.sort();
        QCOMPARE(afterNames, originalNames);
        for (const QString &name : original.names())
            QVERIFY2(after.file(name) == original.file(name), qPrintable(name));

        // A backup that was changed on disk: refused with no pedal needed at all.
        m_pedal->stop();
        QFile tampered(folder + "/CHORUS.ZD2");
        QVERIFY(tampered.open(QIODevice::ReadWrite));
        QByteArray bytes = tampered.readAll();
        // XOR with a nonzero value always changes the byte. The middle byte is changed while the
        // length stays the same, so the file differs only in content.
        bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x5A);
        // readAll left the position at the end. Seeking back overwrites the same number of bytes
        // in place.
        tampered.seek(0);
        tampered.write(bytes);
        tampered.close();
        const CliRun refused = cli({"restore", "saved", "--yes"});
        // The refusal exits with code 1 and gives one error line that names CHORUS.ZD2 and says
        // nothing was sent.
        QVERIFY2(refused.exitCode == 1, qPrintable(refused.describe()));
        QCOMPARE(refused.errorLines().size(), 1);
        QVERIFY2(refused.errorLines().first().contains("CHORUS.ZD2"), qPrintable(refused.describe()));
        QVERIFY2(refused.errorLines().first().contains("nothing was sent"), qPrintable(refused.describe()));
    }

    // Wrong command lines, no pedal, and a pedal that misbehaves: a clear error, a
    // non-zero code, and nothing lost on the pedal or on disk.
    void failures_data()
    {
        // Arguments for the simulator: {"none"} means no simulator at all, and an empty list means
        // a normal pedal.
        QTest::addColumn<QStringList>("pedalFaults"); // "none": no pedal at all
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("errorPart");

        // As these rows use them: 3 means no matching pedal, 2 means a bad command line or name,
        // and 1 means an operation that failed on the pedal. Exit code 4, for a pedal held by the
        // interface, appears in the last test.
        QTest::newRow("no pedal: pedals") << QStringList{"none"} << QStringList{"pedals"} << 3 << "no pedal";
        QTest::newRow("no pedal: ls") << QStringList{"none"} << QStringList{"ls"} << 3 << "no pedal";
        QTest::newRow("another model asked for") << QStringList() << QStringList{"--model", "B1 Four", "ls"} << 3
                                                 << "no B1 Four";
        QTest::newRow("unknown model") << QStringList() << QStringList{"--model", "Nope", "ls"} << 2
                                       << "unknown pedal model";
        QTest::newRow("unknown command") << QStringList() << QStringList{"frob"} << 2 << "unknown command";
        QTest::newRow("name the pedal cannot take") << QStringList() << QStringList{"put", "x.bin", "BAD NAME.ZD2"}
                                                    << 2 << "cannot take the name";
        // Removing the pedal's own list file is refused with exit code 2, and the message points
        // to --force.
        QTest::newRow("the pedal's own list") << QStringList() << QStringList{"rm", "FLST_SEQ.ZT2"} << 2
                                              << "--force";
        QTest::newRow("garbled data: get") << QStringList{"--fault", "corrupt-checksum"}
                                           << QStringList{"get", "DELAY.ZD2", "got.bin"} << 1 << "cannot read DELAY.ZD2";
        QTest::newRow("data cut short: get") << QStringList{"--fault", "truncated-data"}
                                             << QStringList{"get", "DELAY.ZD2", "got.bin"} << 1
                                             << "cannot read DELAY.ZD2";
        QTest::newRow("endless listing: ls") << QStringList{"--fault", "endless-listing"} << QStringList{"ls"} << 1
                                             << "cannot list";
        // The simulator drops its reply to a write chunk, so the upload cannot finish.
        QTest::newRow("dropped reply: put") << QStringList{"--drop-reply", "fsWriteChunk"}
                                            << QStringList{"put", "x.bin", "NEW.ZD2"} << 1 << "cannot write NEW.ZD2";
        // The same dropped reply during a replace. The message must say the old file was restored,
        // and the byte check below confirms that DELAY.ZD2 is unchanged.
        QTest::newRow("dropped reply: put --replace puts the old file back")
            << QStringList{"--drop-reply", "fsWriteChunk"} << QStringList{"put", "x.bin", "DELAY.ZD2", "--replace"} << 1
            << "the old file was put back";
        // The write reads the pedal's effects first, so a garbled reply stops it at that step.
        QTest::newRow("garbled data: write's import") << QStringList{"--fault", "corrupt-checksum"}
                                                      << QStringList{"write", "x.stv"} << 1
                                                      << "cannot read the pedal's effects";
    }
    void failures()
    {
        QFETCH(QStringList, pedalFaults);
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, errorPart);
        // The only case without a simulator is {"none"}. pedalFiles then reads an empty folder.
        const bool pedal = pedalFaults != QStringList{"none"};
        if (pedal)
            startPedal(pedalFaults);
        const PedalFileSystem before = pedalFiles();
        // The local files some rows upload: x.bin is 4000 bytes (10 × 400), and x.stv is a list
        // holding only Tremolo.
        writeBytes(work("x.bin"), QByteArray("new bytes ").repeated(400));
        writeBytes(work("x.stv"), R"({"EffectGeneration": 2, "FileVersion": "2.0", "Effects": {"Tremolo": {"Checked": true}}})");

        const CliRun run = cli(arguments);
        QVERIFY2(run.exitCode == exitCode, qPrintable(run.describe()));
        QCOMPARE(run.errorLines().size(), 1);
        QVERIFY2(run.errorLines().first().contains(errorPart), qPrintable(run.describe()));
        // A failure prints nothing on stdout, except for rows whose command is pedals.
        QVERIFY(run.out.trimmed().isEmpty() || arguments.first() == QLatin1String("pedals"));
        // Nothing half-made on disk, nothing lost on the pedal.
        QVERIFY(!QFile::exists(work("got.bin")));
        if (pedal) {
            const PedalFileSystem after = pedalFiles();
            QCOMPARE(after.names(), before.names());
            for (const QString &name : before.names())
                QVERIFY2(after.file(name) == before.file(name), qPrintable(name));
        }
        // With --json the same failure is one JSON object (a lost reply is lost once only).
        if (pedalFaults.contains(QStringLiteral("--drop-reply")))
            return;
        // The same command with --json must fail with the same code and give a JSON object with
        // "ok" false and a matching "exitCode". A default of true makes a missing "ok" fail.
        const CliRun json = cli(QStringList{"--json"} + arguments);
        QCOMPARE(json.exitCode, exitCode);
        QCOMPARE(json.json().value("ok").toBool(true), false);
        QCOMPARE(json.json().value("exitCode").toInt(), exitCode);
    }

    // While the interface program has the pedal, the command-line program leaves it alone.
    void refusedWhileTheInterfaceHoldsThePedal()
    {
        // Skipped, not failed, when the interface program has not been built.
        if (!QFile::exists(AppProcess::programPath()))
            QSKIP("the interface program is not built");
        startPedal();
        AppProcess app;
        QString error;
        QVERIFY2(app.start(&error), qPrintable(error));
        // Polls the interface's connection label for up to searchTime (60 s) until it reads
        // "Connected". Only then does the interface hold the pedal.
        QTRY_COMPARE_WITH_TIMEOUT(app.get(QStringLiteral("connectionLabel"), QStringLiteral("text")).toString(),
                                  QStringLiteral("Connected"), searchTime);
        const PedalFileSystem before = pedalFiles();

        const CliRun ls = cli({"ls"});
        // While the pedal is held, ls gets exit code 4 and one error line, which starts by naming
        // the pedal and ends with busySentence. Nothing is printed on stdout.
        QVERIFY2(ls.exitCode == 4, qPrintable(ls.describe()));
        QCOMPARE(ls.errorLines().size(), 1);
        QVERIFY2(ls.errorLines().first().startsWith("stompvault-cli: the pedal on "), qPrintable(ls.describe()));
        QVERIFY2(ls.errorLines().first().endsWith(QLatin1String(busySentence)), qPrintable(ls.describe()));
        QVERIFY(ls.out.isEmpty());
        // rm is refused the same way, and the pedal's file names stay unchanged.
        QCOMPARE(cli({"rm", "DELAY.ZD2"}).exitCode, 4);
        QCOMPARE(pedalFiles().names(), before.names());

        // pedals says which port is held, without asking the pedal.
        const CliRun pedals = cli({"--json", "pedals"});
        // pedals still succeeds, and it marks its one pedal as in use.
        QVERIFY2(pedals.exitCode == 0, qPrintable(pedals.describe()));
        const QJsonArray found = pedals.json().value("pedals").toArray();
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().toObject().value("inUse").toBool(), true);

        // The interface still has its pedal.
        QCOMPARE(app.get(QStringLiteral("connectionLabel"), QStringLiteral("text")).toString(),
                 QStringLiteral("Connected"));
        // Ended by a signal, as a crash would end it: the lock file it leaves is stale.
        app.kill();
        QVERIFY(!app.isRunning());
        const CliRun afterwards = cli({"ls"});
        QVERIFY2(afterwards.exitCode == 0, qPrintable(afterwards.describe()));
    }
};

// Runs the test case without a GUI application object, because both programs are started as
// separate processes.
QTEST_GUILESS_MAIN(TestJackCli)
#include "tst_jackcli.moc"

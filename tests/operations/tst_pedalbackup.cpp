// Backing up a whole pedal and restoring it, through ThreadManager's blocking calls,
// against the simulated pedal over the in-memory loopback.
#include "app/AppGlobalVariables.h"
#include "device/DeviceManager.h"
#include "library/DemoMarker.h"
#include "midi/Midi.h"
#include "midi/MidiTiming.h"
#include "operations/BackupFolder.h"
#include "operations/PedalFilesFolder.h"
#include "operations/PreparedRestore.h"
#include "operations/ThreadManager.h"
#include "logcapture.h"
#include "loopbackpedal.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Bytes of a user's own effect (no demo marker), SIZE long, different for each SEED.
QByteArray effectBytes(int seed, int size)
{
    // Byte i is (i*7 + seed*31) % 251, so seed 1 starts 31, 38, 45. Since 251 is prime, two seeds
    // less than 251 apart differ at every byte.
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + seed * 31) % 251);
    return bytes;
}

QByteArray listOf(const QStringList &names)
{
    QVector<PedalFileSystem::ListedEffect> entries;
    // Entries get versions "1.00" and ids counting up from 0x100, in the order named.
    quint32 id = 0x100;
    for (const QString &name : names)
        entries.append({name, QStringLiteral("1.00"), id++, 1, true});
    return PedalFileSystem::effectList(entries);
}

// A pedal as a user leaves it: three effects of their own (one spans several chunks),
// the effect list naming them and the guard file.
PedalFileSystem userPedal(int model)
{
    // Sized to the model's capacity, so the same layout fits whichever model is plugged.
    PedalFileSystem fs(PedalFileSystem::capacityPagesOf(model));
    fs.put(QStringLiteral("FLST_SEQ.ZT2"), listOf({"AAA.ZD2", "BBB.ZD2", "CCC.ZD2"}));
    fs.put(QStringLiteral("GUARDZDL.ZT2"), QByteArray(100, 'g'));
    // AAA is the largest file, at 9000 bytes; the comment above says it spans several chunks.
    fs.put(QStringLiteral("AAA.ZD2"), effectBytes(1, 9000));
    fs.put(QStringLiteral("BBB.ZD2"), effectBytes(2, 3000));
    fs.put(QStringLiteral("CCC.ZD2"), effectBytes(3, 5000));
    return fs;
}

QMap<QString, QByteArray> contentsOf(const PedalFileSystem &fs)
{
    // A name-to-bytes map lets one QCOMPARE check a whole file system, names and contents.
    QMap<QString, QByteArray> contents;
    for (const QString &name : fs.names())
        contents.insert(name, fs.file(name));
    return contents;
}

QJsonObject manifestIn(const QString &folder)
{
    QFile file(QDir(folder).filePath(QStringLiteral("manifest.json")));
    // A missing manifest gives an empty object. JSON that does not parse also gives one, because
    // object() of a null document is empty.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only when the file opens and every byte is written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The one entry of a folder (a backup's new subfolder).
QString onlySubfolder(const QString &folder)
{
    const QStringList entries = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Empty unless there is exactly one subfolder, so a second or missing subfolder fails the
    // checks that use it.
    return entries.size() == 1 ? QDir(folder).filePath(entries.first()) : QString();
}

}

class TestPedalBackup : public QObject
{
    Q_OBJECT
    std::unique_ptr<LoopbackPedal> m_loopback;
    // Points into the loopback; cleanup() clears it before the loopback is destroyed.
    SimulatedPedal *m_pedal = nullptr;
    QTemporaryDir m_dir;

    // ThreadManager is a singleton kept across tests, so prepared restores and undo state carry
    // over unless a test consumes them.
    ThreadManager *threads() const { return ThreadManager::instance(); }

    void plug(DeviceManager::DeviceNumber model, const PedalFileSystem &fs)
    {
        // The file system is set after plugging, on the pedal object that plug() returns.
        m_pedal = &m_loopback->plug(model);
        m_pedal->setFileSystem(fs);
    }

    QString freshFolder(const QString &name) const { return m_dir.filePath(name); }

    // Backs the plugged pedal up into a new folder of that name; the folder on success.
    QString backUp(const QString &name)
    {
        const QString folder = freshFolder(name);
        // Returns Midi::ok or a message; the message is logged, and the empty path lets callers
        // fail on QVERIFY.
        const QString result = threads()->backupPedal(folder);
        if (result != Midi::ok) {
            qWarning() << result;
            return {};
        }
        return folder;
    }

    // What a user does to the pedal after the backup: one effect deleted, one added,
    // one changed in place (same size, other bytes) and the list rewritten.
    void changePedal()
    {
        // Starts from the pedal's current files, so everything not touched below stays as backed
        // up.
        PedalFileSystem fs = m_pedal->fileSystem();
        fs.remove(QStringLiteral("AAA.ZD2"));
        fs.put(QStringLiteral("NEWFX.ZD2"), effectBytes(9, 4000));
        // BBB keeps its 3000-byte size but takes seed 5 instead of 2, so only its contents differ.
        fs.put(QStringLiteral("BBB.ZD2"), effectBytes(5, 3000));
        fs.put(QStringLiteral("FLST_SEQ.ZT2"), listOf({"BBB.ZD2", "CCC.ZD2", "NEWFX.ZD2"}));
        m_pedal->setFileSystem(fs);
    }

    int pedalChanges() const
    {
        // Deletions and write-opens are the only requests counted, so reading the pedal leaves
        // this at 0.
        return m_pedal->count(QStringLiteral("fsDelete")) + m_pedal->count(QStringLiteral("fsOpenWrite"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(LogCapture::enable());
        // TestSupport::mountDataFiles() must succeed before any test here runs.
        QVERIFY(TestSupport::mountDataFiles());
        QVERIFY(m_dir.isValid());
        // Undo data for restores is kept under the temporary folder, not in a user location.
        threads()->setUndoRoot(m_dir.filePath(QStringLiteral("undo")));
        // Pedal timing is scaled to 0.05 to keep the many exchanges in these tests short.
        MidiTiming::setScale(0.05);
    }
    void init()
    {
        m_loopback = std::make_unique<LoopbackPedal>();
    }
    void cleanup()
    {
        m_pedal = nullptr;
        m_loopback.reset();
    }

    void backupSavesEveryFileWithItsManifest()
    {
        plug(DeviceManager::G1_Four, userPedal(DeviceManager::G1_Four));
        const QString folder = backUp(QStringLiteral("whole"));
        QVERIFY(!folder.isEmpty());
        PedalFilesManifest manifest;
        PedalFilesFolder::Files files;
        // load() returns an empty string on success and fills the manifest and the files.
        QCOMPARE(PedalFilesFolder::load(folder, &manifest, &files), QString());
        QCOMPARE(manifest.kind, QStringLiteral("backup"));
        QCOMPARE(manifest.model, DeviceManager::instance()->currentDeviceName());
        QVERIFY(!manifest.firmware.isEmpty());
        QVERIFY(manifest.fromSimulator);
        QMap<QString, QByteArray> saved;
        for (auto it = files.constBegin(); it != files.constEnd(); ++it)
            saved.insert(it.key(), it.value());
        // The saved files equal the pedal's files byte for byte, with none added or missing.
        QCOMPARE(saved, contentsOf(m_pedal->fileSystem()));
        for (const PedalFilesManifest::File &file : manifest.files)
            QCOMPARE(file.change, PedalFilesManifest::Change::Kept);
        // The report names the folder in native separators, the form it shows to the user.
        QVERIFY(threads()->pedalFilesReport().contains(QDir::toNativeSeparators(folder)));
        // Reading changes nothing on the pedal.
        QCOMPARE(pedalChanges(), 0);
    }

    void backupOfRealPedalIsNotMarkedSimulator()
    {
        plug(DeviceManager::G1_Four, userPedal(DeviceManager::G1_Four));
        SimulatedPedal::Faults faults;
        faults.posesAsRealPedal = true;
        m_pedal->setFaults(faults);
        const QString folder = backUp(QStringLiteral("real"));
        QVERIFY(!folder.isEmpty());
        // toBool(true) defaults to true, so a missing "simulator" key would fail as well as a true
        // one.
        QCOMPARE(manifestIn(folder).value(QStringLiteral("simulator")).toBool(true), false);
    }

    void backupIntoFolderThatHoldsFilesGoesIntoNewSubfolder()
    {
        plug(DeviceManager::G1_Four, userPedal(DeviceManager::G1_Four));
        const QString folder = freshFolder(QStringLiteral("busy"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeBytes(QDir(folder).filePath(QStringLiteral("mine.txt")), "the user's own"));
        // The folder is passed as a file URL here; BackupFolder::localPath turns that form into a
        // local path.
        QCOMPARE(threads()->backupPedal(QUrl::fromLocalFile(folder).toString()), Midi::ok);
        QFile mine(QDir(folder).filePath(QStringLiteral("mine.txt")));
        QVERIFY(mine.open(QIODevice::ReadOnly));
        QCOMPARE(mine.readAll(), QByteArray("the user's own"));
        // The chosen folder already holds a file, so no manifest goes there; the user's file is
        // left untouched.
        QVERIFY(!QFile::exists(QDir(folder).filePath(QStringLiteral("manifest.json"))));
        const QString sub = onlySubfolder(folder);
        // The subfolder name starts with the current device name and a space; backupFolderTargets
        // shows the full pattern.
        QVERIFY(QFileInfo(sub).fileName().startsWith(DeviceManager::instance()->currentDeviceName() + " "));
        QVERIFY(!manifestIn(sub).isEmpty());
        QVERIFY(threads()->pedalFilesReport().contains(QDir::toNativeSeparators(sub)));
        QVERIFY(threads()->pedalFilesReport().contains(QStringLiteral("not empty")));

        // A second backup into the same folder takes a folder of its own again.
        QCOMPARE(threads()->backupPedal(folder), Midi::ok);
        // A second backup into the same non-empty folder makes a second subfolder beside the
        // first.
        QCOMPARE(QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 2);
    }

    void backupThatFailsPartWayLeavesNoBackup_data()
    {
        QTest::addColumn<bool>("unreadable");
        QTest::newRow("a file the pedal will not open") << true;
        QTest::newRow("the pedal falls silent mid-file") << false;
    }
    void backupThatFailsPartWayLeavesNoBackup()
    {
        QFETCH(bool, unreadable);
        plug(DeviceManager::G1_Four, userPedal(DeviceManager::G1_Four));
        FileSystemFaults faults;
        if (unreadable)
            faults.notFound = QStringList{QStringLiteral("CCC.ZD2")};
        else
            faults.silentAfterChunks = 6;
        m_pedal->setFileSystemFaults(faults);
        const QString folder = freshFolder(unreadable ? QStringLiteral("cut1") : QStringLiteral("cut2"));
        const QString result = threads()->backupPedal(folder);
        QVERIFY2(result != Midi::ok, qPrintable(result));
        QVERIFY2(result.contains(QStringLiteral("not saved")), qPrintable(result));
        QVERIFY(!QFile::exists(QDir(folder).filePath(QStringLiteral("manifest.json"))));
        // Nothing is left in the chosen folder, hidden entries included.
        QVERIFY(QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
        // A failed backup leaves no report.
        QVERIFY(threads()->pedalFilesReport().isEmpty());
    }

    void backupIntoPlaceThatCannotHoldItIsRefused_data()
    {
        QTest::addColumn<bool>("chosenIsFile");
        QTest::addColumn<QString>("says");
        QTest::newRow("a file chosen") << true << "is a file";
        QTest::newRow("a folder that cannot be made") << false << "cannot be made";
    }
    void backupIntoPlaceThatCannotHoldItIsRefused()
    {
        QFETCH(bool, chosenIsFile);
        QFETCH(QString, says);
        plug(DeviceManager::G1_Four, userPedal(DeviceManager::G1_Four));
        const QString file = freshFolder(chosenIsFile ? QStringLiteral("plain1") : QStringLiteral("plain2"));
        QVERIFY(writeBytes(file, "not a folder"));
        // Either the chosen path is a file, or it is a folder beneath that file, which mkpath
        // cannot create.
        const QString chosen = chosenIsFile ? file : QDir(file).filePath(QStringLiteral("backup"));
        const QString result = threads()->backupPedal(chosen);
        QVERIFY2(result.contains(says), qPrintable(result));
        // Only a folder the backup can go into is worth reading the pedal for.
        QCOMPARE(m_pedal->counters().requests, 0);
        // No folder is made under the file, and the file keeps its bytes.
        QVERIFY(!QFileInfo::exists(QDir(file).filePath(QStringLiteral("backup"))));
        QFile kept(file);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("not a folder"));
        QVERIFY(threads()->pedalFilesReport().isEmpty());
    }

    void restoreGivesBackTheBackupExactly()
    {
        plug(DeviceManager::G1_Four, userPedal(DeviceManager::G1_Four));
        const QMap<QString, QByteArray> before = contentsOf(m_pedal->fileSystem());
        const QString folder = backUp(QStringLiteral("round"));
        QVERIFY(!folder.isEmpty());
        changePedal();

        QCOMPARE(threads()->prepareRestore(folder), Midi::ok);
        const QVariantMap changes = threads()->restoreChanges();
        // The restore is described from the pedal's side: AAA added back, BBB replaced, and NEWFX
        // deleted.
        QCOMPARE(changes.value("added").toStringList(), QStringList{"AAA.ZD2"});
        QCOMPARE(changes.value("replaced").toStringList(), QStringList{"BBB.ZD2"});
        QCOMPARE(changes.value("deleted").toStringList(), QStringList{"NEWFX.ZD2"});
        // CCC.ZD2 and GUARDZDL.ZT2.
        QCOMPARE(changes.value("unchanged").toInt(), 2);
        // The list changed after the backup, so it is reported on its own flag.
        QCOMPARE(changes.value("listChanged").toBool(), true);
        const QString summary = changes.value("summary").toString();
        // The summary counts one of each step, matching the three lists above.
        QVERIFY2(summary.contains("delete 1") && summary.contains("write 1") && summary.contains("replace 1"),
                 qPrintable(summary));
        // Preparing only read the pedal.
        QCOMPARE(pedalChanges(), 0);

        // The restore uses the changes prepared above; the pedal ends exactly as it was before
        // changePedal().
        QCOMPARE(threads()->restoreBackup(), Midi::ok);
        QCOMPARE(contentsOf(m_pedal->fileSystem()), before);
        QVERIFY(!threads()->pedalFilesReport().isEmpty());
        // One restore per check against the pedal.
        QVERIFY(threads()->restoreChanges().isEmpty());
        QVERIFY(threads()->restoreBackup() != Midi::ok);
    }

    // A restore keeps what it deletes or replaces like every write: undoing it gives
    // back the pedal as it was just before the restore.
    void restoreIsUndoable()
    {
        plug(DeviceManager::G1_Four, userPedal(DeviceManager::G1_Four));
        const QString folder = backUp(QStringLiteral("undoable"));
        QVERIFY(!folder.isEmpty());
        changePedal();
        const QMap<QString, QByteArray> changed = contentsOf(m_pedal->fileSystem());
        // The files as saved in the backup folder, read back for comparison after the restore.
        const QMap<QString, QByteArray> backedUp = [&] {
            PedalFilesManifest manifest;
            PedalFilesFolder::Files files;
            PedalFilesFolder::load(folder, &manifest, &files);
            QMap<QString, QByteArray> map;
            for (auto it = files.constBegin(); it != files.constEnd(); ++it)
                map.insert(it.key(), it.value());
            return map;
        }();

        QCOMPARE(threads()->prepareRestore(folder), Midi::ok);
        QCOMPARE(threads()->restoreBackup(), Midi::ok);
        QCOMPARE(contentsOf(m_pedal->fileSystem()), backedUp);
        QVERIFY(threads()->undoAvailable());
        const QVariantMap summary = threads()->lastWriteUndoSummary();
        // The undo summary lists the restore's own changes: NEWFX deleted and AAA added.
        QCOMPARE(summary.value("deleted").toStringList(), QStringList{"NEWFX.ZD2"});
        QCOMPARE(summary.value("added").toStringList(), QStringList{"AAA.ZD2"});

        // Undo puts back the pedal as changePedal() left it, not as it was at backup time.
        QCOMPARE(threads()->undoLastWrite(), Midi::ok);
        QCOMPARE(contentsOf(m_pedal->fileSystem()), changed);
    }

    void restoringAnUnchangedPedalChangesNothing()
    {
        plug(DeviceManager::G1_Four, userPedal(DeviceManager::G1_Four));
        const QString folder = backUp(QStringLiteral("same"));
        QVERIFY(!folder.isEmpty());
        QCOMPARE(threads()->prepareRestore(folder), Midi::ok);
        const QVariantMap changes = threads()->restoreChanges();
        QCOMPARE(changes.value("listChanged").toBool(), false);
        // The pedal holds five files, and FLST_SEQ.ZT2 is reported through listChanged, which
        // leaves the other 4 counted as unchanged.
        QCOMPARE(changes.value("unchanged").toInt(), 4);
        QVERIFY(changes.value("summary").toString().contains("nothing needs to change"));
        m_pedal->resetCounters();
        QCOMPARE(threads()->restoreBackup(), Midi::ok);
        // With nothing to change, the restore sends no request at all.
        QCOMPARE(m_pedal->counters().requests, 0);
    }

    void realPedalsBackupIsRestoredDespiteTheDemoGuard()
    {
        // The user's own bytes from a real pedal go back to it.
        plug(DeviceManager::G1_Four, userPedal(DeviceManager::G1_Four));
        // The pedal poses as real before the backup, so the manifest says it did not come from the
        // simulator.
        SimulatedPedal::Faults faults;
        faults.posesAsRealPedal = true;
        m_pedal->setFaults(faults);
        const QMap<QString, QByteArray> before = contentsOf(m_pedal->fileSystem());
        const QString folder = backUp(QStringLiteral("realround"));
        QVERIFY(!folder.isEmpty());
        changePedal();
        QCOMPARE(threads()->prepareRestore(folder), Midi::ok);
        QCOMPARE(threads()->restoreBackup(), Midi::ok);
        QCOMPARE(contentsOf(m_pedal->fileSystem()), before);
    }

    void simulatorBackupIsRefusedForRealPedal_data()
    {
        QTest::addColumn<bool>("claimsReal");
        QTest::newRow("made from the simulator") << false;
        // The manifest edited to claim a real pedal: the demo marker in a file still tells.
        QTest::newRow("demo files, manifest says real") << true;
    }
    void simulatorBackupIsRefusedForRealPedal()
    {
        QFETCH(bool, claimsReal);
        PedalFileSystem fs = userPedal(DeviceManager::G1_Four);
        // CCC now holds 200 bytes, the demo marker block, then 200 more, so demo data is in the
        // backup's bytes.
        fs.put(QStringLiteral("CCC.ZD2"), effectBytes(3, 200) + DemoMarker::block() + effectBytes(4, 200));
        plug(DeviceManager::G1_Four, fs);
        const QString folder = backUp(claimsReal ? QStringLiteral("demo2") : QStringLiteral("demo1"));
        QVERIFY(!folder.isEmpty());
        if (claimsReal) {
            QJsonObject manifest = manifestIn(folder);
            // The manifest is edited to claim a real pedal; the demo marker inside CCC still leads
            // to refusal.
            manifest.insert(QStringLiteral("simulator"), false);
            QVERIFY(writeBytes(QDir(folder).filePath("manifest.json"), QJsonDocument(manifest).toJson()));
        }
        changePedal();
        const QMap<QString, QByteArray> changed = contentsOf(m_pedal->fileSystem());
        SimulatedPedal::Faults faults;
        // The pedal poses as real only now, after the backup and after the user's changes.
        faults.posesAsRealPedal = true;
        m_pedal->setFaults(faults);
        const QString result = threads()->prepareRestore(folder);
        QVERIFY2(result.contains(QStringLiteral("simulated pedal")), qPrintable(result));
        QVERIFY(threads()->restoreChanges().isEmpty());
        QVERIFY(threads()->restoreBackup() != Midi::ok);
        // The refusal comes before anything is written, so the pedal keeps the changed files.
        QCOMPARE(pedalChanges(), 0);
        QCOMPARE(contentsOf(m_pedal->fileSystem()), changed);

        // The simulator itself takes it back.
        m_pedal->setFaults({});
        QCOMPARE(threads()->prepareRestore(folder), Midi::ok);
        QCOMPARE(threads()->restoreBackup(), Midi::ok);
    }

    void damagedBackupIsRefusedBeforeContact_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("no manifest") << "noManifest";
        QTest::newRow("a file changed") << "changedFile";
        QTest::newRow("a file missing") << "missingFile";
        QTest::newRow("a file cut short") << "shortFile";
        QTest::newRow("manifest not JSON") << "garbledManifest";
        QTest::newRow("an undo folder") << "undoKind";
    }
    void damagedBackupIsRefusedBeforeContact()
    {
        QFETCH(QString, damage);
        plug(DeviceManager::G1_Four, userPedal(DeviceManager::G1_Four));
        const QString folder = backUp(QStringLiteral("damaged-") + damage);
        QVERIFY(!folder.isEmpty());
        const QDir dir(folder);
        if (damage == "noManifest") {
            QVERIFY(QFile::remove(dir.filePath("manifest.json")));
        } else if (damage == "changedFile") {
            QByteArray bytes = effectBytes(2, 3000);
            // One bit flipped at byte 1500 keeps the size at 3000, so only a content check can
            // find the change.
            bytes[1500] = char(bytes[1500] ^ 0x01);
            QVERIFY(writeBytes(dir.filePath("BBB.ZD2"), bytes));
        } else if (damage == "missingFile") {
            QVERIFY(QFile::remove(dir.filePath("CCC.ZD2")));
        } else if (damage == "shortFile") {
            // AAA is rewritten at 4000 bytes where the backup saved 9000.
            QVERIFY(writeBytes(dir.filePath("AAA.ZD2"), effectBytes(1, 4000)));
        } else if (damage == "garbledManifest") {
            // A manifest cut off mid-array does not parse.
            QVERIFY(writeBytes(dir.filePath("manifest.json"), "{\"format\": 1, \"files\": [ "));
        } else {
            QJsonObject manifest = manifestIn(folder);
            // A valid manifest whose kind is "undo" is still refused as a restore source.
            manifest.insert(QStringLiteral("kind"), QStringLiteral("undo"));
            QVERIFY(writeBytes(dir.filePath("manifest.json"), QJsonDocument(manifest).toJson()));
        }
        changePedal();
        // Counters are reset after the backup's reads, so the count below is only what
        // prepareRestore sent.
        m_pedal->resetCounters();
        const QString result = threads()->prepareRestore(folder);
        QVERIFY2(result.contains(QStringLiteral("nothing was sent to the pedal"), Qt::CaseInsensitive),
                 qPrintable(result));
        // Every kind of damage is found from the folder alone, before any request reaches the
        // pedal.
        QCOMPARE(m_pedal->counters().requests, 0);
        QVERIFY(threads()->restoreChanges().isEmpty());
    }

    void backupOfAnotherModelIsRefusedBeforeContact()
    {
        plug(DeviceManager::G1_Four, userPedal(DeviceManager::G1_Four));
        const QString folder = backUp(QStringLiteral("g1four"));
        QVERIFY(!folder.isEmpty());
        // Plugging another model replaces the pedal; the refusal names the model now connected.
        plug(DeviceManager::B1_Four, userPedal(DeviceManager::B1_Four));
        const QString result = threads()->prepareRestore(folder);
        QVERIFY2(result.contains(DeviceManager::instance()->currentDeviceName()), qPrintable(result));
        QVERIFY2(result.contains(QStringLiteral("nothing was sent to the pedal")), qPrintable(result));
        QCOMPARE(m_pedal->counters().requests, 0);
    }

    void pedalsWithoutEffectFilesAreRefused_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<bool>("updateMode");
        QTest::newRow("first generation") << int(DeviceManager::MS_50G) << false;
        QTest::newRow("firmware-update mode") << int(DeviceManager::G1_Four) << true;
    }
    void pedalsWithoutEffectFilesAreRefused()
    {
        QFETCH(int, model);
        QFETCH(bool, updateMode);
        // The pedal is plugged in the row's mode; MS_50G is the first-generation row.
        m_pedal = &m_loopback->plug(DeviceManager::DeviceNumber(model),
                                    updateMode ? SimulatedPedal::Mode::FirmwareUpdate : SimulatedPedal::Mode::Normal);
        const QString folder = freshFolder(QStringLiteral("refused%1").arg(model));
        QVERIFY(threads()->backupPedal(folder) != Midi::ok);
        // No folder is created, and no request is sent, when the pedal cannot be backed up.
        QVERIFY(!QFileInfo::exists(folder));
        QCOMPARE(m_pedal->counters().requests, 0);
    }

    void restoreBrokenPartWayIsFinishedByRestoringAgain_data()
    {
        QTest::addColumn<int>("answers");
        QTest::addColumn<QString>("says");
        // The whole restore takes some 350 replies: about 100 to keep what it replaces for
        // undo, the first list about 100, then the deletions, the uploads and the final list.
        QTest::newRow("while replacing the list") << 125 << "restore the backup again";
        QTest::newRow("while writing the files") << 235 << "left in working order";
    }
    void restoreBrokenPartWayIsFinishedByRestoringAgain()
    {
        QFETCH(int, answers);
        QFETCH(QString, says);
        plug(DeviceManager::G1_Four, userPedal(DeviceManager::G1_Four));
        const QMap<QString, QByteArray> before = contentsOf(m_pedal->fileSystem());
        const QString folder = backUp(QStringLiteral("broken%1").arg(answers));
        QVERIFY(!folder.isEmpty());
        changePedal();
        QCOMPARE(threads()->prepareRestore(folder), Midi::ok);
        // Falls silent part-way.
        SimulatedPedal::Faults faults;
        // answerLimit makes the pedal stop replying after that many answers.
        faults.answerLimit = answers;
        m_pedal->setFaults(faults);
        m_pedal->resetCounters();
        const QString result = threads()->restoreBackup();
        QVERIFY(result != Midi::ok);
        QVERIFY2(result.contains(says) && result.contains(QStringLiteral("restore the backup again")),
                 qPrintable(result));
        // At least one deletion happened before the silence, so the pedal is left differing from
        // the backup.
        QVERIFY(m_pedal->count(QStringLiteral("fsDelete")) > 0);
        QVERIFY(contentsOf(m_pedal->fileSystem()) != before);

        // The user plugs the pedal in again and restores once more.
        m_pedal = &m_loopback->replug();
        QCOMPARE(threads()->prepareRestore(folder), Midi::ok);
        QCOMPARE(threads()->restoreBackup(), Midi::ok);
        QCOMPARE(contentsOf(m_pedal->fileSystem()), before);
    }

    void backupFolderTargets()
    {
        const QString folder = freshFolder(QStringLiteral("targets"));
        const QDateTime at(QDate(2026, 12, 15), QTime(20, 30, 5));
        // localPath accepts both a file URL and a plain path and gives the same local path.
        QCOMPARE(BackupFolder::localPath(QUrl::fromLocalFile(folder).toString()), folder);
        QCOMPARE(BackupFolder::localPath(folder), folder);
        // Missing or empty: the chosen folder itself.
        QCOMPARE(BackupFolder::target(folder, "G1 FOUR", at), folder);
        QVERIFY(QDir().mkpath(folder));
        QCOMPARE(BackupFolder::target(folder, "G1 FOUR", at), folder);
        // A hidden file is enough to make the folder count as not empty.
        QVERIFY(writeBytes(QDir(folder).filePath(".hidden"), "x"));
        // The name is the model name, a space, then the date and the time, with hyphens in the
        // time.
        const QString first = QDir(folder).filePath("G1 FOUR 2026-12-15 20-30-05");
        QCOMPARE(BackupFolder::target(folder, "G1 FOUR", at), first);
        QVERIFY(QDir().mkpath(first));
        // When that name is taken, " (2)" is appended.
        QCOMPARE(BackupFolder::target(folder, "G1 FOUR", at), first + " (2)");
        // A '/' in the model name becomes '-', so the name cannot form a nested folder.
        QCOMPARE(BackupFolder::target(folder, "A/B", at), QDir(folder).filePath("A-B 2026-12-15 20-30-05"));
    }
};

QTEST_GUILESS_MAIN(TestPedalBackup)
#include "tst_pedalbackup.moc"

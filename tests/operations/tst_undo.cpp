// What a normal-mode write keeps for undo, and "Undo last write", through
// ThreadManager's blocking calls against the simulated pedal over the in-memory
// loopback: the undo folders on disk, the pedal's files byte for byte after an
// undo (also of a write that broke off), a tampered folder, a recording that
// cannot be made, pruning, and whether an undo is offered.
#include "app/AppGlobalVariables.h"
#include "base/SettingsKeys.h"
#include "base/SettingsStore.h"
#include "device/DeviceManager.h"
#include "library/Effect.h"
#include "library/EffectFile.h"
#include "midi/Midi.h"
#include "midi/MidiTiming.h"
#include "models/EffectManager.h"
#include "models/EffectModel.h"
#include "operations/EffectsWriter.h"
#include "operations/PedalFilesFolder.h"
#include "operations/ThreadManager.h"
#include "operations/UndoStore.h"
#include "libraryonpedal.h"
#include "logcapture.h"
#include "loopbackpedal.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace LibraryOnPedal;

namespace {

using Files = QMap<QString, QByteArray>;

// Model name for the tests that drive UndoStore directly, with no pedal involved; it only decides
// which folder under the temporary root the undo folders are filed in.
const QString modelName = QStringLiteral("G1 FOUR");

// Keeps only the last path component, so assertions compare the folder names UndoStore makes and
// not where the temporary root happens to be.
QStringList folderNames(const QStringList &paths)
{
    QStringList names;
    for (const QString &path : paths)
        names << QDir(path).dirName();
    return names;
}

}

// Each test gets a fresh temporary undo root and a fresh loopback in init(). The effect model,
// ThreadManager and the settings are shared across tests, so init() resets the mode, device,
// version checks, kept-folder count and undo root that the writes read.
class TestUndo : public QObject
{
    Q_OBJECT
    std::unique_ptr<LoopbackPedal> m_loopback;
    // Points at the pedal owned by m_loopback. cleanup() clears it before the loopback is
    // destroyed, so it never outlives its owner.
    SimulatedPedal *m_pedal = nullptr;
    std::unique_ptr<QTemporaryDir> m_root;

    ThreadManager *threads() const { return ThreadManager::instance(); }
    EffectModel *model() const { return EffectManager::instance()->effectModel(); }
    Effect *effect(int row) const { return model()->effect(row); }
    // Manifest entries and the pedal's file system are keyed by this on-pedal file name, not by
    // the effect's display name.
    QString pedalName(int row) const { return effect(row)->currentEffectFile()->inDeviceFileName(); }
    // Fails the test if the model refuses the change, so a later write never runs on a selection
    // the test did not intend.
    void check(int row, bool on) { QVERIFY(model()->setData(model()->index(row), on, EffectModel::CheckedRole)); }
    // A new UndoStore on each call, over the same root, so every query reads the disk as it is at
    // that moment.
    UndoStore store() const { return UndoStore(m_root->path()); }
    // The selected model's name, as its undo folders are filed.
    QString pedalModel() const { return threads()->undoRecording().model; }

    // Snapshot of every file on the simulated pedal, name to bytes. Because Files is a QMap, two
    // snapshots list their names in the same sorted order and can be compared directly.
    Files pedalFiles() const
    {
        const PedalFileSystem fs = m_pedal->fileSystem();
        Files files;
        for (const QString &name : fs.names())
            files.insert(name, fs.file(name));
        return files;
    }

    // Compares the name sets first, so an extra or missing file fails before any content check.
    // Then it compares each file's bytes and names the first file that differs.
    static void compareFiles(const Files &actual, const Files &expected)
    {
        QCOMPARE(actual.keys(), expected.keys());
        for (auto it = expected.constBegin(); it != expected.constEnd(); ++it)
            QVERIFY2(actual.value(it.key()) == it.value(), qPrintable("differs: " + it.key()));
    }

    // The pedal holds rows[0..2] (rows[2] in an older version when OLDER); read by the import.
    QVector<int> plugWithThree(bool older = true)
    {
        // Seven rows are needed. rows[0..2] start on the pedal, chooseChange adds rows[3..5], and
        // rows[6] is left for a later second write.
        const QVector<int> rows = availableRows(7);
        m_pedal = &m_loopback->plug(DeviceManager::G1_Four);
        PedalFileSystem fs = pedalWith(DeviceManager::G1_Four, {rows[0], rows[1], rows[2]});
        // Only the list entry for rows[2] gets the older version string. With the newer-version
        // check switched on in init(), the write treats that effect as one to replace.
        QVector<PedalFileSystem::ListedEffect> entries = {listed(rows[0]), listed(rows[1]), listed(rows[2])};
        if (older)
            entries[2].version = "0.01";
        fs.put("FLST_SEQ.ZT2", PedalFileSystem::effectList(entries));
        m_pedal->setFileSystem(fs);
        // An empty result tells each caller's QVERIFY(!rows.isEmpty()) to stop the test before any
        // rows are indexed.
        if (threads()->readInstalledEffects() != Midi::ok)
            return {};
        return rows;
    }

    // The user's change to the selection: adds three effects, and in the second case
    // also removes one (the old version of rows[2] is replaced when the pedal has one).
    void chooseChange(const QVector<int> &rows, bool remove)
    {
        check(rows[3], true);
        check(rows[4], true);
        check(rows[5], true);
        // Unchecking rows[1] makes the write delete a file. The write must read that file from the
        // pedal and keep it for undo.
        if (remove)
            check(rows[1], false);
    }

    // The latest undo folder's manifest, loaded with every check.
    PedalFilesManifest latestManifest(PedalFilesFolder::Files *files = nullptr)
    {
        // A default manifest has an empty kind, so callers that compare kind fail cleanly when
        // there is no folder or the load fails.
        PedalFilesManifest manifest;
        PedalFilesFolder::Files loaded;
        const QString folder = store().latest(pedalModel());
        // load returns an error message, which is empty on success. The files are handed out only
        // when every check passed.
        if (folder.isEmpty() || !PedalFilesFolder::load(folder, &manifest, &loaded).isEmpty())
            return {};
        if (files)
            *files = loaded;
        return manifest;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(LogCapture::enable());
        QVERIFY(TestSupport::mountDataFiles());
        MidiTiming::setScale(0.05);
        QVERIFY(model());
    }
    // The undo root is pointed at this test's own temporary folder, so the undo checks in a test
    // never see folders written by an earlier test.
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        QVERIFY(m_root->isValid());
        m_loopback = std::make_unique<LoopbackPedal>();
        AppGlobalVariables::instance()->setCheckForNewerVersionOfEffects(true);
        AppGlobalVariables::instance()->setCheckForSmallerSizeEffects(true);
        AppGlobalVariables::instance()->setCurrentDeviceIndex(DeviceManager::G1_Four);
        AppGlobalVariables::instance()->setIsNormalMode(true);
        // Cleared in case writesKeepTheSetNumberOfFolders stopped on a failed comparison before
        // removing its own setting.
        SettingsStore::program()->remove(SettingsKeys::key(SettingsKeys::undoFoldersKept));
        threads()->setUndoRoot(m_root->path());
    }
    // Order matters: the pointer is cleared, then the loopback that owns the pedal is destroyed,
    // then the undo folders are deleted with the root.
    void cleanup()
    {
        m_pedal = nullptr;
        m_loopback.reset();
        m_root.reset();
    }

    // --- the folders on disk ---

    void folderNamesSortByTimeAndNeverCollide()
    {
        // newFolder only produces a path; the test creates each folder itself, so every later call
        // sees the ones made before it.
        const UndoStore undo = store();
        const QDateTime first(QDate(2026, 12, 15), QTime(20, 30, 1, 5), Qt::UTC);
        QStringList made;
        // Three writes in the same millisecond, then one later, then one with the clock set back.
        for (const QDateTime &at : {first, first, first, first.addSecs(3600), first.addSecs(-3600)}) {
            const QString folder = undo.newFolder(modelName, at);
            // Three requests with the same millisecond must still give three distinct paths.
            QVERIFY(!made.contains(folder));
            QVERIFY(QDir().mkpath(folder));
            made << folder;
        }
        QStringList newestFirst = made;
        std::reverse(newestFirst.begin(), newestFirst.end());
        // folders() lists newest first and matches the reverse of creation order. This holds even
        // for the last folder, whose time is an hour before the first, so a clock set back does
        // not reorder the list.
        QCOMPARE(undo.folders(modelName), newestFirst);
        // With nothing there yet, the plain timestamp is used. The second folder in the same
        // millisecond gets "_01" appended.
        QCOMPARE(folderNames(made).first(), QStringLiteral("2026-12-15_20-30-01-005Z"));
        QCOMPARE(folderNames(made).at(1), QStringLiteral("2026-12-15_20-30-01-005Z_01"));
        QVERIFY(UndoStore::isFolderName(folderNames(made).last()));
    }

    void latestSkipsFoldersWithoutManifestAndForeignNames()
    {
        const UndoStore undo = store();
        const QDateTime at(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC);
        // Only this folder gets a manifest. An empty string from save means it succeeded.
        const QString complete = undo.newFolder(modelName, at);
        PedalFilesManifest manifest;
        manifest.kind = QString::fromLatin1(PedalFilesManifest::undoKind);
        manifest.model = modelName;
        QCOMPARE(PedalFilesFolder::save(complete, manifest, {}), QString());
        // Cut short (no manifest), and a folder of the user's own.
        QVERIFY(QDir().mkpath(undo.newFolder(modelName, at.addSecs(60))));
        QVERIFY(QDir().mkpath(undo.modelFolder(modelName) + "/zz my notes"));
        // The folder a minute later is newer but has no manifest, so latest falls back to the
        // complete one.
        QCOMPARE(undo.latest(modelName), complete);
        // The user's "zz my notes" is not counted, leaving only the two timestamped folders.
        QCOMPARE(undo.folders(modelName).size(), 2);
        QCOMPARE(undo.latest(QStringLiteral("MS-50G+")), QString());
        // A model name cannot lead out of the root.
        for (const QString &name : {QStringLiteral("../x"), QStringLiteral(".."), QStringLiteral("a/../../b")})
            QCOMPARE(QFileInfo(undo.modelFolder(name)).absolutePath(), QFileInfo(m_root->path()).absoluteFilePath());
    }

    void pruneKeepsTheNewest_data()
    {
        QTest::addColumn<int>("folders");
        QTest::addColumn<int>("kept");
        QTest::addColumn<int>("left");
        QTest::newRow("more than kept") << 5 << 2 << 2;
        QTest::newRow("as many as kept") << 3 << 3 << 3;
        QTest::newRow("fewer than kept") << 2 << 10 << 2;
        // A kept count of zero still leaves the newest folder, so a just-made undo is never pruned
        // away.
        QTest::newRow("zero keeps one") << 3 << 0 << 1;
    }
    void pruneKeepsTheNewest()
    {
        QFETCH(int, folders);
        QFETCH(int, kept);
        QFETCH(int, left);
        const UndoStore undo = store();
        const QDateTime at(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC);
        // One second apart, so the order is fixed. For example, 5 folders with 2 kept leaves the
        // two made last.
        for (int i = 0; i < folders; ++i)
            QVERIFY(QDir().mkpath(undo.newFolder(modelName, at.addSecs(i))));
        const QString foreign = undo.modelFolder(modelName) + "/keep me";
        QVERIFY(QDir().mkpath(foreign));
        const QStringList before = undo.folders(modelName);
        QCOMPARE(undo.prune(modelName, kept), QString());
        // before is newest first, so its first `left` entries are exactly the newest folders that
        // must survive.
        QCOMPARE(undo.folders(modelName), before.mid(0, left));
        // A folder whose name is not an undo folder name is never pruned.
        QVERIFY(QDir(foreign).exists());
    }

    // --- write and undo on the pedal ---

    void writeThenUndoGivesBackEveryFile_data()
    {
        QTest::addColumn<bool>("removeAndReplace");
        QTest::newRow("three added") << false;
        QTest::newRow("three added, one removed, one replaced") << true;
    }
    void writeThenUndoGivesBackEveryFile()
    {
        QFETCH(bool, removeAndReplace);
        // The same flag picks both an older rows[2] on the pedal and the removal of rows[1], so
        // the second case has one deletion and one replacement.
        const QVector<int> rows = plugWithThree(removeAndReplace);
        QVERIFY(!rows.isEmpty());
        // The root is fresh, so there is nothing to undo before the first write.
        QVERIFY(!threads()->undoAvailable());
        const Files before = pedalFiles();
        chooseChange(rows, removeAndReplace);
        // The spy starts after the selection change, so it counts only what the write itself
        // signals: exactly one change to available.
        QSignalSpy available(threads(), &ThreadManager::undoAvailableChanged);
        QCOMPARE(threads()->writeEffects(), Midi::ok);
        QVERIFY(threads()->undoAvailable());
        QCOMPARE(available.size(), 1);
        const Files written = pedalFiles();
        QVERIFY(written != before);

        // The manifest says what the write did; only removed files and the list are stored.
        PedalFilesFolder::Files stored;
        const PedalFilesManifest manifest = latestManifest(&stored);
        QCOMPARE(manifest.kind, QStringLiteral("undo"));
        QCOMPARE(manifest.model, pedalModel());
        QVERIFY(manifest.fromSimulator);
        QVERIFY(!manifest.firmware.isEmpty());
        QVERIFY(manifest.find("FLST_SEQ.ZT2"));
        QCOMPARE(manifest.find("FLST_SEQ.ZT2")->change, PedalFilesManifest::Change::Replaced);
        QCOMPARE(stored.value("FLST_SEQ.ZT2"), before.value("FLST_SEQ.ZT2"));
        for (int row : {rows[3], rows[4], rows[5]}) {
            QVERIFY(manifest.find(pedalName(row)));
            QCOMPARE(manifest.find(pedalName(row))->change, PedalFilesManifest::Change::Added);
            // Added files are not stored, only their checksum. That checksum must match the bytes
            // the write left on the pedal.
            QCOMPARE(manifest.find(pedalName(row))->sha256, PedalFilesManifest::sha256Hex(written.value(pedalName(row))));
        }
        if (removeAndReplace) {
            QCOMPARE(manifest.find(pedalName(rows[1]))->change, PedalFilesManifest::Change::Deleted);
            QCOMPARE(stored.value(pedalName(rows[1])), before.value(pedalName(rows[1])));
            QCOMPARE(manifest.find(pedalName(rows[2]))->change, PedalFilesManifest::Change::Replaced);
            QCOMPARE(stored.value(pedalName(rows[2])), before.value(pedalName(rows[2])));
        }
        // One stored file means just the list. Three means the list plus the deleted rows[1] and
        // the replaced rows[2], each as it was before the write.
        QCOMPARE(stored.size(), removeAndReplace ? 3 : 1);
        // rows[0] was left alone, so the manifest has no entry for it.
        QVERIFY(!manifest.find(pedalName(rows[0])));

        // What the confirmation names.
        const QVariantMap summary = threads()->lastWriteUndoSummary();
        QCOMPARE(summary.value("added").toStringList().size(), 3);
        QCOMPARE(summary.value("deleted").toStringList().size(), removeAndReplace ? 1 : 0);

        QCOMPARE(threads()->undoLastWrite(), Midi::ok);
        // Undo restores every file byte for byte, including the list, and removes the three added
        // files.
        compareFiles(pedalFiles(), before);
        // The import shows the pedal as it was.
        QCOMPARE(threads()->readInstalledEffects(), Midi::ok);
        // The import after the undo checks only the three original effects again.
        QCOMPARE(checkedRows(), (QVector<int>{rows[0], rows[1], rows[2]}));

        // The undo was kept too: undoing it writes the same state again.
        QCOMPARE(store().folders(pedalModel()).size(), 2);
        QCOMPARE(threads()->undoLastWrite(), Midi::ok);
        compareFiles(pedalFiles(), written);
    }

    void undoAfterAWriteThatBrokeOff_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("mid-upload") << "upload";
        QTest::newRow("mid-deletion") << "deletion";
    }
    void undoAfterAWriteThatBrokeOff()
    {
        QFETCH(QString, fault);
        const QVector<int> rows = plugWithThree();
        QVERIFY(!rows.isEmpty());
        const Files before = pedalFiles();
        // chooseChange removes rows[1] and this line also removes rows[0]: two deletions, so the
        // fault can strike between them.
        chooseChange(rows, true);
        check(rows[0], false);
        SimulatedPedal::Faults faults;
        FileSystemFaults fsFaults;
        if (fault == "upload") {
            // The reply to a chunk of the second upload is lost, and the pedal stays silent.
            faults.dropCommand = "fsWriteChunk";
            faults.dropOccurrence = 17 + 5;
            // A large count keeps every later reply dropped too, so the write cannot recover and
            // breaks off part way.
            faults.dropCount = 1000;
        } else {
            // The pedal falls silent as soon as the first effect file is gone.
            SimulatedPedal *pedal = m_pedal;
            const QStringList deleted = {pedalName(rows[0]), pedalName(rows[1])};
            // Runs on each message sent to the pedal. While both files are still present it does
            // nothing; once either is gone, it unplugs the pedal.
            m_loopback->bus().setSendHook([pedal, deleted](int, const MidiMessage &) {
                const PedalFileSystem fs = pedal->fileSystem();
                if (fs.contains(deleted.at(0)) && fs.contains(deleted.at(1)))
                    return;
                SimulatedPedal::Faults gone;
                gone.unplugged = true;
                pedal->setFaults(gone);
            });
        }
        m_pedal->setFaults(faults);
        m_pedal->setFileSystemFaults(fsFaults);
        const QString result = threads()->writeEffects();
        // Cleared before any assertion, so the hook, which holds the pedal pointer, cannot run
        // after the write.
        m_loopback->bus().setSendHook({});
        if (fault == "deletion")
            QVERIFY(m_pedal->fileSystem().contains(pedalName(rows[0])) != m_pedal->fileSystem().contains(pedalName(rows[1])));
        QVERIFY2(result.contains(EffectsWriter::partWayAdvice()), qPrintable(result));
        QVERIFY(pedalFiles() != before);
        // Undo is still offered after a write that broke off.
        QVERIFY(threads()->undoAvailable());

        // The faults are cleared first so the undo itself can reach the pedal.
        m_pedal->setFaults(SimulatedPedal::Faults());
        m_pedal->setFileSystemFaults(FileSystemFaults());
        QCOMPARE(threads()->undoLastWrite(), Midi::ok);
        compareFiles(pedalFiles(), before);
    }

    void tamperedFolderIsRefusedBeforeContact_data()
    {
        QTest::addColumn<QString>("tampering");
        QTest::addColumn<QString>("error");
        QTest::newRow("stored file changed") << "bytes" << "does not match its checksum";
        QTest::newRow("stored file missing") << "missing" << "is missing";
        QTest::newRow("manifest garbled") << "manifest" << "not readable JSON";
        QTest::newRow("another model's folder") << "model" << "was made for the";
    }
    void tamperedFolderIsRefusedBeforeContact()
    {
        QFETCH(QString, tampering);
        QFETCH(QString, error);
        const QVector<int> rows = plugWithThree();
        QVERIFY(!rows.isEmpty());
        // Deleting rows[1] puts its bytes in the undo folder, so there is a stored file to alter
        // or remove.
        check(rows[1], false);
        QCOMPARE(threads()->writeEffects(), Midi::ok);
        const Files written = pedalFiles();
        const QString folder = store().latest(pedalModel());
        QVERIFY(!folder.isEmpty());
        const QString stored = QDir(folder).filePath(pedalName(rows[1]));
        const QString manifestPath = QDir(folder).filePath("manifest.json");
        if (tampering == "bytes") {
            QFile file(stored);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QByteArray bytes = file.readAll();
            // XOR with a nonzero mask always changes the middle byte, so the checksum in the
            // manifest no longer matches.
            bytes[bytes.size() / 2] = char(bytes.at(bytes.size() / 2) ^ 0x5a);
            QVERIFY(file.seek(0));
            QCOMPARE(file.write(bytes), qint64(bytes.size()));
        } else if (tampering == "missing") {
            QVERIFY(QFile::remove(stored));
        } else {
            QFile file(manifestPath);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QByteArray json = file.readAll();
            file.close();
            if (tampering == "manifest")
                json.chop(json.size() / 2);
            else
                json.replace("\"" + pedalModel().toUtf8() + "\"", "\"G1X FOUR\"");
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(json);
        }
        // Counters start from zero here, so any request counted below comes from the undo alone.
        m_pedal->resetCounters();
        const QString result = threads()->undoLastWrite();
        QVERIFY2(result.contains(error), qPrintable(result));
        QVERIFY(result.contains("nothing was sent to the pedal", Qt::CaseInsensitive));
        // Every tampering is caught from the folder on disk. No request reaches the pedal and its
        // files stay as written.
        QCOMPARE(m_pedal->counters().requests, 0);
        compareFiles(pedalFiles(), written);
    }

    void simulatorFolderIsRefusedForARealPedal()
    {
        const QVector<int> rows = plugWithThree();
        QVERIFY(!rows.isEmpty());
        const Files before = pedalFiles();
        check(rows[1], false);
        QCOMPARE(threads()->writeEffects(), Midi::ok);
        const Files written = pedalFiles();
        SimulatedPedal::Faults faults;
        // The folder was recorded from the simulator. This pedal now reports itself as real, and
        // undo must refuse it.
        faults.posesAsRealPedal = true;
        m_pedal->setFaults(faults);
        m_pedal->resetCounters();
        const QString result = threads()->undoLastWrite();
        QVERIFY2(result.contains("simulated pedal"), qPrintable(result));
        // No delete was sent, so refusing the undo changed nothing on the pedal.
        QCOMPARE(m_pedal->count("fsDelete"), 0);
        compareFiles(pedalFiles(), written);
        QVERIFY(written != before);
    }

    // The write stops before the pedal changes when what it removes cannot be kept.
    void recordingFailureStopsTheWrite_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("error");
        QTest::newRow("root is not a folder") << "root" << "could not be kept for undo";
        QTest::newRow("file cannot be read") << "read" << "could not be read from the pedal";
        QTest::newRow("list cannot be read") << "list" << "FLST_SEQ.ZT2 could not be read from the pedal";
    }
    void recordingFailureStopsTheWrite()
    {
        QFETCH(QString, fault);
        QFETCH(QString, error);
        const QVector<int> rows = plugWithThree();
        QVERIFY(!rows.isEmpty());
        const Files before = pedalFiles();
        chooseChange(rows, true);
        if (fault == "root") {
            // A plain file sits where the undo root should be, so no undo folder can be created
            // under it.
            const QString blocked = m_root->filePath("blocked");
            QFile file(blocked);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            threads()->setUndoRoot(blocked);
        } else {
            FileSystemFaults fsFaults;
            // Only one file is faulted: the deleted rows[1] in the "read" case, the list in the
            // "list" case. The expected error names which read failed.
            fsFaults.endOfFileAfter.insert(fault == "read" ? pedalName(rows[1]) : QStringLiteral("FLST_SEQ.ZT2"), 10);
            m_pedal->setFileSystemFaults(fsFaults);
            // The list the import read is forgotten with a change of mode: the write reads it.
            AppGlobalVariables::instance()->setIsNormalMode(false);
            AppGlobalVariables::instance()->setIsNormalMode(true);
        }
        m_pedal->resetCounters();
        const QString result = threads()->writeEffects();
        QVERIFY2(result.contains(error), qPrintable(result));
        QVERIFY(result.contains("stopped before anything on the pedal changed"));
        // No deletion and no file opened for writing: the write stopped while it was still
        // recording.
        QCOMPARE(m_pedal->count("fsDelete"), 0);
        QCOMPARE(m_pedal->count("fsOpenWrite"), 0);
        compareFiles(pedalFiles(), before);
        // A failed recording leaves no folder behind and offers no undo.
        QVERIFY(store().folders(pedalModel()).isEmpty());
        QVERIFY(!threads()->undoAvailable());
        // The model still has the whole write to do.
        QCOMPARE(effect(rows[3])->action(), Effect::UploadAction);
        QCOMPARE(effect(rows[1])->action(), Effect::DeleteAction);
    }

    // Reading costs more than writing: a write reads for undo only what it deletes or
    // replaces, and the pedal's list only when it does not know it from the import or
    // its own last write (not after another mode or pedal was chosen).
    void recordingReadsOnlyWhatGoes_data()
    {
        QTest::addColumn<bool>("remove");
        QTest::addColumn<bool>("forgetList");
        QTest::addColumn<int>("reads");
        // Each list written is read back once: the final one, and the one before the deletions.
        QTest::newRow("adding, list known") << false << false << 1;
        QTest::newRow("adding, list forgotten") << false << true << 2;
        QTest::newRow("adding and removing, list known") << true << false << 3;
        QTest::newRow("adding and removing, list forgotten") << true << true << 4;
    }
    void recordingReadsOnlyWhatGoes()
    {
        QFETCH(bool, remove);
        QFETCH(bool, forgetList);
        QFETCH(int, reads);
        // No older version this time, so no replacement adds a read.
        const QVector<int> rows = plugWithThree(false);
        QVERIFY(!rows.isEmpty());
        const QByteArray listBefore = m_pedal->fileSystem().file("FLST_SEQ.ZT2");
        chooseChange(rows, remove);
        if (forgetList) {
            AppGlobalVariables::instance()->setIsNormalMode(false);
            AppGlobalVariables::instance()->setIsNormalMode(true);
        }
        m_pedal->resetCounters();
        QCOMPARE(threads()->writeEffects(), Midi::ok);
        QCOMPARE(m_pedal->count("fsOpenRead"), reads);
        // Known or read, the list kept is the one the pedal held.
        PedalFilesFolder::Files stored;
        QCOMPARE(latestManifest(&stored).kind, QStringLiteral("undo"));
        // The recorded list equals the one on the pedal before the write, whether it came from the
        // import or was read again.
        QCOMPARE(stored.value("FLST_SEQ.ZT2"), listBefore);

        // The next write knows the list its predecessor wrote and read back.
        const QByteArray listAfterFirst = m_pedal->fileSystem().file("FLST_SEQ.ZT2");
        QVERIFY(listAfterFirst != listBefore);
        check(rows[6], true);
        m_pedal->resetCounters();
        QCOMPARE(threads()->writeEffects(), Midi::ok);
        // The second write knows the list from the first write's readback. Its only read is the
        // readback of its own final list.
        QCOMPARE(m_pedal->count("fsOpenRead"), 1);
        QCOMPARE(latestManifest(&stored).kind, QStringLiteral("undo"));
        QCOMPARE(stored.value("FLST_SEQ.ZT2"), listAfterFirst);
    }

    void writesKeepTheSetNumberOfFolders()
    {
        const QVector<int> rows = plugWithThree();
        QVERIFY(!rows.isEmpty());
        // Three writes below each make one folder, and pruning keeps two of them.
        SettingsStore::program()->setValue(SettingsKeys::key(SettingsKeys::undoFoldersKept), 2);
        for (int row : {rows[3], rows[4], rows[5]}) {
            check(row, true);
            QCOMPARE(threads()->writeEffects(), Midi::ok);
        }
        const QStringList folders = store().folders(pedalModel());
        QCOMPARE(folders.size(), 2);
        // The newest is the last write's: it added rows[5].
        QCOMPARE(latestManifest().find(pedalName(rows[5]))->change, PedalFilesManifest::Change::Added);
        SettingsStore::program()->remove(SettingsKeys::key(SettingsKeys::undoFoldersKept));
    }

    void undoAvailableFollowsModelAndMode()
    {
        const QVector<int> rows = plugWithThree();
        QVERIFY(!rows.isEmpty());
        QVERIFY(!threads()->undoAvailable());
        // Nothing to undo: refused without contact.
        m_pedal->resetCounters();
        // With no folder for this model, undo is refused before any request is sent.
        QVERIFY(threads()->undoLastWrite().contains("nothing to undo"));
        QCOMPARE(m_pedal->counters().requests, 0);

        check(rows[3], true);
        QCOMPARE(threads()->writeEffects(), Midi::ok);
        QVERIFY(threads()->undoAvailable());
        AppGlobalVariables::instance()->setIsNormalMode(false);
        // Undo is offered only in normal mode. Switching back to it finds the same folder again.
        QVERIFY(!threads()->undoAvailable());
        AppGlobalVariables::instance()->setIsNormalMode(true);
        QVERIFY(threads()->undoAvailable());
        // Another model has no undo folder of its own.
        AppGlobalVariables::instance()->setCurrentDeviceIndex(DeviceManager::G3n);
        QVERIFY(!threads()->undoAvailable());
        AppGlobalVariables::instance()->setCurrentDeviceIndex(DeviceManager::G1_Four);
        QVERIFY(threads()->undoAvailable());
        // Another root (as after the folder was removed) has none either.
        QTemporaryDir other;
        // Another root has no folders, and pointing back at m_root brings the folder back into
        // view.
        threads()->setUndoRoot(other.path());
        QVERIFY(!threads()->undoAvailable());
        threads()->setUndoRoot(m_root->path());
        QVERIFY(threads()->undoAvailable());
    }
};

QTEST_MAIN(TestUndo)
#include "tst_undo.moc"

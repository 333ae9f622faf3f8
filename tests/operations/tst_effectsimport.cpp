// Importing installed effects through ThreadManager's blocking call, against
// the simulated pedal over the in-memory loopback and the built-in library.
#include "app/AppGlobalVariables.h"
#include "device/DeviceManager.h"
#include "library/Effect.h"
#include "library/EffectFile.h"
#include "models/EffectManager.h"
#include "models/EffectModel.h"
#include "midi/Midi.h"
#include "midi/MidiTiming.h"
#include "operations/ThreadManager.h"
#include "libraryonpedal.h"
#include "loopbackpedal.h"
#include "logcapture.h"
#include "testsupport.h"

#include <QtTest>

using namespace LibraryOnPedal;

// Each test function, and each data row, gets a fresh LoopbackPedal from init(). The effect model
// is the EffectManager singleton, so check, lock and skip flags set on it carry over between tests
// unless a test resets them.
class TestEffectsImport : public QObject
{
    Q_OBJECT
    std::unique_ptr<LoopbackPedal> m_loopback;
    // Points into the pedal owned by m_loopback and is only valid while that loopback lives, which
    // is why cleanup() clears it before resetting the loopback.
    SimulatedPedal *m_pedal = nullptr;

    // Every check reads the model through the EffectManager singleton, so all tests share the same
    // rows.
    EffectModel *model() const { return EffectManager::instance()->effectModel(); }
    Effect *effect(int row) const { return model()->effect(row); }

    // plug() hands back the simulated pedal by reference; keeping its address lets tests
    // reconfigure the pedal's file system, faults and mode before each read.
    void plug(DeviceManager::DeviceNumber number) { m_pedal = &m_loopback->plug(number); }

    // A pedal with rows a and b installed, c listed but not in use, d's file
    // without a list entry, an unknown ZD2 file, two other files and an empty one.
    QVector<int> installTypicalPedal()
    {
        // Rows are consumed in order: rows[0] and rows[1] installed, rows[2] listed with its
        // in-use flag false, rows[3] given a file by putFiles but no list entry.
        const QVector<int> rows = availableRows(4);
        PedalFileSystem fs(PedalFileSystem::capacityPagesOf(DeviceManager::G1_Four));
        QVector<PedalFileSystem::ListedEffect> listedEffects = {listed(rows[0]), listed(rows[1]),
                                                                listed(rows[2], false)};
        fs.put("FLST_SEQ.ZT2", PedalFileSystem::effectList(listedEffects));
        putFiles(fs, rows);
        fs.put("ZZUNKNWN.ZD2", QByteArray(5000, 'z'));
        // Sizes are multiples of 4090-byte pages as the later page counts read them: 3 * 4090
        // bytes is 3 pages, 5000 bytes rounds up to 2 and 100 bytes to 1.
        fs.put("GUARDZDL.ZT2", QByteArray(3 * 4090, 'g'));
        fs.put("lower.zd2", QByteArray(100, 'l'));
        // A zero-length file: the normal import removes it, while a pedal posing as real keeps it
        // and logs it as left on the device.
        fs.put("EMPTY.BDL", QByteArray());
        // Replaces the pedal's whole file system at once, so the import sees exactly these files.
        m_pedal->setFileSystem(fs);
        return rows;
    }

private slots:
    // A failed QVERIFY in initTestCase stops the whole run, since every test depends on captured
    // logs, mounted data files and a loaded model.
    void initTestCase()
    {
        QVERIFY(LogCapture::enable());
        QVERIFY(TestSupport::mountDataFiles());
        MidiTiming::setScale(0.05);
        QVERIFY(model());
    }
    // Both update checks start switched on for every test; updateDecisions overrides them per data
    // row.
    void init()
    {
        m_loopback = std::make_unique<LoopbackPedal>();
        AppGlobalVariables::instance()->setCheckForNewerVersionOfEffects(true);
        AppGlobalVariables::instance()->setCheckForSmallerSizeEffects(true);
    }
    // The pedal pointer is cleared first because resetting the loopback destroys the pedal it
    // points into.
    void cleanup()
    {
        m_pedal = nullptr;
        m_loopback.reset();
    }

    // Full import from a second-generation pedal: only listed, in-use effects end up checked, and
    // each takes its in-device name, version and page size from the library file.
    void secondGenerationImport()
    {
        plug(DeviceManager::G1_Four);
        const QVector<int> rows = installTypicalPedal();
        QSignalSpy progress(ThreadManager::instance(), &ThreadManager::readProgressSignal);
        LogCapture log;

        // readInstalledEffects blocks until the import ends and returns a Midi result that
        // compares against Midi::ok or a message text.
        QCOMPARE(ThreadManager::instance()->readInstalledEffects(), Midi::ok);

        QCOMPARE(checkedRows(), (QVector<int>{rows[0], rows[1]}));
        for (int row : {rows[0], rows[1]}) {
            const EffectFile *file = effect(row)->currentEffectFile();
            QCOMPARE(effect(row)->fileNameInDevice(), file->inDeviceFileName());
            QCOMPARE(effect(row)->versionInDevice(), file->version());
            QCOMPARE(effect(row)->pageSizeInDevice(), file->pageSize());
            // The pedal's copies match the library files, so even with both update settings on
            // there is nothing to do.
            QCOMPARE(effect(row)->action(), Effect::NoneAction);
        }
        // The listed effect that is not in use and the unlisted one are neither checked nor given
        // an action.
        QCOMPARE(effect(rows[2])->action(), Effect::NoneAction);
        QCOMPARE(effect(rows[3])->action(), Effect::NoneAction);
        // Files of library effects not in use and empty files are gone; the unknown ZD2 file stays.
        QCOMPARE(m_pedal->fileSystem().names(),
                 QStringList({"FLST_SEQ.ZT2", effect(rows[0])->currentEffectFile()->inDeviceFileName(),
                              effect(rows[1])->currentEffectFile()->inDeviceFileName(), "ZZUNKNWN.ZD2",
                              "GUARDZDL.ZT2", "lower.zd2"}));
        // FLST_SEQ.ZT2 (3 pages), ZZUNKNWN.ZD2 (2), GUARDZDL.ZT2 (3) and lower.zd2 (1).
        QCOMPARE(model()->otherFilesInFsCountOnline(), 4u);
        // The 9 pages are those of the four other files counted above, 3 + 2 + 3 + 1, giving 757;
        // the checked effects' own pages are accounted for separately.
        QCOMPARE(DeviceManager::instance()->currentFsPageSizeOnline(), 766u - 9u);
        // Of the files left on the pedal, only the unknown ZD2 file is reported as kept; its 5000
        // bytes make 2 pages.
        const QVariantMap findings = ThreadManager::instance()->importFindings();
        QCOMPARE(findings.value("keptFiles").toList(),
                 QVariantList({QVariantMap{{"name", "ZZUNKNWN.ZD2"}, {"pages", 2u}}}));
        // The list's checksum was intact, so the list is trusted and needs no rewrite.
        QVERIFY(findings.value("listTrusted").toBool());
        QVERIFY(!model()->effectListRewriteNeeded());
        // The checked effects' page total has to equal the sum of the two installed files'
        // in-device page sizes.
        const int pages = int(effect(rows[0])->pageSizeInDevice() + effect(rows[1])->pageSizeInDevice());
        QCOMPARE(model()->checkedEffectsPageSizeOnline(), pages);
        // Progress runs from the preparation step to the completion message at 100 percent.
        QCOMPARE(progress.first().at(0).toString(), QStringLiteral("Preparation"));
        QCOMPARE(progress.last().at(0).toString(), QStringLiteral("Import installed effects completed"));
        QCOMPARE(progress.last().at(1).toFloat(), 100.0f);
        // Nothing was left undeleted here, so no "Left on the device" line may appear.
        QVERIFY(!log.lines().filter("Left on the device").size());

        // Read again: the pedal carries what is selected, so the selection was not replaced.
        QCOMPARE(ThreadManager::instance()->importOutcome(), int(ThreadManager::ImportReplacedSelection));
        // A second read of the same pedal must keep the same two checked rows and report that the
        // selection was kept rather than replaced.
        QCOMPARE(ThreadManager::instance()->readInstalledEffects(), Midi::ok);
        QCOMPARE(checkedRows(), (QVector<int>{rows[0], rows[1]}));
        QCOMPARE(ThreadManager::instance()->importOutcome(), int(ThreadManager::ImportKeptSelection));
    }

    // Each row sets both update settings, the version written in the pedal's list, extra padding
    // pages on the pedal's copy and the skip flag, then gives the expected flags and action.
    void updateDecisions_data()
    {
        QTest::addColumn<bool>("newerSetting");
        QTest::addColumn<bool>("smallerSetting");
        QTest::addColumn<QString>("pedalVersion");
        QTest::addColumn<int>("extraPages");
        QTest::addColumn<bool>("skipVersion");
        QTest::addColumn<bool>("versionFlag");
        QTest::addColumn<bool>("sizeFlag");
        QTest::addColumn<int>("action");
        QTest::newRow("same file") << true << true << "" << 0 << false << false << false << int(Effect::NoneAction);
        // The pedal lists version 0.10, older than the library file's, so with the setting on a
        // version update is offered.
        QTest::newRow("older version") << true << true << "0.10" << 0 << false << true << false << int(Effect::UpdateAction);
        QTest::newRow("older version, setting off") << false << true << "0.10" << 0 << false << false << false << int(Effect::NoneAction);
        // The version flag is still raised, but skipping the version update suppresses the action.
        QTest::newRow("older version, skipped") << true << true << "0.10" << 0 << true << true << false << int(Effect::NoneAction);
        // Two padding pages make the pedal's copy bigger than the library file, which flags a
        // smaller-size update.
        QTest::newRow("bigger copy") << true << true << "" << 2 << false << false << true << int(Effect::UpdateAction);
        QTest::newRow("bigger copy, setting off") << true << false << "" << 2 << false << false << false << int(Effect::NoneAction);
        // With both settings off, neither an old version nor extra pages raises a flag.
        QTest::newRow("both settings off") << false << false << "0.10" << 2 << false << false << false << int(Effect::NoneAction);
    }
    void updateDecisions()
    {
        QFETCH(bool, newerSetting);
        QFETCH(bool, smallerSetting);
        QFETCH(QString, pedalVersion);
        QFETCH(int, extraPages);
        QFETCH(bool, skipVersion);
        QFETCH(bool, versionFlag);
        QFETCH(bool, sizeFlag);
        QFETCH(int, action);
        plug(DeviceManager::G1_Four);
        AppGlobalVariables::instance()->setCheckForNewerVersionOfEffects(newerSetting);
        AppGlobalVariables::instance()->setCheckForSmallerSizeEffects(smallerSetting);
        const int row = availableRows(1).first();
        // The skip flag is set before the read so the import's decision can see it; it is cleared
        // again at the end because the model outlives the test row.
        model()->setData(model()->index(row), skipVersion, EffectModel::SkipVersionUpdateRole);
        PedalFileSystem::ListedEffect entry = listed(row);
        // An empty column keeps the version that listed() wrote into the entry.
        if (!pedalVersion.isEmpty())
            entry.version = pedalVersion;
        PedalFileSystem fs(766);
        fs.put("FLST_SEQ.ZT2", PedalFileSystem::effectList({entry}));
        // Pads the pedal's copy of the effect with extraPages * 4090 bytes of filler.
        fs.put(entry.name, fileBytes(effect(row)) + QByteArray(extraPages * 4090, 'x'));
        m_pedal->setFileSystem(fs);

        QCOMPARE(ThreadManager::instance()->readInstalledEffects(), Midi::ok);
        // The installed effect is checked whatever its action, including rows where nothing is to
        // be done.
        QVERIFY(effect(row)->checked());
        QCOMPARE(effect(row)->versionUpdateAvailable(), versionFlag);
        QCOMPARE(effect(row)->smallSizeUpdateAvailable(), sizeFlag);
        QCOMPARE(int(effect(row)->action()), action);
        // The count of effects to update follows the action: 1 only for UpdateAction.
        QCOMPARE(model()->forUpdateEffectsCountOnline(), action == int(Effect::UpdateAction) ? 1 : 0);
        model()->setData(model()->index(row), false, EffectModel::SkipVersionUpdateRole);
    }

    // The list is read by its records: eight trailing bytes after a two-entry list must not break
    // the import.
    void effectListRecordsOnly_data()
    {
        QTest::addColumn<int>("trailing");
        QTest::newRow("8502 bytes") << 0;
        QTest::newRow("8510 bytes") << 8;
    }
    void effectListRecordsOnly()
    {
        QFETCH(int, trailing);
        plug(DeviceManager::G3n);
        const QVector<int> rows = availableRows(2);
        PedalFileSystem fs(1696);
        QByteArray list = PedalFileSystem::effectList({listed(rows[0]), listed(rows[1])});
        // Pins the two-entry list at 8502 bytes so the second row really adds 8 bytes after the
        // records.
        QCOMPARE(list.size(), 8502);
        list.append(QByteArray(trailing, '\x01'));
        fs.put("FLST_SEQ.ZT2", list);
        putFiles(fs, rows);
        m_pedal->setFileSystem(fs);
        QCOMPARE(ThreadManager::instance()->readInstalledEffects(), Midi::ok);
        QCOMPARE(checkedRows(), rows);
        // The list plus two effect files: the trailing bytes caused no deletion or extra file.
        QCOMPARE(m_pedal->fileSystem().count(), 3);
    }

    void failures_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("result");
        QTest::addColumn<bool>("ends"); // the pedal was read whole: its effects are the selection now
        // The list did not arrive whole: the import goes on, deletes nothing and says so.
        QTest::newRow("checksum") << "checksum" << Midi::effectListUnreadableText() << true;
        // A pedal without a list is read like one whose list cannot be trusted.
        QTest::newRow("no effect list") << "noList" << Midi::effectListMissingText() << true;
        // These four rows end before the pedal is read whole, so the user's selection must
        // survive.
        QTest::newRow("update mode") << "updateMode" << "SwitchToNormalMode" << false;
        QTest::newRow("listing lost") << "listing" << "No answer from device - Get File List" << false;
        QTest::newRow("usage lost") << "usage" << "No answer from device - Get FS usage" << false;
        QTest::newRow("no pedal") << "unplugged" << "Device not found" << false;
    }
    void failures()
    {
        QFETCH(QString, fault);
        QFETCH(QString, result);
        QFETCH(bool, ends);
        // Every row starts from the typical pedal; the fault for that row is applied on top.
        plug(DeviceManager::G1X_Four);
        installTypicalPedal();
        // Removing the list after installation leaves the effect files in place without a list to
        // describe them.
        if (fault == "noList") {
            PedalFileSystem fs = m_pedal->fileSystem();
            fs.remove("FLST_SEQ.ZT2");
            m_pedal->setFileSystem(fs);
        }
        // Unplugged before the read, so the import cannot find the device at all.
        if (fault == "unplugged")
            m_loopback->unplug();
        FileSystemFaults fsFaults;
        fsFaults.corruptChecksum = fault == "checksum";
        m_pedal->setFileSystemFaults(fsFaults);
        SimulatedPedal::Faults faults;
        faults.dropOccurrence = 1;
        // Only the listing and usage rows drop replies, from the first occurrence of fsFindNext or
        // fsUsage respectively.
        faults.dropCommand = fault == "listing" ? "fsFindNext" : fault == "usage" ? "fsUsage" : QString();
        faults.dropCount = 2; // a single lost reply is asked for once more
        m_pedal->setFaults(faults);
        if (fault == "updateMode")
            m_pedal->setMode(SimulatedPedal::Mode::FirmwareUpdate);
        // The user's own selection: an effect the pedal does not carry, checked and locked.
        const int mine = availableRows(6).last();
        // Checks that one row alone and locks it, so a preserved selection can be told apart from
        // an imported one.
        for (int row = 0; row < model()->rowCount(); ++row)
            model()->setData(model()->index(row), row == mine, EffectModel::CheckedRole);
        model()->setData(model()->index(mine), true, EffectModel::LockedRole);
        QCOMPARE(checkedRows(), QVector<int>{mine});

        QCOMPARE(ThreadManager::instance()->readInstalledEffects(), result);
        // Rows that read the pedal whole replace the selection, even dropping the locked effect.
        if (ends) {
            QCOMPARE(ThreadManager::instance()->importOutcome(), int(ThreadManager::ImportReplacedSelection));
            QVERIFY(!checkedRows().contains(mine));
            return;
        }
        // Only an import that ended may replace the selection: this one left it as it was.
        QCOMPARE(ThreadManager::instance()->importOutcome(), int(ThreadManager::ImportFailed));
        // The failed import left both the single checked row and its lock untouched.
        QCOMPARE(checkedRows(), QVector<int>{mine});
        QVERIFY(effect(mine)->locked());
        // Where the import had begun to mark the pedal's effects, what the pedal holds is not
        // known now: the effect is not taken for one to upload.
        if (fault == "listing" || fault == "usage")
            QCOMPARE(effect(mine)->action(), Effect::UndefinedAction);
    }

    // A pedal posing as a real one while the library is the demo: the import deletes nothing but
    // otherwise imports as usual.
    void demoLibraryAndRealPedalDeletesNothing()
    {
        plug(DeviceManager::G1_Four);
        const QVector<int> rows = installTypicalPedal();
        SimulatedPedal::Faults faults;
        faults.posesAsRealPedal = true;
        m_pedal->setFaults(faults);
        // The names before the read are the reference: the file system must come out unchanged.
        const QStringList before = m_pedal->fileSystem().names();
        LogCapture log;
        QCOMPARE(ThreadManager::instance()->readInstalledEffects(), Midi::ok);
        QCOMPARE(m_pedal->fileSystem().names(), before);
        QCOMPARE(m_pedal->count("fsDelete"), 0);
        // The empty file, which the normal import would remove, is logged as left on the device.
        QVERIFY(log.contains("Left on the device: EMPTY.BDL"));
        // Files under library names are not the program's to restore here: kept and offered.
        const QStringList offered = {effect(rows[2])->currentEffectFile()->inDeviceFileName(),
                                     effect(rows[3])->currentEffectFile()->inDeviceFileName(), "ZZUNKNWN.ZD2"};
        // Collects kept file names in reported order: the listed-but-unused effect's file, the
        // unlisted effect's file, then the unknown ZD2 file.
        QStringList kept;
        for (const QVariant &file : ThreadManager::instance()->importFindings().value("keptFiles").toList())
            kept << file.toMap().value("name").toString();
        QCOMPARE(kept, offered);
        // Everything else is imported as usual; every file left is counted.
        QCOMPARE(checkedRows(), (QVector<int>{rows[0], rows[1]}));
        // Of the nine files before the read, all but the two installed effects count as other
        // files, giving 7: the list, two library files, the unknown, guard and lower-case files
        // and the empty one.
        QCOMPARE(model()->otherFilesInFsCountOnline(), uint(before.size() - 2));
    }

    // perBatch is how many effects each patchData exchange probes on that model.
    void firstGenerationProbe_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("perBatch");
        QTest::newRow("MS-50G") << int(DeviceManager::MS_50G) << 5;
        QTest::newRow("MS-60B") << int(DeviceManager::MS_60B) << 3;
    }
    void firstGenerationProbe()
    {
        QFETCH(int, number);
        QFETCH(int, perBatch);
        plug(DeviceManager::DeviceNumber(number));
        // Both first-generation pedals present 241 effects in the model.
        QCOMPARE(model()->rowCount(), 241);
        const QVector<int> rows = availableRows(3, 10);
        PedalPatchStore store = m_pedal->patchStore();
        // Only these effects installed, in place of the factory ones.
        store.installedEffects.clear();
        // The pedal's installed set becomes exactly the chosen rows' effect indexes, so the probe
        // should find only those.
        for (int row : rows)
            store.installedEffects.insert(effect(row)->currentEffectFile()->effectIndex());
        // The edit buffer of patch 7 is saved so the check after the probe can show the pedal
        // returned to it unchanged.
        store.select(7);
        const QByteArray patch7 = store.editBuffer;
        m_pedal->setPatchStore(store);
        QSignalSpy progress(ThreadManager::instance(), &ThreadManager::readProgressSignal);

        QCOMPARE(ThreadManager::instance()->readInstalledEffects(), Midi::ok);
        QCOMPARE(checkedRows(), rows);
        // One patchData exchange per batch, rounded up, plus one: for MS-50G (241 + 4) / 5 = 49
        // batches give 50, for MS-60B (241 + 2) / 3 = 81 give 82.
        QCOMPARE(m_pedal->count("patchData"), (241 + perBatch - 1) / perBatch + 1);
        // The pedal is back on its patch, out of editor mode.
        const PedalPatchStore after = m_pedal->patchStore();
        QCOMPARE(after.currentPatch, 7);
        QCOMPARE(after.editBuffer, patch7);
        QVERIFY(!after.editorMode);
        QCOMPARE(progress.last().at(1).toFloat(), 100.0f);
    }

    // Each row drops the reply to one command at a given occurrence and expects that result text.
    void firstGenerationRestoresOnFailure_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("occurrence");
        QTest::addColumn<QString>("result");
        QTest::newRow("patch number") << "patchNumber" << 1 << "Error requesting the current patch number";
        QTest::newRow("saving the patch") << "currentPatch" << 1 << "The response time from the device has expired";
        // The fourth currentPatch request falls during the probing rather than at the start.
        QTest::newRow("a probe") << "currentPatch" << 4 << "The response time from the device has expired";
    }
    void firstGenerationRestoresOnFailure()
    {
        QFETCH(QString, command);
        QFETCH(int, occurrence);
        QFETCH(QString, result);
        // Patch 12 is selected first so the check at the end can show it was restored.
        plug(DeviceManager::MS_70CDR);
        PedalPatchStore store = m_pedal->patchStore();
        store.select(12);
        m_pedal->setPatchStore(store);
        SimulatedPedal::Faults faults;
        faults.dropCommand = command;
        faults.dropOccurrence = occurrence;
        m_pedal->setFaults(faults);
        // The user's selection before the probe: two effects of the first probe, which the
        // pedal does not carry.
        const QVector<int> mine = availableRows(2);
        // Two effects the pedal does not carry are checked beforehand; a probe that breaks off
        // must leave them checked.
        for (int row = 0; row < model()->rowCount(); ++row)
            model()->setData(model()->index(row), mine.contains(row), EffectModel::CheckedRole);
        QCOMPARE(ThreadManager::instance()->readInstalledEffects(), result);
        // A probe that broke off part-way leaves the selection as it was.
        QCOMPARE(checkedRows(), mine);
        // However early the probe fails, editor mode is switched off exactly once and patch 12 is
        // current again.
        QCOMPARE(ThreadManager::instance()->importOutcome(), int(ThreadManager::ImportFailed));
        QVERIFY(!m_pedal->patchStore().editorMode);
        QCOMPARE(m_pedal->count("editorOff"), 1);
        QCOMPARE(m_pedal->patchStore().currentPatch, 12);
    }

    // Midi::versionIsOlder decides whether the pedal's version is older than the library's.
    void versionComparison_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("older");
        QTest::newRow("older") << "1.00" << "1.10" << true;
        QTest::newRow("text order is not number order") << "1.1" << "1.00" << true;
        QTest::newRow("equal") << "1.10" << "1.10" << false;
        QTest::newRow("newer") << "2.00" << "1.10" << false;
        // A version that is not a number or is empty is never older, so it never flags an update.
        QTest::newRow("not a number") << "x" << "1.00" << false;
        QTest::newRow("empty") << "" << "1.00" << false;
    }
    void versionComparison()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, older);
        QCOMPARE(Midi::versionIsOlder(a, b), older);
    }
};

// Runs the tests without a GUI; the .moc include is needed because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_GUILESS_MAIN(TestEffectsImport)
#include "tst_effectsimport.moc"

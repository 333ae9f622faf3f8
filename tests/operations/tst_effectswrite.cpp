// The normal-mode write through ThreadManager's blocking call, against the
// simulated pedal over the in-memory loopback and the built-in library.
#include "app/AppGlobalVariables.h"
#include "device/DeviceManager.h"
#include "library/Effect.h"
#include "library/EffectFile.h"
#include "models/EffectManager.h"
#include "models/EffectModel.h"
#include "operations/EffectsWriter.h"
#include "midi/Midi.h"
#include "midi/MidiTiming.h"
#include "operations/ThreadManager.h"
#include "libraryonpedal.h"
#include "loopbackpedal.h"
#include "logcapture.h"
#include "testsupport.h"

#include <QScopeGuard>
#include <QtTest>

using namespace LibraryOnPedal;

class TestEffectsWrite : public QObject
{
    Q_OBJECT
    std::unique_ptr<LoopbackPedal> m_loopback;
    SimulatedPedal *m_pedal = nullptr;

    EffectModel *model() const { return EffectManager::instance()->effectModel(); }
    Effect *effect(int row) const { return model()->effect(row); }
    QString pedalName(int row) const { return effect(row)->currentEffectFile()->inDeviceFileName(); }
    void check(int row, bool on) { QVERIFY(model()->setData(model()->index(row), on, EffectModel::CheckedRole)); }

    void plugG1Four(const QVector<int> &installed)
    {
        m_pedal = &m_loopback->plug(DeviceManager::G1_Four);
        m_pedal->setFileSystem(pedalWith(DeviceManager::G1_Four, installed));
    }

    // The effect list the pedal should hold for the checked rows.
    QByteArray expectedList() const { return effectListOf(checkedRows()); }

    // The file names an effect list marks in use, as the import reads them.
    static QStringList listedNames(const QByteArray &list)
    {
        QStringList names;
        for (int offset = 0; offset + 26 <= list.size(); offset += 26) {
            const QByteArray field = list.mid(offset, 13);
            const QString name = QString::fromLatin1(field.left(field.indexOf('\0') < 0 ? 13 : field.indexOf('\0')));
            if (list.at(offset + 18) == 1 && !name.isEmpty() && name != ">>>" && name != "<<<" && name != "BYPASS.ZD2")
                names << name;
        }
        return names;
    }

    // What an import would find right now: the pedal's effect list names only whole
    // files it holds, and every effect of keptRows is still there (and listed, when
    // the list is whole: a short list is the import's to refuse).
    void checkPedalListsOnlyWhatItHolds(const QVector<int> &keptRows, const QMap<QString, int> &fullSizes)
    {
        const PedalFileSystem fs = m_pedal->fileSystem();
        const QByteArray list = fs.file("FLST_SEQ.ZT2");
        const QStringList listed = listedNames(list);
        for (const QString &name : listed) {
            QVERIFY2(fs.contains(name), qPrintable("listed but missing: " + name));
            if (fullSizes.contains(name))
                QVERIFY2(fs.file(name).size() == fullSizes.value(name), qPrintable("listed but partial: " + name));
        }
        for (int row : keptRows) {
            const QString name = effect(row)->fileNameInDevice();
            QVERIFY2(fs.contains(name) && fs.file(name).size() == fullSizes.value(name), qPrintable("lost: " + name));
            if (list.size() == 8502)
                QVERIFY2(listed.contains(name), qPrintable("no longer listed: " + name));
        }
    }

    // The pedal holds rows[0..2]; rows[2] in an older version. The user keeps
    // rows[0], deletes rows[1], has rows[2] replaced and rows[3] uploaded.
    QVector<int> prepareMixedWrite()
    {
        const QVector<int> rows = availableRows(4);
        plugG1Four({rows[0], rows[1], rows[2]});
        PedalFileSystem fs = m_pedal->fileSystem();
        QVector<PedalFileSystem::ListedEffect> entries = {listed(rows[0]), listed(rows[1]), listed(rows[2])};
        entries[2].version = "0.01";
        fs.put("FLST_SEQ.ZT2", PedalFileSystem::effectList(entries));
        m_pedal->setFileSystem(fs);
        if (ThreadManager::instance()->readInstalledEffects() != Midi::ok)
            return {};
        check(rows[1], false);
        check(rows[3], true);
        if (effect(rows[2])->action() != Effect::UpdateAction || effect(rows[1])->action() != Effect::DeleteAction)
            return {};
        return rows;
    }

    QMap<QString, int> fullSizesOf(const QVector<int> &rows) const
    {
        QMap<QString, int> sizes;
        for (int row : rows)
            sizes.insert(pedalName(row), fileBytes(effect(row)).size());
        return sizes;
    }

    // After the fault: a second write without it reaches the selection, and an import agrees.
    void checkWritingAgainFinishes(const QVector<int> &selection)
    {
        ThreadManager *threads = ThreadManager::instance();
        QCOMPARE(threads->writeEffects(), Midi::ok);
        QStringList names = m_pedal->fileSystem().names();
        names.sort();
        QStringList expected = {"FLST_SEQ.ZT2", "GUARDZDL.ZT2"};
        for (int row : selection)
            expected.append(pedalName(row));
        expected.sort();
        QCOMPARE(names, expected);
        QCOMPARE(m_pedal->fileSystem().file("FLST_SEQ.ZT2").toHex(), effectListOf(selection).toHex());
        QCOMPARE(threads->readInstalledEffects(), Midi::ok);
        QCOMPARE(checkedRows(), selection);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(LogCapture::enable());
        QVERIFY(TestSupport::mountDataFiles());
        MidiTiming::setScale(0.05);
        // The library follows the model selection from here on.
        QVERIFY(model());
    }
    void init()
    {
        m_loopback = std::make_unique<LoopbackPedal>();
        AppGlobalVariables::instance()->setCheckForNewerVersionOfEffects(true);
        AppGlobalVariables::instance()->setCheckForSmallerSizeEffects(true);
        AppGlobalVariables::instance()->setCurrentDeviceIndex(DeviceManager::G1_Four);
        AppGlobalVariables::instance()->setIsNormalMode(true);
    }
    void cleanup()
    {
        m_pedal = nullptr;
        m_loopback.reset();
    }

    void roundTrip()
    {
        const QVector<int> rows = availableRows(6);
        plugG1Four({rows[0], rows[1], rows[2]});
        ThreadManager *threads = ThreadManager::instance();
        QCOMPARE(threads->readInstalledEffects(), Midi::ok);
        QCOMPARE(checkedRows(), (QVector<int>{rows[0], rows[1], rows[2]}));

        check(rows[1], false);
        check(rows[3], true);
        check(rows[5], true);
        QCOMPARE(effect(rows[1])->action(), Effect::DeleteAction);
        QCOMPARE(effect(rows[3])->action(), Effect::UploadAction);
        const QByteArray guard = m_pedal->fileSystem().file("GUARDZDL.ZT2");

        QCOMPARE(threads->writeEffects(), Midi::ok);
        const QVector<int> selection = {rows[0], rows[2], rows[3], rows[5]};
        QCOMPARE(checkedRows(), selection);
        // Every step done: no action is left, whether the effect stays or went.
        for (int row = 0; row < model()->rowCount(); ++row)
            QCOMPARE(effect(row)->action(), Effect::NoneAction);
        QCOMPARE(model()->forUploadEffectsCountOnline(), 0);
        QCOMPARE(model()->forDeleteEffectsCountOnline(), 0);

        const PedalFileSystem fs = m_pedal->fileSystem();
        QStringList names = fs.names();
        names.sort();
        QStringList expected = {"FLST_SEQ.ZT2", "GUARDZDL.ZT2"};
        for (int row : selection)
            expected.append(pedalName(row));
        expected.sort();
        QCOMPARE(names, expected);
        QCOMPARE(fs.file("FLST_SEQ.ZT2").toHex(), expectedList().toHex());
        QCOMPARE(fs.file("GUARDZDL.ZT2"), guard);
        QCOMPARE(fs.file(pedalName(rows[0])), fileBytes(effect(rows[0])));
        // An uploaded built-in effect carries its type number at byte 95.
        const QByteArray uploaded = fs.file(pedalName(rows[3]));
        QCOMPARE(uploaded.size(), fileBytes(effect(rows[3])).size());
        QCOMPARE(int(quint8(uploaded.at(95))),
                 int(EffectManager::instance()->typeNumberByTypeName().value(effect(rows[3])->type(), 0)));
        QCOMPARE(effect(rows[3])->fileNameInDevice(), pedalName(rows[3]));
        QCOMPARE(effect(rows[3])->pageSizeInDevice(), effect(rows[3])->currentEffectFile()->pageSize());

        // Reading the pedal again shows exactly the new selection.
        QCOMPARE(threads->readInstalledEffects(), Midi::ok);
        QCOMPARE(checkedRows(), selection);
        QCOMPARE(m_pedal->fileSystem().count(), 6);
    }

    void countsDeletionsUpdatesAndUploads()
    {
        const QVector<int> rows = availableRows(6);
        plugG1Four({rows[0], rows[1], rows[2]});
        // rows[2]'s copy on the pedal is older than the library's.
        PedalFileSystem fs = m_pedal->fileSystem();
        QVector<PedalFileSystem::ListedEffect> entries = {listed(rows[0]), listed(rows[1]), listed(rows[2])};
        entries[2].version = "0.01";
        fs.put("FLST_SEQ.ZT2", PedalFileSystem::effectList(entries));
        m_pedal->setFileSystem(fs);
        ThreadManager *threads = ThreadManager::instance();
        QCOMPARE(threads->readInstalledEffects(), Midi::ok);
        QCOMPARE(effect(rows[2])->action(), Effect::UpdateAction);
        check(rows[0], false);
        check(rows[1], false);
        check(rows[3], true);
        check(rows[4], true);
        QCOMPARE(model()->forDeleteEffectsCountOnline() + model()->forUpdateEffectsCountOnline(), 3);

        QSignalSpy progress(threads, &ThreadManager::writeDoubleProgressSignal);
        LogCapture log;
        QCOMPARE(threads->writeEffects(), Midi::ok);

        QStringList bottoms;
        for (const QList<QVariant> &report : progress)
            bottoms.append(report.at(2).toString());
        const int firstWrite = bottoms.indexOf(QStringLiteral("Total progress: 2 of 5"));
        QVERIFY(firstWrite > 0);
        QVERIFY(bottoms.contains(QStringLiteral("Total progress: 0 of 5")));
        QVERIFY(!bottoms.contains(QStringLiteral("Total progress: 3 of 5")) || bottoms.indexOf("Total progress: 3 of 5") > firstWrite);
        QCOMPARE(progress.last().at(0).toString(), QStringLiteral("Writing completed"));
        QCOMPARE(progress.last().at(2).toString(), QStringLiteral("Total progress: 5 of 5"));
        QCOMPARE(progress.last().at(3).toFloat(), 1.0f);
        // Every bottom value stays within the whole write and never goes back.
        float last = 0;
        for (const QList<QVariant> &report : progress) {
            QVERIFY(report.at(3).toFloat() >= last);
            last = report.at(3).toFloat();
        }

        QCOMPARE(effect(rows[2])->action(), Effect::NoneAction);
        QVERIFY(!effect(rows[2])->versionUpdateAvailable());
        QCOMPARE(effect(rows[2])->versionInDevice(), effect(rows[2])->currentEffectFile()->version());
        // The old list, the list without the deleted and replaced effects, and the three effects.
        QCOMPARE(m_pedal->count("fsDelete"), 2 + 3);

        const QStringList lines = log.lines();
        const QStringList head = {"- Start writing in normal mode!", "Connect to device...",
                                  "Connect to device - COMPLTETE\n", "onPcMode - COMPLTETE\n",
                                  "Check device mode ...", "Device in normal mode",
                                  "Keeping for undo what the write removes",
                                  "FLST_SEQ.ZT2 kept as last read or written", "Making FLST_SEQ.ZT2",
                                  "Making FLST_SEQ.ZT2 - completed", "Deleting FLST_SEQ.ZT2",
                                  "Deleting FLST_SEQ.ZT2 - completed", "Writing FLST_SEQ.ZT2",
                                  "Writing FLST_SEQ.ZT2 - completed"};
        const int start = lines.indexOf(head.first());
        QVERIFY(start >= 0);
        QStringList written;
        for (const QString &line : lines.mid(start))
            if (!line.startsWith("midi") && !line.startsWith("in") && !line.startsWith("out") && line != "model checked"
                && !line.startsWith("Kept for undo in "))
                written.append(line);
        QCOMPARE(written.mid(0, head.size()), head);
        // The undo folder is saved before the first change.
        const int kept = lines.indexOf(QRegularExpression("^Kept for undo in .*"));
        QVERIFY(kept > start && kept < lines.indexOf("Making FLST_SEQ.ZT2", start));
        QCOMPARE(written.filter("Deleting file: ").size(), 3);
        QCOMPARE(written.filter("Writing file: ").size(), 3);
        // The final list follows the last upload, and each list is read back.
        QCOMPARE(written.filter("Writing FLST_SEQ.ZT2 - completed").size(), 2);
        QCOMPARE(written.filter("Checking FLST_SEQ.ZT2 - completed").size(), 2);
        QVERIFY(written.lastIndexOf("Writing FLST_SEQ.ZT2") > written.lastIndexOf(QRegularExpression("^Writing file: ")));
        QVERIFY(written.contains("Deleting file: " + pedalName(rows[2])));
        QVERIFY(written.indexOf("Writing file: " + pedalName(rows[2])) > written.indexOf("Deleting file: " + pedalName(rows[2])));
    }

    void onlyDeletionsSendNoFileData()
    {
        const QVector<int> rows = availableRows(2);
        plugG1Four(rows);
        ThreadManager *threads = ThreadManager::instance();
        QCOMPARE(threads->readInstalledEffects(), Midi::ok);
        check(rows[0], false);
        QSignalSpy progress(threads, &ThreadManager::writeDoubleProgressSignal);
        QCOMPARE(threads->writeEffects(), Midi::ok);
        // Only effect lists are written: one without the deleted effect, then the final one.
        QCOMPARE(m_pedal->count("fsOpenWrite"), 2);
        for (int i = 0; i + 1 < progress.size(); ++i)
            QVERIFY(progress.at(i).at(3).toFloat() < 1.0f || progress.at(i).at(2).toString() == "Total progress: 1 of 1");
        QCOMPARE(progress.last().at(3).toFloat(), 1.0f);
        QCOMPARE(m_pedal->fileSystem().names(), (QStringList{"GUARDZDL.ZT2", pedalName(rows[1]), "FLST_SEQ.ZT2"}));
    }

    void interruptedWriteIsFinishedByWritingAgain()
    {
        const QVector<int> rows = availableRows(4);
        plugG1Four({rows[0]});
        ThreadManager *threads = ThreadManager::instance();
        QCOMPARE(threads->readInstalledEffects(), Midi::ok);
        check(rows[0], false);
        check(rows[1], true);
        check(rows[2], true);
        // The reply to a chunk of the second uploaded file is lost.
        const int chunksOfFirst = (fileBytes(effect(rows[1])).size() + 511) / 512;
        SimulatedPedal::Faults faults;
        faults.dropCommand = "fsWriteChunk";
        faults.dropOccurrence = 17 + chunksOfFirst + 2;
        m_pedal->setFaults(faults);

        // The user is told the pedal still works and Write finishes the rest.
        QCOMPARE(threads->writeEffects(),
                 QStringLiteral("The response time from the device has expired\n") + EffectsWriter::partWayAdvice());
        QVERIFY(!m_pedal->fileSystem().contains(pedalName(rows[2])));
        QVERIFY(m_pedal->fileSystem().contains(pedalName(rows[1])));
        QCOMPARE(effect(rows[1])->action(), Effect::NoneAction);
        QCOMPARE(effect(rows[2])->action(), Effect::UploadAction);
        // The pedal's list still names only what stays: the final list follows the last upload.
        QCOMPARE(m_pedal->fileSystem().file("FLST_SEQ.ZT2"), effectListOf({}));

        m_pedal->setFaults(SimulatedPedal::Faults());
        QCOMPARE(threads->writeEffects(), Midi::ok);
        QCOMPARE(effect(rows[2])->action(), Effect::NoneAction);
        QStringList names = m_pedal->fileSystem().names();
        names.sort();
        QStringList expected = {"FLST_SEQ.ZT2", "GUARDZDL.ZT2", pedalName(rows[1]), pedalName(rows[2])};
        expected.sort();
        QCOMPARE(names, expected);
    }

    // A file left on the pedal under the name about to be written (the pedal made
    // it before its reply to the opening got lost, or the write broke off mid-file)
    // is replaced, instead of blocking every later write of that name.
    void leftoverFileOfTheSameName_data()
    {
        QTest::addColumn<QString>("leftover");
        QTest::newRow("open reply lost") << "lostOpenReply";
        QTest::newRow("empty file") << "empty";
        QTest::newRow("partly written file") << "partial";
    }
    void leftoverFileOfTheSameName()
    {
        QFETCH(QString, leftover);
        const QVector<int> rows = availableRows(2);
        plugG1Four({rows[0]});
        ThreadManager *threads = ThreadManager::instance();
        QCOMPARE(threads->readInstalledEffects(), Midi::ok);
        check(rows[1], true);
        const QString name = pedalName(rows[1]);
        const int fullSize = fileBytes(effect(rows[1])).size();

        if (leftover == "lostOpenReply") {
            // Nothing is deleted, so the effect file is the first one opened.
            SimulatedPedal::Faults faults;
            faults.dropCommand = "fsOpenWrite";
            faults.dropOccurrence = 1;
            m_pedal->setFaults(faults);
            QCOMPARE(threads->writeEffects(),
                     QStringLiteral("Error writing file: the device did not answer when the file name was set\n")
                         + EffectsWriter::partWayAdvice());
            // The writer found the empty file its unanswered request made and removed it.
            QVERIFY(!m_pedal->fileSystem().contains(name));
            m_pedal->setFaults(SimulatedPedal::Faults());
        } else {
            PedalFileSystem fs = m_pedal->fileSystem();
            fs.put(name, leftover == "empty" ? QByteArray() : fileBytes(effect(rows[1])).left(1500));
            m_pedal->setFileSystem(fs);
        }
        QCOMPARE(effect(rows[1])->action(), Effect::UploadAction);

        LogCapture log;
        QCOMPARE(threads->writeEffects(), Midi::ok);
        QCOMPARE(log.contains("Deleted a leftover file of that name: " + name), leftover != "lostOpenReply");
        QCOMPARE(m_pedal->fileSystem().file(name).size(), fullSize);
        QCOMPARE(m_pedal->fileSystem().file("FLST_SEQ.ZT2"), expectedList());
        QCOMPARE(m_pedal->fileSystem().count(), 4);
        QCOMPARE(effect(rows[1])->action(), Effect::NoneAction);
        QCOMPARE(threads->readInstalledEffects(), Midi::ok);
        QCOMPARE(checkedRows(), (QVector<int>{rows[0], rows[1]}));
    }

    // A full file system refuses the opening too: nothing is deleted, not even the
    // effect list, which is replaced only after the last upload.
    void fullFileSystemDeletesNothing()
    {
        const QVector<int> rows = availableRows(2);
        plugG1Four({rows[0]});
        QCOMPARE(ThreadManager::instance()->readInstalledEffects(), Midi::ok);
        check(rows[1], true);
        FileSystemFaults fsFaults;
        fsFaults.refuseWrite = true;
        m_pedal->setFileSystemFaults(fsFaults);
        const QStringList before = m_pedal->fileSystem().names();
        m_pedal->resetCounters();
        QCOMPARE(ThreadManager::instance()->writeEffects(),
                 QStringLiteral("Error writing file %1: bad file name or the file exists\n").arg(pedalName(rows[1]))
                     + EffectsWriter::partWayAdvice());
        QCOMPARE(m_pedal->fileSystem().names(), before);
        QCOMPARE(m_pedal->count("fsOpenWrite"), 1);
        QCOMPARE(m_pedal->count("fsDelete"), 1); // of a leftover of the name: there is none
    }

    void lostDeleteAnswerIsNotAFailure()
    {
        const QVector<int> rows = availableRows(1);
        plugG1Four(rows);
        PedalFileSystem fs = m_pedal->fileSystem();
        QVector<PedalFileSystem::ListedEffect> entries = {listed(rows[0])};
        entries[0].version = "0.01";
        fs.put("FLST_SEQ.ZT2", PedalFileSystem::effectList(entries));
        m_pedal->setFileSystem(fs);
        ThreadManager *threads = ThreadManager::instance();
        QCOMPARE(threads->readInstalledEffects(), Midi::ok);
        QCOMPARE(effect(rows[0])->action(), Effect::UpdateAction);
        // The pedal deletes the old copy, but its answer is lost: the file is
        // gone all the same, so the write goes on.
        SimulatedPedal::Faults faults;
        faults.dropCommand = "fsDelete";
        faults.dropOccurrence = 2;
        m_pedal->setFaults(faults);
        QCOMPARE(threads->writeEffects(), Midi::ok);
        QVERIFY(m_pedal->fileSystem().contains(pedalName(rows[0])));
        QCOMPARE(effect(rows[0])->action(), Effect::NoneAction);
    }

    void failures_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("result");
        QTest::newRow("in update mode") << "updateMode" << "Device is not in normal mode, end write";
        QTest::newRow("in an unknown mode") << "mode" << "Device is in unknown mode";
        // Silent from the upload on.
        QTest::newRow("silent after the mode query")
            << "silent" << "The response time from the device has expired\n" + EffectsWriter::partWayAdvice();
        // Silent once the uploaded file is opened.
        QTest::newRow("silent from the upload on")
            << "silentUpload" << "The response time from the device has expired\n" + EffectsWriter::partWayAdvice();
        // Silent before anything changed, the list not known since the mode changed: what the
        // write would remove cannot be kept for undo, so nothing is sent.
        QTest::newRow("silent while keeping the list for undo")
            << "silentUnknownList"
            << "The write was stopped before anything on the pedal changed: FLST_SEQ.ZT2 could not be read from the "
               "pedal to keep it for undo (No answer from device - Get File List). Check the connection and write again.";
        // Refused at the upload: the user is told the pedal still works and Write finishes the rest.
        QTest::newRow("file system full") << "full"
                                          << "Error writing file %1: bad file name or the file exists\n"
                                                 + EffectsWriter::partWayAdvice();
        QTest::newRow("pc mode unanswered") << "pcMode" << "The response time from the device has expired";
    }
    void failures()
    {
        QFETCH(QString, fault);
        QFETCH(QString, result);
        const QVector<int> rows = availableRows(2);
        plugG1Four({rows[0]});
        QCOMPARE(ThreadManager::instance()->readInstalledEffects(), Midi::ok);
        check(rows[1], true);
        SimulatedPedal::Faults faults;
        faults.dropOccurrence = 1;
        if (fault == "mode")
            faults.modeCode = 0x05;
        if (fault == "updateMode")
            faults.modeCode = 0x00;
        // Port check, PC mode and mode query are answered, nothing after them.
        if (fault == "silent" || fault == "silentUnknownList")
            faults.answerLimit = 3;
        if (fault == "silentUnknownList") {
            AppGlobalVariables::instance()->setIsNormalMode(false);
            AppGlobalVariables::instance()->setIsNormalMode(true);
        }
        if (fault == "pcMode")
            faults.dropCommand = "pcModeOn";
        // The pedal falls silent once it has opened the uploaded file.
        if (fault == "silentUpload") {
            SimulatedPedal *pedal = m_pedal;
            const QString uploaded = pedalName(rows[1]);
            m_loopback->bus().setSendHook([pedal, uploaded](int, const MidiMessage &) {
                if (!pedal->fileSystem().contains(uploaded))
                    return;
                SimulatedPedal::Faults silent;
                silent.silent = true;
                pedal->setFaults(silent);
            });
        }
        const auto unhook = qScopeGuard([this] { m_loopback->bus().setSendHook({}); });
        m_pedal->setFaults(faults);
        FileSystemFaults fsFaults;
        fsFaults.refuseWrite = fault == "full";
        m_pedal->setFileSystemFaults(fsFaults);
        LogCapture log;
        if (result.contains("%1"))
            result = result.arg(pedalName(rows[1]));
        QCOMPARE(ThreadManager::instance()->writeEffects(), result);
        QVERIFY(log.contains("Error: " + result));
        QCOMPARE(effect(rows[1])->action(), Effect::UploadAction);
    }

    // A reply lost at each step of a write that deletes, replaces and uploads: at
    // no moment does the pedal's list name a file it lacks, and nothing the user
    // keeps goes missing. Where a step can be repeated safely the write finishes.
    void lostReplyAtEachStep_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("finishes");
        QTest::newRow("open: list without the deletions") << "fsOpenWrite" << "first list" << false;
        QTest::newRow("open: replaced effect") << "fsOpenWrite" << "replaced" << false;
        QTest::newRow("open: uploaded effect") << "fsOpenWrite" << "uploaded" << false;
        QTest::newRow("open: final list") << "fsOpenWrite" << "final list" << true;
        QTest::newRow("chunk: list without the deletions") << "fsWriteChunk" << "first list" << false;
        QTest::newRow("chunk: replaced effect") << "fsWriteChunk" << "replaced" << false;
        QTest::newRow("chunk: uploaded effect") << "fsWriteChunk" << "uploaded" << false;
        QTest::newRow("chunk: final list") << "fsWriteChunk" << "final list" << true;
        QTest::newRow("delete: old list") << "fsDelete" << "first list" << true;
        QTest::newRow("delete: deleted effect") << "fsDelete" << "deleted" << true;
        QTest::newRow("delete: replaced effect") << "fsDelete" << "replaced" << true;
        QTest::newRow("delete: list before the final one") << "fsDelete" << "final list" << true;
        QTest::newRow("read: check of the first list") << "fsRead" << "first list" << true;
        QTest::newRow("read: check of the final list") << "fsRead" << "final list" << true;
    }
    void lostReplyAtEachStep()
    {
        QFETCH(QString, command);
        QFETCH(QString, step);
        QFETCH(bool, finishes);
        const QVector<int> rows = prepareMixedWrite();
        QCOMPARE(rows.size(), 4);
        const int listChunks = (8502 + 511) / 512;
        const int replacedChunks = (fileBytes(effect(rows[2])).size() + 511) / 512;
        const int uploadedChunks = (fileBytes(effect(rows[3])).size() + 511) / 512;
        // The order of a write: list without rows[1] and rows[2] (written, read back),
        // rows[1] and rows[2] deleted, rows[2] and rows[3] written, final list.
        const QMap<QString, QMap<QString, int>> occurrences = {
            {"fsOpenWrite", {{"first list", 1}, {"replaced", 2}, {"uploaded", 3}, {"final list", 4}}},
            {"fsWriteChunk",
             {{"first list", listChunks / 2},
              {"replaced", listChunks + 1},
              {"uploaded", listChunks + replacedChunks + uploadedChunks},
              {"final list", 2 * listChunks + replacedChunks + uploadedChunks}}},
            {"fsDelete", {{"first list", 1}, {"deleted", 2}, {"replaced", 3}, {"final list", 4}}},
            {"fsRead", {{"first list", listChunks}, {"final list", listChunks + 1}}}};
        const QMap<QString, int> sizes = fullSizesOf(rows);
        SimulatedPedal::Faults faults;
        faults.dropCommand = command;
        faults.dropOccurrence = occurrences.value(command).value(step);
        m_pedal->resetCounters();
        m_pedal->setFaults(faults);

        const QString result = ThreadManager::instance()->writeEffects();
        QVERIFY(m_pedal->count(command) >= faults.dropOccurrence);
        QCOMPARE(result == Midi::ok, finishes);
        m_pedal = &m_loopback->replug();
        checkPedalListsOnlyWhatItHolds({rows[0]}, sizes);
        if (finishes)
            QCOMPARE(m_pedal->fileSystem().file("FLST_SEQ.ZT2").toHex(),
                     effectListOf({rows[0], rows[2], rows[3]}).toHex());
        // Reconnecting imports at once: the kept effect is found and stays.
        QCOMPARE(ThreadManager::instance()->readInstalledEffects(), Midi::ok);
        QVERIFY(checkedRows().contains(rows[0]));
        QVERIFY(m_pedal->fileSystem().contains(pedalName(rows[0])));
        for (int row : {rows[0], rows[1], rows[2], rows[3]})
            model()->setData(model()->index(row), row != rows[1], EffectModel::CheckedRole);
        checkWritingAgainFinishes({rows[0], rows[2], rows[3]});
    }

    // The write breaks off anywhere: the pedal stops answering after a number of replies
    // (it still carries out what it is sent; a write takes about 345 replies), or it is
    // pulled off in the middle of a file (what it took stays). Either way the pedal's list
    // names only what it holds, and writing again finishes the job.
    void writeInterrupted_data()
    {
        QTest::addColumn<int>("answers"); // -1: no limit
        QTest::addColumn<int>("chunks");  // -1: no limit
        for (int answers = 3; answers < 330; answers += 19)
            QTest::addRow("stops answering after %d answers", answers) << answers << -1;
        // The write moves about 60 chunks in all.
        for (int chunks = 1; chunks < 60; chunks += 7)
            QTest::addRow("pulled off after %d chunks", chunks) << -1 << chunks;
    }
    void writeInterrupted()
    {
        QFETCH(int, answers);
        QFETCH(int, chunks);
        const QVector<int> rows = prepareMixedWrite();
        QCOMPARE(rows.size(), 4);
        const QMap<QString, int> sizes = fullSizesOf(rows);
        SimulatedPedal::Faults faults;
        faults.answerLimit = answers;
        m_pedal->setFaults(faults);
        FileSystemFaults fsFaults;
        fsFaults.silentAfterChunks = chunks;
        m_pedal->setFileSystemFaults(fsFaults);
        const QString result = ThreadManager::instance()->writeEffects();
        // The fault struck: the write did not get through.
        QVERIFY2(result != Midi::ok && !result.trimmed().isEmpty(), qPrintable(result));
        m_pedal = &m_loopback->replug();
        checkPedalListsOnlyWhatItHolds({rows[0]}, sizes);
        checkWritingAgainFinishes({rows[0], rows[2], rows[3]});
    }

    // The model follows the write on its own thread, one finished file at a time and
    // in the order the files were done: a write that stops part-way leaves the
    // effects whose files are done marked done and the others with their action.
    void modelFollowsEachFinishedFile_data()
    {
        QTest::addColumn<QString>("lostChunk"); // whose chunk reply is lost
        QTest::addColumn<int>("done");          // effects done before the stop: deleted, replaced, uploaded
        QTest::newRow("in the first list") << "list" << 0;
        QTest::newRow("in the replaced file") << "replaced" << 1;
        QTest::newRow("in the uploaded file") << "uploaded" << 2;
        QTest::newRow("no fault") << "" << 3;
    }
    void modelFollowsEachFinishedFile()
    {
        QFETCH(QString, lostChunk);
        QFETCH(int, done);
        const QVector<int> rows = prepareMixedWrite();
        QCOMPARE(rows.size(), 4);
        // The list takes 17 chunks; a lost reply to the second chunk of a file ends the write.
        const int listChunks = 17;
        const int replacedChunks = (fileBytes(effect(rows[2])).size() + 511) / 512;
        const QMap<QString, int> occurrence = {
            {"list", 2}, {"replaced", listChunks + 2}, {"uploaded", listChunks + replacedChunks + 2}};
        if (!lostChunk.isEmpty()) {
            SimulatedPedal::Faults faults;
            faults.dropCommand = "fsWriteChunk";
            faults.dropOccurrence = occurrence.value(lostChunk);
            m_pedal->setFaults(faults);
        }
        const QVector<int> steps = {rows[1], rows[2], rows[3]};
        const QVector<Effect::Action> before = {Effect::DeleteAction, Effect::UpdateAction, Effect::UploadAction};
        QVector<int> finished;
        bool onModelThread = true;
        const QMetaObject::Connection watch =
            connect(model(), &QAbstractItemModel::dataChanged, this, [&](const QModelIndex &topLeft) {
                onModelThread = onModelThread && QThread::currentThread() == model()->thread();
                const int row = topLeft.row();
                if (effect(row)->action() == Effect::NoneAction && steps.contains(row) && !finished.contains(row))
                    finished.append(row);
            }, Qt::DirectConnection);
        const auto unwatch = qScopeGuard([watch] { disconnect(watch); });

        const QString result = ThreadManager::instance()->writeEffects();
        QCOMPARE(result == Midi::ok, done == steps.size());
        QVERIFY(onModelThread);
        QCOMPARE(finished, steps.mid(0, done));
        for (int i = 0; i < steps.size(); ++i)
            QCOMPARE(effect(steps[i])->action(), i < done ? Effect::NoneAction : before[i]);
        // What the model says is what the pedal holds.
        const PedalFileSystem fs = m_pedal->fileSystem();
        QCOMPARE(fs.contains(pedalName(rows[1])), done < 1);
        QCOMPARE(fs.contains(pedalName(rows[3])) && fs.file(pedalName(rows[3])) == fileBytes(effect(rows[3])), done > 2);
        if (done >= 2)
            QCOMPARE(effect(rows[2])->versionInDevice(), effect(rows[2])->currentEffectFile()->version());
        m_pedal->setFaults(SimulatedPedal::Faults());
        checkWritingAgainFinishes({rows[0], rows[2], rows[3]});
    }

    // Reading the list back fails every time: the list was acknowledged chunk by
    // chunk and stays; the write says it could not check it and goes no further.
    void listThatCannotBeReadBack()
    {
        const QVector<int> rows = prepareMixedWrite();
        QCOMPARE(rows.size(), 4);
        // From the first file opened for writing on (what the write removes is kept for undo by then).
        SimulatedPedal *pedal = m_pedal;
        m_loopback->bus().setSendHook([pedal](int, const MidiMessage &) {
            if (pedal->count("fsOpenWrite") == 0 || pedal->fileSystemFaults().corruptChecksum)
                return;
            FileSystemFaults fsFaults;
            fsFaults.corruptChecksum = true;
            pedal->setFileSystemFaults(fsFaults);
        });
        const QString result = ThreadManager::instance()->writeEffects();
        m_loopback->bus().setSendHook({});
        QVERIFY2(result.contains("could not be read back"), qPrintable(result));
        const PedalFileSystem fs = m_pedal->fileSystem();
        QCOMPARE(fs.file("FLST_SEQ.ZT2").toHex(), effectListOf({rows[0]}).toHex());
        // Nothing was deleted after the list that could not be checked.
        QVERIFY(fs.contains(pedalName(rows[1])));
        QVERIFY(fs.contains(pedalName(rows[2])));
        QCOMPARE(m_pedal->count("fsOpenWrite"), 1);
        m_pedal->setFileSystemFaults(FileSystemFaults());
        checkWritingAgainFinishes({rows[0], rows[2], rows[3]});
    }

    // A kept effect is listed under the name the pedal has for its file, even when
    // the chosen file of the library would carry another.
    void keptEffectKeepsItsNameOnThePedal()
    {
        const QVector<int> rows = availableRows(2);
        plugG1Four({rows[0], rows[1]});
        QCOMPARE(ThreadManager::instance()->readInstalledEffects(), Midi::ok);
        EffectFile *file = effect(rows[0])->currentEffectFile();
        const QString ownName = file->inDeviceFileName();
        file->setInDeviceFileName(QStringLiteral("RENAMED.ZD2"));
        check(rows[1], false);
        const QString result = ThreadManager::instance()->writeEffects();
        file->setInDeviceFileName(ownName);
        QCOMPARE(result, Midi::ok);
        QCOMPARE(listedNames(m_pedal->fileSystem().file("FLST_SEQ.ZT2")), QStringList{ownName});
        QVERIFY(m_pedal->fileSystem().contains(ownName));
        QCOMPARE(ThreadManager::instance()->readInstalledEffects(), Midi::ok);
        QCOMPARE(checkedRows(), QVector<int>{rows[0]});
    }

    // An effect the pedal model cannot take is never uploaded, whatever its stored
    // action; one on the pedal whose newer file it cannot take keeps its old file.
    void unavailableEffectsAreNeverWritten()
    {
        const QVector<int> rows = availableRows(2);
        plugG1Four(rows);
        PedalFileSystem fs = m_pedal->fileSystem();
        QVector<PedalFileSystem::ListedEffect> entries = {listed(rows[0]), listed(rows[1])};
        entries[1].version = "0.01";
        fs.put("FLST_SEQ.ZT2", PedalFileSystem::effectList(entries));
        m_pedal->setFileSystem(fs);
        QCOMPARE(ThreadManager::instance()->readInstalledEffects(), Midi::ok);
        QCOMPARE(effect(rows[1])->action(), Effect::UpdateAction);
        int unavailable = -1;
        for (int row = 0; row < model()->rowCount() && unavailable < 0; ++row)
            if (!effect(row)->available() && effect(row)->currentEffectFile())
                unavailable = row;
        QVERIFY(unavailable >= 0);
        const QString unavailableName = pedalName(unavailable);
        const QString keptName = pedalName(rows[1]);
        auto restore = qScopeGuard([&] {
            model()->setData(model()->index(unavailable), true, EffectModel::AvailableRole);
            check(unavailable, false);
            EffectManager::instance()->recountCheckedEffectsPageSize();
        });
        // Checked while it looked available (as a list file used to leave it), then recounted.
        model()->setData(model()->index(unavailable), true, EffectModel::AvailableRole);
        check(unavailable, true);
        model()->setData(model()->index(unavailable), false, EffectModel::AvailableRole);
        model()->setData(model()->index(rows[1]), false, EffectModel::AvailableRole);
        QCOMPARE(effect(unavailable)->action(), Effect::UploadAction);

        LogCapture log;
        QCOMPARE(ThreadManager::instance()->writeEffects(), Midi::ok);
        QVERIFY(log.contains("Not written, the pedal cannot take it: " + effect(unavailable)->name()));
        const PedalFileSystem after = m_pedal->fileSystem();
        QVERIFY(!after.contains(unavailableName));
        QCOMPARE(after.file(keptName), fileBytes(effect(rows[1])));
        QStringList expected = {pedalName(rows[0]), keptName};
        QStringList listedNow = listedNames(after.file("FLST_SEQ.ZT2"));
        expected.sort();
        listedNow.sort();
        QCOMPARE(listedNow, expected);
        QCOMPARE(m_pedal->count("fsDelete"), 1); // the old list only
    }

    // Two effects that would share one file on the pedal stop the write before the
    // pedal is asked anything (not even the port check): the message names both.
    void duplicateNamesStopTheWrite_data()
    {
        QTest::addColumn<QString>("clash");
        QTest::newRow("two uploads") << "uploads";
        QTest::newRow("an upload and a kept effect") << "kept";
        QTest::newRow("names differing in case") << "case";
    }
    void duplicateNamesStopTheWrite()
    {
        QFETCH(QString, clash);
        const QVector<int> rows = availableRows(3);
        plugG1Four({rows[0]});
        QCOMPARE(ThreadManager::instance()->readInstalledEffects(), Midi::ok);
        check(rows[1], true);
        check(rows[2], true);
        EffectFile *file = effect(rows[2])->currentEffectFile();
        const QString ownName = file->inDeviceFileName();
        const int other = clash == "kept" ? rows[0] : rows[1];
        file->setInDeviceFileName(clash == "case" ? pedalName(other).toLower() : pedalName(other));
        const PedalFileSystem before = m_pedal->fileSystem();
        m_pedal->resetCounters();
        const QString result = ThreadManager::instance()->writeEffects();
        file->setInDeviceFileName(ownName);
        QVERIFY2(result.contains("\"" + effect(other)->name() + "\"") && result.contains("\"" + effect(rows[2])->name() + "\""),
                 qPrintable(result));
        QCOMPARE(m_pedal->counters().requests, 0);
        QCOMPARE(m_pedal->fileSystem().names(), before.names());
        QCOMPARE(effect(rows[1])->action(), Effect::UploadAction);
        QCOMPARE(effect(rows[2])->action(), Effect::UploadAction);
    }

    // An import that failed leaves the model without knowledge of the pedal: a
    // write then could list too little, so it is refused before the pedal is asked.
    // (A pedal without an effect list is not a failed import: see tst_importsafety.)
    void writeAfterAFailedImportIsRefused_data()
    {
        QTest::addColumn<QString>("lostReply");
        QTest::newRow("the effect list's entry") << "fsFindFirst";
        QTest::newRow("the usage, after every file was seen") << "fsUsage";
    }
    void writeAfterAFailedImportIsRefused()
    {
        QFETCH(QString, lostReply);
        const QVector<int> rows = availableRows(2);
        plugG1Four({rows[0]});
        const PedalFileSystem fs = m_pedal->fileSystem();
        SimulatedPedal::Faults faults;
        faults.dropCommand = lostReply;
        faults.dropOccurrence = 1;
        faults.dropCount = 100;
        m_pedal->setFaults(faults);
        // Nothing selected before the import; the failed import leaves it so.
        for (int row = 0; row < model()->rowCount(); ++row)
            model()->setData(model()->index(row), false, EffectModel::CheckedRole);
        QVERIFY(ThreadManager::instance()->readInstalledEffects() != Midi::ok);
        QCOMPARE(model()->checkedEffectsCount(), 0);
        m_pedal->setFaults(SimulatedPedal::Faults());
        check(rows[1], true);
        m_pedal->resetCounters();
        const QString result = ThreadManager::instance()->writeEffects();
        QVERIFY2(result.contains("have not been read"), qPrintable(result));
        QCOMPARE(m_pedal->counters().requests, 0);
        QCOMPARE(m_pedal->fileSystem().names(), fs.names());
    }

    void demoBytesAreNotSentToARealPedal()
    {
        const QVector<int> rows = availableRows(2);
        plugG1Four({rows[0]});
        QCOMPARE(ThreadManager::instance()->readInstalledEffects(), Midi::ok);
        check(rows[1], true);
        SimulatedPedal::Faults faults;
        faults.posesAsRealPedal = true;
        m_pedal->setFaults(faults);
        const PedalFileSystem before = m_pedal->fileSystem();
        m_pedal->resetCounters();
        const QString result = ThreadManager::instance()->writeEffects();
        QVERIFY2(result.contains("demonstration library"), qPrintable(result));
        // Nothing but the port check reached the pedal.
        QCOMPARE(m_pedal->counters().requests, 1);
        QCOMPARE(m_pedal->count("identity"), 1);
        QCOMPARE(m_pedal->fileSystem().names(), before.names());
        QCOMPARE(effect(rows[1])->action(), Effect::UploadAction);
    }

    void writesAtRealTiming()
    {
        MidiTiming::setScale(1.0);
        const QVector<int> rows = availableRows(2);
        plugG1Four({rows[0]});
        QCOMPARE(ThreadManager::instance()->readInstalledEffects(), Midi::ok);
        check(rows[1], true);
        QCOMPARE(ThreadManager::instance()->writeEffects(), Midi::ok);
        QCOMPARE(m_pedal->fileSystem().file("FLST_SEQ.ZT2"), expectedList());
        QVERIFY(m_pedal->fileSystem().contains(pedalName(rows[1])));
        MidiTiming::setScale(0.05);
    }
};

QTEST_GUILESS_MAIN(TestEffectsWrite)
#include "tst_effectswrite.moc"

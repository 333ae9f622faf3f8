// The normal-mode write through ThreadManager's blocking call, against the
// simulated pedal over the in-memory loopback and the built-in library.
#include "AppGlobalVaribles.h"
#include "DeviceManager.h"
#include "Effect.h"
#include "EffectFile.h"
#include "EffectManager.h"
#include "EffectModel.h"
#include "Midi.h"
#include "MidiTiming.h"
#include "ThreadManager.h"
#include "libraryonpedal.h"
#include "loopbackpedal.h"
#include "logcapture.h"
#include "testsupport.h"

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
        AppGlobalVaribles::instance()->setCheckForNewerVersionOfEffects(true);
        AppGlobalVaribles::instance()->setCheckForSmallerSizeEffects(true);
        AppGlobalVaribles::instance()->setCurrentDeviceIndex(DeviceManager::G1_Four);
        AppGlobalVaribles::instance()->setIsNormalMode(true);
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
        for (int row = 0; row < model()->rowCount(); ++row)
            QCOMPARE(effect(row)->action(), effect(row)->checked() ? Effect::NoneAction : Effect::NoneAction);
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
        QCOMPARE(m_pedal->count("fsDelete"), 1 + 3);

        const QStringList lines = log.lines();
        const QStringList head = {"- Start writing in normal mode!", "Connect to device...",
                                  "Connect to device - COMPLTETE\n", "onPcMode - COMPLTETE\n",
                                  "Check device mode ...", "Device in normal mode", "Making FLST_SEQ.ZT2",
                                  "Making FLST_SEQ.ZT2 - completed", "Deleting FLST_SEQ.ZT2",
                                  "Deleting FLST_SEQ.ZT2 - completed", "Writing FLST_SEQ.ZT2",
                                  "Writing FLST_SEQ.ZT2 - completed"};
        const int start = lines.indexOf(head.first());
        QVERIFY(start >= 0);
        QStringList written;
        for (const QString &line : lines.mid(start))
            if (!line.startsWith("midi") && !line.startsWith("in") && !line.startsWith("out") && line != "model checked")
                written.append(line);
        QCOMPARE(written.mid(0, head.size()), head);
        QCOMPARE(written.filter("Deleting file: ").size(), 3);
        QCOMPARE(written.filter("Writing file: ").size(), 3);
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
        // Only the new effect list is written.
        QCOMPARE(m_pedal->count("fsOpenWrite"), 1);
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

        QCOMPARE(threads->writeEffects(), QStringLiteral("The response time from the device has expired"));
        QVERIFY(!m_pedal->fileSystem().contains(pedalName(rows[2])));
        QVERIFY(m_pedal->fileSystem().contains(pedalName(rows[1])));
        QCOMPARE(effect(rows[1])->action(), Effect::NoneAction);
        QCOMPARE(effect(rows[2])->action(), Effect::UploadAction);
        QCOMPARE(m_pedal->fileSystem().file("FLST_SEQ.ZT2"), expectedList());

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
            // The effect list is opened first, the effect file second.
            SimulatedPedal::Faults faults;
            faults.dropCommand = "fsOpenWrite";
            faults.dropOccurrence = 2;
            m_pedal->setFaults(faults);
            QCOMPARE(threads->writeEffects(),
                     QStringLiteral("Write file, set file name. The response time from the device has expired"));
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

    // A full file system refuses the opening too: nothing is deleted for it.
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
                 QStringLiteral("Error writing file FLST_SEQ.ZT2, bad file name or file exist"));
        // The old effect list was deleted before (as always); no other file was.
        QStringList expected = before;
        expected.removeOne("FLST_SEQ.ZT2");
        QCOMPARE(m_pedal->fileSystem().names(), expected);
        QCOMPARE(m_pedal->count("fsOpenWrite"), 1);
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
        QTest::newRow("delete refused") << "delete" << "Delete file, no answer from device";
        QTest::newRow("file system full") << "full" << "Error writing file FLST_SEQ.ZT2, bad file name or file exist";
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
        if (fault == "delete")
            faults.answerLimit = 3;
        if (fault == "pcMode")
            faults.dropCommand = "pcModeOn";
        m_pedal->setFaults(faults);
        FileSystemFaults fsFaults;
        fsFaults.refuseWrite = fault == "full";
        m_pedal->setFileSystemFaults(fsFaults);
        LogCapture log;
        QCOMPARE(ThreadManager::instance()->writeEffects(), result);
        QVERIFY(log.contains("Error: " + result));
        QCOMPARE(effect(rows[1])->action(), Effect::UploadAction);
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

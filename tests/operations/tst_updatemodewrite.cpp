// Writing effects to a pedal in firmware-update mode, the way a user does it:
// choose effects, write the whole file system as one image, restart the
// simulated pedal normally and read back what it carries.
#include "app/AppGlobalVariables.h"
#include "device/Device.h"
#include "device/DeviceManager.h"
#include "device/DrumManager.h"
#include "library/Effect.h"
#include "library/EffectFile.h"
#include "models/EffectManager.h"
#include "models/EffectModel.h"
#include "midi/FlashDuration.h"
#include "midi/FlashFailureAdvice.h"
#include "operations/FsImageReader.h"
#include "midi/Midi.h"
#include "midi/MidiTiming.h"
#include "operations/ThreadManager.h"
#include "operations/UpdateModeWritePlan.h"
#include "libraryonpedal.h"
#include "loopbackpedal.h"
#include "logcapture.h"
#include "testsupport.h"

#include <QScopeGuard>
#include <QtTest>

using namespace LibraryOnPedal;

// Each test plugs a pedal into a fresh loopback in firmware-update mode. Drum writing is switched
// off again in init() because one test turns it on.
class TestUpdateModeWrite : public QObject
{
    Q_OBJECT
    std::unique_ptr<LoopbackPedal> m_loopback;
    // Owned by m_loopback and cleared in cleanup() before the loopback goes away.
    SimulatedPedal *m_pedal = nullptr;

    EffectModel *model() const { return EffectManager::instance()->effectModel(); }

    void plugInUpdateMode(DeviceManager::DeviceNumber number)
    {
        // Starting in firmware-update mode makes writeEffects send one file-system image instead
        // of writing files one by one.
        m_pedal = &m_loopback->plug(number, SimulatedPedal::Mode::FirmwareUpdate);
    }

    // Leaves exactly these rows checked.
    void select(const QVector<int> &rows)
    {
        // Every row is set explicitly, so rows left checked by an earlier test are cleared as
        // well.
        for (int row = 0; row < model()->rowCount(); ++row)
            model()->setData(model()->index(row), rows.contains(row), EffectModel::CheckedRole);
        QCOMPARE(checkedRows(), rows);
    }

    QStringList inDeviceNames(const QVector<int> &rows) const
    {
        QStringList names;
        for (int row : rows)
            names << model()->effect(row)->currentEffectFile()->inDeviceFileName();
        return names;
    }

    // Flash block messages the program has sent to the pedal.
    int blockMessages() const
    {
        int count = 0;
        for (const MidiMessage &message : m_loopback->bus().sentTo(m_loopback->handle()))
            if (message.size() > 4 && message[1] == 0x52 && message[4] == 0x02)
                ++count;
        return count;
    }

    // After the write: import with the pedal running normally.
    void importAgain(const QVector<int> &expected)
    {
        // The write ends with the pedal restarted normally. Clearing every check first means the
        // rows checked afterwards come from the import alone.
        QCOMPARE(m_pedal->mode(), SimulatedPedal::Mode::Normal);
        AppGlobalVariables::instance()->setIsNormalMode(true);
        select({});
        QCOMPARE(ThreadManager::instance()->readInstalledEffects(), Midi::ok);
        QCOMPARE(checkedRows(), expected);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(LogCapture::enable());
        QVERIFY(TestSupport::mountDataFiles());
        MidiTiming::setScale(0.02);
        QVERIFY(model());
    }
    void init()
    {
        m_loopback = std::make_unique<LoopbackPedal>();
        // Reset for each test because secondGenerationRoundTrip turns drum writing on for one of
        // its cases.
        AppGlobalVariables::instance()->setWriteDrums(false);
    }
    void cleanup()
    {
        m_pedal = nullptr;
        m_loopback.reset();
    }

    void secondGenerationRoundTrip_data()
    {
        QTest::addColumn<bool>("drums");
        QTest::newRow("effects only") << false;
        QTest::newRow("with drums") << true;
    }
    void secondGenerationRoundTrip()
    {
        QFETCH(bool, drums);
        plugInUpdateMode(DeviceManager::G3n);
        AppGlobalVariables::instance()->setWriteDrums(drums);
        const QVector<int> rows = availableRows(4, 5);
        select(rows);
        // The estimate told before the write is built from the image the write sends.
        const QVariantMap estimate = ThreadManager::instance()->updateModeWriteEstimate();
        // An estimate with an "error" key means the image could not be built; its message is shown
        // on failure.
        QVERIFY2(!estimate.contains(QStringLiteral("error")), qPrintable(estimate.value("error").toString()));
        const int blocksBefore = blockMessages();
        QSignalSpy progress(ThreadManager::instance(), &ThreadManager::writeProgressSignal);
        QCOMPARE(ThreadManager::instance()->writeEffects(), Midi::ok);
        const int imageBytes = estimate.value(QStringLiteral("bytes")).toInt();
        // One block per started 2048 bytes, rounded up. For example, a 5000-byte image gives (5000
        // + 2047) / 2048 = 3 blocks.
        QCOMPARE(blockMessages() - blocksBefore, (imageBytes + 2047) / 2048);
        // The estimated time equals FlashDuration for a single region the size of the image.
        QCOMPARE(estimate.value(QStringLiteral("seconds")).toInt(), FlashDuration::seconds({quint32(imageBytes)}));
        QCOMPARE(progress.first().at(0).toString(), QStringLiteral("Preparation"));
        QCOMPARE(progress.last().at(0).toString(), QStringLiteral("Completed, restart your device"));

        // The restarted pedal runs with exactly the written files.
        const PedalFileSystem fs = m_pedal->fileSystem();
        const Device *g3n = DeviceManager::instance()->device(DeviceManager::G3n);
        const DrumSet *set = DrumManager::instance()->findDrumSet(g3n->drumset());
        // Expected order is the list first, then the drum set's sample files in set order when
        // drums are written, then the effects in row order.
        QStringList expected{QStringLiteral("FLST_SEQ.ZT2")};
        if (drums)
            for (const BaseFile *file : set->sampleFiles)
                expected << file->inDeviceFileName();
        expected << inDeviceNames(rows);
        QCOMPARE(fs.names(), expected);
        // The last file on the pedal has the same size as the selected effect's file in the
        // library.
        QCOMPARE(fs.file(expected.last()).size(), int(model()->effect(rows.last())->currentEffectFile()->byteSize()));
        importAgain(rows);
    }

    void firstGenerationRoundTrip()
    {
        plugInUpdateMode(DeviceManager::MS_50G);
        // The test expects this exact row count once the MS-50G is selected.
        QCOMPARE(model()->rowCount(), 241);
        const QVector<int> rows = availableRows(3, 20);
        select(rows);
        QCOMPARE(ThreadManager::instance()->writeEffects(), Midi::ok);
        // The trial write of an MS pedal comes first: two erases in all.
        QCOMPARE(m_pedal->flash().eraseCount(), 2);
        // Reads the image back out of the pedal's file-system flash area and checks it parses as a
        // first-generation image.
        const FsImageReader::Contents contents = FsImageReader::read(m_pedal->flash().fsArea());
        QVERIFY2(contents.ok(), qPrintable(contents.error));
        QCOMPARE(contents.generation, quint8(1));
        importAgain(rows);
    }

    // The image the user is asked about is built once and is the one written; a
    // selection changed after the question gets an image of its own.
    void askedImageIsTheOneWritten_data()
    {
        QTest::addColumn<bool>("changeSelection");
        QTest::newRow("selection kept") << false;
        QTest::newRow("selection changed after the question") << true;
    }
    void askedImageIsTheOneWritten()
    {
        QFETCH(bool, changeSelection);
        plugInUpdateMode(DeviceManager::G3n);
        ThreadManager *threads = ThreadManager::instance();
        const QVector<int> asked = availableRows(2, 5);
        const QVector<int> changed = availableRows(3, 5);
        select(asked);
        DeviceManager *devices = DeviceManager::instance();
        const auto planNow = [&] {
            return UpdateModeWritePlan::select(*model(), devices->currentDevice(), *devices, DrumManager::instance(),
                                               threads->writeContext());
        };
        int reads = 0;
        // Wraps the normal source reader to count calls, which proves the plan built its image by
        // reading the files.
        const FsImageBuilder::FileReader counting = [&reads](const FsImageFile &file, QByteArray *bytes) {
            ++reads;
            return FsImageBuilder::readSourceFile(file, bytes);
        };
        UpdateModeWritePlan question = planNow();
        question.buildImage(counting);
        QVERIFY2(question.error.isEmpty(), qPrintable(question.error));
        QVERIFY(reads > 0);
        const QVariantMap estimate = threads->updateModeWriteEstimate();
        // The estimate's byte count equals the size of the image already built for the question.
        QCOMPARE(estimate.value(QStringLiteral("bytes")).toInt(), question.image.size());
        if (changeSelection)
            select(changed);

        UpdateModeWritePlan write = planNow();
        // reuseImage takes the question's image only while the selection is unchanged. Otherwise
        // it reports false, leaves the image empty, and a fresh build follows.
        QCOMPARE(write.reuseImage(question), !changeSelection);
        QCOMPARE(write.image.isEmpty(), changeSelection);

        if (changeSelection)
            write.buildImage();
        const int blocksBefore = blockMessages();
        QCOMPARE(threads->writeEffects(), Midi::ok);
        // Block count follows the size of the image this plan holds, whether it was reused or
        // rebuilt.
        QCOMPARE(blockMessages() - blocksBefore, (write.image.size() + 2047) / 2048);
        // The pedal carries exactly what was selected when Write ran.
        const QStringList names = m_pedal->fileSystem().names();
        // The list comes first, so mid(1) leaves just the effect files.
        QCOMPARE(names.mid(1), inDeviceNames(changeSelection ? changed : asked));
    }

    void secondWriteReplacesAMissedOne()
    {
        plugInUpdateMode(DeviceManager::G1X_Four);
        const QVector<int> rows = availableRows(3);
        select(rows);
        // Block 12 and its resend stay unanswered.
        m_pedal->flash().setFaults({false, 12, false, 2});
        const QString failure = ThreadManager::instance()->writeEffects();
        QCOMPARE(failure.section(QLatin1Char('\n'), 0, 0),
                 QStringLiteral("Data transmit: response time from the device has expired"));
        // The user is told the effect memory is partly written and to press Write again.
        QCOMPARE(failure.section(QLatin1Char('\n'), 1),
                 FlashFailureAdvice::advice(FlashFailureAdvice::Operation::EffectsWrite,
                                            FlashFailureAdvice::Stage::Writing));
        // The failed write leaves the pedal in update mode, so the second write needs no
        // replugging.
        QCOMPARE(m_pedal->mode(), SimulatedPedal::Mode::FirmwareUpdate);

        m_pedal->flash().setFaults({});
        QCOMPARE(ThreadManager::instance()->writeEffects(), Midi::ok);
        // For this model the image holds these two files after the list and before the selected
        // effects.
        QStringList expected{QStringLiteral("FLST_SEQ.ZT2"), QStringLiteral("GUARDZDL.ZT2"),
                             QStringLiteral("G_OUT_EQ.BDL")};
        expected << inDeviceNames(rows);
        QCOMPARE(m_pedal->fileSystem().names(), expected);
        importAgain(rows);
    }

    void buildErrorsStopBeforeThePedalIsAsked()
    {
        plugInUpdateMode(DeviceManager::G3n);
        const QVector<int> rows = availableRows(2);
        select(rows);
        // Two checked effects that claim one identifier.
        EffectFile *second = model()->effect(rows[1])->currentEffectFile();
        const QString ownIndex = second->effectIndexHex();
        // The identifier is put back straight after the write, before any assertion can return
        // early and leave the model altered.
        second->setEffectIndexHex(model()->effect(rows[0])->currentEffectFile()->effectIndexHex());
        const QString result = ThreadManager::instance()->writeEffects();
        second->setEffectIndexHex(ownIndex);
        QVERIFY2(result.contains(QStringLiteral("which another file already has")), qPrintable(result));
        // The clash is found while building, before the pedal is asked anything.
        QCOMPARE(m_pedal->counters().requests, 0);
    }

    // Two effects that would share one file stop the write before the pedal is asked anything.
    void duplicateNamesStopBeforeThePedalIsAsked()
    {
        plugInUpdateMode(DeviceManager::G3n);
        const QVector<int> rows = availableRows(3);
        select(rows);
        EffectFile *third = model()->effect(rows[2])->currentEffectFile();
        const QString ownName = third->inDeviceFileName();
        // The copied name is lowercased, so two names that differ only in case must still count as
        // one file.
        third->setInDeviceFileName(model()->effect(rows[0])->currentEffectFile()->inDeviceFileName().toLower());
        const QString result = ThreadManager::instance()->writeEffects();
        third->setInDeviceFileName(ownName);
        QVERIFY2(result.contains("\"" + model()->effect(rows[0])->name() + "\"")
                     && result.contains("\"" + model()->effect(rows[2])->name() + "\""),
                 qPrintable(result));
        QCOMPARE(m_pedal->counters().requests, 0);
        // Both clashing effects are named in the error, and no flash was erased.
        QCOMPARE(m_pedal->flash().eraseCount(), 0);
    }

    // A checked effect the pedal model cannot take is neither in the image nor in its list.
    void unavailableEffectIsLeftOut()
    {
        plugInUpdateMode(DeviceManager::G1_Four);
        EffectManager::instance()->recountCheckedEffectsPageSize();
        const QVector<int> rows = availableRows(2);
        int unavailable = -1;
        // Looks for an effect the model cannot take that still has a file, so it would be written
        // if it were not left out.
        for (int row = 0; row < model()->rowCount() && unavailable < 0; ++row)
            if (!model()->effect(row)->available() && model()->effect(row)->currentEffectFile())
                unavailable = row;
        QVERIFY(unavailable >= 0);
        const QModelIndex index = model()->index(unavailable);
        // Restores the row if an assertion returns early. It is dismissed below once the restore
        // is done by hand.
        auto restore = qScopeGuard([&] {
            model()->setData(index, true, EffectModel::AvailableRole);
            model()->setData(index, false, EffectModel::CheckedRole);
            EffectManager::instance()->recountCheckedEffectsPageSize();
        });
        select(rows);
        // The row is made available only long enough to be checked, then marked unavailable again,
        // so it reaches the write checked but unavailable.
        model()->setData(index, true, EffectModel::AvailableRole);
        model()->setData(index, true, EffectModel::CheckedRole);
        model()->setData(index, false, EffectModel::AvailableRole);
        const QString leftOutName = model()->effect(unavailable)->currentEffectFile()->inDeviceFileName();
        QCOMPARE(ThreadManager::instance()->writeEffects(), Midi::ok);
        const PedalFileSystem fs = m_pedal->fileSystem();
        QCOMPARE(fs.names(), QStringList({QStringLiteral("FLST_SEQ.ZT2"), QStringLiteral("GUARDZDL.ZT2"),
                                          QStringLiteral("G_OUT_EQ.BDL")}) + inDeviceNames(rows));
        QVERIFY(!fs.file("FLST_SEQ.ZT2").contains(leftOutName.toLatin1()));
        // The list written matches, byte for byte, a list of the selected rows alone.
        QCOMPARE(fs.file("FLST_SEQ.ZT2").toHex(), effectListOf(rows).toHex());
        // The restore must happen before importAgain; otherwise the still-checked row would spoil
        // its comparison of checked rows.
        restore.dismiss();
        model()->setData(index, true, EffectModel::AvailableRole);
        model()->setData(index, false, EffectModel::CheckedRole);
        EffectManager::instance()->recountCheckedEffectsPageSize();
        importAgain(rows);
    }

    void demoImageIsNotSentToARealPedal()
    {
        plugInUpdateMode(DeviceManager::G3n);
        SimulatedPedal::Faults faults;
        faults.posesAsRealPedal = true;
        m_pedal->setFaults(faults);
        select(availableRows(2));
        const QString result = ThreadManager::instance()->writeEffects();
        QVERIFY2(result.contains(QStringLiteral("demonstration library")), qPrintable(result));
        // Refused before the flash was erased or any block was written.
        QCOMPARE(m_pedal->flash().eraseCount(), 0);
        QCOMPARE(m_pedal->flash().blockCount(), 0);
    }
};

QTEST_MAIN(TestUpdateModeWrite)
#include "tst_updatemodewrite.moc"

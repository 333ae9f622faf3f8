// What a user is told around a flash write in update mode: the advice for each operation
// and the step it broke off in, and the time a write is said to take before it starts.
#include "midi/FlashDuration.h"
#include "midi/FlashFailureAdvice.h"
#include "midi/Midi.h"

#include <QtTest>

using Operation = FlashFailureAdvice::Operation;
using Stage = FlashFailureAdvice::Stage;
Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(Stage)

class TestFlashFailure : public QObject
{
    Q_OBJECT

private slots:
    void adviceByStage_data();
    void adviceByStage();
    void adviceFollowsTheFailure();
    void duration_data();
    void duration();
    void durationGrowsWithTheImage();
};

void TestFlashFailure::adviceByStage_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<Stage>("stage");
    QTest::addColumn<QString>("advice");

    const QString writeAgain = QStringLiteral("Keep the pedal in update mode (do not switch it off) and press Write again.");
    QTest::newRow("effects, erase") << Operation::EffectsWrite << Stage::Erasing
                                    << "The pedal's effect memory may be partly erased. " + writeAgain;
    QTest::newRow("effects, blocks") << Operation::EffectsWrite << Stage::Writing
                                     << "The pedal's effect memory is only partly written. " + writeAgain;
    QTest::newRow("effects, leaving update mode")
        << Operation::EffectsWrite << Stage::LeavingUpdateMode
        << "The effects were written, but the pedal did not confirm leaving update mode: switch it off and on again.";

    const QString changeAgain = QStringLiteral(
        "Keep the pedal in update mode (do not switch it off) and repeat the firmware change; if it was switched "
        "off, restart it in update mode and repeat the firmware change.");
    QTest::newRow("firmware, erase") << Operation::FirmwareChange << Stage::Erasing
                                     << "The pedal's firmware may be partly erased. " + changeAgain;
    QTest::newRow("firmware, blocks") << Operation::FirmwareChange << Stage::Writing
                                      << "The pedal's firmware is only partly written. " + changeAgain;
    QTest::newRow("firmware, leaving update mode")
        << Operation::FirmwareChange << Stage::LeavingUpdateMode
        << "The new firmware was written, but the pedal did not confirm leaving update mode: switch it off and on "
           "again, then reset it to its factory settings.";

    const QString imageAgain = QStringLiteral(
        "The flash is only partly written. Keep the pedal in update mode (do not switch it off) and repeat the write.");
    const QString imageDone = QStringLiteral(
        "The image was written, but the pedal did not confirm leaving update mode: switch it off and on again.");
    for (Operation image : {Operation::FsImage, Operation::FwImage}) {
        const char *name = image == Operation::FsImage ? "file-system image" : "firmware image";
        QTest::newRow(qPrintable(QStringLiteral("%1, erase").arg(name))) << image << Stage::Erasing << imageAgain;
        QTest::newRow(qPrintable(QStringLiteral("%1, blocks").arg(name))) << image << Stage::Writing << imageAgain;
        QTest::newRow(qPrintable(QStringLiteral("%1, leaving update mode").arg(name)))
            << image << Stage::LeavingUpdateMode << imageDone;
    }
}

void TestFlashFailure::adviceByStage()
{
    QFETCH(Operation, operation);
    QFETCH(Stage, stage);
    QFETCH(QString, advice);
    QCOMPARE(FlashFailureAdvice::advice(operation, stage), advice);
}

void TestFlashFailure::adviceFollowsTheFailure()
{
    // The failure stays the first line, as callers and logs read it.
    const QString text = FlashFailureAdvice::withAdvice(QStringLiteral("Write error"), Operation::FirmwareChange,
                                                        Stage::Writing);
    QCOMPARE(text.section(QLatin1Char('\n'), 0, 0), QStringLiteral("Write error"));
    QCOMPARE(text.section(QLatin1Char('\n'), 1), FlashFailureAdvice::advice(Operation::FirmwareChange, Stage::Writing));
}

void TestFlashFailure::duration_data()
{
    QTest::addColumn<QVector<quint32>>("ranges");
    QTest::addColumn<int>("seconds");
    // Steps around the write alone: 0.8 s, said as one second.
    QTest::newRow("nothing to write") << QVector<quint32>{} << 1;
    // 0.8 + erase of one page 0.65 + two blocks 0.08 + pauses 0.2 = 1.73 s.
    QTest::newRow("one page") << QVector<quint32>{4096} << 2;
    // 0.8 + 3 x 0.93 = 3.59 s: each range has its own erase and pauses.
    QTest::newRow("three pages apart") << QVector<quint32>{4096, 4096, 4096} << 4;
    // A part of a page is erased as a whole page and sent as a whole block:
    // 0.8 + erase of two pages 0.7 + three blocks 0.12 + 0.2 = 1.82 s.
    QTest::newRow("a byte over a page") << QVector<quint32>{4097} << 2;
    // An MS pedal's trial range (7 pages: 0.95 + 14 x 0.04 + 0.2 = 1.71 s) and a 1 MiB image
    // (256 pages: 13.4 + 512 x 0.04 + 0.2 = 34.08 s), with 0.8 s around: 36.59 s.
    QTest::newRow("trial range and 1 MiB") << QVector<quint32>{0x7000, 1u << 20} << 37;
}

void TestFlashFailure::duration()
{
    QFETCH(QVector<quint32>, ranges);
    QFETCH(int, seconds);
    QCOMPARE(FlashDuration::seconds(ranges), seconds);
}

void TestFlashFailure::durationGrowsWithTheImage()
{
    // Never less than the pauses the protocol itself waits for the erase.
    int previous = 0;
    for (quint32 pages : {1u, 10u, 100u, 1000u, 4000u}) {
        const quint32 bytes = pages * quint32(Midi::flashPageSize);
        const int seconds = FlashDuration::seconds({bytes});
        QVERIFY(seconds >= previous);
        QVERIFY(seconds * 1000 >= Midi::eraseWaitMs(bytes));
        previous = seconds;
    }
    QVERIFY(previous > FlashDuration::seconds({4096}));
}

QTEST_GUILESS_MAIN(TestFlashFailure)

#include "tst_flashfailure.moc"

// The comparison of effect versions that the import, the counters and the cards share.
#include "library/EffectVersion.h"

#include <QtTest>

class TestEffectVersion : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives two version texts and whether the first counts as older; as the row names
    // show, the dots are dropped and the rest is read as one whole number, so 1.9 becomes 19 and
    // 1.10 becomes 110.
    void isOlder_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("than");
        QTest::addColumn<bool>("older");
        QTest::newRow("older") << "1.00" << "1.10" << true;
        QTest::newRow("newer") << "2.00" << "1.10" << false;
        QTest::newRow("equal") << "1.10" << "1.10" << false;
        QTest::newRow("1.9 is 19, older than 1.10 (110)") << "1.9" << "1.10" << true;
        QTest::newRow("1.10 (110) is not older than 1.9 (19)") << "1.10" << "1.9" << false;
        QTest::newRow("1.1 (11) older than 1.00 (100)") << "1.1" << "1.00" << true;
        QTest::newRow("no dot") << "9" << "10" << true;
        QTest::newRow("several dots") << "1.0.1" << "1.1.0" << true;
        // When either side is empty, holds text or a space, or is too long for a number, the
        // expected answer is false rather than an error.
        QTest::newRow("empty first") << "" << "1.00" << false;
        QTest::newRow("empty second") << "1.00" << "" << false;
        QTest::newRow("both empty") << "" << "" << false;
        QTest::newRow("text") << "x" << "1.00" << false;
        QTest::newRow("text after the number") << "0.50" << "1.00, MS-60B Only" << false;
        QTest::newRow("space") << "1. 00" << "2.00" << false;
        // A leading minus still reads as a number, and -100 is below 100.
        QTest::newRow("negative") << "-1.00" << "1.00" << true;
        QTest::newRow("too long for a number") << "99999999999999999999" << "1.00" << false;
    }
    void isOlder()
    {
        QFETCH(QString, version);
        QFETCH(QString, than);
        // QTEST compares the call's result with the row's older column.
        QTEST(EffectVersion::isOlder(version, than), "older");
    }

    // Swapping the two never makes both older.
    void neverBothOlder_data() { isOlder_data(); }
    // Runs over the same rows in both orders, so equal or unreadable pairs must also give false
    // both ways.
    void neverBothOlder()
    {
        QFETCH(QString, version);
        QFETCH(QString, than);
        QVERIFY(!(EffectVersion::isOlder(version, than) && EffectVersion::isOlder(than, version)));
    }
};

// Only strings are compared, so a GUI-less application object is enough.
QTEST_GUILESS_MAIN(TestEffectVersion)
#include "tst_effectversion.moc"

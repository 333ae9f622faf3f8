// The rule for names sent to the pedal, and the names the pedal keeps for itself.
#include "library/PedalFileName.h"

#include <QtTest>

// Table-driven tests of PedalFileName. check returns an empty string for an accepted name, or else
// the one refusal message. isValid must be true exactly when that message is empty.
class TestPedalFileName : public QObject
{
    Q_OBJECT

private slots:
    void check_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("refusal");
        // Each refusal is "The file name ", then the name, then the tail of the rule it broke. The
        // "fourteen" and "thirteen" rows also break NAME.EXT, yet they get the length message, so
        // length is checked before form.
        QTest::newRow("effect") << "BA_DRV1U.ZD2" << "";
        QTest::newRow("short") << "A.ZD2" << "";
        // A name with no dot passes while it has at most 8 characters; the "nine without a dot"
        // row is refused by form.
        QTest::newRow("no suffix") << "ABCDEFGH" << "";
        QTest::newRow("fourteen") << "160_COMP-1.ZDL" << "The file name 160_COMP-1.ZDL is longer than the pedal's 12 characters.";
        QTest::newRow("dash and tilde") << "A-B~1.ZD2" << "";
        // Lower case passes, so check does not ask for capitals.
        QTest::newRow("lower case") << "comp.zd2" << "";
        // The empty name has its own message and does not reach the length or form checks.
        QTest::newRow("empty") << "" << "A file on the pedal needs a name.";
        QTest::newRow("thirteen") << "ABCDEFGH.ZD2X" << "The file name ABCDEFGH.ZD2X is longer than the pedal's 12 characters.";
        const QString character = " holds a character the pedal cannot store (only letters, digits and simple signs without spaces).";
        // A character above 0x7F is refused even though the name is short and well formed.
        QTest::newRow("byte above 0x7F") << QString::fromUtf8("CAF\xc3\x89.ZD2") << QString::fromUtf8("The file name CAF\xc3\x89.ZD2") + character;
        QTest::newRow("space") << "A B.ZD2" << "The file name A B.ZD2" + character;
        QTest::newRow("star") << "*" << "The file name *" + character;
        QTest::newRow("question mark") << "A?.ZD2" << "The file name A?.ZD2" + character;
        QTest::newRow("slash") << "A/B.ZD2" << "The file name A/B.ZD2" + character;
        // 0x7F itself is refused, as is a NUL at the start, which stays in the message as the
        // first character of the name.
        QTest::newRow("control") << "A\x7F.ZD2" << "The file name A\x7F.ZD2" + character;
        QTest::newRow("nul") << QString(QChar(0)) + "A.ZD2" << QString("The file name ") + QChar(0) + "A.ZD2" + character;
        // The form allows 1 to 8 stem characters, then an optional dot with 1 to 3 after it. An
        // empty stem, an empty suffix and a second dot are each refused.
        const QString form = " does not have the pedal's form NAME.EXT (at most 8 characters, a dot and at most 3).";
        QTest::newRow("stem of nine") << "ABCDEFGHI.ZD" << "The file name ABCDEFGHI.ZD" + form;
        QTest::newRow("suffix of four") << "A.ZD2X" << "The file name A.ZD2X" + form;
        QTest::newRow("two dots") << "A.B.ZD2" << "The file name A.B.ZD2" + form;
        QTest::newRow("dot first") << ".ZD2" << "The file name .ZD2" + form;
        QTest::newRow("dot last") << "ABC." << "The file name ABC." + form;
        QTest::newRow("nine without a dot") << "ABCDEFGHI" << "The file name ABCDEFGHI" + form;
    }
    void check()
    {
        QFETCH(QString, name);
        QFETCH(QString, refusal);
        QCOMPARE(PedalFileName::check(name), refusal);
        QCOMPARE(PedalFileName::isValid(name), refusal.isEmpty());
    }

    // The match ignores case, as "lower case" shows, and uses the whole name: FLST_SEQ.ZD2 differs
    // only in suffix and is not owned.
    void pedalOwnedNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("owned");
        QTest::newRow("effect list") << "FLST_SEQ.ZT2" << true;
        QTest::newRow("first-generation effect list") << "FLST_SEQ.ZDT" << true;
        QTest::newRow("guard file") << "GUARDZDL.ZT2" << true;
        QTest::newRow("guitar equaliser") << "G_OUT_EQ.BDL" << true;
        QTest::newRow("bass equaliser") << "B_OUT_EQ.BDL" << true;
        QTest::newRow("shared effect code") << "CMN_DRV.ZDL" << true;
        QTest::newRow("lower case") << "flst_seq.zt2" << true;
        QTest::newRow("an effect") << "COMP.ZD2" << false;
        QTest::newRow("a near name") << "FLST_SEQ.ZD2" << false;
        QTest::newRow("empty") << "" << false;
    }
    void pedalOwnedNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, owned);
        QCOMPARE(PedalFileName::isPedalOwnedName(name), owned);
    }
};

QTEST_GUILESS_MAIN(TestPedalFileName)
#include "tst_pedalfilename.moc"

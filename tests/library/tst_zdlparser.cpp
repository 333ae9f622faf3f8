/*
 * Tests ZdlParser and EffectFileNaming. The parse helper passes fixture bytes from
 * EffectFileFixtures::zdl, a file name, and the table of type names by type number. The zdl
 * fixture takes the size, a signed type number, the effect index and the version text, in that
 * order. Unlike ZD2 files, both the display name and the in-device file name come only from the
 * file name, so the names test parses the same default bytes under each row's name.
 */
#include "library/EffectFileNaming.h"
#include "library/LibraryTables.h"
#include "library/ZdlParser.h"
#include "EffectFileFixtures.h"

#include <QtTest>

// First-generation effect files found in a folder: accepted sizes, labels,
// type numbers, names and every logged value.
class TestZdlParser : public QObject
{
    Q_OBJECT
private slots:
    void acceptedFileLogsEveryValue();
    void rejected_data();
    void rejected();
    void typeNumbers_data();
    void typeNumbers();
    void names_data();
    void names();
    void versionText_data();
    void versionText();
};

static ParsedEffectFile parse(const QByteArray &data, const QString &fileName = QStringLiteral("160_COMP-v1.01.ZDL"))
{
    return ZdlParser::parse(data, fileName, LibraryTables::typeNameByZdlTypeNumber());
}

void TestZdlParser::acceptedFileLogsEveryValue()
{
    // 14166 bytes gives page size 4. The index is logged as 16777216 + 53 = 16777269 and as
    // 0x01000035, under "Effect IndexHex", and the type number is logged before the type name.
    const ParsedEffectFile p = parse(EffectFileFixtures::zdl(14166, 1, 0x01000035, "1.01"));
    QVERIFY(p.ok);
    QCOMPARE(p.name, QStringLiteral("160_COMP-v1"));
    QCOMPARE(p.effectIndex, 0x01000035u);
    QCOMPARE(p.effectIndexHex, QStringLiteral("0x01000035"));
    QCOMPARE(p.typeNumber, quint8(1));
    QCOMPARE(p.type, QStringLiteral("Dynamics"));
    QCOMPARE(p.version, QStringLiteral("1.01"));
    QCOMPARE(p.inDeviceFileName, QStringLiteral("160_COMP.ZDL"));
    QCOMPARE(p.byteSize, 14166u);
    QCOMPARE(p.pageSize, 4u);
    const QStringList expected = {
        "Name: 160_COMP-v1", "Effect index: 16777269", "Effect IndexHex: 0x01000035",
        "Type Number: 1", "Type: Dynamics", "Version: 1.01", "In device file name: 160_COMP.ZDL",
        "Byte size: 14166", "Page size: 4"};
    QCOMPARE(p.log, expected);
}

void TestZdlParser::rejected_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("message");
    QTest::newRow("1023 bytes") << EffectFileFixtures::zdl(1023) << "Error: too small file size";
    QTest::newRow("1048577 bytes") << EffectFileFixtures::zdl(1048577) << "Error: too big file size";
    QByteArray shifted = EffectFileFixtures::zdl(1024);
    // One byte put in front moves the label off the position where it must start, and that alone
    // rejects the file.
    shifted.insert(0, 'x');
    QTest::newRow("label one byte late") << shifted
                                         << "Error: start label \"ZOOM EFFECT DLL SYSTEM VER 1.00\" not found";
    QByteArray damaged = EffectFileFixtures::zdl(1024);
    // Byte 58 is the label's last byte, so every byte of the label is compared.
    damaged[58] = 'X';
    QTest::newRow("label with a wrong last byte") << damaged
                                                  << "Error: start label \"ZOOM EFFECT DLL SYSTEM VER 1.00\" not found";
    QTest::newRow("truncated inside the label") << EffectFileFixtures::zdl(1024).left(40)
                                                << "Error: start label \"ZOOM EFFECT DLL SYSTEM VER 1.00\" not found";
    // An empty file gets the label error, not "too small", because the label is checked before the
    // size.
    QTest::newRow("empty") << QByteArray()
                           << "Error: start label \"ZOOM EFFECT DLL SYSTEM VER 1.00\" not found";
    // An unknown type number ends the log with "Unknown type", without the "Error:" prefix.
    QTest::newRow("type 10") << EffectFileFixtures::zdl(1024, 10) << "Unknown type";
}

void TestZdlParser::rejected()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, message);
    const ParsedEffectFile p = parse(data);
    QVERIFY(!p.ok);
    QCOMPARE(p.log.last(), message);
}

void TestZdlParser::typeNumbers_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("type");
    QTest::newRow("1") << 1 << "Dynamics";
    QTest::newRow("5") << 5 << "Bass AMP Simulator";
    // The known numbers have gaps: 11 and 20 are known while 10 and 12 are not, and 0 and 21 fall
    // outside.
    QTest::newRow("11") << 11 << "Pedal";
    QTest::newRow("20") << 20 << "Bass Drive";
    QTest::newRow("0") << 0 << QString();
    QTest::newRow("10") << 10 << QString();
    QTest::newRow("12") << 12 << QString();
    QTest::newRow("21") << 21 << QString();
    // The type number is a signed byte and is logged as negative, for example "Type Number: -1".
    QTest::newRow("-1") << -1 << QString();
    QTest::newRow("-128") << -128 << QString();
}

void TestZdlParser::typeNumbers()
{
    QFETCH(int, number);
    QFETCH(QString, type);
    const ParsedEffectFile p = parse(EffectFileFixtures::zdl(1024, qint8(number)));
    QCOMPARE(p.ok, !type.isEmpty());
    // The number is logged even when the file is then rejected.
    QVERIFY(p.log.contains(QStringLiteral("Type Number: %1").arg(number)));
    if (p.ok) {
        QCOMPARE(p.type, type);
        QCOMPARE(int(p.typeNumber), number);
        QVERIFY(p.log.contains(QStringLiteral("Type: ") + type));
    }
}

void TestZdlParser::names_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("inDevice");
    QTest::newRow("versioned") << "160_COMP-v1.01.ZDL" << "160_COMP-v1" << "160_COMP.ZDL";
    // The display name is cut at the first dot and then to 11 characters. The in-device name is
    // the stem in capitals, cut to 8, with the suffix in capitals.
    QTest::newRow("two dots") << "MyNewCompressor.beta.ZDL" << "MyNewCompre" << "MYNEWCOM.ZDL";
    // "-v1.01" and "_SH" are both dropped from the in-device name, while the display name still
    // keeps "-v1".
    QTest::newRow("shrinked with v") << "160_COMP-v1.01_SH.ZDL" << "160_COMP-v1" << "160_COMP.ZDL";
    QTest::newRow("shrinked zd2") << "BASSDRV-1.10_SH.ZD2" << "BASSDRV-1" << "BASSDRV.ZD2";
    // A trailing "_123" is dropped from the in-device name only, and a caret ends the stem
    // ("ab^cdefgh" gives AB).
    QTest::newRow("three digits") << "Delay_123.zdl" << "Delay_123" << "DELAY.ZDL";
    QTest::newRow("caret") << "ab^cdefgh.zdl" << "ab^cdefgh" << "AB.ZDL";
    QTest::newRow("lower case extension") << "phaser.zDl" << "phaser" << "PHASER.ZDL";
    // With no dot the display name is cut to 11 characters and the in-device name to 8, with no
    // suffix added.
    QTest::newRow("no dot") << "NODOTNAME123" << "NODOTNAME12" << "NODOTNAM";
    // Latin-1 letters are changed to capitals in the in-device name.
    QTest::newRow("latin-1") << QString::fromLatin1("\xE9t\xE9.ZDL") << QString::fromLatin1("\xE9t\xE9")
                             << QString::fromLatin1("\xC9T\xC9.ZDL");
}

void TestZdlParser::names()
{
    QFETCH(QString, fileName);
    QFETCH(QString, name);
    QFETCH(QString, inDevice);
    QCOMPARE(EffectFileNaming::displayName(fileName), name);
    QCOMPARE(EffectFileNaming::inDeviceFileName(fileName), inDevice);
    const ParsedEffectFile p = parse(EffectFileFixtures::zdl(), fileName);
    QVERIFY(p.ok);
    QCOMPARE(p.name, name);
    QCOMPARE(p.inDeviceFileName, inDevice);
}

void TestZdlParser::versionText_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("version");
    QTest::newRow("plain") << EffectFileFixtures::zdl(1024, 1, 1, "2.20") << "2.20";
    QTest::newRow("empty") << EffectFileFixtures::zdl(1024, 1, 1, "") << "";
    // The version bytes are read as Latin-1.
    QTest::newRow("single-byte characters") << EffectFileFixtures::zdl(1024, 1, 1, "1.0\xFF\x80")
                                            << QString::fromLatin1("1.0\xFF\x80");
    // Without a zero byte up to the end of the file the version is empty.
    QByteArray open = EffectFileFixtures::zdl(1024, 1, 1, "9.99");
    // This overwrites the zero byte that ended "9.99". With no zero byte up to the end of the file
    // the version comes out empty and the file is still accepted, unlike the ZD2 type word, which
    // runs to the end of the file.
    open[72] = 'x';
    QTest::newRow("no zero byte follows") << open << "";
}

void TestZdlParser::versionText()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, version);
    const ParsedEffectFile p = parse(data);
    QVERIFY(p.ok);
    QCOMPARE(p.version, version);
    QVERIFY(p.log.contains(QStringLiteral("Version: ") + version));
}

QTEST_GUILESS_MAIN(TestZdlParser)
#include "tst_zdlparser.moc"

/*
 * Tests Zd2Parser on byte arrays built by EffectFileFixtures from a Zd2 recipe, changed one field
 * at a time from its defaults. The parse helper adds a fixed file name and the device-type name
 * table. Every case checks ok and the log. An accepted file logs each value in a fixed order, and
 * a rejected one ends its log with the error. Name, type and description come from the file's
 * bytes, while the in-device file name comes from the file name.
 */
#include "library/LibraryTables.h"
#include "library/Zd2Parser.h"
#include "EffectFileFixtures.h"

#include <QtTest>

// Second-generation effect files found in a folder.
class TestZd2Parser : public QObject
{
    Q_OBJECT
private slots:
    void acceptedFileLogsEveryValue();
    void rejected_data();
    void rejected();
    void typeWords_data();
    void typeWords();
    void descriptions_data();
    void descriptions();
    void fieldsWithoutTerminator();
    void iconChunk();
};

using Recipe = EffectFileFixtures::Zd2;

// The name "Bass DRV" comes from the content, while "BASSDRV.ZD2" is derived from this file name
// with the version and _SH removed.
static ParsedEffectFile parse(const QByteArray &data, const QString &fileName = QStringLiteral("BASSDRV-1.10_SH.ZD2"))
{
    return Zd2Parser::parse(data, fileName, LibraryTables::typeNameByDeviceType());
}

void TestZd2Parser::acceptedFileLogsEveryValue()
{
    Recipe recipe;
    recipe.size = 4091;
    const ParsedEffectFile p = parse(EffectFileFixtures::zd2(recipe));
    QVERIFY(p.ok);
    QCOMPARE(p.name, QStringLiteral("Bass DRV"));
    // The index is logged twice, in decimal and in hex: 0x03800010 = 58720256 + 16 = 58720272.
    QCOMPARE(p.effectIndex, 0x03800010u);
    QCOMPARE(p.type, QStringLiteral("Drive"));
    QCOMPARE(p.typeNumber, quint8(3));
    QCOMPARE(p.version, QStringLiteral("1.10"));
    QCOMPARE(p.description, QStringLiteral("Bass overdrive"));
    QCOMPARE(p.inDeviceFileName, QStringLiteral("BASSDRV.ZD2"));
    QCOMPARE(p.pageSize, 2u);
    // No icon chunk is in the default recipe, so hasIconChunk stays false.
    QVERIFY(!p.hasIconChunk);
    const QStringList expected = {
        "Name: Bass DRV", "Effect index: 58720272", "IndexHex: 0x03800010", "Type: Drive",
        "Type Number: 3", "Version: 1.10", "Description: Bass overdrive",
        "In device file name: BASSDRV.ZD2", "Byte size: 4091", "Page size: 2"};
    // The byte size logged is the fixture's length, 4091, not a value read from inside the file.
    QCOMPARE(p.log, expected);
}

void TestZd2Parser::rejected_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("message");
    Recipe recipe;
    recipe.size = 1023;
    // 1023 bytes is just below the lowest size accepted and 1048577 just above the highest.
    QTest::newRow("1023 bytes") << EffectFileFixtures::zd2(recipe) << "Error: too small file size";
    recipe.size = 1048577;
    QTest::newRow("1048577 bytes") << EffectFileFixtures::zd2(recipe) << "Error: too big file size";
    QByteArray wrongLabel = EffectFileFixtures::zd2();
    // Byte 4 is the final 'x' of "ZDLFx"; changing its case alone makes the label fail, so the
    // match is exact.
    wrongLabel[4] = 'X';
    QTest::newRow("wrong label") << wrongLabel << "Error: start label \"ZDLFx\" not found";
    // Four bytes are too few for the size check to pass, yet the label error is reported, so the
    // label is checked before the size.
    QTest::newRow("truncated label") << QByteArray("ZDLF") << "Error: start label \"ZDLFx\" not found";
    QTest::newRow("a zdl file") << EffectFileFixtures::zdl() << "Error: start label \"ZDLFx\" not found";
    recipe = Recipe();
    recipe.name = "";
    QTest::newRow("empty name") << EffectFileFixtures::zd2(recipe) << "Error: empty name";
    recipe = Recipe();
    recipe.typeWord = "";
    QTest::newRow("empty type") << EffectFileFixtures::zd2(recipe) << "Error: empty type";
    recipe.typeWord = "BOOST";
    // The unknown word is quoted in the message.
    QTest::newRow("unknown type") << EffectFileFixtures::zd2(recipe) << "Error: unknown type - BOOST";
    recipe.typeWord = "Drive";
    // "Drive" is a type name, not a type word, and case is not folded, so it is unknown.
    QTest::newRow("type word in lower case") << EffectFileFixtures::zd2(recipe) << "Error: unknown type - Drive";
}

void TestZd2Parser::rejected()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, message);
    const ParsedEffectFile p = parse(data);
    QVERIFY(!p.ok);
    QCOMPARE(p.log.last(), message);
}

void TestZd2Parser::typeWords_data()
{
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<QString>("type");
    // Several words share one type: both "BASS AMP" and "AMP" give AMP Simulator, and PREAMP gives
    // Drive.
    QTest::newRow("PREAMP") << QByteArray("PREAMP") << "Drive";
    QTest::newRow("BASS AMP") << QByteArray("BASS AMP") << "AMP Simulator";
    QTest::newRow("AMP") << QByteArray("AMP") << "AMP Simulator";
    QTest::newRow("AG MODEL") << QByteArray("AG MODEL") << "Acoustic guitar";
    QTest::newRow("CABINET") << QByteArray("CABINET") << "Cabinet";
}

void TestZd2Parser::typeWords()
{
    QFETCH(QByteArray, word);
    QFETCH(QString, type);
    Recipe recipe;
    recipe.typeWord = word;
    // The type comes from the word alone; 0xFE is kept as given, not checked against the table.
    recipe.typeNumber = 0xFE;
    const ParsedEffectFile p = parse(EffectFileFixtures::zd2(recipe));
    QVERIFY(p.ok);
    QCOMPARE(p.type, type);
    QCOMPARE(p.typeNumber, quint8(0xFE)); // stored as given
}

void TestZd2Parser::descriptions_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("logLine");
    Recipe recipe;
    // The CR LF is dropped with no space put in its place, and one final full stop is removed.
    recipe.description = "First sentence.\r\nSecond one.";
    QTest::newRow("two sentences") << EffectFileFixtures::zd2(recipe) << "First sentence.Second one"
                                   << "Description: First sentence.Second one";
    recipe.description = "Ends with two dots..";
    QTest::newRow("one full stop removed") << EffectFileFixtures::zd2(recipe) << "Ends with two dots."
                                           << "Description: Ends with two dots.";
    // The bytes are read as Latin-1, and the trailing line feed is dropped.
    recipe.description = QByteArray("Caf\xE9 cr\xE8me\n");
    QTest::newRow("single-byte characters") << EffectFileFixtures::zd2(recipe)
                                            << QString::fromLatin1("Caf\xE9 cr\xE8me")
                                            << QString::fromLatin1("Description: Caf\xE9 cr\xE8me");
    recipe = Recipe();
    // A missing description does not reject the file: the description is empty and the log says
    // the label was not found.
    recipe.withDescription = false;
    QTest::newRow("no chunk") << EffectFileFixtures::zd2(recipe) << "" << "Description label not found";

    // A length that runs past the end of the file: the text ends with the data.
    QByteArray longer = EffectFileFixtures::zd2();
    const int at = longer.indexOf("TXE1");
    // The four bytes after the TXE1 tag hold the text length. Setting them all to 0xFF asks for
    // far more than the file holds, so the text is cut at the end of the data.
    longer[at + 4] = char(0xFF);
    longer[at + 5] = char(0xFF);
    longer[at + 6] = char(0xFF);
    longer[at + 7] = char(0xFF);
    QTest::newRow("length past the end") << longer << "Bass overdrive" << "Description: Bass overdrive";

    // The tag in the last bytes, without room for its length.
    Recipe bare;
    bare.withDescription = false;
    QByteArray cut = EffectFileFixtures::zd2(bare);
    // TXE1 is written six bytes before the end, which leaves two bytes where four length bytes are
    // needed, so the tag counts as not found.
    cut.replace(cut.size() - 6, 4, "TXE1");
    QTest::newRow("tag without length") << cut << "" << "Description label not found";
}

void TestZd2Parser::descriptions()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, description);
    QFETCH(QString, logLine);
    const ParsedEffectFile p = parse(file);
    QVERIFY(p.ok);
    QCOMPARE(p.description, description);
    QVERIFY2(p.log.contains(logLine), qPrintable(p.log.join('|')));
}

void TestZd2Parser::fieldsWithoutTerminator()
{
    // A name that fills its field runs into the type word: cut to 11 characters.
    Recipe recipe;
    // An 11-character name leaves no zero byte in its field, and the parser still stops after 11
    // characters.
    recipe.name = "ABCDEFGHIJK";
    const ParsedEffectFile p = parse(EffectFileFixtures::zd2(recipe));
    QVERIFY(p.ok);
    QCOMPARE(p.name, QStringLiteral("ABCDEFGHIJK"));

    QByteArray noZero = EffectFileFixtures::zd2();
    // With the name at offset 100 filling 11 bytes and every later byte set to 'Z', no zero byte
    // follows. The type word runs to the end of the file and is unknown, but the name is logged
    // before the error.
    noZero.replace(100, 11, "ABCDEFGHIJK");
    for (int i = 111; i < noZero.size(); ++i)
        noZero[i] = 'Z';
    const ParsedEffectFile unterminated = parse(noZero);
    QVERIFY(!unterminated.ok); // the type word is the rest of the file
    QVERIFY(unterminated.log.last().startsWith(QStringLiteral("Error: unknown type - ZZZZ")));
    QVERIFY(unterminated.log.contains(QStringLiteral("Name: ABCDEFGHIJK")));
}

void TestZd2Parser::iconChunk()
{
    Recipe recipe;
    recipe.withIcon = true;
    // A 4 by 3 bitmap from the fixtures; the parser must return the chunk byte for byte.
    recipe.icon = EffectFileFixtures::bmp(4, 3, 1, 1);
    const ParsedEffectFile p = parse(EffectFileFixtures::zd2(recipe));
    QVERIFY(p.ok);
    QVERIFY(p.hasIconChunk);
    QCOMPARE(p.iconChunk, recipe.icon);
}

QTEST_GUILESS_MAIN(TestZd2Parser)
#include "tst_zd2parser.moc"

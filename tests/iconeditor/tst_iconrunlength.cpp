/*
 * Tests IconRunLength's two functions: decode reads a stream from an offset into at most a given
 * number of bytes, and compress builds such a stream from plain bytes. Two equal bytes followed by
 * a count byte stand for a run, and any other byte stands for itself. Table rows fix the exact
 * bytes in each direction, and the round-trip rows feed compress output straight back into decode.
 */
#include "iconeditor/IconRunLength.h"

#include <QRandomGenerator>
#include <QtTest>

// The run-length code of first-generation pictures: decoding, compressing and
// the promise that every compressed picture decodes back to itself.
class TestIconRunLength : public QObject
{
    Q_OBJECT
private slots:
    void decode_data();
    void decode();
    void compress_data();
    void compress();
    void roundTrip_data();
    void roundTrip();
};

static QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

void TestIconRunLength::decode_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("outputSize");
    QTest::addColumn<QByteArray>("output");
    // consumed counts the stream bytes read from the offset on; lastTokenOffset is the absolute
    // position of the last token read, or -1 when nothing was read.
    QTest::addColumn<int>("consumed");
    QTest::addColumn<int>("lastTokenOffset");

    // The pair 00 00 with count 05 gives 7 zeros, and the literal 12 fills the eighth byte, so 34
    // is never read: 4 bytes consumed, last token at 3.
    QTest::newRow("run of 7 then literal") << hex("0000051234") << 0 << 8
                                           << hex("000000000000001234").left(8) << 4 << 3;
    // Counts of 0x80 and above do not follow the count-plus-two rule: 0xFF gives one byte, while
    // 0x80 and 0xFE give none.
    QTest::newRow("count 0xFF gives one byte") << hex("AAAAFF55") << 0 << 2 << hex("AA55") << 4 << 3;
    QTest::newRow("count 0x80 gives none") << hex("AAAA8055") << 0 << 1 << hex("55") << 4 << 3;
    QTest::newRow("count 0xFE gives none") << hex("AAAAFE55") << 0 << 1 << hex("55") << 4 << 3;
    // 0x7F plus two, 129 bytes, is the longest run, even when there is room for 200.
    QTest::newRow("count 0x7F gives 129") << hex("11117F") << 0 << 200 << QByteArray(129, 0x11) << 3 << 0;
    QTest::newRow("count 0x00 gives 2") << hex("22220033") << 0 << 3 << hex("222233") << 4 << 3;
    // consumed is counted from the offset and is 2 here, while the last token offset is absolute
    // and is 4.
    QTest::newRow("starts at the offset") << hex("FFFFFF0102") << 3 << 2 << hex("0102") << 2 << 4;
    QTest::newRow("stops when the output is full") << hex("01020304") << 0 << 2 << hex("0102") << 2 << 1;
    // Count 0A would give 12 bytes, but the run stops at 5 and its count byte is still consumed.
    QTest::newRow("a run is cut at the output size") << hex("99990A07") << 0 << 5 << hex("9999999999") << 3 << 0;
    QTest::newRow("a lone last byte is a literal") << hex("3344") << 0 << 8 << hex("3344") << 2 << 1;
    // The trailing 44 44 has no count byte after it, so both bytes come out and form one token
    // that starts at 1.
    QTest::newRow("a pair without count stands for itself") << hex("124444") << 0 << 8 << hex("124444") << 3 << 1;
    QTest::newRow("offset past the end") << hex("0102") << 2 << 8 << QByteArray() << 0 << -1;
    QTest::newRow("negative offset") << hex("0102") << -1 << 8 << QByteArray() << 0 << -1;
    QTest::newRow("empty data") << QByteArray() << 0 << 8 << QByteArray() << 0 << -1;
}

void TestIconRunLength::decode()
{
    QFETCH(QByteArray, data);
    QFETCH(int, offset);
    QFETCH(int, outputSize);
    QFETCH(QByteArray, output);
    QFETCH(int, consumed);
    QFETCH(int, lastTokenOffset);
    const IconRunLength::Decoded d = IconRunLength::decode(data, offset, outputSize);
    QCOMPARE(d.output.toHex(), output.toHex());
    QCOMPARE(d.consumed, consumed);
    QCOMPARE(d.lastTokenOffset, lastTokenOffset);
}

void TestIconRunLength::compress_data()
{
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("packed");
    // Three 12s become the pair plus count 01, because a count gives the count plus two bytes.
    QTest::newRow("run of three") << hex("12121234") << hex("12120134");
    QTest::newRow("literals") << hex("010203") << hex("010203");
    QTest::newRow("pair") << hex("0505") << hex("050500");
    QTest::newRow("129 is one run") << QByteArray(129, 0x07) << hex("07077F");
    // One byte past a full run is written as a literal, and two bytes past it as a new pair with
    // count 00.
    QTest::newRow("130 is a run and a literal") << QByteArray(130, 0x07) << hex("07077F07");
    QTest::newRow("131 is two runs") << QByteArray(131, 0x07) << hex("07077F070700");
    // 1024 zeros make seven runs of 129 (903 bytes) and a last run of 121 with count 0x77: 24
    // bytes in all.
    QTest::newRow("blank 128 x 64") << QByteArray(1024, 0)
                                    << hex("00007F00007F00007F00007F00007F00007F00007F000077");
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void TestIconRunLength::compress()
{
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, packed);
    QCOMPARE(IconRunLength::compress(plain).toHex(), packed.toHex());
}

void TestIconRunLength::roundTrip_data()
{
    QTest::addColumn<QByteArray>("plain");
    QTest::newRow("blank 128 x 64") << QByteArray(1024, 0);
    QTest::newRow("all lit 128 x 64") << QByteArray(1024, char(0xFF));
    QTest::newRow("0x80 everywhere") << QByteArray(1024, char(0x80));
    // These lengths sit just around one, two and three full runs of 129, where runs must split.
    for (int length : {1, 2, 3, 128, 129, 130, 131, 258, 259, 260, 387})
        QTest::newRow(qPrintable(QStringLiteral("run of %1").arg(length)))
            << QByteArray(length, 0x5A) + QByteArray(1024 - length, 0x00);
    QByteArray alternating;
    for (int i = 0; i < 1024; ++i)
        alternating.append(char(i & 1 ? 0xAA : 0x55));
    QTest::newRow("alternating") << alternating;

    // Sparse pictures with short and long runs, the usual shape of an icon.
    QRandomGenerator random(20240607);
    for (int n = 0; n < 20; ++n) {
        QByteArray picture(1024, 0);
        for (int i = 0; i < 1024; ++i)
            if (random.bounded(100) < 15)
                picture[i] = char(random.bounded(256));
        QTest::newRow(qPrintable(QStringLiteral("sparse %1").arg(n))) << picture;
    }
}

void TestIconRunLength::roundTrip()
{
    QFETCH(QByteArray, plain);
    const QByteArray packed = IconRunLength::compress(plain);
    // The output size is the plain size, so decoding stops exactly at the end of the picture.
    const IconRunLength::Decoded back = IconRunLength::decode(packed, 0, plain.size());
    QCOMPARE(back.output.toHex(), plain.toHex());
    // The packed stream has exactly the right length: decoding used every packed byte.
    QCOMPARE(back.consumed, packed.size());
}

QTEST_GUILESS_MAIN(TestIconRunLength)
#include "tst_iconrunlength.moc"

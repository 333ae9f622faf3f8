/*
 * Checks how EffectPicture turns icon data into PNG data URLs: decodeZic for ZIC icon files and
 * iconChunkToUrl for BMP ICON chunks. decodeZic returns a status string and writes the URL through
 * a pointer. iconChunkToUrl returns the URL, or an empty string. imageOf decodes each URL back
 * into a QImage, so the tests can compare sizes and single pixels. Data-driven rows cover sizes
 * and malformed input, and the other slots trace bit positions to pixels.
 */
#include "library/EffectPicture.h"
#include "EffectFileFixtures.h"

#include <QImage>
#include <QtTest>

// ZIC icon files and ICON chunks turned into picture URLs.
class TestEffectPicture : public QObject
{
    Q_OBJECT
private slots:
    void zicSizes_data();
    void zicSizes();
    void zicPixels();
    void zicWithoutPixels();
    void iconChunk();
    void iconChunkNotAnImage_data();
    void iconChunkNotAnImage();
};

// Returns a null image when the URL is not a base64 PNG data URL, so any size or pixel check on a
// bad URL fails.
static QImage imageOf(const QString &url)
{
    const QString prefix = QStringLiteral("data:image/png;base64,");
    if (!url.startsWith(prefix))
        return {};
    return QImage::fromData(QByteArray::fromBase64(url.mid(prefix.size()).toLatin1()), "PNG");
}

// The bitmap needs width × ceil(height / 8) bytes after the header: 24 × 32 needs 24 × 4 = 96, so
// 95 bytes is a mismatch. The header is 16 bytes in the short form and 32 in the long form.
void TestEffectPicture::zicSizes_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QSize>("shown");
    const QString mismatch = QStringLiteral("ZIC file size mismatch");
    // Expected sizes come from these rows: height 32 is enlarged 3 times to 72 × 96 and height 12
    // eight times. Heights 90 and 96 keep their size, and heights above 96 shrink to 96.
    QTest::newRow("24x32 short header, 111 bytes") << EffectFileFixtures::zic(24, 32, 1, 0, 95) << mismatch << QSize();
    QTest::newRow("24x32 short header, 112 bytes") << EffectFileFixtures::zic(24, 32, 1, 0, 96) << "ok" << QSize(72, 96);
    QTest::newRow("24x32 long header, 127 bytes") << EffectFileFixtures::zic(24, 32, 1, 1, 95) << mismatch << QSize();
    QTest::newRow("24x32 long header, 128 bytes") << EffectFileFixtures::zic(24, 32, 1, 1, 96) << "ok" << QSize(72, 96);
    QTest::newRow("height 96 is not scaled") << EffectFileFixtures::zic(40, 96, 0, 0, 480) << "ok" << QSize(40, 96);
    QTest::newRow("height 90 is not scaled") << EffectFileFixtures::zic(30, 90, 0, 0, 360) << "ok" << QSize(30, 90);
    // 101 rows need ceil(101 / 8) = 13 bands of 101 bytes each.
    QTest::newRow("height 101 is scaled") << EffectFileFixtures::zic(101, 101, 0, 0, 13 * 101) << "ok" << QSize(96, 96);
    QTest::newRow("partial last band") << EffectFileFixtures::zic(8, 12, 0, 0, 16) << "ok" << QSize(64, 96);
    QTest::newRow("largest header values") << EffectFileFixtures::zic(255, 255, 9, 9, 32 * 255) << "ok" << QSize(96, 96);
    QTest::newRow("header only") << EffectFileFixtures::zic(24, 32, 0, 0, 0) << mismatch << QSize();
    // 15 bytes is one short of the 16-byte short header.
    QTest::newRow("shorter than a header") << QByteArray(15, '\x01') << mismatch << QSize();
    QTest::newRow("empty") << QByteArray() << mismatch << QSize();
}

void TestEffectPicture::zicSizes()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, result);
    QFETCH(QSize, shown);
    // Starting from a non-empty value proves that a failed decode clears the URL rather than
    // leaving it untouched.
    QString url = QStringLiteral("stale");
    QCOMPARE(EffectPicture::decodeZic(data, &url), result);
    if (result == QLatin1String("ok")) {
        QCOMPARE(imageOf(url).size(), shown);
    } else {
        QVERIFY(url.isEmpty());
    }
}

void TestEffectPicture::zicPixels()
{
    // 24 x 32: bit 3 of bitmap byte 25 is band 1, column 1, row 11; the picture
    // is shown three times larger.
    QByteArray data = EffectFileFixtures::zic(24, 32, 1, 0, 96);
    // Byte 25 is band 1 (25 / 24), column 1 (25 % 24); bit 3 gives row 8 × 1 + 3 = 11.
    data[16 + 25] = 0x08;
    data[16 + 95] = char(0x80); // band 3, column 23, row 31
    QString url;
    QCOMPARE(EffectPicture::decodeZic(data, &url), QStringLiteral("ok"));
    const QImage image = imageOf(url).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(72, 96));
    // With a scale of 3, source pixel (1, 11) covers x 3..5 and y 33..35, so (4, 34) lies inside
    // it.
    QCOMPARE(image.pixel(3 * 1 + 1, 3 * 11 + 1), qRgba(0, 0, 0, 255));
    QCOMPARE(image.pixel(3 * 23 + 2, 3 * 31 + 2), qRgba(0, 0, 0, 255));
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    // Column 2 of row 11 is unlit, so its block stays transparent.
    QCOMPARE(qAlpha(image.pixel(3 * 2, 3 * 11)), 0);
    int black = 0;
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 72; ++x)
            black += qAlpha(image.pixel(x, y)) == 255;
    // Two lit source pixels, each drawn as a 3 × 3 block, give 18 opaque pixels.
    QCOMPARE(black, 2 * 9);

    // Bits below the height in the last band are ignored.
    QByteArray partial = EffectFileFixtures::zic(8, 12, 0, 0, 16, char(0xFF));
    QCOMPARE(EffectPicture::decodeZic(partial, &url), QStringLiteral("ok"));
    const QImage cut = imageOf(url);
    QCOMPARE(cut.size(), QSize(64, 96));
    // Row 11 scaled by 8 covers y 88..95, so the bottom edge is lit.
    QCOMPARE(qAlpha(cut.pixel(0, 95)), 255); // every row of the 12 is lit
}

void TestEffectPicture::zicWithoutPixels()
{
    QString url = QStringLiteral("stale");
    // A zero width with an empty bitmap passes the size check, because 0 bytes are required, and
    // is then rejected as empty.
    QCOMPARE(EffectPicture::decodeZic(EffectFileFixtures::zic(0, 32, 0, 0, 0), &url),
             QStringLiteral("Decodet icon is empty"));
    QVERIFY(url.isEmpty());
    QCOMPARE(EffectPicture::decodeZic(EffectFileFixtures::zic(10, 0, 0, 0, 0), &url),
             QStringLiteral("Decodet icon is empty"));
}

void TestEffectPicture::iconChunk()
{
    // The 8 × 4 fixture should appear at 24 times its size, with pixel (2, 1) drawn black.
    const QString url = EffectPicture::iconChunkToUrl(EffectFileFixtures::bmp(8, 4, 2, 1));
    const QImage image = imageOf(url).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(192, 96)); // scaled 24 times
    // Source pixel (2, 1) covers x 48..71 and y 24..47.
    QCOMPARE(image.pixel(2 * 24 + 5, 1 * 24 + 5), qRgba(0, 0, 0, 255));
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(191, 95)), 0);
}

void TestEffectPicture::iconChunkNotAnImage_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text") << QByteArray("this is no picture at all");
    // Only the PNG signature bytes, so a BMP decoder must refuse them.
    QTest::newRow("png instead of bmp") << QByteArray::fromHex("89504e470d0a1a0a");
    QByteArray truncated = EffectFileFixtures::bmp(8, 4, 0, 0);
    // 20 bytes ends inside the BMP info header.
    QTest::newRow("header only") << truncated.left(20);
    // A header that claims 60000 x 60000 pixels.
    QByteArray huge = EffectFileFixtures::bmp(8, 4, 0, 0);
    // Offsets 18 and 22 are the little-endian BMP width and height fields; 0xEA60 is 60000.
    huge[18] = char(0x60); huge[19] = char(0xEA); huge[20] = 0; huge[21] = 0;
    huge[22] = char(0x60); huge[23] = char(0xEA); huge[24] = 0; huge[25] = 0;
    QTest::newRow("impossible size") << huge;
}

void TestEffectPicture::iconChunkNotAnImage()
{
    QFETCH(QByteArray, bytes);
    // Every malformed chunk yields an empty string, never a partial URL.
    QCOMPARE(EffectPicture::iconChunkToUrl(bytes), QString());
}

QTEST_GUILESS_MAIN(TestEffectPicture)
#include "tst_effectpicture.moc"

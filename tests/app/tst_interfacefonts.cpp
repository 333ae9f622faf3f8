// The interface's own fonts: registered at start, read in place from the program's resources.
#include "app/AppStartup.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QPainterPath>
#include <QRawFont>
#include <QResource>
#include <QtTest>

class TestInterfaceFonts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void facesAreStoredUncompressed_data();
    void facesAreStoredUncompressed();
    void interfaceFontIsRegistered();
    void registeredFaceDrawsText_data();
    void registeredFaceDrawsText();
};

void TestInterfaceFonts::initTestCase()
{
    AppStartup::nameApplication();
    AppStartup::registerFonts();
}

void TestInterfaceFonts::facesAreStoredUncompressed_data()
{
    QTest::addColumn<QString>("face");
    QTest::newRow("regular") << "SegoeUI";
    QTest::newRow("semibold") << "SegoeUI-SemiBold";
    QTest::newRow("bold") << "SegoeUI-Bold";
}

// Stored compressed, a face would be unpacked into memory at every start.
void TestInterfaceFonts::facesAreStoredUncompressed()
{
    QFETCH(QString, face);
    const QResource stored(QStringLiteral(":/fonts/%1.ttf").arg(face));
    QVERIFY(stored.isValid());
    QCOMPARE(stored.compressionAlgorithm(), QResource::NoCompression);
    QVERIFY(stored.size() > 10000);
    // A TrueType file begins with its version, 1.0.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(stored.data()), 4), QByteArray("\x00\x01\x00\x00", 4));
}

void TestInterfaceFonts::interfaceFontIsRegistered()
{
    const QString family = QGuiApplication::font().family();
    QCOMPARE(family, QStringLiteral("Open Sans"));
    QVERIFY(QFontDatabase().families().contains(family));
    // Text asked for in the family is set in it, not in a substitute.
    QCOMPARE(QFontInfo(QFont(family)).family(), family);
}

void TestInterfaceFonts::registeredFaceDrawsText_data()
{
    QTest::addColumn<int>("weight");
    QTest::newRow("regular") << int(QFont::Normal);
    QTest::newRow("demibold") << int(QFont::DemiBold);
    QTest::newRow("bold") << int(QFont::Bold);
}

void TestInterfaceFonts::registeredFaceDrawsText()
{
    QFETCH(int, weight);
    QFont font(QStringLiteral("Open Sans"), 14, weight);
    const QRawFont raw = QRawFont::fromFont(font);
    QVERIFY(raw.isValid());
    QCOMPARE(raw.familyName(), QStringLiteral("Open Sans"));
    QCOMPARE(raw.weight(), weight);
    // Every glyph of a text in both interface languages is there and has an outline.
    const QString text = QStringLiteral("Effects Эффекты");
    const QVector<quint32> glyphs = raw.glyphIndexesForString(text);
    QCOMPARE(glyphs.size(), text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i).isSpace())
            continue;
        QVERIFY2(glyphs.at(i) != 0, qPrintable(text.mid(i, 1)));
        QVERIFY2(!raw.pathForGlyph(glyphs.at(i)).isEmpty(), qPrintable(text.mid(i, 1)));
    }
}

QTEST_MAIN(TestInterfaceFonts)
#include "tst_interfacefonts.moc"

/*
 * Checks the byte encodings of pedal messages against fixed bytes: 32-bit and 14-bit values split
 * into 7-bit groups low group first, data packed in groups of up to seven bytes behind a header of
 * their high bits, a checksum, Latin-1 names and hex text. Most rows are decoded again, so each
 * encoder is tested together with its decoder.
 */
#include "midi/MidiEncoding.h"

#include <QtTest>

Q_DECLARE_METATYPE(MidiMessage)

namespace {
MidiMessage bytes(std::initializer_list<unsigned char> list)
{
    return MidiMessage(list);
}
QByteArray raw(const MidiMessage &m)
{
    return QByteArray(reinterpret_cast<const char *>(m.data()), int(m.size()));
}
}

class TestMidiEncoding : public QObject
{
    Q_OBJECT
private slots:
    void encode32_data()
    {
        QTest::addColumn<uint>("value");
        QTest::addColumn<MidiMessage>("encoded");
        // 0x12345678 in 7-bit groups, low first: 0x78, then 0x2C (bits 7 to 13), 0x51, 0x11, and
        // 0x01 holding the top four bits.
        QTest::newRow("0x12345678") << 0x12345678u << bytes({0x78, 0x2C, 0x51, 0x11, 0x01});
        QTest::newRow("zero") << 0u << bytes({0, 0, 0, 0, 0});
        QTest::newRow("all bits") << 0xFFFFFFFFu << bytes({0x7F, 0x7F, 0x7F, 0x7F, 0x0F});
        QTest::newRow("512") << 512u << bytes({0x00, 0x04, 0x00, 0x00, 0x00});
    }
    void encode32()
    {
        QFETCH(uint, value);
        QFETCH(MidiMessage, encoded);
        // The leading 0xAA shows that encode32 appends to what is already there, and lets decode32
        // read the field back at offset 1.
        MidiMessage out = {0xAA};
        MidiEncoding::encode32(out, value);
        MidiMessage expected = {0xAA};
        expected.insert(expected.end(), encoded.begin(), encoded.end());
        QCOMPARE(out, expected);
        QCOMPARE(MidiEncoding::decode32(encoded.data(), encoded.size()), value);
        QCOMPARE(MidiEncoding::decode32(out, 1), value);
    }

    void decode32OfWrongLength_data()
    {
        QTest::addColumn<MidiMessage>("field");
        QTest::newRow("four bytes") << bytes({0x78, 0x2C, 0x51, 0x11});
        QTest::newRow("six bytes") << bytes({0x78, 0x2C, 0x51, 0x11, 0x01, 0x00});
        QTest::newRow("empty") << MidiMessage();
    }
    void decode32OfWrongLength()
    {
        QFETCH(MidiMessage, field);
        // The pointer form takes exactly five bytes; the message-and-offset form reads the first
        // five of a longer field, so only the six-byte row decodes to 0x12345678 there.
        QCOMPARE(MidiEncoding::decode32(field.data(), field.size()), 0u);
        // Reading past the end of a message gives 0 as well.
        QCOMPARE(MidiEncoding::decode32(field, 0), field.size() >= 5 ? 0x12345678u : 0u);
    }

    void decode32TakesWholeFifthByte()
    {
        // The fifth byte is shifted in as it stands (not masked to 4 bits).
        const MidiMessage field = {0x00, 0x00, 0x00, 0x00, 0x7F};
        QCOMPARE(MidiEncoding::decode32(field.data(), 5), uint32_t(0x7F) << 28);
    }

    void encode14_data()
    {
        QTest::addColumn<uint>("value");
        QTest::addColumn<MidiMessage>("encoded");
        // 2048 is 16 << 7: the low seven bits 0x00 come first, then 0x10; 0x4000 no longer fits in
        // 14 bits.
        QTest::newRow("2048") << 2048u << bytes({0x00, 0x10});
        QTest::newRow("0x3FFF") << 0x3FFFu << bytes({0x7F, 0x7F});
        QTest::newRow("0x4000 appends nothing") << 0x4000u << MidiMessage();
        QTest::newRow("5") << 5u << bytes({0x05, 0x00});
    }
    void encode14()
    {
        QFETCH(uint, value);
        QFETCH(MidiMessage, encoded);
        MidiMessage out;
        MidiEncoding::encode14(out, value);
        QCOMPARE(out, encoded);
    }

    void pack7_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<MidiMessage>("packed");
        // The header collects the high bits: the first data byte's at 0x40 down to the seventh's
        // at 0x01, so a lone 0x80 gives header 0x40 and data 0x00.
        QTest::newRow("single 0x80") << QByteArray(1, char(0x80)) << bytes({0x40, 0x00});
        QTest::newRow("seven 0xFF") << QByteArray(7, char(0xFF))
                                    << bytes({0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F});
        QTest::newRow("seventh byte high") << QByteArray("\x01\x02\x03\x04\x05\x06\x87", 7)
                                           << bytes({0x01, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07});
        // An eighth byte starts a new group with its own header.
        QTest::newRow("eight bytes: two groups") << QByteArray("\x81\0\0\0\0\0\0\xFF", 8)
                                                 << bytes({0x40, 0x01, 0, 0, 0, 0, 0, 0, 0x40, 0x7F});
        QTest::newRow("empty") << QByteArray() << MidiMessage();
    }
    void pack7()
    {
        QFETCH(QByteArray, data);
        QFETCH(MidiMessage, packed);
        const MidiMessage out = MidiEncoding::pack7(data);
        QCOMPARE(out, packed);
        QCOMPARE(MidiEncoding::packedLength(std::size_t(data.size())), packed.size());
        QCOMPARE(MidiEncoding::unpack7(out.data(), out.size()), data);
    }

    void pack7RoundTripOfBlock()
    {
        QByteArray block(2048, 0);
        // The pattern sets the high bit in many bytes, so most headers are non-zero and the round
        // trip exercises them.
        for (int i = 0; i < block.size(); ++i)
            block[i] = char((i * 37 + 11) & 0xFF);
        const MidiMessage packed = MidiEncoding::pack7(block);
        // 2048 bytes make 292 full groups of eight plus 4 bytes behind one more header: 292 x 8 +
        // 5 = 2341.
        QCOMPARE(packed.size(), std::size_t(2341));
        QVERIFY(std::all_of(packed.begin(), packed.end(), [](unsigned char b) { return b < 0x80; }));
        QCOMPARE(MidiEncoding::unpack7(packed.data(), packed.size()), block);
    }

    void unpack7OfMalformedLength()
    {
        // A packed length with remainder 1 (a header without data) yields nothing.
        const MidiMessage packed = {0x7F, 1, 2, 3, 4, 5, 6, 7, 0x00};
        QVERIFY(MidiEncoding::unpack7(packed.data(), packed.size()).isEmpty());
        const MidiMessage single = {0x40};
        QVERIFY(MidiEncoding::unpack7(single.data(), single.size()).isEmpty());
    }

    void checksum32_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<uint>("crc");
        // These rows fix the checksum's result for empty input and for the common check string
        // "123456789".
        QTest::newRow("empty") << QByteArray() << 0xFFFFFFFFu;
        QTest::newRow("123456789") << QByteArray("123456789") << 0x340BC6D9u;
    }
    void checksum32()
    {
        QFETCH(QByteArray, data);
        QFETCH(uint, crc);
        QCOMPARE(MidiEncoding::checksum32(data), crc);
    }

    void names()
    {
        MidiMessage out = {0xF0};
        // Each character becomes one Latin-1 byte: Å is 0xC5, and €, outside Latin-1, becomes '?'.
        MidiEncoding::appendName(out, QStringLiteral("Åb€.ZD2"));
        QCOMPARE(raw(out), QByteArray("\xF0\xC5" "b?.ZD2"));
        const MidiMessage reply = {'A', 'B', 'C', 0x00, 'D', 0xF7};
        // readName stops at the zero byte; from offset 4 there is none, so it reads to the end and
        // keeps 0xF7 as a character.
        QCOMPARE(MidiEncoding::readName(reply, 0), QStringLiteral("ABC"));
        QCOMPARE(MidiEncoding::readName(reply, 4), QString(QChar('D')) + QChar(0xF7));
    }

    void textForms()
    {
        const MidiMessage identity = {0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7};
        // hexText puts a space after every byte, the last included; hexSpaced puts one only
        // between bytes, so empty input gives an empty string.
        QCOMPARE(MidiEncoding::hexText(identity), QStringLiteral("f0 7e 00 06 01 f7 "));
        const MidiMessage usage = {0xF0, 0x52, 0x00, 0x6E, 0x60, 0x29, 0xF7};
        QCOMPARE(MidiEncoding::hexSpaced(usage), QStringLiteral("f0 52 00 6e 60 29 f7"));
        QCOMPARE(MidiEncoding::hexSpaced(MidiMessage()), QString());
    }
};

QTEST_GUILESS_MAIN(TestMidiEncoding)
#include "tst_midiencoding.moc"

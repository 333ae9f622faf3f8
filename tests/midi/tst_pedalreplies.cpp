// The shapes of the pedal's file-system replies: a reply is used only when its
// length and header fit the request; everything else is an error, never a value.
#include "midi/PedalReplies.h"

#include <QtTest>

namespace {

// The id that every helper puts in byte 3 and that every parser is given; the "other model" rows
// use 0x5F instead, so a reply from another id must be refused.
constexpr unsigned char model = 0x6E;

// The tail goes between the four header bytes and the 0xF7 end byte. A seven-byte tail gives a
// twelve-byte message whose end byte sits at index 11, which is the byte the "no end byte" rows
// overwrite.
MidiMessage zoom(std::initializer_list<unsigned char> tail, unsigned char id = model)
{
    MidiMessage message = {0xF0, 0x52, 0x00, id};
    message.insert(message.end(), tail);
    message.push_back(0xF7);
    return message;
}

// Builds a 36-byte reply with code 0x25 in byte 6: a 15-byte header, the name in bytes 15 to 26,
// three fixed bytes, the size field in bytes 30 to 34 and the end byte at 35. The lookup rows cut
// or change the reply at these indices.
MidiMessage entryReply(const QByteArray &name, quint32 size)
{
    MidiMessage reply = {0xF0, 0x52, 0x00, model, 0x60, 0x04, 0x25, 0, 0, 0, 0, 0, 0, 0, 0};
    QByteArray field = name.left(12);
    // The field is always exactly twelve bytes. A shorter name is padded with NULs, a
    // twelve-character name fills it with no NUL, and an empty name leaves twelve NULs, which
    // lookup must refuse.
    field.append(QByteArray(12 - field.size(), '\0'));
    reply.insert(reply.end(), field.begin(), field.end());
    reply.insert(reply.end(), {0x20, 0x00, 0x00});
    MidiEncoding::encode32(reply, size);
    reply.push_back(0xF7);
    return reply;
}

// lengthField is given apart from the chunk, so rows can state a length one more or one less than
// the bytes actually packed. It lands in bytes 9 and 10, right after the nine-byte header whose
// byte 6 is 0x22.
MidiMessage dataReply(const QByteArray &chunk, int lengthField, quint32 checksum)
{
    MidiMessage reply = {0xF0, 0x52, 0x00, model, 0x60, 0x04, 0x22, 0x01, 0x00};
    MidiEncoding::encode14(reply, quint32(lengthField));
    // The 8-bit chunk bytes are packed into 7-bit MIDI data bytes, so the packed part is longer
    // than the chunk.
    MidiEncoding::pack7(reply, reinterpret_cast<const unsigned char *>(chunk.constData()), std::size_t(chunk.size()));
    MidiEncoding::encode32(reply, checksum);
    reply.push_back(0xF7);
    return reply;
}

// Builds the 11-byte header with code 0x29, then total and free in five bytes each, so free starts
// at byte 16 and the end byte is at 21.
MidiMessage usageReply(quint32 total, quint32 free)
{
    MidiMessage reply = {0xF0, 0x52, 0x00, model, 0x60, 0x04, 0x29, 0, 0, 0, 0};
    MidiEncoding::encode32(reply, total);
    MidiEncoding::encode32(reply, free);
    reply.push_back(0xF7);
    return reply;
}

// Keeps the first fromByte bytes and puts 0xF7 back after them, so a cut reply still ends properly
// and only its length is wrong. For example, a cut at 27 keeps an entry's header and name.
MidiMessage without(MidiMessage message, std::size_t fromByte)
{
    message.resize(fromByte);
    message.push_back(0xF7);
    return message;
}

// One 00 more before the end byte.
MidiMessage longer(MidiMessage message)
{
    message.insert(message.end() - 1, 0x00);
    return message;
}

// Overwrites one byte at an index inside the message, such as the end byte at 11 or 35, or the id
// at 3.
MidiMessage changed(MidiMessage message, std::size_t at, unsigned char value)
{
    message[at] = value;
    return message;
}

}

// Lets MidiMessage be used as a test-data column and read back with QFETCH.
Q_DECLARE_METATYPE(MidiMessage)

class TestPedalReplies : public QObject
{
    Q_OBJECT

private slots:
    // shapeFits says whether status accepts the bytes as a status reply at all. success is the
    // pedal's verdict and is only true when the five data bytes are all zero.
    void status_data()
    {
        QTest::addColumn<MidiMessage>("reply");
        QTest::addColumn<bool>("shapeFits");
        QTest::addColumn<bool>("success");
        QTest::newRow("ok") << zoom({0x60, 0x03, 0, 0, 0, 0, 0}) << true << true;
        QTest::newRow("error") << zoom({0x60, 0x03, 0x7A, 0x7F, 0x7F, 0x7F, 0x0F}) << true << false;
        QTest::newRow("short") << zoom({0x60, 0x03, 0, 0, 0, 0}) << false << false;
        QTest::newRow("long") << zoom({0x60, 0x03, 0, 0, 0, 0, 0, 0}) << false << false;
        QTest::newRow("other model") << zoom({0x60, 0x03, 0, 0, 0, 0, 0}, 0x5F) << false << false;
        // The same length with 0x04 in place of 0x03 is a different reply and must not pass as a
        // status.
        QTest::newRow("entry code") << zoom({0x60, 0x04, 0, 0, 0, 0, 0}) << false << false;
        QTest::newRow("other command") << zoom({0x61, 0x03, 0, 0, 0, 0, 0}) << false << false;
        QTest::newRow("no end byte") << changed(zoom({0x60, 0x03, 0, 0, 0, 0, 0}), 11, 0x00) << false << false;
        // 0x80 is no 7-bit MIDI data byte, so the reply is malformed even though its length fits.
        QTest::newRow("eight-bit byte") << zoom({0x60, 0x03, 0x80, 0, 0, 0, 0}) << false << false;
        QTest::newRow("empty") << MidiMessage() << false << false;
    }
    void status()
    {
        QFETCH(MidiMessage, reply);
        QFETCH(bool, shapeFits);
        QFETCH(bool, success);
        const PedalReplies::Parsed<bool> parsed = PedalReplies::status(reply, model);
        QCOMPARE(parsed.isOk(), shapeFits);
        // A refused shape leaves value false, so a bad reply can never read as a success.
        QCOMPARE(parsed.value, success);
        // The prefixed error text appears only when the shape is refused.
        QCOMPARE(parsed.error.startsWith("status reply: "), !shapeFits);
    }

    void acknowledgement_data()
    {
        QTest::addColumn<MidiMessage>("reply");
        QTest::addColumn<bool>("shapeFits");
        QTest::addColumn<bool>("accepted");
        // Byte 6 may be 0x20 or 0x23. A reply shaped like a status with a nonzero code is
        // well-formed but means refusal.
        QTest::newRow("open acknowledged") << zoom({0x60, 0x04, 0x20, 0, 0, 0, 0}) << true << true;
        QTest::newRow("chunk acknowledged") << zoom({0x60, 0x04, 0x23, 0, 0, 0, 0}) << true << true;
        QTest::newRow("refused") << zoom({0x60, 0x03, 0x7A, 0x7F, 0x7F, 0x7F, 0x0F}) << true << false;
        QTest::newRow("short") << zoom({0x60, 0x04}) << false << false;
        QTest::newRow("long") << longer(zoom({0x60, 0x04, 0x20, 0, 0, 0, 0})) << false << false;
        // An entry reply has the right header bytes but the wrong code and length for an
        // acknowledgement.
        QTest::newRow("an entry") << entryReply("A.ZD2", 5) << false << false;
        QTest::newRow("other model") << zoom({0x60, 0x04, 0x20, 0, 0, 0, 0}, 0x5F) << false << false;
    }
    void acknowledgement()
    {
        QFETCH(MidiMessage, reply);
        QFETCH(bool, shapeFits);
        QFETCH(bool, accepted);
        const PedalReplies::Parsed<bool> parsed = PedalReplies::acknowledgement(reply, model);
        QCOMPARE(parsed.isOk(), shapeFits);
        QCOMPARE(parsed.value, accepted);
    }

    void lookup_data()
    {
        QTest::addColumn<MidiMessage>("reply");
        QTest::addColumn<bool>("shapeFits");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        // A size of -1 means no entry is expected; a name and size are only checked when an entry
        // is returned.
        QTest::newRow("entry") << entryReply("COMP.ZD2", 9000) << true << "COMP.ZD2" << 9000;
        QTest::newRow("twelve characters") << entryReply("BA_DRV1U.ZD2", 10) << true << "BA_DRV1U.ZD2" << 10;
        QTest::newRow("empty file") << entryReply("E.ZD2", 0) << true << "E.ZD2" << 0;
        // A status error is a well-formed answer meaning that the file is absent, not a parse
        // error.
        QTest::newRow("no such file") << zoom({0x60, 0x03, 0x7A, 0x7F, 0x7F, 0x7F, 0x0F}) << true << "" << -1;
        QTest::newRow("cut after its name") << without(entryReply("COMP.ZD2", 9000), 27) << false << "" << -1;
        // A cut at 32 leaves only two of the five size bytes.
        QTest::newRow("cut inside its size") << without(entryReply("COMP.ZD2", 9000), 32) << false << "" << -1;
        QTest::newRow("one byte more") << longer(entryReply("COMP.ZD2", 9000)) << false << "" << -1;
        QTest::newRow("no end byte") << changed(entryReply("COMP.ZD2", 9000), 35, 0x00) << false << "" << -1;
        QTest::newRow("no name") << entryReply("", 10) << false << "" << -1;
        QTest::newRow("unprintable name") << entryReply("A\x01.ZD2", 10) << false << "" << -1;
        // The field encodes this size, but the parser must refuse it as larger than any pedal
        // holds.
        QTest::newRow("size beyond any pedal") << entryReply("BIG.ZD2", 0x7FFFFFFF) << false << "" << -1;
        QTest::newRow("size field's top byte") << changed(entryReply("A.ZD2", 1), 34, 0x10) << false << "" << -1;
        QTest::newRow("other model") << changed(entryReply("A.ZD2", 1), 3, 0x5F) << false << "" << -1;
        // A status OK is well-formed but still names no file.
        QTest::newRow("a status OK is no file") << zoom({0x60, 0x03, 0, 0, 0, 0, 0}) << true << "" << -1;
    }
    void lookup()
    {
        QFETCH(MidiMessage, reply);
        QFETCH(bool, shapeFits);
        QFETCH(QString, name);
        QFETCH(int, size);
        const PedalReplies::Parsed<std::optional<PedalReplies::Entry>> parsed = PedalReplies::lookup(reply, model);
        QCOMPARE(parsed.isOk(), shapeFits);
        QCOMPARE(bool(parsed.value), size >= 0);
        if (parsed.value) {
            QCOMPARE(parsed.value->name, name);
            QCOMPARE(int(parsed.value->byteSize), size);
        }
        // entry is stricter than lookup: it succeeds only when an entry is present, so "no such
        // file" is an error there.
        QCOMPARE(PedalReplies::entry(reply, model).isOk(), size >= 0);
    }

    void data_data()
    {
        QTest::addColumn<MidiMessage>("reply");
        QTest::addColumn<bool>("shapeFits");
        QTest::addColumn<QByteArray>("chunk");
        QTest::addColumn<bool>("endOfFile");
        QTest::addColumn<bool>("checksumMatches");
        // 512 bytes count as a full chunk; "more than a chunk" goes 8 bytes past it.
        QByteArray full(512, '\0');
        for (int i = 0; i < full.size(); ++i)
            full[i] = char(i * 7);
        const QByteArray some = full.left(300);
        const quint32 sum = MidiEncoding::checksum32(some);
        QTest::newRow("full chunk") << dataReply(full, 512, MidiEncoding::checksum32(full)) << true << full << false << true;
        QTest::newRow("last chunk") << dataReply(some, 300, sum) << true << some << false << true;
        // A zero length in bytes 9 and 10 with no data bytes marks the end of the file, with the
        // checksum field following directly.
        QTest::newRow("end of file") << zoom({0x60, 0x04, 0x22, 0x01, 0x00, 0x00, 0x00, 0x7F, 0x7F, 0x7F, 0x7F, 0x0F})
                                     << true << QByteArray() << true << true;
        // Flipping the checksum's low bit keeps the shape, so a mismatch shows up as a flag and
        // not as an error.
        QTest::newRow("wrong checksum") << dataReply(some, 300, sum ^ 1) << true << some << false << false;
        QTest::newRow("length field one more") << dataReply(some, 301, sum) << false << QByteArray() << false << false;
        QTest::newRow("length field one less") << dataReply(some, 299, sum) << false << QByteArray() << false << false;
        // The length where older simulators put it: bytes 8 and 9.
        MidiMessage shifted = dataReply(some, 300, sum);
        // Moves the two length bytes down one place and zeroes byte 10, which leaves the reply one
        // length byte out of place.
        shifted[8] = shifted[9];
        shifted[9] = shifted[10];
        shifted[10] = 0x00;
        QTest::newRow("length in bytes 8-9") << shifted << false << QByteArray() << false << false;
        QTest::newRow("more than a chunk") << dataReply(full + full.left(8), 520, 0) << false << QByteArray() << false << false;
        // Keeps only the header and the length field, with no data and no checksum.
        QTest::newRow("header only") << without(dataReply(some, 300, sum), 11) << false << QByteArray() << false << false;
        // 0x25 is the entry code, so a reply with it in byte 6 is not a data reply.
        QTest::newRow("not a read's answer") << changed(dataReply(some, 300, sum), 6, 0x25) << false << QByteArray() << false << false;
        QTest::newRow("a status reply") << zoom({0x60, 0x03, 0, 0, 0, 0, 0}) << false << QByteArray() << false << false;
        QTest::newRow("other model") << changed(dataReply(some, 300, sum), 3, 0x5F) << false << QByteArray() << false << false;
    }
    void data()
    {
        QFETCH(MidiMessage, reply);
        QFETCH(bool, shapeFits);
        QFETCH(QByteArray, chunk);
        QFETCH(bool, endOfFile);
        QFETCH(bool, checksumMatches);
        const PedalReplies::Parsed<PedalReplies::DataChunk> parsed = PedalReplies::data(reply, model);
        QCOMPARE(parsed.isOk(), shapeFits);
        // After a refused reply, bytes is empty and both flags are false.
        QCOMPARE(parsed.value.bytes, chunk);
        QCOMPARE(parsed.value.endOfFile, endOfFile);
        QCOMPARE(parsed.value.checksumMatches, checksumMatches);
    }

    void usage_data()
    {
        QTest::addColumn<MidiMessage>("reply");
        QTest::addColumn<bool>("shapeFits");
        QTest::addColumn<quint32>("total");
        QTest::addColumn<quint32>("free");
        QTest::newRow("usage") << usageReply(2912256, 40900) << true << 2912256u << 40900u;
        QTest::newRow("full") << usageReply(4090, 0) << true << 4090u << 0u;
        // A cut at 16 keeps the header and total but drops the whole free field.
        QTest::newRow("short") << without(usageReply(2912256, 40900), 16) << false << 0u << 0u;
        QTest::newRow("long") << longer(usageReply(2912256, 40900)) << false << 0u << 0u;
        QTest::newRow("empty body") << zoom({0x60, 0x04}) << false << 0u << 0u;
        // Free space larger than the total cannot be real, so the reply is refused rather than
        // clamped.
        QTest::newRow("more free than there is") << usageReply(4090, 8180) << false << 0u << 0u;
        QTest::newRow("no area") << usageReply(0, 0) << false << 0u << 0u;
        QTest::newRow("a status reply") << zoom({0x60, 0x03, 0, 0, 0, 0, 0}) << false << 0u << 0u;
    }
    void usage()
    {
        QFETCH(MidiMessage, reply);
        QFETCH(bool, shapeFits);
        QFETCH(quint32, total);
        QFETCH(quint32, free);
        const PedalReplies::Parsed<PedalReplies::Usage> parsed = PedalReplies::usage(reply, model);
        QCOMPARE(parsed.isOk(), shapeFits);
        QCOMPARE(parsed.value.totalBytes, total);
        QCOMPARE(parsed.value.freeBytes, free);
        // As with status, the prefixed error text marks exactly the refused shapes.
        QCOMPARE(parsed.error.startsWith("usage reply: "), !shapeFits);
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestPedalReplies)
#include "tst_pedalreplies.moc"

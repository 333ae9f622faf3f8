// The checks that decide whether the pedal's effect list FLST_SEQ.ZT2 may be
// trusted, and the check of a first-generation patch reply, on crafted bytes.
#include "midi/EffectListRecords.h"
#include "midi/MidiEncoding.h"
#include "midi/PatchReply.h"
#include "PedalFileSystem.h"

#include <QtTest>

// Checks how EffectListRecords::parse judges raw effect-list bytes against the byte count the
// pedal announced, and how PatchReply::parse judges a packed patch SysEx reply. Each list case
// starts from the layout PedalFileSystem::effectList writes and changes a few bytes with withByte
// or withName. The test then reads trusted(), the problem texts, the group count and the entries
// that still come out of the damaged list. Patch cases start from one valid reply and change its
// model byte, command byte, end byte, a data byte or the number of slots it must hold.
Q_DECLARE_METATYPE(MidiMessage)

namespace {

// Record index times this size gives the record's first byte; for example, 5 * record is where
// OD's record starts.
constexpr int record = EffectListRecords::recordSize;

// The writer's layout: bypass group, then group 1 with two effects and group 8 with one.
QByteArray writersList()
{
    // The tests below show the layout: records 0 to 2 are the bypass group (start, BYPASS.ZD2,
    // end), 3 to 6 are group 1 with COMP at 4 and OD at 5, and group 8 starts at 7 with DELAY at
    // 8. The rest of the 8502 bytes is zero.
    return PedalFileSystem::effectList({{"COMP.ZD2", "1.00", 0x01000010, 1, true},
                                        {"OD.ZD2", "1.10", 0x01000020, 1, false},
                                        {"DELAY.ZD2", "1.20", 0x08000030, 8, true}});
}

// The list comes in by value, so each row changes its own copy and writersList() stays untouched.
QByteArray withByte(QByteArray list, int offset, char value)
{
    list[offset] = value;
    return list;
}

// Overwrites the whole name field of one record and pads it with zeros. A name longer than
// nameFieldLength is cut off, and a name exactly that long leaves no terminating zero.
QByteArray withName(QByteArray list, int index, const QByteArray &name)
{
    for (int i = 0; i < EffectListRecords::nameFieldLength; ++i)
        list[index * record + i] = i < name.size() ? name.at(i) : '\0';
    return list;
}

}

class TestEffectListRecords : public QObject
{
    Q_OBJECT
private slots:
    // The announced size in these rows is always the real size, so only the record contents decide
    // whether the list is trusted.
    void wellFormedLists_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("groups");
        QTest::addColumn<QStringList>("names");
        const QStringList all = {"BYPASS.ZD2", "COMP.ZD2", "OD.ZD2", "DELAY.ZD2"};
        QTest::newRow("as the writer makes it") << writersList() << 3 << all;
        // Eight bytes are too few for a whole record, so the parser does not read them as one,
        // even though they are not zero.
        QTest::newRow("a part record at the end is ignored") << writersList() + QByteArray(8, '\x01') << 3 << all;
        // An MS Plus pedal leaves the bypass records zero.
        QByteArray msPlus = writersList();
        // Zeroing records 0 to 2 removes the bypass start, its entry and its end, so three groups
        // become two.
        msPlus.replace(0, 3 * record, QByteArray(3 * record, '\0'));
        QTest::newRow("without the bypass group") << msPlus << 2 << QStringList({"COMP.ZD2", "OD.ZD2", "DELAY.ZD2"});
        // All records are empty, so the list is trusted with no groups and no entries.
        QTest::newRow("no effects at all") << QByteArray(8502, '\0') << 0 << QStringList();
        // Record 4 is COMP's record; a name of twelve characters still leaves room for its
        // terminating zero.
        QTest::newRow("a twelve-character name") << withName(writersList(), 4, "ABCDEFGH.ZD2") << 3
                                                 << QStringList({"BYPASS.ZD2", "ABCDEFGH.ZD2", "OD.ZD2", "DELAY.ZD2"});
    }
    void wellFormedLists()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, groups);
        QFETCH(QStringList, names);
        // Passing bytes.size() as the announced count rules out the size-mismatch problem.
        const EffectListRecords::List list = EffectListRecords::parse(bytes, bytes.size());
        // If the check fails, every problem the parser found is printed.
        QVERIFY2(list.trusted(), qPrintable(list.problems.join("; ")));
        QCOMPARE(list.groups, groups);
        QStringList parsed;
        for (const EffectListRecords::Entry &entry : list.entries)
            parsed << entry.name;
        QCOMPARE(parsed, names);
    }

    void entryFields()
    {
        const EffectListRecords::List list = EffectListRecords::parse(writersList(), 8502);
        QCOMPARE(list.entries.size(), 4);
        const EffectListRecords::Entry &od = list.entries.at(2);
        // Record numbers count from the start of the list, bypass records included, so OD is
        // record 5 and not 1.
        QCOMPARE(od.record, 5);
        QCOMPARE(od.version, QStringLiteral("1.10"));
        QVERIFY(!od.inUse);
        QCOMPARE(od.id, 0x01000020u);
        QVERIFY(list.entries.at(3).inUse);
        QCOMPARE(list.entries.at(3).id, 0x08000030u);
        // Each entry carries its record as it stands and the key of its group.
        const QByteArray bytes = writersList();
        // The bytes are compared as hex so that a failure prints readable text.
        QCOMPARE(od.bytes.toHex(), bytes.mid(5 * record, record).toHex());
        QCOMPARE(int(od.groupKey), 1);
        QCOMPARE(list.entries.at(3).bytes.toHex(), bytes.mid(list.entries.at(3).record * record, record).toHex());
        QCOMPARE(int(list.entries.at(3).groupKey), 8);
        QCOMPARE(int(list.entries.at(0).groupKey), 0);
    }

    void untrustedLists_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("announced");
        QTest::addColumn<QString>("problem");
        // Entries still read from the well-formed records.
        QTest::addColumn<int>("entries");
        // Most damaged rows still give four entries, because only a group marker or a stray record
        // is changed and every effect record stays readable.
        const QByteArray list = writersList();
        QTest::newRow("empty") << QByteArray() << qint64(0) << "the list is empty" << 0;
        QTest::newRow("empty, more announced") << QByteArray() << qint64(8502) << "0 of 8502 announced bytes arrived" << 0;
        // The 512 bytes still hold the first nine records, so all four entries are read; only the
        // size check fails.
        QTest::newRow("first chunk only") << list.left(512) << qint64(8502) << "512 of 8502 announced bytes arrived" << 4;
        QTest::newRow("more than announced") << list << qint64(8000) << "8502 of 8000 announced bytes arrived" << 4;
        // Five records end after COMP, before the record that closes group 1, so only BYPASS and
        // COMP are read.
        QTest::newRow("cut inside a group") << list.left(5 * record) << qint64(5 * record) << "group 1 is not closed" << 2;
        // A zero-filled list of this length fails on its length alone, so no entries come out.
        QTest::newRow("too long") << QByteArray(70000, '\0') << qint64(70000) << "too long" << 0;
        // Record 2 normally closes the bypass group; a start marker there opens a group while
        // group 0 is still open.
        QTest::newRow("a group inside a group") << withName(list, 2, ">>>") << qint64(8502)
                                                << "a group starts inside group 0" << 4;
        // The "<<<" marker closes a group, so putting it at record 0 closes a group before any
        // group has opened.
        QTest::newRow("an end without a start") << withName(list, 0, "<<<") << qint64(8502)
                                                << "a group ends that never started" << 4;
        // Byte 4 of a closing record holds its group key; changing record 6's key from 1 to 2
        // makes the end no longer match its start.
        QTest::newRow("an end of another group") << withByte(list, 6 * record + 4, 2) << qint64(8502)
                                                 << "group 1 ends as group 2" << 4;
        // The 13-character name fills the field with no zero after it, so record 4 (COMP) is
        // dropped and three entries remain.
        QTest::newRow("name without its zero") << withName(list, 4, "ABCDEFGHIJ.ZD") << qint64(8502)
                                               << "record 4: the name is not printable" << 3;
        // A byte above 0x7F, like a control byte below, makes the name fail the printable check
        // and drops the record.
        QTest::newRow("name with a byte above 0x7F") << withByte(list, 4 * record + 1, char(0xC4)) << qint64(8502)
                                                     << "record 4: the name is not printable" << 3;
        QTest::newRow("name with a control byte") << withByte(list, 4 * record + 1, '\x07') << qint64(8502)
                                                  << "record 4: the name is not printable" << 3;
        // Setting bytes 16 and 17 of record 4 to '5' overwrites the zeros after COMP's version,
        // and the problem message names the effect.
        QTest::newRow("version without its zero")
            << withByte(withByte(list, 4 * record + 17, '5'), 4 * record + 16, '5') << qint64(8502)
            << "record 4: the version of COMP.ZD2" << 3;
        // The in-use byte sits at offset 18, and a value of 2 is rejected for record 4.
        QTest::newRow("in-use byte 2") << withByte(list, 4 * record + 18, 2) << qint64(8502) << "record 4: in-use byte 2" << 3;
        // Record 100 has an empty name but a non-zero byte at offset 20, so it counts as neither
        // empty nor an effect.
        QTest::newRow("bytes after the list") << withByte(list, 100 * record + 20, 'x') << qint64(8502)
                                              << "record 100: no name, but not empty" << 4;
        // The loose effect is still counted as a fifth entry even though it makes the list
        // untrusted.
        QTest::newRow("an effect outside any group") << withName(list, 20, "LOOSE.ZD2") << qint64(8502)
                                                     << "record 20: LOOSE.ZD2 stands outside any group" << 5;
    }
    void untrustedLists()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, announced);
        QFETCH(QString, problem);
        QFETCH(int, entries);
        const EffectListRecords::List list = EffectListRecords::parse(bytes, announced);
        QVERIFY(!list.trusted());
        // filter matches substrings, so the expected text only has to appear somewhere in one
        // problem message.
        QVERIFY2(!list.problems.filter(problem).isEmpty(), qPrintable(list.problems.join("; ")));
        QCOMPARE(list.entries.size(), entries);
    }

    void builtInEntries()
    {
        QVERIFY(EffectListRecords::isBuiltInEntry("BYPASS.ZD2"));
        QVERIFY(EffectListRecords::isBuiltInEntry("BLANK.ZD2"));
        QVERIFY(!EffectListRecords::isBuiltInEntry("COMP.ZD2"));
    }

    void patchReplies_data()
    {
        QTest::addColumn<MidiMessage>("reply");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<QString>("problem"); // empty: valid
        // The tail appended after the hex part is kept as the reply's raw bytes and is not decoded
        // here.
        const QByteArray body = QByteArray::fromHex("0100000000000000000000000000000000002a0000000000000000000000000000000000")
                                + QByteArray("\x00\x00\x0FTemp STV  ", 13);
        // Byte 3 is the model byte and byte 4 the command byte; pack7 appends the body after them
        // in 7-bit form.
        MidiMessage good = {0xF0, 0x52, 0x00, 0x58, 0x28};
        MidiEncoding::pack7(good, reinterpret_cast<const unsigned char *>(body.constData()), std::size_t(body.size()));
        good.push_back(0x00);
        good.push_back(0xF7);
        QTest::newRow("a whole patch") << good << 36 << "";
        MidiMessage otherModel = good;
        otherModel[3] = 0x61;
        // parse is given 0x58 as the expected model byte, so 0x61 turns the message into "not a
        // patch message".
        QTest::newRow("another model byte") << otherModel << 1 << "not a patch message";
        MidiMessage otherCommand = good;
        otherCommand[4] = 0x29;
        QTest::newRow("another command") << otherCommand << 1 << "not a patch message";
        // The copy leaves out only the final 0xF7.
        MidiMessage unended(good.begin(), good.end() - 1);
        QTest::newRow("no end byte") << unended << 1 << "not a patch message";
        // Header, the zero and 0xF7 with no packed body at all are reported as too short.
        QTest::newRow("header only") << MidiMessage{0xF0, 0x52, 0x00, 0x58, 0x28, 0x00, 0xF7} << 1 << "too short";
        MidiMessage highByte = good;
        // Index 8 falls inside the packed data, where every byte must be below 0x80.
        highByte[8] = 0x90;
        QTest::newRow("a byte above 0x7F") << highByte << 1 << "byte 8 is not a data byte";
        // The same valid reply fails here only because 72 slots are demanded where 36 are enough.
        QTest::newRow("too few slots") << good << 72 << "needed";
        // Nine bytes of packed data: a header byte without data in the last group.
        QTest::newRow("malformed packing") << MidiMessage{0xF0, 0x52, 0x00, 0x58, 0x28, 0, 1, 2, 3, 4, 5, 6, 7, 0, 0x00, 0xF7}
                                           << 1 << "needed";
        QTest::newRow("empty") << MidiMessage() << 1 << "too short";
    }
    void patchReplies()
    {
        QFETCH(MidiMessage, reply);
        QFETCH(int, minimum);
        QFETCH(QString, problem);
        // minimum is the fewest slots the unpacked body must hold.
        const PatchReply::Patch patch = PatchReply::parse(reply, 0x58, minimum);
        QCOMPARE(patch.valid, problem.isEmpty());
        QCOMPARE(patch.problem.isEmpty(), problem.isEmpty());
        QVERIFY2(patch.problem.contains(problem), qPrintable(patch.problem));
        // A valid reply exposes its slots; any failure must leave the body empty so that nothing
        // half-parsed is used.
        if (patch.valid) {
            QCOMPARE(PatchReply::slotValue(patch.body, 0), 1u);
            QCOMPARE(PatchReply::slotValue(patch.body, 1), 0x2Au);
        } else {
            QVERIFY(patch.body.isEmpty());
        }
    }
};

QTEST_GUILESS_MAIN(TestEffectListRecords)
#include "tst_effectlistrecords.moc"

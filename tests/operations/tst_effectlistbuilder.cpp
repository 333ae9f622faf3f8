// The effect list FLST_SEQ.ZT2 as the write builds it, and the ZD2 byte patches.
#include "EffectFixtures.h"
#include "operations/EffectListBuilder.h"
#include "models/EffectModel.h"
#include "operations/Zd2Patch.h"
#include "library/Effect.h"
#include "library/EffectFileBytes.h"
#include "library/LibraryTables.h"
#include "library/Zd2Parser.h"
#include "library/ZdlParser.h"
#include "EffectFileFixtures.h"

#include <QtTest>

using namespace EffectFixtures;

namespace {

// Builds one 26-byte list record: name from byte 0, version from byte 13, the in-use flag at byte
// 18, and the id little-endian at bytes 19 to 22 (0x08000001 gives 01 00 00 08). Group markers
// ">>>" and "<<<" carry their group key at byte 4, which is written only when key is 0 or more.
QByteArray record(const QByteArray &name, const QByteArray &version, char inUse, quint32 id, int key = -1)
{
    QByteArray r(26, '\0');
    r.replace(0, name.size(), name);
    if (key >= 0)
        r[4] = char(key);
    r.replace(13, version.size(), version);
    r[18] = inUse;
    for (int i = 0; i < 4; ++i)
        r[19 + i] = char((id >> (8 * i)) & 0xFF);
    return r;
}

}

// m_typeNumbers is passed to the builder through options.typeNumberByTypeName, which turns an
// effect's type name into its group key.
class TestEffectListBuilder : public QObject
{
    Q_OBJECT
    QHash<QString, quint8> m_typeNumbers{{"Dynamics", 1}, {"Drive", 3}, {"Delay", 8}};

    // Checked effects (name, type, typeNumber, id, available), in row order.
    Effect *add(EffectModel &model, const QString &name, const QString &type, quint8 typeNumber, quint32 id,
                bool fromResource = true, bool available = true, const QString &version = "1.00")
    {
        // Creates a checked effect whose in-device name is NAME.ZD2 and whose effect index is id,
        // with the given resource and availability flags, and appends it to the model.
        FileRecipe recipe;
        recipe.version = version;
        Effect *effect = makeEffect(&model, name, {recipe}, type, typeNumber);
        effect->currentEffectFile()->setInDeviceFileName(name + ".ZD2");
        effect->currentEffectFile()->setEffectIndex(id);
        effect->setIsFromResource(fromResource);
        effect->setChecked(true);
        effect->setAvailable(available);
        model.appendEffect(effect);
        return effect;
    }

private slots:
    // The list opens with group 0, which holds BYPASS.ZD2, then the groups in ascending key 1, 3,
    // 8, each between a ">>>" and a "<<<" marker. Effects keep row order within a group. The
    // unavailable TAPE and the unchecked OFF get no record.
    void groupsInKeyOrderAndEffectsInRowOrder()
    {
        EffectModel model;
        add(model, "ECHO", "Delay", 8, 0x08000001);
        add(model, "COMP", "Dynamics", 1, 0x01000001, true, true, "1.1");
        add(model, "FUZZ", "Drive", 3, 0x03000001);
        add(model, "TAPE", "Delay", 8, 0x08000002, true, false);
        Effect *off = add(model, "OFF", "Drive", 3, 0x03000009);
        off->setChecked(false);
        add(model, "LONGVERSION", "Drive", 3, 0x03000003, true, true, "1.2345");

        EffectListBuilder::Options options;
        options.typeNumberByTypeName = &m_typeNumbers;
        const QByteArray list = EffectListBuilder::build(&model, options);

        // The name field takes 12 bytes and the version field 4, so "LONGVERSION.ZD2" is expected
        // as "LONGVERSION." and "1.2345" as "1.23".
        QByteArray expected = record(">>>", "", 0, 0, 0) + record("BYPASS.ZD2", "", 1, 0) + record("<<<", "", 0, 0, 0)
                              + record(">>>", "", 0, 0, 1) + record("COMP.ZD2", "1.1", 1, 0x01000001)
                              + record("<<<", "", 0, 0, 1) + record(">>>", "", 0, 0, 3)
                              + record("FUZZ.ZD2", "1.00", 1, 0x03000001)
                              + record("LONGVERSION.", "1.23", 1, 0x03000003) + record("<<<", "", 0, 0, 3)
                              + record(">>>", "", 0, 0, 8) + record("ECHO.ZD2", "1.00", 1, 0x08000001)
                              + record("<<<", "", 0, 0, 8);
        // The list is always 327 records of 26 bytes = 8502 bytes, zero-filled after the last
        // record.
        expected.append(QByteArray(8502 - expected.size(), '\0'));
        QCOMPARE(list.size(), 8502);
        QCOMPARE(list.toHex(), expected.toHex());
    }

    // The list names only files on the pedal: an effect the selected pedal cannot
    // take is never written, so it gets no record, checked or not.
    void unavailableEffectsAreNotListed()
    {
        EffectModel model;
        add(model, "TAPE", "Delay", 8, 0x08000002, true, false);
        EffectListBuilder::Options options;
        options.typeNumberByTypeName = &m_typeNumbers;
        const QByteArray list = EffectListBuilder::build(&model, options);
        QCOMPARE(list.size(), 8502);
        // Only the bypass group is left: 3 records × 26 = 78 bytes, then zeros.
        QCOMPARE(list.mid(78), QByteArray(8502 - 78, '\0'));
    }

    // Kept effects are listed under the name and version of the file the pedal holds;
    // effects without a file on the pedal under their chosen file's.
    void namesOnPedal_data()
    {
        QTest::addColumn<bool>("namesOnPedal");
        QTest::addColumn<QString>("pedalName");
        QTest::addColumn<QString>("pedalVersion");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("version");
        // With namesOnPedal off, the chosen file's name and version are used. With it on, the
        // pedal's are used, except that an empty pedal version falls back to "1.00" and an empty
        // pedal name means the chosen file's name and version.
        QTest::newRow("chosen file") << false << "OLDECHO.ZD2" << "0.90" << QByteArray("ECHO.ZD2") << QByteArray("1.00");
        QTest::newRow("as on the pedal") << true << "OLDECHO.ZD2" << "0.90" << QByteArray("OLDECHO.ZD2") << QByteArray("0.90");
        QTest::newRow("version unknown") << true << "OLDECHO.ZD2" << "" << QByteArray("OLDECHO.ZD2") << QByteArray("1.00");
        QTest::newRow("not on the pedal") << true << "" << "" << QByteArray("ECHO.ZD2") << QByteArray("1.00");
    }
    void namesOnPedal()
    {
        QFETCH(bool, namesOnPedal);
        QFETCH(QString, pedalName);
        QFETCH(QString, pedalVersion);
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, version);
        EffectModel model;
        Effect *echo = add(model, "ECHO", "Delay", 8, 0x08000001);
        echo->setFileNameInDevice(pedalName);
        echo->setVersionInDevice(pedalVersion);
        EffectListBuilder::Options options;
        options.typeNumberByTypeName = &m_typeNumbers;
        options.namesOnPedal = namesOnPedal;
        const QByteArray list = EffectListBuilder::build(QVector<const Effect *>{echo}, options);
        // The effect's record sits at 104 = 78 bytes of bypass group + 26 for its group's ">>>"
        // marker.
        QCOMPARE(list.mid(104, 26).toHex(), record(name, version, 1, 0x08000001).toHex());
    }

    // Only the effects given are listed, whatever their checked flag.
    void listOfGivenEffects()
    {
        // COMP is unchecked but given, so it is listed; FUZZ is checked but not given, so it is
        // not.
        EffectModel model;
        Effect *echo = add(model, "ECHO", "Delay", 8, 0x08000001);
        Effect *comp = add(model, "COMP", "Dynamics", 1, 0x01000001);
        comp->setChecked(false);
        add(model, "FUZZ", "Drive", 3, 0x03000001);
        EffectListBuilder::Options options;
        options.typeNumberByTypeName = &m_typeNumbers;
        const QByteArray list = EffectListBuilder::build(QVector<const Effect *>{echo, comp}, options);
        QByteArray expected = record(">>>", "", 0, 0, 0) + record("BYPASS.ZD2", "", 1, 0) + record("<<<", "", 0, 0, 0)
                              + record(">>>", "", 0, 0, 1) + record("COMP.ZD2", "1.00", 1, 0x01000001)
                              + record("<<<", "", 0, 0, 1) + record(">>>", "", 0, 0, 8)
                              + record("ECHO.ZD2", "1.00", 1, 0x08000001) + record("<<<", "", 0, 0, 8);
        expected.append(QByteArray(8502 - expected.size(), '\0'));
        QCOMPARE(list.toHex(), expected.toHex());
        // An empty vector still yields the bypass group and zero padding.
        QCOMPARE(EffectListBuilder::build(QVector<const Effect *>{}, options).mid(78), QByteArray(8502 - 78, '\0'));
    }

    // The pedal's own records of kept files go, byte for byte, after the library
    // effects of their group, or into a group of their own key.
    void foreignEntriesKeepTheirRecordsAndGroups()
    {
        EffectModel model;
        add(model, "ECHO", "Delay", 8, 0x08000001);
        add(model, "COMP", "Dynamics", 1, 0x01000001);
        const QByteArray factory = record("FACTORY1.ZD2", "1.07", 1, 0x7F000001);
        const QByteArray other = record("OTHER.ZD2", "2.0", 1, 0x7E000002);
        const QByteArray first = record("FIRST.ZD2", "1.00", 1, 0x7D000003);

        EffectListBuilder::Options options;
        options.typeNumberByTypeName = &m_typeNumbers;
        // Each foreign entry is its file name, its record bytes and a group key. OTHER (key 5)
        // forms a group of its own between keys 1 and 8, while FACTORY1 and FIRST follow ECHO in
        // group 8 in the order given.
        options.foreignEntries = {{"FACTORY1.ZD2", factory, 8}, {"OTHER.ZD2", other, 5}, {"FIRST.ZD2", first, 8}};
        const QByteArray list = EffectListBuilder::build(&model, options);

        QByteArray expected = record(">>>", "", 0, 0, 0) + record("BYPASS.ZD2", "", 1, 0) + record("<<<", "", 0, 0, 0)
                              + record(">>>", "", 0, 0, 1) + record("COMP.ZD2", "1.00", 1, 0x01000001)
                              + record("<<<", "", 0, 0, 1) + record(">>>", "", 0, 0, 5) + other
                              + record("<<<", "", 0, 0, 5) + record(">>>", "", 0, 0, 8)
                              + record("ECHO.ZD2", "1.00", 1, 0x08000001) + factory + first
                              + record("<<<", "", 0, 0, 8);
        expected.append(QByteArray(8502 - expected.size(), '\0'));
        QCOMPARE(list.toHex(), expected.toHex());

        // Without library effects the kept records still make their groups.
        const QByteArray alone = EffectListBuilder::build(QVector<const Effect *>(), options);
        QByteArray expectedAlone = record(">>>", "", 0, 0, 0) + record("BYPASS.ZD2", "", 1, 0)
                                   + record("<<<", "", 0, 0, 0) + record(">>>", "", 0, 0, 5) + other
                                   + record("<<<", "", 0, 0, 5) + record(">>>", "", 0, 0, 8) + factory + first
                                   + record("<<<", "", 0, 0, 8);
        expectedAlone.append(QByteArray(8502 - expectedAlone.size(), '\0'));
        QCOMPARE(alone.toHex(), expectedAlone.toHex());
    }

    // Kept records take room in the list like library effects; a group of their own costs two markers.
    void fitsCountsForeignEntries_data()
    {
        QTest::addColumn<int>("effects");
        QTest::addColumn<int>("foreign");
        QTest::addColumn<int>("foreignKey");
        QTest::addColumn<bool>("fits");
        // Capacity is 327 records. In the same group: 3 bypass + 2 markers + 300 + 22 = 327 fits,
        // and 301 effects makes 328. In a group of their own: 3 + 2 + 300 + 2 + 20 = 327. Kept
        // records alone: 3 + 2 + 322 = 327.
        QTest::newRow("same group, full") << 300 << 22 << 1 << true;
        QTest::newRow("same group, one too many") << 301 << 22 << 1 << false;
        QTest::newRow("own group, full") << 300 << 20 << 9 << true;
        QTest::newRow("own group, one too many") << 300 << 21 << 9 << false;
        QTest::newRow("only kept records, full") << 0 << 322 << 9 << true;
        QTest::newRow("only kept records, one too many") << 0 << 323 << 9 << false;
    }
    void fitsCountsForeignEntries()
    {
        QFETCH(int, effects);
        QFETCH(int, foreign);
        QFETCH(int, foreignKey);
        QFETCH(bool, fits);
        EffectModel model;
        QVector<const Effect *> list;
        for (int i = 0; i < effects; ++i)
            list.append(add(model, QStringLiteral("E%1").arg(i), "Dynamics", 1, quint32(i + 1)));
        EffectListBuilder::Options options;
        options.typeNumberByTypeName = &m_typeNumbers;
        for (int i = 0; i < foreign; ++i) {
            // Kept names run K0.ZD2, K1.ZD2 and so on, with ids counting up from 0x7F000000.
            const QByteArray name = QStringLiteral("K%1.ZD2").arg(i).toLatin1();
            options.foreignEntries.append({QString::fromLatin1(name), record(name, "1.00", 1, 0x7F000000u + quint32(i)),
                                           quint8(foreignKey)});
        }
        QCOMPARE(EffectListBuilder::fits(list, options), fits);
        // When the list fits, the last kept record must really appear in the built bytes.
        if (fits && foreign > 0)
            QVERIFY(EffectListBuilder::build(list, options).contains(QStringLiteral("K%1.ZD2").arg(foreign - 1).toLatin1()));
    }

    // 327 records: the bypass group, then two markers per group and one record per effect.
    void fits_data()
    {
        QTest::addColumn<int>("groups");
        QTest::addColumn<int>("effects");
        QTest::addColumn<bool>("fits");
        // One group: 3 + 2 + 322 = 327 records; three groups: 3 + 6 + 318 = 327.
        QTest::newRow("one group, full") << 1 << 322 << true;
        QTest::newRow("one group, one too many") << 1 << 323 << false;
        QTest::newRow("three groups, full") << 3 << 318 << true;
        QTest::newRow("three groups, one too many") << 3 << 319 << false;
        // The row with no groups has no effects, so the modulo by groups inside the loop never
        // runs.
        QTest::newRow("nothing") << 0 << 0 << true;
    }
    void fits()
    {
        QFETCH(int, groups);
        QFETCH(int, effects);
        QFETCH(bool, fits);
        const QStringList types = {"Dynamics", "Drive", "Delay"};
        EffectModel model;
        QVector<const Effect *> list;
        for (int i = 0; i < effects; ++i)
            list.append(add(model, QStringLiteral("E%1").arg(i), types.at(i % groups), 1, quint32(i + 1)));
        EffectListBuilder::Options options;
        options.typeNumberByTypeName = &m_typeNumbers;
        QCOMPARE(EffectListBuilder::fits(list, options), fits);
        if (fits) {
            // The last effect's record is there.
            const QByteArray bytes = EffectListBuilder::build(list, options);
            QCOMPARE(bytes.size(), 8502);
            if (effects > 0)
                QVERIFY(bytes.contains(QStringLiteral("E%1.ZD2").arg(effects - 1).toLatin1()));
        }
    }

    void groupKey_data()
    {
        QTest::addColumn<bool>("fromResource");
        QTest::addColumn<bool>("replaceSetting");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("key");
        // A resource effect is keyed by its type name through m_typeNumbers, and an unknown name
        // gives 0. A folder effect keeps its own type number 5 unless replaceTypeNumber is on, in
        // which case its type name is used.
        QTest::newRow("built-in effect: by type name") << true << false << "Delay" << 8;
        QTest::newRow("built-in effect, unknown type") << true << false << "Whatever" << 0;
        QTest::newRow("folder effect: its own number") << false << false << "Delay" << 5;
        QTest::newRow("folder effect, setting on") << false << true << "Delay" << 8;
    }
    void groupKey()
    {
        QFETCH(bool, fromResource);
        QFETCH(bool, replaceSetting);
        QFETCH(QString, type);
        QFETCH(int, key);
        EffectModel model;
        Effect *effect = add(model, "X", type, 5, 1, fromResource);
        EffectListBuilder::Options options;
        options.typeNumberByTypeName = &m_typeNumbers;
        options.replaceTypeNumber = replaceSetting;
        QCOMPARE(int(EffectListBuilder::groupKey(effect, options)), key);
        // Byte 82 is the key byte of the first ">>>" marker after the 78-byte bypass group, so the
        // built list must agree with groupKey.
        QCOMPARE(int(EffectListBuilder::build(&model, options).at(78 + 4)), key);
    }

    void msPlusLeavesTheHeaderZero()
    {
        EffectModel model;
        add(model, "COMP", "Dynamics", 1, 0x01000001);
        EffectListBuilder::Options options;
        options.typeNumberByTypeName = &m_typeNumbers;
        options.msPlus = true;
        // With msPlus the first 78 bytes, where the bypass group would go, stay zero, and the
        // effect's group starts at byte 78.
        const QByteArray list = EffectListBuilder::build(&model, options);
        QCOMPARE(list.left(78), QByteArray(78, '\0'));
        QCOMPARE(list.mid(78, 26), record(">>>", "", 0, 0, 1));
        QCOMPARE(list.mid(104, 26), record("COMP.ZD2", "1.00", 1, 0x01000001));
    }

    void typeNumberPatch()
    {
        QByteArray data(200, '\x11');
        // setTypeNumber writes byte 95 and leaves the size and the other bytes of a 200-byte file
        // alone.
        Zd2Patch::setTypeNumber(data, 8);
        QCOMPARE(int(data.at(95)), 8);
        QCOMPARE(data.size(), 200);
        QCOMPARE(data.at(100), '\x11');
        QByteArray shortFile(10, '\x22');
        // A 10-byte file is lengthened to 96 bytes so that byte 95 exists; its first 10 bytes are
        // kept.
        Zd2Patch::setTypeNumber(shortFile, 3);
        QCOMPARE(shortFile.size(), 96);
        QCOMPARE(shortFile.left(10), QByteArray(10, '\x22'));
        QCOMPARE(int(shortFile.at(95)), 3);
    }

    void indexPatch_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<bool>("normalMode");
        QTest::addColumn<quint32>("value");
        QTest::addColumn<quint32>("result");
        using F = Zd2Patch::Family;
        // On Four pedals an index of 144, 8, 5, 4 or 1 becomes 7 while 2 is kept; on G3n/G5n
        // pedals 144, 8, 2, 4 or 6 becomes 7 while 5 is kept; other pedals are left alone.
        for (quint32 v : {144u, 8u, 5u, 4u, 1u})
            QTest::addRow("Four %u", v) << int(F::Four) << true << v << 7u;
        for (quint32 v : {144u, 8u, 2u, 4u, 6u})
            QTest::addRow("G3n/G5n %u", v) << int(F::GB3nOrG5n) << true << v << 7u;
        QTest::newRow("Four keeps 2") << int(F::Four) << true << 2u << 2u;
        QTest::newRow("G3n keeps 5") << int(F::GB3nOrG5n) << true << 5u << 5u;
        QTest::newRow("other pedals unchanged") << int(F::Other) << true << 144u << 144u;
        QTest::newRow("update mode reads offset 18") << int(F::Four) << false << 8u << 7u;
    }
    void indexPatch()
    {
        QFETCH(int, family);
        QFETCH(bool, normalMode);
        QFETCH(quint32, value);
        QFETCH(quint32, result);
        QByteArray data(64, '\0');
        // The index is a little-endian 32-bit value at byte 12 in normal mode and at byte 18 in
        // update mode.
        const int offset = normalMode ? 12 : 18;
        for (int i = 0; i < 4; ++i)
            data[offset + i] = char((value >> (8 * i)) & 0xFF);
        const QByteArray before = data;
        Zd2Patch::replaceIndex(data, Zd2Patch::Family(family), normalMode);
        quint32 after = 0;
        for (int i = 0; i < 4; ++i)
            after |= quint32(quint8(data.at(offset + i))) << (8 * i);
        QCOMPARE(after, result);
        // Nothing else changes.
        QCOMPARE(data.left(offset), before.left(offset));
        QCOMPARE(data.mid(offset + 4), before.mid(offset + 4));
    }

    // Which patches an effect gets: the same choice for the normal-mode write and the image.
    void patchChoice_data()
    {
        QTest::addColumn<bool>("fromResource");
        QTest::addColumn<int>("typeNumber");
        QTest::addColumn<bool>("secondGeneration");
        QTest::addColumn<bool>("replaceTypeNumber");
        QTest::addColumn<bool>("replaceIndex");
        QTest::addColumn<int>("byte95"); // -1: not set
        QTest::addColumn<int>("family");
        using F = Zd2Patch::Family;
        // A second-generation resource effect gets both patches whatever the options: byte 95 set
        // to the 8 passed in, and the Four index family. A folder effect gets each patch only when
        // its option is on.
        QTest::newRow("built-in effect gets both") << true << 3 << true << false << false << 8 << int(F::Four);
        // First-generation effects get neither patch, even with both options on.
        QTest::newRow("first generation gets none") << true << 3 << false << true << true << -1 << int(F::Other);
        QTest::newRow("folder effect, options off") << false << 3 << true << false << false << -1 << int(F::Other);
        QTest::newRow("folder effect, type number on") << false << 3 << true << true << false << 8 << int(F::Other);
        QTest::newRow("folder effect, index on") << false << 3 << true << false << true << -1 << int(F::Four);
        QTest::newRow("folder effect, both on") << false << 3 << true << true << true << 8 << int(F::Four);
        // An effect of type number 0 still gets byte 95 but keeps its index (family Other).
        QTest::newRow("type number 0 keeps its index") << true << 0 << true << false << false << 8 << int(F::Other);
    }
    void patchChoice()
    {
        QFETCH(bool, fromResource);
        QFETCH(int, typeNumber);
        QFETCH(bool, secondGeneration);
        QFETCH(bool, replaceTypeNumber);
        QFETCH(bool, replaceIndex);
        QFETCH(int, byte95);
        QFETCH(int, family);
        EffectModel model;
        Effect *effect = makeEffect(&model, "COMP", {FileRecipe()}, "Delay", quint8(typeNumber));
        effect->setIsFromResource(fromResource);
        const Zd2Patch::Patches patches = Zd2Patch::forEffect(*effect, secondGeneration, Zd2Patch::Family::Four, 8,
                                                              {replaceTypeNumber, replaceIndex});
        QCOMPARE(patches.typeNumberByte95 ? int(*patches.typeNumberByte95) : -1, byte95);
        QCOMPARE(int(patches.indexFamily), family);
        // forEffect leaves the MS group byte 60 unset in every row here.
        QVERIFY(!patches.msTypeByte60);
    }

    // Every patch through the one routine: the bytes it sets, the index by mode, a short file lengthened.
    void applyPatches_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("msType");   // -1: none
        QTest::addColumn<int>("byte95");   // -1: none
        QTest::addColumn<bool>("normalMode");
        QTest::addColumn<int>("finalSize");
        // Short files are lengthened just enough for the highest byte written: 96 bytes for byte
        // 95, 61 for byte 60.
        QTest::newRow("nothing to do") << 200 << -1 << -1 << true << 200;
        QTest::newRow("type number, normal mode") << 200 << -1 << 8 << true << 200;
        QTest::newRow("type number, update mode") << 200 << -1 << 8 << false << 200;
        QTest::newRow("MS group byte") << 200 << 13 << -1 << true << 200;
        QTest::newRow("short file takes byte 95") << 40 << -1 << 3 << true << 96;
        QTest::newRow("short file takes byte 60") << 40 << 12 << -1 << true << 61;
        QTest::newRow("empty file, both") << 0 << 12 << 3 << true << 96;
    }
    void applyPatches()
    {
        QFETCH(int, size);
        QFETCH(int, msType);
        QFETCH(int, byte95);
        QFETCH(bool, normalMode);
        QFETCH(int, finalSize);
        QByteArray data(size, '\x11');
        const int indexAt = normalMode ? 12 : 18;
        // The index 144 is written only when its 4 bytes fit; even the 40-byte file has room at
        // byte 12, and only the empty file does not.
        if (size >= indexAt + 4)
            EffectFileBytes::putUint(data, indexAt, 144, 4);
        const QByteArray before = data;
        Zd2Patch::Patches patches;
        if (msType >= 0)
            patches.msTypeByte60 = quint8(msType);
        if (byte95 >= 0)
            patches.typeNumberByte95 = quint8(byte95);
        // The GB3nOrG5n family turns the 144 written above into 7.
        patches.indexFamily = Zd2Patch::Family::GB3nOrG5n;
        Zd2Patch::apply(data, patches, normalMode);
        QCOMPARE(data.size(), finalSize);
        // Every byte is checked: bytes 60 and 95 hold what was asked; the index reads 07 00 00 00;
        // other original bytes are unchanged; bytes added by lengthening are zero.
        for (int at = 0; at < data.size(); ++at) {
            if (at == 60 && msType >= 0)
                QCOMPARE(int(quint8(data.at(at))), msType);
            else if (at == 95 && byte95 >= 0)
                QCOMPARE(int(quint8(data.at(at))), byte95);
            else if (at >= indexAt && at < indexAt + 4 && size >= indexAt + 4)
                QCOMPARE(int(quint8(data.at(at))), at == indexAt ? 7 : 0);
            else if (at < size)
                QCOMPARE(data.at(at), before.at(at));
            else
                QCOMPARE(data.at(at), '\0');
        }
    }

    // A patched file reads back with the number written: the patch and the readers share the layout.
    void patchedFilesReadBack_data()
    {
        QTest::addColumn<bool>("secondGeneration");
        QTest::addColumn<int>("number");
        QTest::newRow("ZD2 type number 8") << true << 8;
        QTest::newRow("ZD2 type number 0") << true << 0;
        QTest::newRow("MS group 13") << false << 13;
        QTest::newRow("MS group 12") << false << 12;
    }
    void patchedFilesReadBack()
    {
        QFETCH(bool, secondGeneration);
        QFETCH(int, number);
        Zd2Patch::Patches patches;
        if (secondGeneration)
            patches.typeNumberByte95 = quint8(number);
        else
            patches.msTypeByte60 = quint8(number);
        // The fixtures are long enough for the patched byte, so the size must not change.
        QByteArray data = secondGeneration ? EffectFileFixtures::zd2() : EffectFileFixtures::zdl();
        const int size = data.size();
        Zd2Patch::apply(data, patches, true);
        QCOMPARE(data.size(), size);
        // The parsers must read back the number that apply wrote. ZdlParser gets a table with that
        // number as its only entry.
        const ParsedEffectFile parsed =
            secondGeneration ? Zd2Parser::parse(data, "BASSDRV.ZD2", LibraryTables::typeNameByDeviceType())
                             : ZdlParser::parse(data, "COMP.ZDL", {{number, QStringLiteral("Group")}});
        QCOMPARE(int(parsed.typeNumber), number);
    }

    // Which pedals get the index replacement, for the normal-mode write and the image alike.
    void familyOfModel_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("family");
        using D = DeviceManager;
        using F = Zd2Patch::Family;
        // Four models get the Four family and G3n, B3n and G5n get GB3nOrG5n; the MS-50G and
        // MS-50G+ get no index replacement.
        QTest::newRow("G1 Four") << int(D::G1_Four) << int(F::Four);
        QTest::newRow("B1X Four") << int(D::B1X_Four) << int(F::Four);
        QTest::newRow("G3n") << int(D::G3n) << int(F::GB3nOrG5n);
        QTest::newRow("B3n") << int(D::B3n) << int(F::GB3nOrG5n);
        QTest::newRow("G5n") << int(D::G5n) << int(F::GB3nOrG5n);
        QTest::newRow("MS-50G+") << int(D::MS_50G_Plus) << int(F::Other);
        QTest::newRow("MS-50G") << int(D::MS_50G) << int(F::Other);
    }
    void familyOfModel()
    {
        QFETCH(int, model);
        QFETCH(int, family);
        QCOMPARE(int(Zd2Patch::familyOf(DeviceManager::DeviceNumber(model), *DeviceManager::instance())), family);
    }
};

// Provides main() with a non-GUI application object for the test class.
QTEST_GUILESS_MAIN(TestEffectListBuilder)
#include "tst_effectlistbuilder.moc"

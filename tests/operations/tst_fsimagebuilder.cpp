// The file-system image as bytes: layout per model family, page chains,
// effect lists, patches and the checks that stop a build.
#include "device/Device.h"
#include "device/DeviceManager.h"
#include "device/DrumManager.h"
#include "library/Effect.h"
#include "library/EffectDependencyFile.h"
#include "library/EffectFile.h"
#include "models/EffectModel.h"
#include "operations/FsImageBuilder.h"
#include "operations/FsImagePlan.h"
#include "operations/FsImageReader.h"

#include <QtTest>

namespace {

using Sources = QHash<QString, QByteArray>;

// Fills the buffer with bytes below 0x80, so file data can never look like the 0xFF padding of
// unused page space. The seed makes each source distinct; for example, seed 1 gives 1, 8, 15, 22
// and so on.
QByteArray pattern(int size, int seed)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + seed) & 0x7F);
    return bytes;
}

// The lambda captures the sources by value, so later edits to a Library's sources do not reach a
// reader that already exists. Files are looked up by their library path, not by their in-device
// name. A missing path returns false, which the build reports as "Cannot open file: <path>" (see
// missingSourceFileStopsTheBuild).
FsImageBuilder::FileReader readerOf(const Sources &sources)
{
    return [sources](const FsImageFile &file, QByteArray *bytes) {
        if (!sources.contains(file.fileName))
            return false;
        *bytes = sources.value(file.fileName);
        return true;
    };
}

// Reads count bytes at offset at as an unsigned little-endian number; at + count must lie within
// bytes. For example, bytes 02 01 give 0x0102.
quint32 le(const QByteArray &bytes, int at, int count)
{
    quint32 value = 0;
    for (int i = 0; i < count; ++i)
        value |= quint32(quint8(bytes[at + i])) << (8 * i);
    return value;
}

// Keeps the order in which the reader found the files, so comparing these lists checks the layout
// order as well as the set of names.
QStringList namesOf(const FsImageReader::Contents &contents)
{
    QStringList names;
    for (const FsImageReader::File &file : contents.files)
        names << file.name;
    return names;
}

// A small library of one generation for one pedal model, owned by the test.
struct Library
{
    // Every effect, dependency and common file below is created with this model as its parent.
    EffectModel model;
    Sources sources;

    // Each effect gets exactly one file, stored under "effects/<name>". Its page count comes from
    // BaseFile::pageCountOf, and the effect is checked so that the plan selects it.
    Effect *addEffect(const QString &inDeviceName, const QString &indexHex, int size, quint8 typeNumber = 1,
                      const QString &type = QStringLiteral("Drive"))
    {
        auto *effect = new Effect(&model);
        effect->setName(inDeviceName);
        effect->setType(type);
        effect->setTypeNumber(typeNumber);
        auto *file = new EffectFile(effect);
        file->setInDeviceFileName(inDeviceName);
        file->setFileName(QStringLiteral("effects/") + inDeviceName);
        file->setByteSize(quint32(size));
        file->setPageSize(BaseFile::pageCountOf(quint32(size)));
        file->setEffectIndexHex(indexHex);
        effect->appendEffectFile(file);
        effect->setChecked(true);
        model.appendEffect(effect);
        // The seed is the row count after appending, so the first effect gets seed 1 and the
        // second gets seed 2. This keeps the data of different effects apart.
        sources.insert(file->fileName(), pattern(size, model.rowCount()));
        return effect;
    }

    // The uses counter decides whether the dependency is written at all: a dependency with zero
    // uses is left out (see unusedDependencyIsLeftOut).
    EffectDependencyFile *addDependency(const QString &name, int size, quint32 uses)
    {
        auto *file = new EffectDependencyFile(&model);
        file->setInDeviceFileName(name);
        file->setFileName(QStringLiteral("deps/") + name);
        file->setByteSize(quint32(size));
        file->setPageSize(BaseFile::pageCountOf(quint32(size)));
        file->setUsesCounter(uses);
        model.setDependencyFile(name, file);
        sources.insert(file->fileName(), pattern(size, 3));
        return file;
    }

    void addCommonFile(const QString &name, int size)
    {
        auto *file = new BaseFile(&model);
        file->setInDeviceFileName(name);
        file->setFileName(QStringLiteral("common/") + name);
        file->setByteSize(quint32(size));
        file->setPageSize(BaseFile::pageCountOf(quint32(size)));
        model.setCommonFile(name, file);
        sources.insert(file->fileName(), pattern(size, 5));
    }

    // Adds the guard file and both equalisers. The Four-family tests show that only the equaliser
    // matching the model goes into the image, and that G3n writes none of these files.
    void addFourCommonFiles()
    {
        addCommonFile(QStringLiteral("GUARDZDL.ZT2"), 1040);
        addCommonFile(QStringLiteral("G_OUT_EQ.BDL"), 22837);
        addCommonFile(QStringLiteral("B_OUT_EQ.BDL"), 22739);
    }

    // Options are taken by value, so filling in a default effect list does not touch the caller's
    // copy. No drum manager is passed, and the type table maps "Drive" to 2, which gen2Patches
    // reads back at byte 95.
    FsImageResult build(DeviceManager::DeviceNumber number, FsImagePlan::Options options = {}) const
    {
        DeviceManager *devices = DeviceManager::instance();
        if (options.effectListZt2.isEmpty())
            options.effectListZt2 = QByteArray(8502, '\x11');
        const FsImageSelection selection = FsImagePlan::selection(
            number, *devices->device(number), *devices, model, nullptr, {{QStringLiteral("Drive"), 2}}, options);
        return FsImageBuilder::build(selection, readerOf(sources));
    }
};

}

class TestFsImageBuilder : public QObject
{
    Q_OBJECT

private slots:
    void emptyGen1ImageHoldsOnlyTheEffectList();
    void pageCuts_data();
    void pageCuts();
    void unusedDependencyIsLeftOut();
    void duplicateIdentifierStopsTheBuild();
    void fourFamilyFixedFiles_data();
    void fourFamilyFixedFiles();
    void g3nEffectsStartAfterTheEffectList();
    void msTypePatches_data();
    void msTypePatches();
    void gen2Patches();
    void missingSourceFileStopsTheBuild();
    void drumsAreWrittenWhenWanted();
    void sizeChecks_data();
    void sizeChecks();
};

// For MS-50G, a first-generation model with no effects, the image covers only the metadata pages.
// The 4108-byte .ZDT list is cut into 4090 bytes on page 1 (0xB000) and 18 bytes on page 2
// (0xC000).
void TestFsImageBuilder::emptyGen1ImageHoldsOnlyTheEffectList()
{
    Library library;
    const FsImageResult result = library.build(DeviceManager::MS_50G);
    QVERIFY2(result.ok(), qPrintable(result.error));
    const Device *ms50 = DeviceManager::instance()->device(DeviceManager::MS_50G);
    QCOMPARE(result.image.size(), int(ms50->metadataPagesNumber()) * 4096);
    // These header bytes are fixed values for this model, compared verbatim.
    QCOMPARE(result.image.left(10), QByteArray::fromHex("55AA00010400C800") + QByteArray::fromHex("C702"));
    QCOMPARE(result.image.mid(0x3000, 8), QByteArray::fromHex("01A50200FFFFFFFF"));

    const FsImageReader::Contents contents = FsImageReader::read(result.image);
    QVERIFY2(contents.ok(), qPrintable(contents.error));
    QCOMPARE(namesOf(contents), QStringList{QStringLiteral("FLST_SEQ.ZDT")});
    QCOMPARE(contents.files[0].firstPage, quint16(1));
    QCOMPARE(contents.files[0].data.size(), 4108);
    // Page header: previous page (FFFF on the first), next page, and payload length, each two
    // bytes little-endian. Here the next page is 2 and the length is 0x0FFA = 4090.
    QCOMPARE(result.image.mid(0xB000, 6), QByteArray::fromHex("FFFF0200FA0F"));
    // The last page points back to page 1, ends the chain with FFFF, and holds 0x12 = 18 bytes.
    QCOMPARE(result.image.mid(0xC000, 24), QByteArray::fromHex("0100FFFF1200") + QByteArray(18, '\0'));
    QCOMPARE(result.image.mid(0xC000 + 24, 4096 - 24), QByteArray(4096 - 24, '\xFF'));
    // Only the three fixed records, then zeros.
    const QByteArray list = contents.files[0].data;
    // The list is made of 13-byte records with names padded by zeros: ">>>", an empty one and
    // "<<<", 39 bytes in all.
    QCOMPARE(list.left(39), QByteArray(">>>", 3) + QByteArray(10, '\0') + QByteArray(13, '\0') + QByteArray("<<<", 3)
                                + QByteArray(10, '\0'));
    QCOMPARE(list.mid(39), QByteArray(4108 - 39, '\0'));
}

// Each page carries 4090 payload bytes (4096 minus the 6-byte header), so 4091 bytes need a second
// page holding 1 byte, and 8181 bytes need three pages.
void TestFsImageBuilder::pageCuts_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QVector<int>>("lengths");
    QTest::newRow("one byte") << 1 << QVector<int>{1};
    QTest::newRow("one full page") << 4090 << QVector<int>{4090};
    QTest::newRow("one byte more") << 4091 << QVector<int>{4090, 1};
    QTest::newRow("two full pages") << 8180 << QVector<int>{4090, 4090};
    QTest::newRow("three pages") << 8181 << QVector<int>{4090, 4090, 1};
}

// Builds a second-generation selection by hand, with files starting at 0xE000. A single drum goes
// through the same page-writing path as any other file.
void TestFsImageBuilder::pageCuts()
{
    QFETCH(int, size);
    QFETCH(QVector<int>, lengths);
    FsImageSelection selection;
    selection.generation = 2;
    selection.fsPageSize = 100;
    selection.metadataPagesNumber = 14;
    selection.startingAddressFilesInFs = 0xE000;
    selection.effectListZt2 = QByteArray(8502, '\0');
    FsImageFile drum;
    drum.inDeviceFileName = QStringLiteral("Kik1.raw");
    drum.fileName = QStringLiteral("drums/Kik1.raw");
    drum.byteSize = quint32(size);
    selection.drums.append(drum);
    const QByteArray data = pattern(size, 1);

    const FsImageResult result = FsImageBuilder::build(selection, readerOf({{drum.fileName, data}}));
    QVERIFY2(result.ok(), qPrintable(result.error));
    // The image ends right after the drum's pages, with one 4096-byte page per chunk.
    QCOMPARE(result.image.size(), 0xE000 + lengths.size() * 4096);
    const int first = 4; // (0xE000 - 0xA000) / 4096
    for (int p = 0; p < lengths.size(); ++p) {
        const int at = 0xE000 + p * 4096;
        // Pages of one file are consecutive. For three pages, page 4 has no previous page, page 5
        // links back to 4 and on to 6, and page 6 ends the chain with FFFF.
        QCOMPARE(le(result.image, at, 2), p == 0 ? 0xFFFFu : quint32(first + p - 1));
        QCOMPARE(le(result.image, at + 2, 2), p == lengths.size() - 1 ? 0xFFFFu : quint32(first + p + 1));
        QCOMPARE(int(le(result.image, at + 4, 2)), lengths[p]);
        // Chunk p holds data bytes from p * 4090 onward.
        QCOMPARE(result.image.mid(at + 6, lengths[p]), data.mid(p * 4090, lengths[p]));
        // The unused rest of a short last page is 0xFF.
        QCOMPARE(result.image.mid(at + 6 + lengths[p], 4090 - lengths[p]), QByteArray(4090 - lengths[p], '\xFF'));
    }
    const FsImageReader::Contents contents = FsImageReader::read(result.image);
    QVERIFY2(contents.ok(), qPrintable(contents.error));
    QCOMPARE(contents.find(QStringLiteral("Kik1.raw"))->data, data);
    // Directory entry: first page, 01 FF, 3-byte size, 00, name, FF padding.
    const QByteArray entry = result.image.mid(0x3000 + 8 + 32, 32);
    QCOMPARE(le(entry, 0, 2), quint32(first));
    QCOMPARE(entry.mid(2, 2), QByteArray::fromHex("01FF"));
    QCOMPARE(int(le(entry, 4, 3)), size);
    // The 13-byte name field starts with a zero byte and pads the rest with zeros.
    QCOMPARE(entry.mid(7, 13), QByteArray("\0Kik1.raw\0\0\0\0", 13));
    QCOMPARE(entry.mid(20), QByteArray(12, '\xFF'));
}

// The dependency with zero uses is left out. The used one (3000 bytes, one page) takes page 3 at
// 0xD000, after the list's pages 1 and 2. The 9000-byte effect then takes pages 4 to 6 (4090,
// 4090, 820), which gives the image size checked below.
void TestFsImageBuilder::unusedDependencyIsLeftOut()
{
    Library library;
    library.addDependency(QStringLiteral("CMN_DRV.ZDL"), 5000, 0);
    library.addDependency(QStringLiteral("CMN_MOD.ZDL"), 3000, 2);
    library.addEffect(QStringLiteral("OD.ZDL"), QStringLiteral("0x00000001"), 9000);
    const FsImageResult result = library.build(DeviceManager::G1on);
    QVERIFY2(result.ok(), qPrintable(result.error));
    const FsImageReader::Contents contents = FsImageReader::read(result.image);
    QVERIFY2(contents.ok(), qPrintable(contents.error));
    QCOMPARE(namesOf(contents), (QStringList{QStringLiteral("FLST_SEQ.ZDT"), QStringLiteral("CMN_MOD.ZDL"),
                                             QStringLiteral("OD.ZDL")}));
    QCOMPARE(FsImageBuilder::addressOfPage(contents.files[1].firstPage), 0xD000u);
    QCOMPARE(contents.files[1].data, library.sources.value(QStringLiteral("deps/CMN_MOD.ZDL")));
    QCOMPARE(FsImageBuilder::addressOfPage(contents.files[2].firstPage), 0xE000u);
    QCOMPARE(contents.files[2].data, library.sources.value(QStringLiteral("effects/OD.ZDL")));
    QCOMPARE(result.image.size(), 0xD000 + 4096 + 3 * 4096);
}

// The build fails as soon as a checked effect repeats an identifier. The error names the later
// file and the earlier one, and no image is returned.
void TestFsImageBuilder::duplicateIdentifierStopsTheBuild()
{
    Library library;
    library.addEffect(QStringLiteral("A.ZD2"), QStringLiteral("0x01000010"), 5000);
    library.addEffect(QStringLiteral("B.ZD2"), QStringLiteral("0x01000020"), 5000);
    library.addEffect(QStringLiteral("C.ZD2"), QStringLiteral("0x01000010"), 5000);
    const FsImageResult result = library.build(DeviceManager::G3n);
    QVERIFY(!result.ok());
    QVERIFY(result.image.isEmpty());
    QCOMPARE(result.error, QStringLiteral("Effect file C.ZD2 has the effect identifier 0x01000010, which another file already has\n\n"
                                          "Current file: effects/C.ZD2\n\nPrevious file: effects/A.ZD2"));
    // An unchecked duplicate does not count.
    library.model.effect(2)->setChecked(false);
    // An unchecked effect is not selected, so its identifier takes no part in the check.
    QVERIFY(library.build(DeviceManager::G3n).ok());
}

// The equaliser depends on the model; its size matches the one passed to addFourCommonFiles.
void TestFsImageBuilder::fourFamilyFixedFiles_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("equaliser");
    QTest::addColumn<int>("equaliserSize");
    QTest::newRow("G1 Four") << int(DeviceManager::G1_Four) << "G_OUT_EQ.BDL" << 22837;
    QTest::newRow("B1 Four") << int(DeviceManager::B1_Four) << "B_OUT_EQ.BDL" << 22739;
    QTest::newRow("B1X Four") << int(DeviceManager::B1X_Four) << "B_OUT_EQ.BDL" << 22739;
    QTest::newRow("A1 Four") << int(DeviceManager::A1_Four) << "G_OUT_EQ.BDL" << 22837;
}

// The effect list from the options is written verbatim. The list (8502 bytes) takes pages 1 to 3
// and the 1040-byte guard file takes page 4. The equaliser (22837 or 22739 bytes, more than 5 ×
// 4090) takes six pages, 5 to 10, so the effect starts on page 11.
void TestFsImageBuilder::fourFamilyFixedFiles()
{
    QFETCH(int, number);
    QFETCH(QString, equaliser);
    QFETCH(int, equaliserSize);
    Library library;
    library.addFourCommonFiles();
    library.addEffect(QStringLiteral("FIRST.ZD2"), QStringLiteral("0x01000010"), 6000);
    FsImagePlan::Options options;
    options.effectListZt2 = pattern(8502, 9);
    const FsImageResult result = library.build(DeviceManager::DeviceNumber(number), options);
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.image.mid(0, 8), QByteArray::fromHex("55AA00010400FF00"));
    QCOMPARE(result.image.mid(0x3000, 8), QByteArray::fromHex("01A50300FFFFFFFF"));
    const FsImageReader::Contents contents = FsImageReader::read(result.image);
    QVERIFY2(contents.ok(), qPrintable(contents.error));
    QCOMPARE(namesOf(contents), (QStringList{QStringLiteral("FLST_SEQ.ZT2"), QStringLiteral("GUARDZDL.ZT2"), equaliser,
                                             QStringLiteral("FIRST.ZD2")}));
    QCOMPARE(contents.files[0].firstPage, quint16(1));
    QCOMPARE(contents.files[0].data, options.effectListZt2);
    QCOMPARE(contents.files[1].firstPage, quint16(4));
    QCOMPARE(contents.files[1].data.size(), 1040);
    QCOMPARE(contents.files[2].firstPage, quint16(5));
    QCOMPARE(contents.files[2].data.size(), equaliserSize);
    QCOMPARE(contents.files[3].firstPage, quint16(11));
    // Page 11 is at 0xA000 + 11 × 4096 = 0x15000, the same mapping that puts page 4 at 0xE000 in
    // pageCuts.
    QCOMPARE(FsImageBuilder::addressOfPage(11), 0x15000u);
    QCOMPARE(contents.fsPageSize, quint16(766));
}

// G3n writes no guard or equaliser file even when the library has them. The 6000-byte effect
// therefore follows the list's pages 1 to 3 directly, on pages 4 and 5.
void TestFsImageBuilder::g3nEffectsStartAfterTheEffectList()
{
    Library library;
    library.addFourCommonFiles();
    library.addEffect(QStringLiteral("FIRST.ZD2"), QStringLiteral("0x01000010"), 6000);
    const FsImageResult result = library.build(DeviceManager::G3n);
    QVERIFY2(result.ok(), qPrintable(result.error));
    const FsImageReader::Contents contents = FsImageReader::read(result.image);
    QVERIFY2(contents.ok(), qPrintable(contents.error));
    QCOMPARE(namesOf(contents), (QStringList{QStringLiteral("FLST_SEQ.ZT2"), QStringLiteral("FIRST.ZD2")}));
    QCOMPARE(contents.files[1].firstPage, quint16(4));
    QCOMPARE(le(result.image, 0xE000, 2), 0xFFFFu);
    QCOMPARE(result.image.size(), 0xE000 + 2 * 4096);
}

// Each row gives the model, the type number of the patched effect, the group key expected in the
// list, and the byte expected at offset 60 of the written file. For MS-50G and MS-70CDR, the group
// key and byte 60 both take the mapped value. For MS-60B and G1on, the group key equals the type
// number and byte 60 keeps the 0x42 planted by the test.
void TestFsImageBuilder::msTypePatches_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("typeNumber");
    QTest::addColumn<int>("groupKey");
    QTest::addColumn<int>("byte60");
    QTest::newRow("MS-50G 22") << int(DeviceManager::MS_50G) << 22 << 13 << 13;
    QTest::newRow("MS-70CDR 20") << int(DeviceManager::MS_70CDR) << 20 << 12 << 12;
    QTest::newRow("MS-60B 5") << int(DeviceManager::MS_60B) << 5 << 5 << 0x42;
    QTest::newRow("G1on 22 unchanged") << int(DeviceManager::G1on) << 22 << 22 << 0x42;
}

void TestFsImageBuilder::msTypePatches()
{
    QFETCH(int, number);
    QFETCH(int, typeNumber);
    QFETCH(int, groupKey);
    QFETCH(int, byte60);
    Library library;
    // AAA has type 3, so its group is always 3 and it sorts before the patched effect.
    library.addEffect(QStringLiteral("AAA.ZDL"), QStringLiteral("0x1"), 200, 3);
    library.addEffect(QStringLiteral("PATCHED.ZDL"), QStringLiteral("0x2"), 200, quint8(typeNumber));
    // Plants 0x42 at offset 60 so that it can be seen whether the builder overwrote it.
    library.sources[QStringLiteral("effects/PATCHED.ZDL")][60] = '\x42';
    const FsImageResult result = library.build(DeviceManager::DeviceNumber(number));
    QVERIFY2(result.ok(), qPrintable(result.error));
    const FsImageReader::Contents contents = FsImageReader::read(result.image);
    QVERIFY2(contents.ok(), qPrintable(contents.error));
    const QByteArray patched = contents.find(QStringLiteral("PATCHED.ZDL"))->data;
    QCOMPARE(int(quint8(patched[60])), byte60);
    // Apart from byte 60, the written file must equal its source.
    QByteArray expected = library.sources.value(QStringLiteral("effects/PATCHED.ZDL"));
    expected[60] = char(byte60);
    QCOMPARE(patched, expected);

    // The list: three fixed records, then group 3 and the patched effect's group.
    auto record = [](const char *name, int key) {
        QByteArray r(13, '\0');
        r.replace(0, int(qstrlen(name)), name);
        if (key >= 0)
            r[4] = char(key);
        return r;
    };
    // After the three fixed records, each group is framed by ">>>" and "<<<" records carrying its
    // key, with its effects in between.
    const QByteArray expectedList = record(">>>", -1) + record("", -1) + record("<<<", -1) + record(">>>", 3)
                                    + record("AAA.ZDL", -1) + record("<<<", 3) + record(">>>", groupKey)
                                    + record("PATCHED.ZDL", -1) + record("<<<", groupKey);
    const QByteArray list = contents.find(QStringLiteral("FLST_SEQ.ZDT"))->data;
    QCOMPARE(list.left(expectedList.size()), expectedList);
    // The rest of the 4108-byte list is zero.
    QCOMPARE(list.mid(expectedList.size()), QByteArray(4108 - expectedList.size(), '\0'));
}

// Both effects have type 9. RES keeps the default of being from the resource, while DIR is marked
// as coming from a folder. Both sources get the value 144 at offset 12 and 0x33 at offset 95, so
// that any patch can be seen.
void TestFsImageBuilder::gen2Patches()
{
    Library library;
    Effect *resource = library.addEffect(QStringLiteral("RES.ZD2"), QStringLiteral("0x1"), 300, 9);
    Effect *folder = library.addEffect(QStringLiteral("DIR.ZD2"), QStringLiteral("0x2"), 300, 9);
    folder->setIsFromResource(false);
    QVERIFY(resource->isFromResource());
    for (const QString &name : {QStringLiteral("effects/RES.ZD2"), QStringLiteral("effects/DIR.ZD2")}) {
        QByteArray &bytes = library.sources[name];
        bytes.replace(12, 4, QByteArray::fromHex("90000000")); // 144
        bytes[95] = '\x33';
    }
    // The Four family cannot do without its fixed files.
    QCOMPARE(library.build(DeviceManager::G1X_Four).error, QStringLiteral("Cannot open file: GUARDZDL.ZT2"));
    library.addFourCommonFiles();
    const FsImageReader::Contents contents = FsImageReader::read(library.build(DeviceManager::G1X_Four).image);
    QVERIFY2(contents.ok(), qPrintable(contents.error));
    const QByteArray res = contents.find(QStringLiteral("RES.ZD2"))->data;
    // The resource effect's four bytes at offset 12 are rewritten to 7.
    QCOMPARE(res.mid(12, 4), QByteArray::fromHex("07000000"));
    QCOMPARE(int(res[95]), 2); // "Drive" in the type table
    const QByteArray dir = contents.find(QStringLiteral("DIR.ZD2"))->data;
    // Without the options, the folder effect keeps both of its planted values.
    QCOMPARE(dir.mid(12, 4), QByteArray::fromHex("90000000"));
    QCOMPARE(int(dir[95]), 0x33);

    // The settings switch the patches on for folder effects too.
    FsImagePlan::Options options;
    options.replaceTypeNumberZd2 = true;
    options.replace0xCIndexZd2 = true;
    const FsImageReader::Contents both = FsImageReader::read(library.build(DeviceManager::G1X_Four, options).image);
    QCOMPARE(both.find(QStringLiteral("DIR.ZD2"))->data.mid(12, 4), QByteArray::fromHex("07000000"));
    QCOMPARE(int(both.find(QStringLiteral("DIR.ZD2"))->data[95]), 2);
}

// The error names the library path, not the in-device name, and the image stays empty.
void TestFsImageBuilder::missingSourceFileStopsTheBuild()
{
    Library library;
    library.addEffect(QStringLiteral("GONE.ZD2"), QStringLiteral("0x1"), 300);
    library.sources.remove(QStringLiteral("effects/GONE.ZD2"));
    const FsImageResult result = library.build(DeviceManager::G3n);
    QCOMPARE(result.error, QStringLiteral("Cannot open file: effects/GONE.ZD2"));
    QVERIFY(result.image.isEmpty());
}

// Uses the drum set of G3n's real device entry. Sources are added for all of its sample files, so
// only the writeDrums option decides whether they appear.
void TestFsImageBuilder::drumsAreWrittenWhenWanted()
{
    DeviceManager *devices = DeviceManager::instance();
    const Device *g3n = devices->device(DeviceManager::G3n);
    const DrumSet *set = DrumManager::instance()->findDrumSet(g3n->drumset());
    QVERIFY(set && !set->sampleFiles.isEmpty());
    Library library;
    library.addEffect(QStringLiteral("FX.ZD2"), QStringLiteral("0x1"), 300);
    for (const BaseFile *file : set->sampleFiles)
        library.sources.insert(file->fileName(), pattern(int(file->byteSize()), 2));

    for (bool writeDrums : {false, true}) {
        FsImagePlan::Options options;
        options.writeDrums = writeDrums;
        options.effectListZt2 = QByteArray(8502, '\0');
        // Here the drum manager is passed to the plan, and the type table is left empty.
        const FsImageSelection selection = FsImagePlan::selection(DeviceManager::G3n, *g3n, *devices, library.model,
                                                                  DrumManager::instance(), {}, options);
        const FsImageResult result = FsImageBuilder::build(selection, readerOf(library.sources));
        QVERIFY2(result.ok(), qPrintable(result.error));
        const FsImageReader::Contents contents = FsImageReader::read(result.image);
        QVERIFY2(contents.ok(), qPrintable(contents.error));
        // Besides the list and the effect, the image holds exactly one file per drum sample when
        // drums are wanted.
        QCOMPARE(contents.files.size(), writeDrums ? 2 + set->sampleFiles.size() : 2);
        QCOMPARE(contents.files.last().name, QStringLiteral("FX.ZD2"));
        if (writeDrums) {
            QCOMPARE(contents.files[1].name, set->sampleFiles.first()->inDeviceFileName());
            // The drums start right after the list's pages 1 to 3.
            QCOMPARE(contents.files[1].firstPage, quint16(4));
            // The effect follows the drums' pages.
            QCOMPARE(contents.files.last().firstPage, quint16(4 + set->drumSetPageSize));
        }
    }
}

// An empty error means the size passes. 711 pages are allowed for this fsPageSize, 712 are too
// many, and a size that is not a whole number of 4096-byte pages is rejected.
void TestFsImageBuilder::sizeChecks_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<quint32>("fsPageSize");
    QTest::addColumn<QString>("error");
    QTest::newRow("fits exactly") << 711 * 4096 << 711u << QString();
    QTest::newRow("one page too many") << 712 * 4096 << 711u << "FS.bin size is greater than the maximum";
    QTest::newRow("not whole pages") << 10 * 4096 + 1 << 711u << "FS.bin size mismatch";
}

void TestFsImageBuilder::sizeChecks()
{
    QFETCH(int, size);
    QFETCH(quint32, fsPageSize);
    QFETCH(QString, error);
    QCOMPARE(FsImageBuilder::checkSize(QByteArray(size, '\xFF'), fsPageSize), error);
}

QTEST_GUILESS_MAIN(TestFsImageBuilder)
#include "tst_fsimagebuilder.moc"

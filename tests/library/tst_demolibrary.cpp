// The built-in demo library: make-up of the four catalogues, every file they name
// present in the data files with its stated size, and every effect binary readable
// at the offsets the program uses.

#include "library/DemoMarker.h"
#include "iconeditor/IconPatterns.h"
#include "iconeditor/IconRunLength.h"
#include "library/LegacyEffectNames.h"
#include "testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QtEndian>
#include <QtTest>
#include <zlib.h>

namespace {

// Reads a file from the resource root. An unreadable path gives an empty array, so the callers'
// size and content checks fail instead of the test stopping.
QByteArray readResource(const QString &path)
{
    QFile file(QStringLiteral(":/") + path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns the top-level JSON array of a catalogue, or an empty array when the text is not one;
// initTestCase rejects an empty result.
QJsonArray catalogue(const QString &path)
{
    return QJsonDocument::fromJson(readResource(path)).array();
}

// Reads the little-endian 32-bit word at the offset; the caller must make sure four bytes are
// there.
quint32 le32(const QByteArray &data, int offset)
{
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar *>(data.constData() + offset));
}

// Returns the bytes from the offset up to the next zero byte, without that byte. It is empty when
// no zero follows, so an unterminated field never matches.
QByteArray zeroTerminated(const QByteArray &data, int offset)
{
    const int end = data.indexOf('\0', offset);
    return end < 0 ? QByteArray() : data.mid(offset, end - offset);
}

// Payload of the first chunk with this tag: tag, 32-bit length, data.
QByteArray chunk(const QByteArray &data, const char *tag, int *position = nullptr)
{
    // The first occurrence anywhere in the data counts, and position receives it even when it is
    // -1.
    const int at = data.indexOf(tag);
    if (position)
        *position = at;
    // The 4-byte tag and the 4-byte length must both lie inside the data. The payload is then cut
    // at the end of the data: a tag at 128 with length 40 gives bytes 136 to 175.
    if (at < 0 || at + 8 > data.size())
        return {};
    return data.mid(at + 8, int(le32(data, at + 4)));
}

// The order matters. The first nine entries are the generation 1 models and the next ten the
// generation 2 models; the slices starting at 9 and 15 are used for the per-build ranks.
const QStringList knownModels = {"MS-50G", "MS-60B", "MS-70CDR", "G1on", "G1Xon", "B1on", "B1Xon",
                                 "G1on-AK", "G1Xon-K", "G1 Four", "G1X Four", "B1 Four", "B1X Four",
                                 "A1 Four", "A1X Four", "G3n", "G3Xn", "B3n", "G5n", "MS-50G+",
                                 "MS-60B+", "MS-70CDR+", "MS-200D+"};
// An effect may list these models in devicesContain, but they never appear as keys of
// supportedDevices.
const QStringList undrivenModels = {"G6", "G11", "H8", "R12", "R20", "B6", "G2 Four", "G2X Four"};

// Maps the type word stored at byte 111 of a generation 2 file to the catalogue type. Some words
// share one type, as PREAMP and DRIVE do.
const QMap<QByteArray, QString> typeByZd2Word = {
    {"DYNAMICS", "Dynamics"}, {"FILTER", "Filter"}, {"DRIVE", "Drive"}, {"PREAMP", "Drive"},
    {"AMP", "AMP Simulator"}, {"BASS AMP", "AMP Simulator"}, {"CABINET", "Cabinet"},
    {"MODULATION", "Modulation"}, {"SFX", "SFX"}, {"DELAY", "Delay"}, {"REVERB", "Reverb"},
    {"PEDAL", "Pedal"}, {"AG MODEL", "Acoustic guitar"}};

// Returns the first effect with exactly this name, or an empty object, which the callers check
// for.
QJsonObject effectNamed(const QJsonArray &effects, const QString &name)
{
    for (const QJsonValue &value : effects)
        if (value.toObject().value("name").toString() == name)
            return value.toObject();
    return {};
}

// Every file object of a catalogue with its effect.
QVector<QPair<QJsonObject, QJsonObject>> filesOf(const QJsonArray &effects)
{
    // Returns effect and file pairs in catalogue order, with each effect repeated once per file.
    QVector<QPair<QJsonObject, QJsonObject>> result;
    for (const QJsonValue &effect : effects)
        for (const QJsonValue &file : effect.toObject().value("effectFiles").toArray())
            result.append({effect.toObject(), file.toObject()});
    return result;
}

using Counts = QMap<QString, int>;

// Uses 4090-byte pages rounded up, so 4090 bytes is 1 page and 4091 bytes is 2. The 64-bit sum
// cannot wrap.
int pagesOf(qint64 bytes)
{
    return int((bytes + 4089) / 4090);
}

}

// initTestCase runs first and mounts the data files that every test reads.
class TestDemoLibrary : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void demoMarker_data();
    void demoMarker();
    void catalogueMakeUp_data();
    void catalogueMakeUp();
    void legacyNamesAreFirstGenerationEffectsOfTheirType();
    void describedRows();
    void supportFiles_data();
    void supportFiles();
    void namedFilesAreInTheDataFiles_data();
    void namedFilesAreInTheDataFiles();
    void deviceAndDrumFilesAreInTheDataFiles();
    void zdlFilesReadAtTheirOffsets();
    void zd2FilesReadAtTheirOffsets();
    void defaultZicDecodes();
    void generatorIsDeterministic();

private:
    // The two effect catalogues, read once in initTestCase and shared by the tests.
    QJsonArray m_gen1;
    QJsonArray m_gen2;
};

void TestDemoLibrary::initTestCase()
{
    QVERIFY(TestSupport::mountDataFiles());
    m_gen1 = catalogue("effects_zdl/effects_zdl.json");
    m_gen2 = catalogue("effects_zd2/effects_zd2.json");
    QVERIFY(!m_gen1.isEmpty());
    QVERIFY(!m_gen2.isEmpty());
}

void TestDemoLibrary::demoMarker_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("marked");
    QTest::newRow("empty") << QByteArray() << false;
    // The 16-byte block carries the text, so it is found at the end of other data.
    QTest::newRow("marker at the end") << QByteArray(100, 'x') + DemoMarker::block() << true;
    QTest::newRow("marker inside") << QByteArray("ab") + DemoMarker::text() + QByteArray("cd") << true;
    // Only the whole text, in its exact case, counts as the marker.
    QTest::newRow("cut marker") << DemoMarker::text().chopped(1) << false;
    QTest::newRow("other case") << DemoMarker::text().toLower() << false;
}

void TestDemoLibrary::demoMarker()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, marked);
    QCOMPARE(DemoMarker::contains(data), marked);
    QCOMPARE(DemoMarker::block().size(), 16);
}

void TestDemoLibrary::catalogueMakeUp_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("effects");
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("maxFilesPerEffect");
    // typeCounts counts effects by type name and type number, as in "Dynamics/1". ranks and
    // rankedModels are the values and keys seen in supportedDevices.
    QTest::addColumn<Counts>("typeCounts");
    QTest::addColumn<QSet<int>>("ranks");
    QTest::addColumn<QStringList>("rankedModels");
    QTest::addColumn<int>("withoutChs");
    QTest::addColumn<bool>("someOnlyUndriven");

    // Generation 1 has 241 effects with 900 files, at most three full-and-shrinked pairs per
    // effect, and a Chinese description on every effect.
    QTest::newRow("generation 1")
        << "effects_zdl/effects_zdl.json" << 241 << 900 << 6
        << QMap<QString, int>{{"Dynamics/1", 14}, {"Filter/2", 28}, {"Drive/3", 33}, {"AMP Simulator/4", 22},
                              {"Bass AMP Simulator/5", 12}, {"Modulation/6", 39}, {"SFX/7", 13}, {"Delay/8", 26},
                              {"Reverb/9", 31}, {"Pedal/11", 9}, {"Bass Drive/20", 8}, {"Bass Drive/22", 6}}
        << QSet<int>{10, 20, 30, 100} << QStringList(knownModels.mid(0, 9)) << 0 << false;
    // Generation 2 allows up to six pairs per effect. Three effects lack a Chinese description,
    // and some name only models outside the driven list.
    QTest::newRow("generation 2")
        << "effects_zd2/effects_zd2.json" << 326 << 1870 << 12
        << QMap<QString, int>{{"Dynamics/1", 16}, {"Filter/2", 45}, {"Drive/3", 47}, {"AMP Simulator/4", 33},
                              {"AMP Simulator/5", 1}, {"Cabinet/5", 35}, {"Modulation/6", 46}, {"Modulation/7", 1},
                              {"SFX/7", 10}, {"SFX/8", 2}, {"Delay/8", 21}, {"Reverb/9", 19}, {"Pedal/11", 22},
                              {"Acoustic guitar/20", 28}}
        << QSet<int>{10, 20, 30, 40, 190, 200} << QStringList(knownModels.mid(9, 10)) << 3 << true;
}

void TestDemoLibrary::catalogueMakeUp()
{
    QFETCH(QString, path);
    QFETCH(int, effects);
    QFETCH(int, files);
    QFETCH(int, maxFilesPerEffect);
    QFETCH(Counts, typeCounts);
    QFETCH(QSet<int>, ranks);
    QFETCH(QStringList, rankedModels);
    QFETCH(int, withoutChs);
    QFETCH(bool, someOnlyUndriven);

    const QJsonArray library = catalogue(path);
    QCOMPARE(library.size(), effects);
    QMap<QString, int> counts;
    QSet<int> seenRanks;
    QSet<QString> seenModels;
    QSet<QString> names;
    int fileCount = 0;
    int noChs = 0;
    int onlyUndriven = 0;
    for (const QJsonValue &value : library) {
        const QJsonObject effect = value.toObject();
        const QString name = effect.value("name").toString();
        // Effect names are unique within a catalogue.
        QVERIFY2(!names.contains(name), qPrintable(name));
        names.insert(name);
        counts[effect.value("type").toString() + "/" + QString::number(effect.value("typeNumber").toInt())]++;
        QVERIFY2(!effect.value("descriptionEng").toString().isEmpty(), qPrintable(name));
        QVERIFY2(!effect.value("descriptionRus").toString().isEmpty(), qPrintable(name));
        // The Chinese description may be missing; the number of such effects is checked at the
        // end.
        if (!effect.contains("descriptionChs"))
            ++noChs;

        const QStringList devices = effect.value("devicesContain").toVariant().toStringList();
        QVERIFY2(!devices.isEmpty(), qPrintable(name));
        // named becomes true once any listed model is a driven one; effects with none are counted.
        bool named = false;
        for (const QString &device : devices) {
            QVERIFY2(knownModels.contains(device) || undrivenModels.contains(device), qPrintable(device));
            named = named || knownModels.contains(device);
        }
        if (!named)
            ++onlyUndriven;

        // Every build exists full-size and shrinked, the shrinked one smaller.
        const QJsonArray effectFiles = effect.value("effectFiles").toArray();
        // The file count is even and lies between 2 and maxFilesPerEffect, because files come in
        // pairs.
        QVERIFY2(effectFiles.size() >= 2 && effectFiles.size() <= maxFilesPerEffect && effectFiles.size() % 2 == 0,
                 qPrintable(name));
        // Each pair is a full file at an even index followed by its shrinked build. Both have the
        // same version and in-device name.
        for (int i = 0; i < effectFiles.size(); i += 2) {
            const QJsonObject full = effectFiles.at(i).toObject();
            const QJsonObject shrinked = effectFiles.at(i + 1).toObject();
            QVERIFY2(!full.value("shrinked").toBool() && shrinked.value("shrinked").toBool(), qPrintable(name));
            QCOMPARE(shrinked.value("version"), full.value("version"));
            QCOMPARE(shrinked.value("inDeviceFileName"), full.value("inDeviceFileName"));
            QVERIFY2(shrinked.value("byteSize").toInt() < full.value("byteSize").toInt(), qPrintable(name));
        }
        for (const QJsonValue &f : effectFiles) {
            const QJsonObject file = f.toObject();
            // The hex field must be 0x followed by eight lowercase hex digits of the index, as in
            // 0x01000035. The index is read as a double and cast to quint32, so it is compared as
            // an unsigned 32-bit value.
            QCOMPARE(file.value("effectIndexHex").toString(),
                     QStringLiteral("0x%1").arg(quint32(file.value("effectIndex").toDouble()), 8, 16, QLatin1Char('0')));
            // The keys are model names and the values their ranks; each file supports at least one
            // model.
            const QJsonObject supported = file.value("supportedDevices").toObject();
            QVERIFY2(!supported.isEmpty(), qPrintable(file.value("fileName").toString()));
            for (auto it = supported.begin(); it != supported.end(); ++it) {
                seenModels.insert(it.key());
                seenRanks.insert(it.value().toInt());
            }
        }
        fileCount += effectFiles.size();
    }
    QCOMPARE(fileCount, files);
    QCOMPARE(counts, typeCounts);
    QCOMPARE(seenRanks, ranks);
    // Every model of the generation's slice is ranked by some file, and no other model is.
    QCOMPARE(seenModels, QSet<QString>(rankedModels.begin(), rankedModels.end()));
    QCOMPARE(noChs, withoutChs);
    // Only whether any such effect exists is checked, not how many there are.
    QCOMPARE(onlyUndriven > 0, someOnlyUndriven);
}

void TestDemoLibrary::legacyNamesAreFirstGenerationEffectsOfTheirType()
{
    // The legacy list runs through the types in this order (last position of each).
    const QVector<QPair<int, QString>> ranges = {
        {14, "Dynamics"}, {38, "Filter"}, {70, "Drive"}, {92, "AMP Simulator"}, {106, "Bass Drive"},
        {118, "Bass AMP Simulator"}, {157, "Modulation"}, {170, "SFX"}, {196, "Delay"}, {225, "Reverb"},
        {234, "Pedal"}};
    QCOMPARE(LegacyEffectNames::all().size(), 234);
    // range indexes ranges and moves on once the position passes that entry's last position:
    // position 14 is Dynamics and 15 starts Filter.
    int range = 0;
    for (int position = 1; position <= 234; ++position) {
        if (position > ranges.at(range).first)
            ++range;
        const QString name = LegacyEffectNames::all().at(position - 1);
        // position is 1-based and is the inverse of all().
        QCOMPARE(LegacyEffectNames::position(name), position);
        const QJsonObject effect = effectNamed(m_gen1, name);
        QVERIFY2(!effect.isEmpty(), qPrintable(name));
        QCOMPARE(effect.value("type").toString(), ranges.at(range).second);
    }
    // A name that is not in the list gives 0.
    QCOMPARE(LegacyEffectNames::position("Bass DRV"), 0);
}

void TestDemoLibrary::describedRows()
{
    // This effect keeps one in-device name and index across its two versions. Its files are listed
    // newest first, each full file before its shrinked one.
    const QJsonObject comp = effectNamed(m_gen1, "160 Comp");
    QCOMPARE(comp.value("type").toString(), QStringLiteral("Dynamics"));
    QStringList compFiles;
    for (const QJsonValue &value : comp.value("effectFiles").toArray()) {
        const QJsonObject file = value.toObject();
        QCOMPARE(file.value("inDeviceFileName").toString(), QStringLiteral("160_COMP.ZDL"));
        QCOMPARE(file.value("effectIndex").toInt(), 0x01000035);
        QCOMPARE(file.value("effectIndexHex").toString(), QStringLiteral("0x01000035"));
        compFiles << file.value("fileName").toString();
    }
    QCOMPARE(compFiles, (QStringList{"effects_zdl/original_effects/Dynamics/160_COMP-v1.01.ZDL",
                                     "effects_zdl/shrinked_effects/Dynamics/160_COMP-v1.01_SH.ZDL",
                                     "effects_zdl/original_effects/Dynamics/160_COMP-v1.00.ZDL",
                                     "effects_zdl/shrinked_effects/Dynamics/160_COMP-v1.00_SH.ZDL"}));

    // "Bass DRV": three builds for different model families; the last one reports type 4.
    const QJsonObject drv = effectNamed(m_gen2, "Bass DRV");
    QCOMPARE(drv.value("type").toString(), QStringLiteral("Drive"));
    const QStringList four = knownModels.mid(9, 6);
    const QStringList threeN = knownModels.mid(15, 4);
    // For each build, this holds the expected index and its ranks on the four and threeN slices.
    // special is the overriding type number, with -1 for none, matching toInt(-1) on a missing
    // field.
    struct Build { QString name; quint32 id; int onFour; int onThreeN; int special; };
    const QVector<Build> builds = {{"BASSDRV.ZD2", 0x03800010, 30, 10, -1},
                                   {"BA_DRV1U.ZD2", 0x03800011, 10, 30, -1},
                                   {"BADRV88.ZD2", 0x04890011, 200, 200, 4}};
    QMap<QString, QSet<QString>> versions;
    QMap<QString, int> shrinkedCount;
    for (const QJsonValue &value : drv.value("effectFiles").toArray()) {
        const QJsonObject file = value.toObject();
        const QString name = file.value("inDeviceFileName").toString();
        const auto build = std::find_if(builds.begin(), builds.end(), [&](const Build &b) { return b.name == name; });
        QVERIFY2(build != builds.end(), qPrintable(name));
        QCOMPARE(quint32(file.value("effectIndex").toDouble()), build->id);
        const QJsonObject ranks = file.value("supportedDevices").toObject();
        // Each file ranks exactly the ten generation 2 models.
        QCOMPARE(ranks.size(), 10);
        for (const QString &model : four)
            QCOMPARE(ranks.value(model).toInt(), build->onFour);
        for (const QString &model : threeN)
            QCOMPARE(ranks.value(model).toInt(), build->onThreeN);
        QCOMPARE(file.value("special").toObject().value("typeNumber").toInt(-1), build->special);
        versions[name].insert(file.value("version").toString());
        shrinkedCount[name] += file.value("shrinked").toBool() ? 1 : 0;
    }
    // All three builds appear, and each build has as many shrinked files as distinct versions. The
    // first build has at least two versions.
    QCOMPARE(versions.size(), 3);
    for (const Build &build : builds)
        QCOMPARE(shrinkedCount.value(build.name), versions.value(build.name).size());
    QVERIFY(versions.value("BASSDRV.ZD2").size() >= 2);

    // Some first-generation files are for the MS-60B alone.
    int ms60bOnly = 0;
    for (const auto &pair : filesOf(m_gen1)) {
        // Only files whose version carries the single-model suffix are checked, and their
        // supportedDevices must name that one model alone.
        if (!pair.second.value("version").toString().endsWith(", MS-60B Only"))
            continue;
        ++ms60bOnly;
        QCOMPARE(pair.second.value("supportedDevices").toObject().keys(), QStringList{"MS-60B"});
    }
    // At least one such file must exist, so the check above is not empty.
    QVERIFY(ms60bOnly > 0);
}

void TestDemoLibrary::supportFiles_data()
{
    QTest::addColumn<QString>("cataloguePath");
    QTest::addColumn<QString>("effectsPath");
    QTest::addColumn<Counts>("sizes");
    QTest::addColumn<bool>("usedByEffects");
    // Each generation 1 dependency is named by some effect; no effect names any of the generation
    // 2 common files.
    QTest::newRow("dependencies") << "effects_zdl/dependencies_zdl.json" << "effects_zdl/effects_zdl.json"
                                  << QMap<QString, int>{{"CMN_BASS.ZDL", 14571}, {"CMN_DRV.ZDL", 22933}} << true;
    QTest::newRow("common files") << "effects_zd2/common_zd2.json" << "effects_zd2/effects_zd2.json"
                                  << QMap<QString, int>{{"B_OUT_EQ.BDL", 22739}, {"G_OUT_EQ.BDL", 22837},
                                                        {"GUARDZDL.ZT2", 1040}}
                                  << false;
}

void TestDemoLibrary::supportFiles()
{
    QFETCH(QString, cataloguePath);
    QFETCH(QString, effectsPath);
    QFETCH(Counts, sizes);
    QFETCH(bool, usedByEffects);

    QMap<QString, int> found;
    for (const QJsonValue &value : catalogue(cataloguePath)) {
        const QJsonObject file = value.toObject();
        const QByteArray bytes = readResource(file.value("fileName").toString());
        QCOMPARE(bytes.size(), file.value("byteSize").toInt());
        // The page count is derived from the actual resource size, not from the catalogue's
        // byteSize.
        QCOMPARE(file.value("pageSize").toInt(), pagesOf(bytes.size()));
        QVERIFY(DemoMarker::contains(bytes));
        // Entries are keyed by in-device name, so a duplicate name would leave one entry and fail
        // the comparison below.
        found.insert(file.value("inDeviceFileName").toString(), bytes.size());
    }
    QCOMPARE(found, sizes);

    // Effects name only files of the table, and each dependency has users.
    QMap<QString, int> users;
    for (const auto &pair : filesOf(catalogue(effectsPath)))
        for (const QJsonValue &dependency : pair.second.value("dependencies").toArray())
            users[dependency.toString()]++;
    for (auto it = users.cbegin(); it != users.cend(); ++it)
        QVERIFY2(sizes.contains(it.key()), qPrintable(it.key()));
    // When the table is used by effects, every table file has at least one user; when it is not,
    // no effect lists any dependency.
    QCOMPARE(users.size(), usedByEffects ? sizes.size() : 0);
}

void TestDemoLibrary::namedFilesAreInTheDataFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("layout"); // folder, build, type folder, in-device stem, version, shrink mark, extension
    // Generation 1 versions carry a v before the number; generation 2 versions do not.
    QTest::newRow("generation 1") << "effects_zdl/effects_zdl.json"
                                  << R"(^(effects_zdl)/(original|shrinked)_effects/(\w+)/(\w+)-v(\d\.\d\d)(_SH)?\.(ZDL)$)";
    QTest::newRow("generation 2") << "effects_zd2/effects_zd2.json"
                                  << R"(^(effects_zd2)/(original|shrinked)_effects/(\w+)/(\w+)-(\d\.\d\d)(_SH)?\.(ZD2)$)";
}

void TestDemoLibrary::namedFilesAreInTheDataFiles()
{
    QFETCH(QString, path);
    QFETCH(QString, layout);
    const QRegularExpression expected(layout);
    QSet<QString> fileNames;
    QSet<QByteArray> pictures;
    for (const auto &pair : filesOf(catalogue(path))) {
        const QJsonObject &file = pair.second;
        const QString fileName = file.value("fileName").toString();
        // <generation>/<original|shrinked>_effects/<type folder>/<in-device stem>-[v]<version>[_SH].<ext>
        const QRegularExpressionMatch parts = expected.match(fileName);
        QVERIFY2(parts.hasMatch(), qPrintable(fileName));
        // Type folders replace spaces with underscores, so AMP Simulator becomes AMP_Simulator.
        // Acoustic guitar is the exception, and its folder is AG_Model.
        QString typeFolder = pair.first.value("type").toString().replace(' ', '_');
        if (typeFolder == "Acoustic_guitar")
            typeFolder = "AG_Model";
        // The folder name and the _SH suffix must both agree with the shrinked flag.
        QCOMPARE(parts.captured(2) == "shrinked", file.value("shrinked").toBool());
        QCOMPARE(parts.captured(6) == "_SH", file.value("shrinked").toBool());
        QCOMPARE(parts.captured(3), typeFolder);
        QCOMPARE(parts.captured(4) + "." + parts.captured(7), file.value("inDeviceFileName").toString());
        // Only the version text before any comma is compared, so a version with a suffix must
        // match its number alone.
        QCOMPARE(parts.captured(5), file.value("version").toString().section(',', 0, 0));
        // Icons sit under the same generation folder, in icons/<type folder>/.
        QVERIFY2(file.value("iconFile").toString().startsWith(parts.captured(1) + "/icons/" + typeFolder + "/"),
                 qPrintable(file.value("iconFile").toString()));
        QVERIFY2(!fileNames.contains(fileName), qPrintable(fileName));
        fileNames.insert(fileName);
        const QByteArray bytes = readResource(fileName);
        QVERIFY2(!bytes.isEmpty(), qPrintable(fileName));
        QCOMPARE(bytes.size(), file.value("byteSize").toInt());
        QCOMPARE(file.value("pageSize").toInt(), pagesOf(bytes.size()));
        // Effect files are between 4096 bytes and 64 KiB.
        QVERIFY2(bytes.size() >= 4096 && bytes.size() <= 64 * 1024, qPrintable(fileName));
        QVERIFY2(DemoMarker::contains(bytes), qPrintable(fileName));
        const QByteArray png = readResource(file.value("iconFile").toString());
        QVERIFY2(!QImage::fromData(png, "PNG").isNull(), qPrintable(file.value("iconFile").toString()));
        // Identical PNG bytes collapse into one entry, so builds that share an icon count once.
        pictures.insert(png);
    }
    // One distinct picture per effect.
    QCOMPARE(pictures.size(), catalogue(path).size());
    // These fallback images must decode as PNG too.
    for (const char *fallback : {"effects_zdl/icons/default.png", "effects_zd2/icons/default.png",
                                 "icons_zdl/icons/_no-icon.png"})
        QVERIFY2(!QImage::fromData(readResource(fallback), "PNG").isNull(), fallback);
}

void TestDemoLibrary::deviceAndDrumFilesAreInTheDataFiles()
{
    const QJsonDocument devices = QJsonDocument::fromJson(readResource("devices/devices.json"));
    const QJsonDocument drums = QJsonDocument::fromJson(readResource("drums/drums.json"));
    // Both catalogues are optional: the test is skipped when either one is missing or has the
    // wrong JSON shape.
    if (!devices.isArray() || !drums.isObject())
        QSKIP("the device and drum catalogues are not built in");

    int firmware = 0;
    for (const QJsonValue &value : devices.array()) {
        const QJsonObject device = value.toObject();
        for (const char *key : {"icon", "iconFirmwareChange", "iconFactoryReset"}) {
            const QString picture = device.value(key).toString();
            QVERIFY2(!QImage::fromData(readResource(picture), "PNG").isNull(), qPrintable(picture));
        }
        // Firmware images without a file name are skipped; the counter makes sure at least one
        // image was checked.
        for (const char *key : {"main", "main_info", "preset"}) {
            const QJsonObject image = device.value("firmware").toObject().value(key).toObject();
            const QString file = image.value("file").toString();
            if (file.isEmpty())
                continue;
            const QByteArray bytes = readResource(file);
            QCOMPARE(bytes.size(), image.value("byteSize").toInt());
            QVERIFY2(DemoMarker::contains(bytes), qPrintable(file));
            ++firmware;
        }
    }
    QVERIFY(firmware > 0);

    const QJsonObject sets = drums.object();
    QVERIFY(!sets.isEmpty());
    // Every sample file of every drum set must match its stated size and carry the marker.
    for (auto set = sets.begin(); set != sets.end(); ++set) {
        for (const QJsonValue &value : set.value().toObject().value("sampleFiles").toArray()) {
            const QJsonObject sample = value.toObject();
            const QByteArray bytes = readResource(sample.value("fileName").toString());
            QCOMPARE(bytes.size(), sample.value("byteSize").toInt());
            QVERIFY(DemoMarker::contains(bytes));
        }
    }
}

void TestDemoLibrary::zdlFilesReadAtTheirOffsets()
{
    QMap<QString, QSet<QByteArray>> picturesByEffect;
    for (const auto &pair : filesOf(m_gen1)) {
        const QString fileName = pair.second.value("fileName").toString();
        const QByteArray data = readResource(fileName);
        // The fixed ZDL header holds a 31-character text at 28, the signed type number at 60, the
        // index at 64 and the version text from 68.
        QCOMPARE(data.mid(28, 31), QByteArray("ZOOM EFFECT DLL SYSTEM VER 1.00"));
        QCOMPARE(int(qint8(data.at(60))), pair.first.value("typeNumber").toInt());
        QCOMPARE(le32(data, 64), quint32(pair.second.value("effectIndex").toDouble()));
        // "1.00, MS-60B Only" is "1.00" inside the file.
        QCOMPARE(QString::fromLatin1(zeroTerminated(data, 68)),
                 pair.second.value("version").toString().section(QLatin1Char(','), 0, 0));

        // The picture stream starts at the demo offset and decodes to at most 1024 bytes; getting
        // the full 1024 shows the stream is not short.
        const QByteArray picture = IconRunLength::decode(data, DemoMarker::zdlIconOffset, 1024).output;
        QCOMPARE(picture.size(), 1024);
        // A picture of zeros only would hide a read from the wrong place.
        QVERIFY2(picture.count('\0') < 1024, qPrintable(fileName));
        picturesByEffect[pair.first.value("name").toString()].insert(picture);
    }
    // Every build of an effect shows the same picture, and no two effects share one.
    QSet<QByteArray> all;
    for (const QSet<QByteArray> &pictures : picturesByEffect) {
        QCOMPARE(pictures.size(), 1);
        all += pictures;
    }
    // Each effect has one picture, so m_gen1.size() distinct pictures means no two effects share
    // one.
    QCOMPARE(all.size(), m_gen1.size());
}

void TestDemoLibrary::zd2FilesReadAtTheirOffsets()
{
    for (const auto &pair : filesOf(m_gen2)) {
        const QJsonObject &effect = pair.first;
        const QJsonObject &file = pair.second;
        const QString fileName = file.value("fileName").toString();
        const QByteArray data = readResource(fileName);
        // The generation 2 header holds the magic, a checksum at 8 and a word at 12 whose lowest
        // bit must be set, followed by fixed fields from 89 on.
        QCOMPARE(data.left(5), QByteArray("ZDLFx"));
        QCOMPARE(le32(data, 4) & 0xFF, 0x78u);
        // The checksum covers everything after the first 12 bytes except the last 16.
        const QByteArray covered = data.mid(12, data.size() - 12 - 16);
        const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(covered.constData()), uInt(covered.size())));
        // The checksum is zlib's CRC-32 started from 0, stored with every bit inverted.
        QCOMPARE(le32(data, 8), crc ^ 0xFFFFFFFFu);
        QVERIFY(le32(data, 12) & 1);
        // These six bytes are a four-character version such as 1.01 followed by two zero bytes.
        QCOMPARE(data.mid(89, 6), file.value("version").toString().toLatin1() + QByteArray(2, '\0'));
        // A file's special type number overrides its effect's; byte 95 is read as unsigned.
        const int typeNumber = file.value("special").toObject().value("typeNumber").toInt(effect.value("typeNumber").toInt());
        QCOMPARE(int(quint8(data.at(95))), typeNumber);
        QCOMPARE(le32(data, 96), quint32(file.value("effectIndex").toDouble()));
        // The name field holds at most the first 10 characters of the effect name.
        QCOMPARE(QString::fromLatin1(zeroTerminated(data, 100)), effect.value("name").toString().left(10));
        // An unknown word maps to an empty string, and the comparison fails.
        QCOMPARE(typeByZd2Word.value(zeroTerminated(data, 111)), effect.value("type").toString());

        int iconAt = -1;
        // The ICON payload is a BMP image, and its tag must start at byte 128.
        const QImage bmp = QImage::fromData(chunk(data, "ICON", &iconAt), "BMP");
        QCOMPARE(iconAt, 128);
        QCOMPARE(QString::fromLatin1(zeroTerminated(chunk(data, "TXE1"), 0)), effect.value("descriptionEng").toString());
        // The chunk order is TXJ1 after ICON and INFO after TXE1.
        QVERIFY(data.indexOf("TXJ1") > iconAt && data.indexOf("INFO") > data.indexOf("TXE1"));

        // The leading-byte search finds the uncompressed picture, and it is the one the ICON chunk shows.
        QVERIFY2(QVector<int>({22, 23, 24, 47}).contains(bmp.width()) && bmp.height() == 32, qPrintable(fileName));
        const int at = IconPatterns::findPicture(data);
        // The whole picture of width x 4 bytes must fit inside the file.
        QVERIFY2(at > 0 && at + bmp.width() * 4 <= data.size(), qPrintable(fileName));
        // Byte i covers column i % width in band i / width, and bit b is row band * 8 + b: with
        // width 23, i = 25 and bit 3 give column 2, row 11.
        for (int i = 0; i < bmp.width() * 4; ++i)
            for (int bit = 0; bit < 8; ++bit) {
                const bool lit = quint8(data.at(at + i)) & (1 << bit);
                // Any pixel other than opaque white counts as black.
                const bool black = bmp.pixel(i % bmp.width(), (i / bmp.width()) * 8 + bit) != 0xFFFFFFFFu;
                QVERIFY2(lit == black, qPrintable(fileName));
            }
    }
}

void TestDemoLibrary::defaultZicDecodes()
{
    const QByteArray zic = readResource("effects_zd2/zic/default.ZIC");
    QCOMPARE(zic.size(), 2600);
    // The width is at byte 8 and the height at byte 10. The header is 32 bytes when bytes 12 and
    // 14 are both non-zero, and 16 bytes otherwise.
    const int width = quint8(zic.at(8));
    const int height = quint8(zic.at(10));
    const int header = zic.at(12) && zic.at(14) ? 32 : 16;
    // After the header, each column takes one byte per 8 rows, rounded up: a height of 32 gives 4
    // bytes per column.
    QCOMPARE(header + (height + 7) / 8 * width, zic.size());
    // The body must not be all zeros, and the marker must sit in the header.
    QVERIFY(zic.mid(header).count('\0') < zic.size() - header);
    QVERIFY(DemoMarker::contains(zic.left(header)));
}

void TestDemoLibrary::generatorIsDeterministic()
{
    // A second run of the generator writes the same bytes as the build's run.
    const QString generator = TestSupport::binaryDir() + "/tools/stompvault_demodata";
    const QString built = TestSupport::binaryDir() + "/generated/demodata";
    QTemporaryDir again;
    QVERIFY(again.isValid());
    QProcess run;
    // The arguments are the output folder, then the device and drum catalogues of the source tree.
    run.start(generator, {again.path(), TestSupport::sourceDir() + "/resources/devices/devices.json",
                          TestSupport::sourceDir() + "/resources/drums/drums.json"});
    // The run may take up to two minutes and must end with exit code 0.
    QVERIFY(run.waitForFinished(120000));
    QCOMPARE(run.exitCode(), 0);

    int compared = 0;
    QDirIterator it(again.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(again.path()).relativeFilePath(path);
        if (relative.endsWith(".qrc"))
            continue; // they name their own folder
        QFile mine(path);
        // The build's own output must hold a file at the same relative path; a file missing there
        // fails the test.
        QFile theirs(built + "/" + relative);
        QVERIFY(mine.open(QIODevice::ReadOnly));
        QVERIFY2(theirs.open(QIODevice::ReadOnly), qPrintable(relative));
        QVERIFY2(mine.readAll() == theirs.readAll(), qPrintable(relative));
        ++compared;
    }
    // Over 2770 files must match, so a run that wrote too few files fails.
    QVERIFY(compared > 2770);
}

QTEST_GUILESS_MAIN(TestDemoLibrary)
#include "tst_demolibrary.moc"

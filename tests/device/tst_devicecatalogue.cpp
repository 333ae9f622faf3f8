/*
 * Tests the reader that turns a JSON pedal-model catalogue into Device records owned by the
 * caller. Each test function gets a fresh copy of the built-in catalogue from init and frees it in
 * cleanup, so tests can index records by number without affecting one another. Table-driven tests
 * pin every built-in record's identity, capabilities, icon paths and flash layout. Small fixture
 * files written into a temporary directory check how the reader treats truncated ids, drum
 * settings, missing keys and unreadable input. flashPageCount is checked on its own as the
 * byte-to-page rounding behind the layout values.
 */
#include <QTemporaryDir>
#include <QtTest>

#include "device/Device.h"
#include "device/DeviceCatalogue.h"

// Reading the pedal-model catalogue: the built-in file against the published
// table, and the reader's rules on small hand-made catalogues.
class TestDeviceCatalogue : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test function, and cleanup runs after it, so a test that changes a record
    // cannot affect the next one.
    void init();
    void cleanup();

    void builtInHasNineteenRecordsInOrder();
    void builtInRecord_data();
    void builtInRecord();
    void builtInFlashLayout_data();
    void builtInFlashLayout();
    void builtInFileSystemAreaStartsAfterTables();

    void flashPageCount_data();
    void flashPageCount();

    void identityAndDrumRules();
    void missingKeysReadAsDefaults();
    void unreadableCatalogueIsEmpty_data();
    void unreadableCatalogueIsEmpty();

private:
    QString writeFixture(const QByteArray &json);
    // Records of the built-in catalogue for the running test function; the index equals the device
    // number, and the pointers are deleted in cleanup.
    QVector<Device *> m_devices;
    // Holds every fixture file and is removed with its contents when the test object is destroyed,
    // after the last test function.
    QTemporaryDir m_dir;
};

void TestDeviceCatalogue::init()
{
    // read hands back heap-allocated records that the caller must delete, which cleanup does with
    // qDeleteAll.
    m_devices = DeviceCatalogue::read(DeviceCatalogue::builtInPath());
}

void TestDeviceCatalogue::cleanup()
{
    qDeleteAll(m_devices);
    m_devices.clear();
}

// Returns the path of a newly written fixture, or an empty string when the file cannot be opened
// for writing.
QString TestDeviceCatalogue::writeFixture(const QByteArray &json)
{
    // The counter is static, so names stay unique across all test functions and no test reads a
    // file another one wrote.
    static int counter = 0;
    const QString path = m_dir.filePath(QStringLiteral("devices%1.json").arg(++counter));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(json);
    // The QFile closes when it leaves scope on return, so the bytes are on disk before the caller
    // reads the path.
    return path;
}

// Apart from count and order, every freshly read built-in record must start disconnected, outside
// normal mode and without zic support. It must also allow 255 files in the file system and carry
// no boot or file-system image.
void TestDeviceCatalogue::builtInHasNineteenRecordsInOrder()
{
    QCOMPARE(m_devices.size(), 19);
    for (int i = 0; i < m_devices.size(); ++i) {
        // number() must equal the position in the array, so a reordered catalogue fails here.
        QCOMPARE(int(m_devices[i]->number()), i);
        QVERIFY(!m_devices[i]->isConnected());
        QVERIFY(!m_devices[i]->isNormalMode());
        QVERIFY(!m_devices[i]->zicSupport());
        QCOMPARE(m_devices[i]->maxFilesInFs(), 255u);
        QVERIFY(m_devices[i]->fwBootFile().isEmpty());
        QCOMPARE(m_devices[i]->fwBootPageSize(), 0);
        QCOMPARE(m_devices[i]->fwBootOffset(), 0);
        QVERIFY(m_devices[i]->fwFsFile().isEmpty());
    }
}

void TestDeviceCatalogue::builtInRecord_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("subId");
    QTest::addColumn<int>("generation");
    QTest::addColumn<QString>("flags"); // read, write normal, write update, firmware change as y/n
    QTest::addColumn<QString>("drumset"); // empty: no drums
    QTest::addColumn<int>("patches");
    QTest::addColumn<int>("effectsInPatch");
    QTest::addColumn<int>("metadataPages");
    QTest::addColumn<int>("metadataFiles");
    QTest::addColumn<int>("startAddress");
    QTest::addColumn<QString>("iconStem");

    // Adds one row tagged by the model name; the arguments map to the columns in declaration
    // order, so a value in the wrong argument lands silently in the wrong column.
    auto row = [](int n, const char *name, int id, int subId, int gen, const char *flags, const char *drums,
                  int patches, int effects, int metaPages, int metaFiles, int start, const char *icon) {
        QTest::newRow(name) << n << QString::fromLatin1(name) << id << subId << gen << QString::fromLatin1(flags)
                            << QString::fromLatin1(drums) << patches << effects << metaPages << metaFiles << start
                            << QString::fromLatin1(icon);
    };
    // Each start address is the metadata page count times 4096, e.g. 13 * 4096 = 53248;
    // builtInFileSystemAreaStartsAfterTables checks this rule for all records.
    row(0, "MS-50G", 0x58, 0, 1, "ynyy", "", 50, 6, 13, 1, 53248, "MS");
    row(1, "MS-60B", 0x5F, 0, 1, "ynyy", "", 50, 4, 13, 1, 53248, "MS");
    row(2, "MS-70CDR", 0x61, 0, 1, "ynyy", "", 50, 6, 13, 1, 53248, "MS");
    row(3, "G1on", 0x63, 0, 1, "nnyy", "default", 100, 5, 13, 1, 53248, "GB1on");
    row(4, "G1Xon", 0x64, 0, 1, "nnyy", "default", 100, 5, 13, 1, 53248, "GB1Xon");
    row(5, "B1on", 0x65, 0, 1, "nnyy", "default", 100, 5, 13, 1, 53248, "GB1on");
    row(6, "B1Xon", 0x66, 0, 1, "nnyy", "default", 100, 5, 13, 1, 53248, "GB1Xon");
    row(7, "G1on-AK", 0x71, 0, 1, "nnyn", "default", 100, 5, 13, 1, 53248, "GB1on");
    row(8, "G1Xon-K", 0x73, 0, 1, "nnyn", "default", 100, 5, 13, 1, 53248, "GB1Xon");
    // From here on, all second-generation rows share id 0x6E and differ only by subId, while each
    // first-generation row has its own id and subId 0.
    row(9, "G1 Four", 0x6E, 12, 2, "yyyy", "default", 100, 4, 21, 1, 86016, "GBA1_Four");
    row(10, "G1X Four", 0x6E, 13, 2, "yyyy", "default", 100, 4, 21, 1, 86016, "GBA1X_Four");
    row(11, "B1 Four", 0x6E, 14, 2, "yyyy", "default", 100, 4, 21, 3, 86016, "GBA1_Four");
    row(12, "B1X Four", 0x6E, 15, 2, "yyyy", "default", 100, 4, 21, 3, 86016, "GBA1X_Four");
    row(13, "A1 Four", 0x6E, 17, 2, "yyyy", "A1_Four", 100, 4, 21, 3, 86016, "GBA1_Four");
    row(14, "A1X Four", 0x6E, 18, 2, "yyyn", "A1_Four", 100, 4, 21, 3, 86016, "GBA1X_Four");
    row(15, "G3n", 0x6E, 2, 2, "yyyy", "default", 150, 7, 14, 1, 57344, "GB3n");
    row(16, "G3Xn", 0x6E, 3, 2, "yyyn", "default", 150, 7, 14, 1, 57344, "G3Xn");
    row(17, "B3n", 0x6E, 4, 2, "yyyy", "default", 150, 7, 14, 1, 57344, "GB3n");
    // G5n takes subId 0 under the shared id, the only second-generation row to do so.
    row(18, "G5n", 0x6E, 0, 2, "yynn", "default", 200, 9, 14, 1, 57344, "G5n");
}

void TestDeviceCatalogue::builtInRecord()
{
    QFETCH(int, number);
    QFETCH(QString, name);
    QFETCH(int, id);
    QFETCH(int, subId);
    QFETCH(int, generation);
    QFETCH(QString, flags);
    QFETCH(QString, drumset);
    QFETCH(int, patches);
    QFETCH(int, effectsInPatch);
    QFETCH(int, metadataPages);
    QFETCH(int, metadataFiles);
    QFETCH(int, startAddress);
    QFETCH(QString, iconStem);

    // Guards the index so that a short catalogue fails cleanly instead of reading past the end.
    QVERIFY(number < m_devices.size());
    const Device *d = m_devices[number];
    QCOMPARE(d->name(), name);
    QCOMPARE(int(d->id()), id);
    QCOMPARE(int(d->subId()), subId);
    QCOMPARE(int(d->effectGeneration()), generation);
    // The four flags are compared one character at a time; any character other than 'y' counts as
    // unsupported.
    QCOMPARE(d->readInstalledEffectsSupport(), flags[0] == QLatin1Char('y'));
    QCOMPARE(d->normalModeWriteEffectsSupport(), flags[1] == QLatin1Char('y'));
    QCOMPARE(d->firmwareUpdateModeWriteEffectsSupport(), flags[2] == QLatin1Char('y'));
    QCOMPARE(d->firmwareChangeSupport(), flags[3] == QLatin1Char('y'));
    // Drum support is expected exactly when a drumset name is given, so the flag and the name must
    // agree.
    QCOMPARE(d->isDrumsSupport(), !drumset.isEmpty());
    QCOMPARE(d->drumset(), drumset);
    QCOMPARE(int(d->numberPatches()), patches);
    QCOMPARE(int(d->numberEffectsInPatch()), effectsInPatch);
    QCOMPARE(int(d->metadataPagesNumber()), metadataPages);
    QCOMPARE(int(d->metadataFilesCount()), metadataFiles);
    QCOMPARE(int(d->startingAddressFilesInFs()), startAddress);
    // All three icon paths derive from one stem; e.g. stem "MS" gives devices/icons/MS.png,
    // MS_firmwareChange.png and MS_factoryReset.png.
    const QString stem = QStringLiteral("devices/icons/") + iconStem;
    QCOMPARE(d->icon(), stem + QStringLiteral(".png"));
    QCOMPARE(d->iconFirmwareChange(), stem + QStringLiteral("_firmwareChange.png"));
    QCOMPARE(d->iconFactoryReset(), stem + QStringLiteral("_factoryReset.png"));
}

void TestDeviceCatalogue::builtInFlashLayout_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QStringList>("files"); // main, main_info, preset
    QTest::addColumn<QList<int>>("pages"); // main, main_info, preset, fs
    QTest::addColumn<QList<int>>("offsets"); // main, main_info, preset, fs

    const QString fw = QStringLiteral("devices/firmware/");
    // Prefixes each non-empty name with the firmware directory and leaves empty names as null
    // strings, so a model without that image expects an empty path.
    auto row = [&](int n, const char *tag, const QStringList &files, const QList<int> &pages, const QList<int> &offsets) {
        QStringList full;
        for (const QString &f : files)
            full << (f.isEmpty() ? QString() : fw + f);
        QTest::newRow(tag) << n << full << pages << offsets;
    };
    // One pair of lists is shared by all rows of a family. The MS family has no main_info image,
    // so its page count and offset there are 0.
    const QList<int> ms{176, 0, 3, 711}, msAt{262144, 0, 4182016, 983040};
    row(0, "MS-50G", {"MS-50G_v3.10/Main.bin", "", "MS-50G_v3.10/Preset.bin"}, ms, msAt);
    row(1, "MS-60B", {"MS-60B_v2.10/Main.bin", "", "MS-60B_v2.10/Preset.bin"}, ms, msAt);
    row(2, "MS-70CDR", {"MS-70CDR_v2.10/Main.bin", "", "MS-70CDR_v2.10/Preset.bin"}, ms, msAt);
    const QList<int> on{113, 1, 4, 789}, onAt{143360, 671744, 4177920, 675840};
    row(3, "G1on", {"BG1on-common/Main.bin", "G1on_v1.21/MAIN_INFO.bin", "G1on_v1.21/Preset.bin"}, on, onAt);
    row(4, "G1Xon", {"BG1on-common/Main.bin", "G1Xon_v1.21/MAIN_INFO.bin", "G1Xon_v1.21/Preset.bin"}, on, onAt);
    row(5, "B1on", {"BG1on-common/Main.bin", "B1on_v1.30/MAIN_INFO.bin", "B1on_v1.30/Preset.bin"}, on, onAt);
    row(6, "B1Xon", {"BG1on-common/Main.bin", "B1Xon_v1.30/MAIN_INFO.bin", "B1Xon_v1.30/Preset.bin"}, on, onAt);
    // G1on-AK and G1Xon-K keep the family's page layout but have no firmware files at all.
    row(7, "G1on-AK", {"", "", ""}, on, onAt);
    row(8, "G1Xon-K", {"", "", ""}, on, onAt);
    const QList<int> four{140, 1, 11, 766}, fourAt{208896, 782336, 163840, 1056768};
    const char *main2 = "Four-common/Main-v2.00.bin", *info2 = "Four-common/MAIN_INFO-v2.00.bin";
    row(9, "G1 Four", {main2, info2, "G1_Four_v2.00/Preset.bin"}, four, fourAt);
    row(10, "G1X Four", {main2, info2, "G1X_Four_v2.00/Preset.bin"}, four, fourAt);
    row(11, "B1 Four", {main2, info2, "B1_Four_v2.00/Preset.bin"}, four, fourAt);
    row(12, "B1X Four", {main2, info2, "B1X_Four_v2.00/Preset.bin"}, four, fourAt);
    row(13, "A1 Four", {"A1_Four_v1.01/Main.bin", "A1_Four_v1.01/MAIN_INFO.bin", "A1_Four_v1.01/Preset.bin"}, four, fourAt);
    // A1X Four reuses the shared Four main images and the G1X Four preset file, unlike A1 Four,
    // which has its own set.
    row(14, "A1X Four", {main2, info2, "G1X_Four_v2.00/Preset.bin"}, four, fourAt);
    const QList<int> g3{159, 1, 29, 1696}, g3At{262144, 913408, 143360, 1441792};
    const char *main3 = "BG3n-common/Main-v2.20.bin", *info3 = "BG3n-common/MAIN_INFO-v2.20.bin";
    row(15, "G3n", {main3, info3, "G3n_v2.20/Preset.bin"}, g3, g3At);
    row(16, "G3Xn", {main3, info3, "G3Xn_v2.20/Preset.bin"}, g3, g3At);
    row(17, "B3n", {main3, info3, "B3n_v2.20/Preset.bin"}, g3, g3At);
    // The G5n has only a file-system area, and that without an address.
    row(18, "G5n", {"", "", ""}, {0, 0, 0, 1571}, {0, 0, 0, 0});
}

void TestDeviceCatalogue::builtInFlashLayout()
{
    QFETCH(int, number);
    QFETCH(QStringList, files);
    QFETCH(QList<int>, pages);
    QFETCH(QList<int>, offsets);

    QVERIFY(number < m_devices.size());
    const Device *d = m_devices[number];
    // Files, page counts and offsets are compared as whole lists, so a failure shows every value
    // of the record at once.
    QCOMPARE(QStringList({d->fwMainFile(), d->fwMainInfoFile(), d->fwPresetFile()}), files);
    QCOMPARE(QList<int>({d->fwMainPageSize(), d->fwMainInfoPageSize(), d->fwPresetPageSize(), d->fwFsPageSize()}), pages);
    QCOMPARE(QList<int>({d->fwMainOffset(), d->fwMainInfoOffset(), d->fwPresetOffset(), d->fwFsOffset()}), offsets);
}

void TestDeviceCatalogue::builtInFileSystemAreaStartsAfterTables()
{
    // Without this check the loop would pass vacuously if the catalogue failed to load.
    QVERIFY(!m_devices.isEmpty());
    for (const Device *d : qAsConst(m_devices))
        QCOMPARE(d->startingAddressFilesInFs(), d->metadataPagesNumber() * 4096u);
}

// Sizes round up to whole 4096-byte pages: 4097 bytes need 2 pages, 6434816 bytes are exactly 1571
// and 720896 exactly 176. A size of zero or below gives 0.
void TestDeviceCatalogue::flashPageCount_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<int>("pages");
    QTest::newRow("nothing") << qint64(0) << 0;
    QTest::newRow("one byte") << qint64(1) << 1;
    QTest::newRow("one page") << qint64(4096) << 1;
    QTest::newRow("one byte over") << qint64(4097) << 2;
    // 4090 bytes still fit in one page, so the divisor is the 4096-byte page and not any smaller
    // per-page data size.
    QTest::newRow("file-system data size is not the rule") << qint64(4090) << 1;
    QTest::newRow("G5n area") << qint64(6434816) << 1571;
    QTest::newRow("MS main image") << qint64(720896) << 176;
    QTest::newRow("negative reads as none") << qint64(-5) << 0;
}

void TestDeviceCatalogue::flashPageCount()
{
    QFETCH(qint64, bytes);
    QFETCH(int, pages);
    QCOMPARE(DeviceCatalogue::flashPageCount(bytes), pages);
}

void TestDeviceCatalogue::identityAndDrumRules()
{
    // A first-generation entry carrying a subId, a second-generation one with a
    // subId past 8 bits, drums switched off but a set named, and drums on.
    const QString path = writeFixture(R"([
        {"name": "Gen1", "effectGeneration": 1, "id": 88, "subId": 7, "drumsSupport": false, "drumset": "default"},
        {"name": "Gen2", "effectGeneration": 2, "id": 366, "subId": 258, "drumsSupport": true, "drumset": "A1_Four"}
    ])");
    QVERIFY(!path.isEmpty());
    const QVector<Device *> devices = DeviceCatalogue::read(path);
    QCOMPARE(devices.size(), 2);
    QCOMPARE(int(devices[0]->subId()), 0);
    QCOMPARE(devices[0]->drumset(), QString());
    QVERIFY(!devices[0]->isDrumsSupport());
    QCOMPARE(int(devices[1]->id()), 366 & 0xFF);
    QCOMPARE(int(devices[1]->subId()), 258 & 0xFF);
    QCOMPARE(devices[1]->drumset(), QStringLiteral("A1_Four"));
    QCOMPARE(int(devices[1]->number()), 1);
    qDeleteAll(devices);
}

void TestDeviceCatalogue::missingKeysReadAsDefaults()
{
    // The empty object yields zeros and empty strings, and here maxFilesInFs reads as 0 although
    // every built-in record has 255. The second entry gives only a preset byte size, and the page
    // count is derived from it: 4097 bytes round up to 2, while the offset stays 0 and the file
    // name empty.
    const QString path = writeFixture(R"([ {}, {"firmware": {"preset": {"byteSize": 4097}}} ])");
    const QVector<Device *> devices = DeviceCatalogue::read(path);
    QCOMPARE(devices.size(), 2);
    const Device *empty = devices[0];
    QVERIFY(empty->name().isEmpty());
    QCOMPARE(int(empty->effectGeneration()), 0);
    QCOMPARE(int(empty->id()), 0);
    QVERIFY(!empty->readInstalledEffectsSupport());
    QVERIFY(!empty->isDrumsSupport());
    QCOMPARE(empty->maxFilesInFs(), 0u);
    QCOMPARE(empty->fwFsPageSize(), 0);
    QVERIFY(empty->fwMainFile().isEmpty());
    const Device *partial = devices[1];
    QCOMPARE(partial->fwPresetPageSize(), 2);
    QCOMPARE(partial->fwPresetOffset(), 0);
    QVERIFY(partial->fwPresetFile().isEmpty());
    QCOMPARE(partial->fwMainPageSize(), 0);
    qDeleteAll(devices);
}

void TestDeviceCatalogue::unreadableCatalogueIsEmpty_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("exists");
    // A missing file, malformed JSON and a top-level object instead of an array each give an empty
    // list, never a partial one.
    QTest::newRow("missing file") << QByteArray() << false;
    QTest::newRow("not JSON") << QByteArray("[{\"name\": ") << true;
    QTest::newRow("object, not array") << QByteArray(R"({"name": "G3n"})") << true;
}

void TestDeviceCatalogue::unreadableCatalogueIsEmpty()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, exists);
    // For the missing case the path points into the temporary directory without the file being
    // created, so the name is certain to be absent.
    const QString path = exists ? writeFixture(content) : m_dir.filePath(QStringLiteral("absent.json"));
    QString error;
    const QVector<Device *> devices = DeviceCatalogue::read(path, &error);
    QVERIFY(devices.isEmpty());
    // The error text must name the file that failed, whichever way it failed.
    QVERIFY(error.contains(path));
}

// Uses a main without a GUI application, since these tests only read files.
QTEST_GUILESS_MAIN(TestDeviceCatalogue)
#include "tst_devicecatalogue.moc"

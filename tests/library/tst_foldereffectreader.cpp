/*
 * Drives FolderEffectReader over an EffectFolder filled with fixture effect files and checks what
 * lands in an EffectLibrarySet: the rows of its effect model, its two lookup hashes from effect
 * index and from in-device file name to row, and the lines sent to the log callback. Every test
 * function starts from a fresh folder, owner, set and log made by init, and scan builds the reader
 * with shared type tables and reads either the fixture folder's URL or a given string. Generation
 * 1 reads ZDL files and generation 2 ZD2 files, together with the side JSON files, pictures and
 * companion files found next to them. A refused file must leave the model, the counters and both
 * hashes untouched, and clashing in-device names are renumbered with a tilde and a number.
 */
#include "library/Effect.h"
#include "library/EffectFile.h"
#include "models/EffectLibrarySet.h"
#include "models/EffectModel.h"
#include "models/FolderEffectReader.h"
#include "library/LibraryTables.h"
#include "library/PedalFileName.h"
#include "EffectFileFixtures.h"
#include "library/EffectFileNaming.h"
#include "effectfolder.h"

#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QUrl>
#include <QtTest>

// Effect files read from a user's folder into one generation's library.
class TestFolderEffectReader : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init before every test function, so each one starts with a new folder, a new
    // set given a new owner, and an empty log; lookupPreference also calls it by hand to start
    // over halfway through.
    void init();
    void zdlFolderScan();
    void zdlFileFields();
    void folderWithoutEffects_data();
    void folderWithoutEffects();
    void onlyRejectedFileStillCounts();
    void badFilesLeaveNoTrace_data();
    void badFilesLeaveNoTrace();
    void lookupPreference_data();
    void lookupPreference();
    void zdlPicture();
    void sideFile_data();
    void sideFile();
    void sideFileUpperCaseName();
    void zd2Companions_data();
    void zd2Companions();
    void zd2Fields();
    void zd2SideFile_data();
    void zd2SideFile();
    void unsafeInDeviceNamesAreRefused_data();
    void unsafeInDeviceNamesAreRefused();
    void collidingNamesGetDistinctNames();
    void numberedNameAvoidsNamesTaken();
    void numberedName_data();
    void numberedName();

private:
    // Returns what the reader returns: the tests expect false for an unreachable folder or one
    // without effect files, and true even when every file found is refused.
    bool scan(quint8 generation, bool prefer = false, const QString &folder = QString());

    QScopedPointer<EffectFolder> m_folder;
    QScopedPointer<QObject> m_owner;
    // Holds the model and the two hashes, keyed by effect index and by in-device file name, that
    // give a model row and are inspected by every test.
    QScopedPointer<EffectLibrarySet> m_set;
    // Every line the reader logs, in order; tests compare exact lines, slices and filtered subsets
    // of it.
    QStringList m_log;
};

void TestFolderEffectReader::init()
{
    m_folder.reset(new EffectFolder);
    m_owner.reset(new QObject);
    m_set.reset(new EffectLibrarySet(m_owner.data()));
    m_log.clear();
}

bool TestFolderEffectReader::scan(quint8 generation, bool prefer, const QString &folder)
{
    FolderEffectReader::Tables tables;
    // Type names are looked up by ZDL type number for generation 1 and by device type for
    // generation 2.
    tables.typeNameByZdlTypeNumber = LibraryTables::typeNameByZdlTypeNumber();
    tables.typeNameByDeviceType = LibraryTables::typeNameByDeviceType();
    // The byte size the ZD2 tests expect for the default ZIC when no ZIC file sits beside the
    // effect, as the 2600 rows of zd2Companions show.
    tables.defaultZicSize = 2600;
    // The callback appends each logged line to m_log, which is where the tests read the reader's
    // progress and errors.
    FolderEffectReader reader(generation, *m_set, tables, [this](const QString &line) { m_log << line; });
    // Only a null string means the fixture folder; an empty but non-null string, as in
    // folderWithoutEffects, is passed on unchanged.
    const QString url = folder.isNull() ? m_folder->url() : folder;
    return reader.read(url, prefer);
}

// For generation 1, visible files ending in .ZDL in any letter case and at any depth are read,
// while the hidden file, the text file and the ZD2 file are skipped, so two rows arrive.
void TestFolderEffectReader::zdlFolderScan()
{
    m_folder->put("160_COMP-v1.01.ZDL", EffectFileFixtures::zdl(14166));
    m_folder->put("sub/deeper/MyNewCompressor.beta.zdl", EffectFileFixtures::zdl(1024, 20, 0x01000099));
    m_folder->put(".hidden.ZDL", EffectFileFixtures::zdl());
    m_folder->put("notes.txt", EffectFileFixtures::zdl());
    m_folder->put("other.ZD2", EffectFileFixtures::zdl());
    // One rowsInserted signal per effect shows the effects are appended one at a time.
    QSignalSpy inserted(m_set->effectModel, &QAbstractItemModel::rowsInserted);

    QVERIFY(scan(1));
    EffectModel *model = m_set->effectModel;
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(model->allEffectsCount(), 2);
    QCOMPARE(inserted.count(), 2);
    QStringList names;
    for (int row = 0; row < 2; ++row)
        names << model->effect(row)->name();
    // Sorted because the order of the rows is not what this test checks; each expected name is the
    // first eleven characters of its file name.
    names.sort();
    QCOMPARE(names, QStringList({"160_COMP-v1", "MyNewCompre"}));

    // The log opens with a banner of 42 dashes around the start line and ends with a completion
    // line that carries a trailing newline.
    const QString dashes(42, '-');
    QCOMPARE(m_log.mid(0, 3), QStringList({dashes, "Start reading effects ZDL from folder", dashes}));
    QCOMPARE(m_log.last(), QStringLiteral("Reading ZDL effects from folder complete\n"));
    QCOMPARE(m_log.filter(QStringLiteral("Start reading file ")).size(), 2);
    QCOMPARE(m_log.filter(QStringLiteral("Effect added")).size(), 2);
}

void TestFolderEffectReader::zdlFileFields()
{
    // The fixture arguments give byte size 14166, type number 1, effect index 0x01000035 and
    // version 1.01.
    const QString path = m_folder->put("160_COMP-v1.01.ZDL", EffectFileFixtures::zdl(14166, 1, 0x01000035, "1.01"));
    QVERIFY(scan(1));
    QCOMPARE(m_set->effectModel->rowCount(), 1);
    const Effect *effect = m_set->effectModel->effect(0);
    QCOMPARE(effect->name(), QStringLiteral("160_COMP-v1"));
    QCOMPARE(effect->type(), QStringLiteral("Dynamics"));
    QCOMPARE(effect->typeNumber(), quint8(1));
    QCOMPARE(effect->defaultTypeNumber(), quint8(1));
    QCOMPARE(effect->devicesContain(), QStringList({"From folder"}));
    QVERIFY(!effect->isFromResource());
    QVERIFY(!effect->checked());
    QVERIFY(effect->available());
    QCOMPARE(effect->effectFiles().size(), 1);
    const EffectFile *file = effect->effectFiles().first();
    QCOMPARE(file->fileName(), path);
    // The version part is cut from the file name, so 160_COMP-v1.01.ZDL goes on the pedal as
    // 160_COMP.ZDL.
    QCOMPARE(file->inDeviceFileName(), QStringLiteral("160_COMP.ZDL"));
    QCOMPARE(file->effectIndex(), 0x01000035u);
    QCOMPARE(file->effectIndexHex(), QStringLiteral("0x01000035"));
    QCOMPARE(file->version(), QStringLiteral("1.01"));
    QCOMPARE(file->byteSize(), 14166u);
    QCOMPARE(file->pageSize(), 4u);
    QVERIFY(!file->shrinked());
    // Without a picture beside the effect file, the icon falls back to the default resource path.
    QCOMPARE(file->iconFile(), QStringLiteral("effects_zdl/icons/default.png"));
    // The file's own type fields stay at -1 and 255 even though the effect carries type number 1.
    QCOMPARE(file->typeIndex(), -1);
    QCOMPARE(file->typeNumber(), quint8(255));
    QVERIFY(file->dependencies().isEmpty());
    QMap<int, quint8> devices;
    // A ZDL effect from a folder is expected to list device numbers 0 through 8, each with the
    // value 1.
    for (int number = 0; number <= 8; ++number)
        devices.insert(number, 1);
    QCOMPARE(file->supportedDevices(), devices);
    // Both hashes point at row 0, the only row.
    QCOMPARE(m_set->effectIndexHash.value(0x01000035, -1), 0);
    QCOMPARE(m_set->effectInDeviceFileNameHash.value("160_COMP.ZDL", -1), 0);

    const QStringList expected = {
        "Start reading file " + path, "Name: 160_COMP-v1", "Effect index: 16777269",
        "Effect IndexHex: 0x01000035", "Type Number: 1", "Type: Dynamics", "Version: 1.01",
        "In device file name: 160_COMP.ZDL", "Byte size: 14166", "Page size: 4", "Icon file not found",
        "Json not found", "Effect added", "Completed reading file\n"};
    // The block for one file starts right after the three banner lines; the effect index appears
    // in decimal and in hex, 16777269 being 0x01000035.
    QCOMPARE(m_log.mid(3, expected.size()), expected);
}

void TestFolderEffectReader::folderWithoutEffects_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("message");
    // An empty but non-null string reaches the reader as the folder, unlike the null used in the
    // last row.
    QTest::newRow("empty setting") << QString("") << "Error: folder with ZDL effects not found or access denied\n";
    QTest::newRow("missing folder") << QUrl::fromLocalFile("/nonexistent/stompvault/effects").toString()
                                    << "Error: folder with ZDL effects not found or access denied\n";
    // A bare path without a scheme is refused like a missing folder, so the folder has to be given
    // as a URL.
    QTest::newRow("a plain path is no URL") << QString("/tmp") << "Error: folder with ZDL effects not found or access denied\n";
    // Null means the fixture folder, which holds only a text file and a hidden ZDL, so the reader
    // finds it but logs that no effects were found.
    QTest::newRow("no effect files") << QString() << "End reading effects ZDL: effects not found\n";
}

void TestFolderEffectReader::folderWithoutEffects()
{
    QFETCH(QString, folder);
    QFETCH(QString, message);
    m_folder->put("readme.txt", "no effects here");
    m_folder->put(".hidden.zdl", EffectFileFixtures::zdl());
    // Every row expects false, for an unreachable folder as well as for a folder with no readable
    // effect files.
    QVERIFY(!scan(1, false, folder));
    QCOMPARE(m_log.last(), message);
    QCOMPARE(m_set->effectModel->rowCount(), 0);
}

// A file that is found but refused still makes scan return true, unlike a folder with no effect
// files, while nothing is added to the model.
void TestFolderEffectReader::onlyRejectedFileStillCounts()
{
    m_folder->put("broken.ZDL", QByteArray(2000, 'x'));
    QVERIFY(scan(1));
    QCOMPARE(m_set->effectModel->rowCount(), 0);
    QCOMPARE(m_set->effectModel->allEffectsCount(), 0);
    QVERIFY(m_log.contains("Error: start label \"ZOOM EFFECT DLL SYSTEM VER 1.00\" not found"));
    QVERIFY(m_log.contains("Effect NOT added"));
}

void TestFolderEffectReader::badFilesLeaveNoTrace_data()
{
    QTest::addColumn<int>("generation");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    // A 1024-byte ZDL is accepted in other tests; one byte less is too small, and 1048577 bytes is
    // too big.
    QTest::newRow("zdl 1023 bytes") << 1 << "a.ZDL" << EffectFileFixtures::zdl(1023) << "Error: too small file size";
    QTest::newRow("zdl 1048577 bytes") << 1 << "a.ZDL" << EffectFileFixtures::zdl(1048577) << "Error: too big file size";
    // Type number 10 has no name in the ZDL type table.
    QTest::newRow("zdl type 10") << 1 << "a.ZDL" << EffectFileFixtures::zdl(1024, 10) << "Unknown type";
    QTest::newRow("zdl empty file") << 1 << "a.ZDL" << QByteArray()
                                    << "Error: start label \"ZOOM EFFECT DLL SYSTEM VER 1.00\" not found";
    EffectFileFixtures::Zd2 recipe;
    recipe.typeWord = "WAH";
    // For ZD2 the type comes as a word, and WAH is not among the known words.
    QTest::newRow("zd2 unknown type") << 2 << "a.ZD2" << EffectFileFixtures::zd2(recipe) << "Error: unknown type - WAH";
    recipe = EffectFileFixtures::Zd2();
    recipe.size = 1048577;
    // The lower-case .zd2 extension is read as well; a size of 1048577 is too big, and a ZD2 cut
    // to 100 bytes is too small.
    QTest::newRow("zd2 too big") << 2 << "a.zd2" << EffectFileFixtures::zd2(recipe) << "Error: too big file size";
    QTest::newRow("zd2 truncated") << 2 << "a.zd2" << EffectFileFixtures::zd2().left(100) << "Error: too small file size";
}

// A bad file must be logged with its reason, directly followed by Effect NOT added and the
// end-of-file line, and it must leave the model and both hashes empty.
void TestFolderEffectReader::badFilesLeaveNoTrace()
{
    QFETCH(int, generation);
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    m_folder->put(name, bytes);
    QVERIFY(scan(quint8(generation)));
    QCOMPARE(m_set->effectModel->rowCount(), 0);
    QVERIFY(m_set->effectIndexHash.isEmpty());
    QVERIFY(m_set->effectInDeviceFileNameHash.isEmpty());
    const int at = m_log.indexOf(message);
    // The check is at > 0 because the banner lines always come first; on failure, the whole log is
    // printed joined by bars.
    QVERIFY2(at > 0, qPrintable(m_log.join('|')));
    QCOMPARE(m_log.value(at + 1), QStringLiteral("Effect NOT added"));
    QCOMPARE(m_log.value(at + 2), QStringLiteral("Completed reading file\n"));
}

void TestFolderEffectReader::lookupPreference_data()
{
    QTest::addColumn<bool>("prefer");
    QTest::addColumn<int>("expectedRow");
    // Without the preference the hashes keep pointing at the library row 0; with it they move to
    // the folder row 1.
    QTest::newRow("prefer off keeps the library row") << false << 0;
    QTest::newRow("prefer on takes the folder row") << true << 1;
}

void TestFolderEffectReader::lookupPreference()
{
    QFETCH(bool, prefer);
    QFETCH(int, expectedRow);
    // Row 0 stands for the library effect with the same identifier.
    m_set->effectModel->appendEffect(new Effect());
    m_set->effectIndexHash.insert(0x01000035, 0);
    m_set->effectInDeviceFileNameHash.insert("160_COMP.ZDL", 0);
    // The folder effect reuses both the library's index and its in-device name, so the preference
    // decides both hash entries.
    m_folder->put("a/160_COMP-v1.01.ZDL", EffectFileFixtures::zdl(1024, 1, 0x01000035));
    QVERIFY(scan(1, prefer));
    QCOMPARE(m_set->effectModel->rowCount(), 2); // the folder effect always gets its row
    QCOMPARE(m_set->effectIndexHash.value(0x01000035), expectedRow);
    QCOMPARE(m_set->effectInDeviceFileNameHash.value("160_COMP.ZDL"), expectedRow);

    // A new identifier is entered whatever the setting.
    init();
    m_set->effectModel->appendEffect(new Effect());
    m_set->effectIndexHash.insert(0x01000035, 0);
    // NEWFX.ZDL shares nothing with row 0, so its index and its name both point to row 1 whatever
    // the preference.
    m_folder->put("NEWFX.ZDL", EffectFileFixtures::zdl(1024, 3, 0x010000AA));
    QVERIFY(scan(1, prefer));
    QCOMPARE(m_set->effectIndexHash.value(0x01000035, -1), 0);
    QCOMPARE(m_set->effectIndexHash.value(0x010000AA, -1), 1);
    QCOMPARE(m_set->effectInDeviceFileNameHash.value("NEWFX.ZDL", -1), 1);
}

// A picture with the same base name as the effect file, Comp.png beside Comp.ZDL, becomes the
// file's icon and is logged with its full path.
void TestFolderEffectReader::zdlPicture()
{
    m_folder->put("Comp.ZDL", EffectFileFixtures::zdl());
    const QString png = m_folder->put("Comp.png", EffectFileFixtures::bmp(2, 2, 0, 0));
    QVERIFY(scan(1));
    QCOMPARE(m_set->effectModel->effect(0)->effectFiles().first()->iconFile(), png);
    QVERIFY(m_log.contains("Icon file: " + png));
}

void TestFolderEffectReader::sideFile_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("inDevice");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QStringList>("dependencies");
    QTest::addColumn<QStringList>("logLines");

    // Every key is set; of the two dependencies listed, only CMN_DRV.ZDL is kept and OTHER.ZDL is
    // dropped.
    QTest::newRow("every member")
        << QByteArray(R"({"name": "My Comp", "inDeviceFileName": "MYCOMP.ZDL", "iconFile": "pics/comp.png",
                          "descriptionEng": "A compressor", "descriptionRus": "Компрессор",
                          "dependencies": ["CMN_DRV.ZDL", "OTHER.ZDL"]})")
        << "My Comp" << "MYCOMP.ZDL" << "A compressor" << QStringList{"CMN_DRV.ZDL"}
        << QStringList{"Json parsing ...", "Name from json: My Comp", "InDeviceFileName from json: MYCOMP.ZDL",
                       "DescriptionEng  from json: A compressor", "Dependencies from json: CMN_DRV.ZDL",
                       "Json parsing ended"};
    // With no keys, each field keeps the value taken from the effect file itself: name Comp and
    // in-device name COMP.ZDL.
    QTest::newRow("empty object")
        << QByteArray("{}") << "Comp" << "COMP.ZDL" << "" << QStringList()
        << QStringList{"Name key not exist", "InDeviceFileName key not exist", "IconFile key not exist",
                       "DescriptionEng key not exist", "DescriptionRus key not exist",
                       "Dependencies key not exist", "Json parsing ended"};
    // Empty strings count as absent and leave the file's own values, and a null dependencies value
    // is logged as a missing key.
    QTest::newRow("empty and null values")
        << QByteArray(R"({"name": "", "inDeviceFileName": "", "descriptionEng": "", "descriptionRus": "",
                          "iconFile": "", "dependencies": null})")
        << "Comp" << "COMP.ZDL" << "" << QStringList()
        << QStringList{"Name from jsonis empty", "InDeviceFileName  from json is empty",
                       "DescriptionEng from json is empty", "DescriptionRus  from json is empty",
                       "Dependencies key not exist"};
    // Values of the wrong JSON type are read as empty, so the file's own values stay.
    QTest::newRow("wrong types read as empty")
        << QByteArray(R"({"name": 5, "inDeviceFileName": [], "dependencies": 7})")
        << "Comp" << "COMP.ZDL" << "" << QStringList()
        << QStringList{"Name from jsonis empty", "InDeviceFileName  from json is empty",
                       "Dependencies  from json is empty or invalid"};
    // A single string is accepted in place of a list.
    QTest::newRow("one dependency as text")
        << QByteArray(R"({"dependencies": "CMN_BASS.ZDL"})") << "Comp" << "COMP.ZDL" << ""
        << QStringList{"CMN_BASS.ZDL"} << QStringList{"Dependencies from json: CMN_BASS.ZDL"};
    // Neither a lower-case cmn_drv.zdl nor X.ZDL is accepted, so the list ends up empty.
    QTest::newRow("no accepted dependency")
        << QByteArray(R"({"dependencies": ["cmn_drv.zdl", "X.ZDL"]})") << "Comp" << "COMP.ZDL" << ""
        << QStringList() << QStringList{"Dependencies  from json is empty or invalid"};
    // A picture that is named but missing is logged with the folder path put in place of <dir>.
    QTest::newRow("missing picture")
        << QByteArray(R"({"iconFile": "none.png"})") << "Comp" << "COMP.ZDL" << "" << QStringList()
        << QStringList{"Icon file from json found, no cant read, <dir>/none.png"};
    // Text that is not a JSON object, including an array or a value that is not UTF-8, is rejected
    // as a whole, so every field keeps the file's own value.
    QTest::newRow("not JSON") << QByteArray("name = Comp") << "Comp" << "COMP.ZDL" << "" << QStringList()
                              << QStringList{"Json file parsing error\n"};
    QTest::newRow("array instead of object") << QByteArray("[1, 2]") << "Comp" << "COMP.ZDL" << ""
                                             << QStringList() << QStringList{"Json file parsing error\n"};
    QTest::newRow("not UTF-8") << QByteArray("{\"name\": \"\xff\xfe\"}") << "Comp" << "COMP.ZDL" << ""
                               << QStringList() << QStringList{"Json file parsing error\n"};
}

void TestFolderEffectReader::sideFile()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, name);
    QFETCH(QString, inDevice);
    QFETCH(QString, description);
    QFETCH(QStringList, dependencies);
    QFETCH(QStringList, logLines);
    // The side file and the effect file share Comp as base name; the picture sits in the subfolder
    // that the every-member row names.
    m_folder->put("Comp.ZDL", EffectFileFixtures::zdl(1024, 1, 0x01000077));
    const QString sidePath = m_folder->put("Comp.json", json);
    const QString picture = m_folder->put("pics/comp.png", EffectFileFixtures::bmp(2, 2, 0, 0));
    QVERIFY(scan(1));
    QCOMPARE(m_set->effectModel->rowCount(), 1);
    const Effect *effect = m_set->effectModel->effect(0);
    const EffectFile *file = effect->effectFiles().first();
    QCOMPARE(effect->name(), name);
    QCOMPARE(file->inDeviceFileName(), inDevice);
    QCOMPARE(effect->descriptionEng(), description);
    // Right after reading, the default description is the same as the current one.
    QCOMPARE(effect->defaultDescriptionEng(), description);
    QCOMPARE(file->dependencies(), dependencies);
    // The hash is keyed by the in-device name that won, whether it came from the side file or from
    // the file name.
    QCOMPARE(m_set->effectInDeviceFileNameHash.value(inDevice, -1), 0);
    QVERIFY(m_log.contains("Json found - " + sidePath));
    for (QString line : logLines) {
        // <dir> stands for the fixture folder's path, which is only known when the test runs.
        line.replace("<dir>", m_folder->path());
        QVERIFY2(m_log.contains(line), qPrintable(line + " not in " + m_log.join('|')));
    }
    // Only the every-member row names the picture, so only that row checks the icon path resolved
    // against the folder and the Russian description.
    if (json.contains("pics/comp.png")) {
        QCOMPARE(file->iconFile(), m_folder->path() + "/pics/comp.png");
        QVERIFY(QFile::exists(picture));
        QCOMPARE(effect->descriptionRus(), QStringLiteral("Компрессор"));
    }
}

// A side file is also found when its extension is upper-case .JSON.
void TestFolderEffectReader::sideFileUpperCaseName()
{
    m_folder->put("Comp.ZDL", EffectFileFixtures::zdl());
    const QString side = m_folder->put("Comp.JSON", R"({"name": "Upper"})");
    QVERIFY(scan(1));
    QCOMPARE(m_set->effectModel->effect(0)->name(), QStringLiteral("Upper"));
    QVERIFY(m_log.contains("Json found - " + side));
}

void TestFolderEffectReader::zd2Companions_data()
{
    QTest::addColumn<QString>("zicName");
    QTest::addColumn<QByteArray>("zic");
    QTest::addColumn<bool>("withIcon");
    QTest::addColumn<QByteArray>("icon");
    QTest::addColumn<QString>("zicFile");
    QTest::addColumn<int>("zicBytes");
    QTest::addColumn<QString>("iconFile");
    QTest::addColumn<QSize>("shown");
    QTest::addColumn<QString>("logLine");

    // Decoding this fixture gives a ZIC byte size of 112; one byte less is a size mismatch and
    // leaves the size at 0.
    const QByteArray goodZic = EffectFileFixtures::zic(24, 32, 1, 0, 96, char(0x0F));
    // The ZIC companion is matched whatever the case of its extension, .Zic or .ZIC, and a decoded
    // one is shown at 72 by 96 pixels.
    QTest::newRow("zic decoded") << "FX.Zic" << goodZic << false << QByteArray() << "<dir>/FX.Zic" << 112 << ""
                                 << QSize(72, 96) << "ZIC file successfully decoded";
    QTest::newRow("zic too short") << "FX.ZIC" << goodZic.left(111) << false << QByteArray() << "<dir>/FX.ZIC" << 0
                                   << "" << QSize() << "ZIC file size mismatch";
    // With no ZIC file, the default resource ZIC of 2600 bytes is used, and an icon chunk inside
    // the ZD2 gives the picture, shown at 192 by 96 for the 16 by 8 fixture.
    QTest::newRow("icon chunk") << "" << QByteArray() << true << EffectFileFixtures::bmp(16, 8, 1, 1)
                                << ":/effects_zd2/zic/default.ZIC" << 2600 << "" << QSize(192, 96)
                                << "Icon reading from file completed";
    // An icon chunk that is not an image, or no chunk at all, falls back to the default PNG path
    // and shows nothing.
    QTest::newRow("icon chunk not an image") << "" << QByteArray() << true << QByteArray("garbage")
                                             << ":/effects_zd2/zic/default.ZIC" << 2600
                                             << "effects_zd2/icons/default.png" << QSize()
                                             << "Icon reading from file completed";
    QTest::newRow("no picture at all") << "" << QByteArray() << false << QByteArray()
                                       << ":/effects_zd2/zic/default.ZIC" << 2600
                                       << "effects_zd2/icons/default.png" << QSize() << "Icon label not found";
}

void TestFolderEffectReader::zd2Companions()
{
    QFETCH(QString, zicName);
    QFETCH(QByteArray, zic);
    QFETCH(bool, withIcon);
    QFETCH(QByteArray, icon);
    QFETCH(QString, zicFile);
    QFETCH(int, zicBytes);
    QFETCH(QString, iconFile);
    QFETCH(QSize, shown);
    QFETCH(QString, logLine);
    EffectFileFixtures::Zd2 recipe;
    recipe.withIcon = withIcon;
    recipe.icon = icon;
    m_folder->put("FX.ZD2", EffectFileFixtures::zd2(recipe));
    if (!zicName.isEmpty())
        m_folder->put(zicName, zic);
    QVERIFY(scan(2));
    QCOMPARE(m_set->effectModel->rowCount(), 1);
    const Effect *effect = m_set->effectModel->effect(0);
    const EffectFile *file = effect->effectFiles().first();
    // The expected ZIC path has the fixture folder put in place of <dir>; resource paths pass
    // through unchanged.
    QCOMPARE(file->zicFile(), QString(zicFile).replace("<dir>", m_folder->path()));
    QCOMPARE(int(file->zicByteSize()), zicBytes);
    // The page count is 1 whenever there is a ZIC byte size, whether 112 or 2600, and 0 otherwise.
    QCOMPARE(int(file->zicPageSize()), zicBytes ? 1 : 0);
    QCOMPARE(file->iconFile(), iconFile);
    QVERIFY2(m_log.contains(logLine), qPrintable(m_log.join('|')));
    const QString url = effect->iconFileUrl();
    if (shown.isValid()) {
        QVERIFY(url.startsWith("data:image/png;base64,"));
        // mid(22) skips the 22-character prefix data:image/png;base64, before the base64 is
        // decoded back into an image.
        const QImage image = QImage::fromData(QByteArray::fromBase64(url.mid(22).toLatin1()), "PNG");
        QCOMPARE(image.size(), shown);
    } else {
        // Without a decodable picture the URL is empty rather than pointing at the default file.
        QVERIFY(url.isEmpty());
    }
}

void TestFolderEffectReader::zd2Fields()
{
    EffectFileFixtures::Zd2 recipe;
    recipe.size = 5000;
    // Carriage returns, line feeds and the final full stop are dropped, so Bass
    // overdrive.\r\nWarm. becomes Bass overdrive.Warm.
    recipe.description = "Bass overdrive.\r\nWarm.";
    // The in-device name drops the -1.10_SH part, so BASSDRV-1.10_SH.ZD2 becomes BASSDRV.ZD2.
    const QString path = m_folder->put("deep/BASSDRV-1.10_SH.ZD2", EffectFileFixtures::zd2(recipe));
    // A file with the same base name and a .zIR extension in any letter case is taken as the
    // effect's ZIR companion.
    const QString zir = m_folder->put("deep/BASSDRV-1.10_SH.zIR", QByteArray(4091, 'r'));
    // Generation 2 reads only ZD2 files, so this ZDL adds no row.
    m_folder->put("deep/BASSDRV-1.10_SH.zdl", EffectFileFixtures::zdl()); // another generation
    QVERIFY(scan(2));
    QCOMPARE(m_set->effectModel->rowCount(), 1);
    const Effect *effect = m_set->effectModel->effect(0);
    const EffectFile *file = effect->effectFiles().first();
    QCOMPARE(effect->name(), QStringLiteral("Bass DRV"));
    QCOMPARE(effect->type(), QStringLiteral("Drive"));
    QCOMPARE(effect->typeNumber(), quint8(3));
    QCOMPARE(effect->descriptionEng(), QStringLiteral("Bass overdrive.Warm"));
    QCOMPARE(effect->defaultDescriptionEng(), QStringLiteral("Bass overdrive.Warm"));
    QCOMPARE(effect->devicesContain(), QStringList({"From folder"}));
    QCOMPARE(file->fileName(), path);
    QCOMPARE(file->inDeviceFileName(), QStringLiteral("BASSDRV.ZD2"));
    QCOMPARE(file->pageSize(), 2u);
    QVERIFY(file->needZir());
    QCOMPARE(file->zirFile(), zir);
    QCOMPARE(file->zirByteSize(), 4091u);
    QCOMPARE(file->zirPageSize(), 2u);
    // ZD2 effects list device numbers 9 through 22.
    QCOMPARE(file->supportedDevices().keys(), QList<int>({9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22}));
    QVERIFY(m_log.contains("ZIR: " + zir));
    QVERIFY(m_log.contains("ZIC file not found"));
    // Unlike the ZDL case, no Json not found line is written for a ZD2 without a side file.
    QVERIFY(!m_log.contains("Json not found"));
    QCOMPARE(m_log.last(), QStringLiteral("Reading ZD2 effects from folder complete\n"));
}

void TestFolderEffectReader::zd2SideFile_data()
{
    QTest::addColumn<QByteArray>("sideFile"); // empty: none
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("inDeviceName");
    // Without a side file the version-like "_100" falls away from the in-device name.
    QTest::newRow("none") << QByteArray() << "Bass DRV" << "DLY.ZD2";
    // The side file's inDeviceFileName is kept as given, so the pedal name DLY_100.ZD2 stays.
    QTest::newRow("name on the pedal kept")
        << QByteArray(R"({"name": "Bass DRV", "inDeviceFileName": "DLY_100.ZD2", "version": "1.10"})") << "Bass DRV"
        << "DLY_100.ZD2";
    // Unparsable text is ignored, and the names fall back as if there were no side file.
    QTest::newRow("not JSON") << QByteArray("name: x") << "Bass DRV" << "DLY.ZD2";
}

void TestFolderEffectReader::zd2SideFile()
{
    // A ZD2 file copied from a pedal keeps the name it had there through the description beside it.
    QFETCH(QByteArray, sideFile);
    QFETCH(QString, name);
    QFETCH(QString, inDeviceName);
    m_folder->put("DLY_100.ZD2", EffectFileFixtures::zd2());
    if (!sideFile.isEmpty())
        m_folder->put("DLY_100.json", sideFile);
    QVERIFY(scan(2));
    QCOMPARE(m_set->effectModel->rowCount(), 1);
    QCOMPARE(m_set->effectModel->effect(0)->name(), name);
    QCOMPARE(m_set->effectModel->effect(0)->effectFiles().first()->inDeviceFileName(), inDeviceName);
    // The side file is logged as found exactly when one was written.
    QCOMPARE(m_log.contains(QStringLiteral("Json found - ") + m_folder->path() + QStringLiteral("/DLY_100.json")),
             !sideFile.isEmpty());
    QVERIFY(!m_log.contains(QStringLiteral("Json not found")));
}

void TestFolderEffectReader::unsafeInDeviceNamesAreRefused_data()
{
    QTest::addColumn<int>("generation");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("sideFile"); // empty: none
    QTest::addColumn<QString>("refusal");     // empty: accepted
    const QString ascii = QStringLiteral("holds a character the pedal cannot store");
    const QString owned = QStringLiteral("file that the pedal keeps");
    const QString form = QStringLiteral("does not have the pedal's form NAME.EXT");
    // An empty refusal marks a name that must be accepted; otherwise it is a piece of the expected
    // refusal line.
    QTest::newRow("plain name") << 1 << "Comp.ZDL" << QByteArray() << "";
    QTest::newRow("side file name") << 1 << "Comp.ZDL" << QByteArray(R"({"inDeviceFileName": "MY_COMP.ZDL"})") << "";
    // A stem shorter than eight characters is allowed.
    QTest::newRow("short 8.3 name") << 1 << "Comp.ZDL" << QByteArray(R"({"inDeviceFileName": "A.ZDL"})") << "";
    // Both the effect file name and a side-file name must be plain ASCII, and control characters
    // count as unstorable too.
    QTest::newRow("file name with a non-ASCII letter") << 1 << QStringLiteral("Überdrive.ZDL") << QByteArray() << ascii;
    QTest::newRow("zd2 file name with a non-ASCII letter") << 2 << QStringLiteral("Délai.ZD2") << QByteArray() << ascii;
    QTest::newRow("side name with a byte over 0x7F")
        << 1 << "Comp.ZDL" << QByteArray("{\"inDeviceFileName\": \"KOMPR\xc3\x89.ZDL\"}") << ascii;
    QTest::newRow("side name with a control character")
        << 1 << "Comp.ZDL" << QByteArray(R"({"inDeviceFileName": "CO\tMP.ZDL"})") << ascii;
    // LONGCOMPRESSOR.ZDL has 18 characters, over the limit of 12.
    QTest::newRow("side name too long") << 1 << "Comp.ZDL"
                                        << QByteArray(R"({"inDeviceFileName": "LONGCOMPRESSOR.ZDL"})")
                                        << "longer than the pedal's 12 characters";
    // ABCDEFGHI.ZD has exactly 12 characters yet is refused, because its stem has nine.
    QTest::newRow("side name with a nine-letter stem")
        << 1 << "Comp.ZDL" << QByteArray(R"({"inDeviceFileName": "ABCDEFGHI.ZD"})") << form;
    // A second dot breaks the NAME.EXT form.
    QTest::newRow("side name with two dots") << 1 << "Comp.ZDL" << QByteArray(R"({"inDeviceFileName": "A.B.ZDL"})")
                                             << form;
    // A path is caught by the character check before the form check.
    QTest::newRow("side name with a folder") << 1 << "Comp.ZDL"
                                             << QByteArray(R"({"inDeviceFileName": "../X.ZDL"})") << ascii;
    QTest::newRow("zd2 side name") << 2 << "Delay.ZD2" << QByteArray(R"({"inDeviceFileName": "DLY_100.ZD2"})") << "";
    QTest::newRow("zd2 side name with a folder")
        << 2 << "Delay.ZD2" << QByteArray(R"({"inDeviceFileName": "../DLY.ZD2"})") << ascii;
    // The pedal's own files, meaning the effect lists, the guard file, output EQ files and shared
    // dependency files, are refused in any letter case and whether the name comes from the side
    // file or from the file name.
    QTest::newRow("zd2 side name of the effect list")
        << 2 << "Delay.ZD2" << QByteArray(R"({"inDeviceFileName": "FLST_SEQ.ZT2"})") << owned;
    // Cutting the version part from -v1.00.ZDL leaves an empty stem.
    QTest::newRow("nothing left of the file name") << 1 << "-v1.00.ZDL" << QByteArray() << form;
    QTest::newRow("the effect list") << 1 << "Comp.ZDL" << QByteArray(R"({"inDeviceFileName": "FLST_SEQ.ZT2"})")
                                     << owned;
    QTest::newRow("the first generation's list") << 1 << "Comp.ZDL"
                                                 << QByteArray(R"({"inDeviceFileName": "FLST_SEQ.ZDT"})") << owned;
    QTest::newRow("the guard file") << 1 << "Comp.ZDL" << QByteArray(R"({"inDeviceFileName": "GUARDZDL.ZT2"})")
                                    << owned;
    QTest::newRow("an output EQ file in small letters")
        << 1 << "Comp.ZDL" << QByteArray(R"({"inDeviceFileName": "g_out_eq.bdl"})") << owned;
    QTest::newRow("a shared dependency file") << 1 << "Comp.ZDL"
                                              << QByteArray(R"({"inDeviceFileName": "CMN_DRV.ZDL"})") << owned;
    QTest::newRow("a shared dependency by its file name") << 1 << "CMN_BASS.ZDL" << QByteArray() << owned;
    // For generation 1 the in-device name must end in .ZDL.
    QTest::newRow("another kind of file") << 1 << "Comp.ZDL" << QByteArray(R"({"inDeviceFileName": "COMP.RAW"})")
                                          << "ends in .ZDL";
}

void TestFolderEffectReader::unsafeInDeviceNamesAreRefused()
{
    // A name the pedal cannot take, or one of its own files, never reaches the library.
    QFETCH(int, generation);
    QFETCH(QString, fileName);
    QFETCH(QByteArray, sideFile);
    QFETCH(QString, refusal);
    // The fixture index 0x01000077 is different from the ones other tests use.
    m_folder->put(fileName, generation == 1 ? EffectFileFixtures::zdl(1024, 1, 0x01000077) : EffectFileFixtures::zd2());
    if (!sideFile.isEmpty())
        m_folder->put(fileName.left(fileName.lastIndexOf(QLatin1Char('.'))) + QStringLiteral(".json"), sideFile);
    QVERIFY(scan(quint8(generation)));
    if (refusal.isEmpty()) {
        QCOMPARE(m_set->effectModel->rowCount(), 1);
        // An accepted name must not produce any log line containing refused.
        QVERIFY(m_log.filter(QStringLiteral("refused")).isEmpty());
        return;
    }
    QCOMPARE(m_set->effectModel->rowCount(), 0);
    QCOMPARE(m_set->effectModel->allEffectsCount(), 0);
    QVERIFY(m_set->effectInDeviceFileNameHash.isEmpty());
    QVERIFY(m_set->effectIndexHash.isEmpty());
    const QStringList refused = m_log.filter(QStringLiteral("Error: in-device file name"));
    // Exactly one refusal line is logged, and Effect NOT added follows it directly.
    QCOMPARE(refused.size(), 1);
    QVERIFY2(refused.first().contains(refusal), qPrintable(refused.first()));
    const int at = m_log.indexOf(refused.first());
    QCOMPARE(m_log.value(at + 1), QStringLiteral("Effect NOT added"));
}

void TestFolderEffectReader::collidingNamesGetDistinctNames()
{
    // Four files that all shorten to 160_COMP.ZDL, two to AB.ZDL, one side-file name in small letters.
    m_folder->put("sub/160_COMP-v1.03.ZDL", EffectFileFixtures::zdl(1024, 1, 0x01000035, "1.03"));
    m_folder->put("160_COMP.ZDL", EffectFileFixtures::zdl(1024, 1, 0x01000035, "1.00"));
    m_folder->put("160_COMP-v1.02.ZDL", EffectFileFixtures::zdl(1024, 1, 0x01000035, "1.02"));
    m_folder->put("160_COMP-v1.01.ZDL", EffectFileFixtures::zdl(1024, 1, 0x01000035, "1.01"));
    m_folder->put("Other.ZDL", EffectFileFixtures::zdl(1024, 1, 0x01000036));
    // A side-file name in small letters still clashes with 160_COMP.ZDL, so names are compared
    // without regard to case, and its numbered form keeps the small letters.
    m_folder->put("Other.json", R"({"inDeviceFileName": "160_comp.zdl"})");
    m_folder->put("AB-v1.00.ZDL", EffectFileFixtures::zdl(1024, 1, 0x01000040));
    m_folder->put("AB.ZDL", EffectFileFixtures::zdl(1024, 1, 0x01000041));
    m_folder->put("Single.ZDL", EffectFileFixtures::zdl(1024, 1, 0x01000042));
    QVERIFY(scan(1, true));
    EffectModel *model = m_set->effectModel;
    // Eight rows, one per file: clashing files are renamed, not dropped.
    QCOMPARE(model->rowCount(), 8);
    // Relative paths sort - before ., so both 160_COMP-v1.0x files come before 160_COMP.ZDL and
    // get the plain name and ~1.
    QMap<QString, QString> nameOf; // path below the folder -> in-device name
    for (const Effect *effect : model->effects()) {
        const EffectFile *file = effect->effectFiles().first();
        // The key is the path below the folder; the size plus one also skips the separator.
        nameOf.insert(file->fileName().mid(m_folder->path().size() + 1), file->inDeviceFileName());
    }
    // In path order the first file of each group keeps the name.
    QCOMPARE(nameOf, (QMap<QString, QString>{{"160_COMP-v1.01.ZDL", "160_COMP.ZDL"},
                                             {"160_COMP-v1.02.ZDL", "160_CO~1.ZDL"},
                                             {"160_COMP.ZDL", "160_CO~2.ZDL"},
                                             {"Other.ZDL", "160_co~3.zdl"},
                                             {"sub/160_COMP-v1.03.ZDL", "160_CO~4.ZDL"},
                                             {"AB-v1.00.ZDL", "AB.ZDL"},
                                             {"AB.ZDL", "AB~1.ZDL"},
                                             {"Single.ZDL", "SINGLE.ZDL"}}));
    // Every name leads to the row of its own file.
    for (auto it = m_set->effectInDeviceFileNameHash.cbegin(); it != m_set->effectInDeviceFileNameHash.cend(); ++it)
        QCOMPARE(model->effect(it.value())->effectFiles().first()->inDeviceFileName(), it.key());
    // Five renames are logged: four in the 160_COMP group and one in the AB group.
    QCOMPARE(m_log.filter(QStringLiteral("changed from")).size(), 5);
    // Every name given out, numbered or not, must pass the pedal name check.
    for (const QString &name : nameOf)
        QVERIFY2(PedalFileName::check(name).isEmpty(), qPrintable(name));
}

void TestFolderEffectReader::numberedNameAvoidsNamesTaken()
{
    // A library effect already called 160_CO~1.ZDL keeps its name.
    auto *library = new Effect();
    auto *libraryFile = new EffectFile();
    libraryFile->setInDeviceFileName(QStringLiteral("160_CO~1.ZDL"));
    library->appendEffectFile(libraryFile);
    m_set->effectModel->appendEffect(library);
    // Both folder files shorten to 160_COMP.ZDL; the second one skips ~1, which the library row
    // already holds, and takes ~2.
    m_folder->put("160_COMP-v1.01.ZDL", EffectFileFixtures::zdl(1024, 1, 0x01000035));
    m_folder->put("160_COMP-v1.02.ZDL", EffectFileFixtures::zdl(1024, 1, 0x01000035));
    QVERIFY(scan(1));
    QCOMPARE(m_set->effectModel->rowCount(), 3);
    QCOMPARE(m_set->effectModel->effect(0)->effectFiles().first()->inDeviceFileName(), QStringLiteral("160_CO~1.ZDL"));
    QStringList folderNames{m_set->effectModel->effect(1)->effectFiles().first()->inDeviceFileName(),
                            m_set->effectModel->effect(2)->effectFiles().first()->inDeviceFileName()};
    // Sorted because which folder file keeps the plain name is not checked here.
    folderNames.sort();
    QCOMPARE(folderNames, QStringList({"160_COMP.ZDL", "160_CO~2.ZDL"}));
}

void TestFolderEffectReader::numberedName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("numbered");
    // The tilde and number take the end of the stem so that it stays at eight characters or fewer:
    // 160_COMP with 1 gives 160_CO~1.
    QTest::newRow("full stem") << "160_COMP.ZDL" << 1 << "160_CO~1.ZDL";
    // A short stem just gets the suffix: AB with 3 gives AB~3.
    QTest::newRow("short stem") << "AB.ZD2" << 3 << "AB~3.ZD2";
    // Two digits cost one more letter: ABCDEFGH with 12 gives ABCDE~12.
    QTest::newRow("two digits") << "ABCDEFGH.ZD2" << 12 << "ABCDE~12.ZD2";
    // A seven-letter stem still loses a letter, because ABCDEFG~1 would have nine characters.
    QTest::newRow("seven letters") << "ABCDEFG.ZDL" << 1 << "ABCDEF~1.ZDL";
    // Without an extension the whole name is the stem.
    QTest::newRow("no extension") << "ABCDEFGH" << 2 << "ABCDEF~2";
}

void TestFolderEffectReader::numberedName()
{
    QFETCH(QString, name);
    QFETCH(int, n);
    QFETCH(QString, numbered);
    QCOMPARE(EffectFileNaming::numberedName(name, n), numbered);
    // Each numbered result must itself pass PedalFileName::check, which returns an empty string
    // for a name it accepts.
    QCOMPARE(PedalFileName::check(numbered), QString());
}

// Unlike the version test, this test uses QTEST_MAIN, which creates the application object that
// fits the linked Qt modules.
QTEST_MAIN(TestFolderEffectReader)
#include "tst_foldereffectreader.moc"

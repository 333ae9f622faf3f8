/*
 * Exercises EffectManager's effect-list files: version 2.0 JSON lists written and read back,
 * version 1.0 lists, legacy .lst lists, the error text each bad file yields, and clearing a
 * generation's list. init builds a fresh manager from the fixture catalogues with the MS-50G
 * selected and ZDL folder reading off, plus a temporary folder for the files; cleanup deletes
 * both, so no test sees another's selection. Save and read take a URL string and a generation and
 * return "Ok" or an error message. Selections are compared as the letter strings from states(),
 * which shows that a failed read leaves every row as it was.
 */
#include "EffectFixtures.h"
#include "models/EffectManager.h"
#include "models/EffectModel.h"
#include "models/FilterModel.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <sys/stat.h>

using namespace EffectFixtures;

namespace {

QString urlOf(const QString &path)
{
    return QUrl::fromLocalFile(path).toString();
}

// checked/locked of every row, as "c"/"l"/"-" letters.
QString states(const EffectModel *model)
{
    QString text;
    for (const Effect *e : model->effects())
        text += QString(e->checked() ? QStringLiteral("c") : QStringLiteral("-"))
                + (e->locked() ? QStringLiteral("l ") : QStringLiteral("- "));
    // Each row adds two letters and a space, and trimmed() drops the last space: three rows
    // checked, neither, locked give "c- -- -l".
    return text.trimmed();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // On failure QVERIFY returns from this helper only; the calling test goes on, with the failure
    // recorded.
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The QFile closes when it goes out of scope, so the bytes are on disk before the manager
    // opens the path.
    file.write(bytes);
}

}

class TestEffectListFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void saveWritesSortedIndentedDocument();
    void roundTripRestoresSelectionAndFilters();
    void emptySelectionStillReadsBack();
    void folderEffectsWrittenOnlyWithTheSetting();
    void folderEffectsKeyedByFileName();
    void saveFailsOnUnwritablePath();
    void readErrors_data();
    void readErrors();
    void hugeFileIsRejected();
    void mismatchMessage();
    void versionOneList();
    void mergesIntoSelection();
    void wrongMemberTypes_data();
    void wrongMemberTypes();
    void absentAndNullFlagsReadAsFalse();
    void pathsThatAreNoRegularFile_data();
    void pathsThatAreNoRegularFile();
    void listRecountsAvailability();
    void legacyList();
    void legacyExtensionIsCaseSensitive();
    void clearEffectListResetsEverything();

private:
    // Created in init and deleted in cleanup, which also removes the list files written into it.
    QTemporaryDir *m_dir = nullptr;
    EffectManager *m_manager = nullptr;
    // The manager's generation-1 effect model; it is not owned here and must not be used after the
    // manager is deleted.
    EffectModel *m_zdl = nullptr;
};

void TestEffectListFile::init()
{
    resetGlobals(0); // MS-50G: generation 1
    // Keeps ZDL folder effects out of saved lists unless a test turns the setting on; the ZD2
    // setting is not reset here.
    AppGlobalVariables::instance()->settings()->setValue(QStringLiteral("main/readEffectsZdlFromFolder"), false);
    m_dir = new QTemporaryDir();
    // Built from the fixture catalogues, whose generation-1 model has the seven rows that states()
    // prints.
    m_manager = new EffectManager(fixtureCatalogues());
    m_zdl = m_manager->librarySet(1)->effectModel;
    m_manager->recountCheckedEffectsPageSize();
}

void TestEffectListFile::cleanup()
{
    delete m_manager;
    delete m_dir;
}

void TestEffectListFile::saveWritesSortedIndentedDocument()
{
    m_zdl->setData(m_zdl->index(0), true, EffectModel::CheckedRole);
    m_zdl->setData(m_zdl->index(3), true, EffectModel::LockedRole);
    const QString path = m_dir->filePath(QStringLiteral("list.stv"));
    QCOMPARE(m_manager->saveEffectListToFile(urlOf(path), 1), QStringLiteral("Ok"));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Four-space indentation shows the document is written indented, not compact.
    QVERIFY(bytes.contains("\n    \"EffectGeneration\": 1,\n"));
    const QJsonObject root = QJsonDocument::fromJson(bytes).object();
    // QJsonObject::keys() is sorted whatever the order in the file, so this checks only which
    // members exist; the byte offsets below check the written order.
    QCOMPARE(root.keys(), (QStringList{"EffectGeneration", "Effects", "FileVersion", "FilterDevices", "FilterTypes"}));
    QCOMPARE(root.value("FileVersion").toString(), QStringLiteral("2.0"));
    const QJsonObject effects = root.value("Effects").toObject();
    // Only rows with a flag set are written: row 0 is 160 Comp and row 3 is Delay, and the five
    // unflagged rows are left out.
    QCOMPARE(effects.keys(), (QStringList{"160 Comp", "Delay"}));
    // An entry carries both flags even when one of them is false.
    QCOMPARE(effects.value("Delay").toObject(), (QJsonObject{{"Checked", false}, {"Locked", true}}));
    // Eight filter devices are written for generation 1, against eleven for generation 2 in
    // folderEffectsWrittenOnlyWithTheSetting.
    QCOMPARE(root.value("FilterDevices").toObject().size(), 8);
    QCOMPARE(root.value("FilterTypes").toObject().value("Pedal").toObject(), (QJsonObject{{"Checked", true}}));
    // Members in sorted order in the text itself.
    QVERIFY(bytes.indexOf("\"EffectGeneration\"") < bytes.indexOf("\"Effects\""));
    QVERIFY(bytes.indexOf("\"Effects\"") < bytes.indexOf("\"FileVersion\""));
}

void TestEffectListFile::roundTripRestoresSelectionAndFilters()
{
    m_zdl->setData(m_zdl->index(0), true, EffectModel::CheckedRole);
    m_zdl->setData(m_zdl->index(1), true, EffectModel::CheckedRole);
    m_zdl->setData(m_zdl->index(1), true, EffectModel::LockedRole);
    m_zdl->setData(m_zdl->index(6), true, EffectModel::LockedRole);
    FilterModel *devices = m_manager->librarySet(1)->filterDeviceModel;
    FilterModel *types = m_manager->librarySet(1)->filterTypeModel;
    // Device filter row 2 is the MS-70CDR, found unchecked in the written file below.
    devices->setData(devices->index(2), false, FilterModel::CheckedRole);
    // Flags and page size are taken before saving, to compare after clearModel and the read.
    const QString saved = states(m_zdl);
    const int pages = m_zdl->checkedEffectsPageSize();
    const QString url = urlOf(m_dir->filePath(QStringLiteral("round.stv")));
    QCOMPARE(m_manager->saveEffectListToFile(url, 1), QStringLiteral("Ok"));

    m_manager->clearModel();
    QCOMPARE(m_zdl->checkedEffectsCount(), 0);
    QSignalSpy loaded(m_manager, &EffectManager::filterLoadFromFile);
    QCOMPARE(m_manager->readEffectListFromFile(url, 1), QStringLiteral("Ok"));
    // A successful read emits filterLoadFromFile exactly once.
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(states(m_zdl), saved);
    QCOMPARE(m_zdl->checkedEffectsPageSize(), pages);
    // Filter states are written; reading them back is the filter panel's job.
    QJsonObject root;
    {
        QFile file(QUrl(url).toLocalFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        root = QJsonDocument::fromJson(file.readAll()).object();
    }
    QCOMPARE(root.value("FilterDevices").toObject().value("MS-70CDR").toObject().value("Checked").toBool(), false);
    // One FilterTypes entry is written per filter type row.
    QCOMPARE(root.value("FilterTypes").toObject().size(), types->rowCount());
}

void TestEffectListFile::emptySelectionStillReadsBack()
{
    const QString url = urlOf(m_dir->filePath(QStringLiteral("empty.stv")));
    QCOMPARE(m_manager->saveEffectListToFile(url, 1), QStringLiteral("Ok"));
    QFile file(QUrl(url).toLocalFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // With nothing flagged, Effects is written as an empty object, and reading that back is still
    // "Ok": an empty Effects is not taken as a missing one.
    QCOMPARE(QJsonDocument::fromJson(file.readAll()).object().value("Effects").toObject(), QJsonObject());
    QCOMPARE(m_manager->readEffectListFromFile(url, 1), QStringLiteral("Ok"));
}

void TestEffectListFile::folderEffectsWrittenOnlyWithTheSetting()
{
    const QString url = urlOf(m_dir->filePath(QStringLiteral("folder.stv")));
    QSettings *settings = AppGlobalVariables::instance()->settings();
    for (bool withFolder : {false, true}) {
        settings->setValue(QStringLiteral("main/readEffectsZd2FromFolder"), withFolder);
        QCOMPARE(m_manager->saveEffectListToFile(url, 2), QStringLiteral("Ok"));
        QFile file(QUrl(url).toLocalFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
        // EffectsFromFolder is written only while main/readEffectsZd2FromFolder is true.
        QCOMPARE(root.contains("EffectsFromFolder"), withFolder);
        QCOMPARE(root.value("EffectGeneration").toInt(), 2);
        QCOMPARE(root.value("FilterDevices").toObject().size(), 11);
    }
    // init resets only the ZDL folder setting, so the ZD2 one is removed here to keep it from
    // reaching later tests through the shared settings.
    settings->remove(QStringLiteral("main/readEffectsZd2FromFolder"));
}

void TestEffectListFile::folderEffectsKeyedByFileName()
{
    // An effect read from a folder, named like a library effect.
    auto *folderEffect = new Effect();
    folderEffect->setName(QStringLiteral("Delay"));
    folderEffect->setIsFromResource(false);
    auto *file = new EffectFile();
    // The file name is a full path inside the temporary folder; the saved list keys the effect by
    // the file's name alone.
    file->setFileName(m_dir->filePath(QStringLiteral("MYDELAY-v1.00.ZDL")));
    file->setSupportedDevice(0, 1);
    folderEffect->appendEffectFile(file);
    m_zdl->appendEffect(folderEffect); // freed with the library
    m_manager->recountCheckedEffectsPageSize();
    // Row 7 is the appended folder effect, after the seven fixture rows.
    m_zdl->setData(m_zdl->index(7), true, EffectModel::CheckedRole);
    AppGlobalVariables::instance()->settings()->setValue(QStringLiteral("main/readEffectsZdlFromFolder"), true);

    const QString url = urlOf(m_dir->filePath(QStringLiteral("folder1.stv")));
    QCOMPARE(m_manager->saveEffectListToFile(url, 1), QStringLiteral("Ok"));
    QFile saved(QUrl(url).toLocalFile());
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QJsonObject root = QJsonDocument::fromJson(saved.readAll()).object();
    QCOMPARE(root.value("EffectsFromFolder").toObject().keys(), QStringList{QStringLiteral("MYDELAY-v1.00.ZDL")});
    // The folder effect named Delay is not written under Effects, and the unflagged library Delay
    // is not written at all.
    QVERIFY(root.value("Effects").toObject().isEmpty());

    // Reading keeps library and folder effects apart although they share a name.
    m_manager->clearModel();
    const QString path = m_dir->filePath(QStringLiteral("folder2.stv"));
    writeFile(path, "{\"FileVersion\": \"2.0\", \"EffectGeneration\": 1, \"FilterDevices\": {}, \"FilterTypes\": {},"
                    " \"Effects\": {\"Delay\": {\"Locked\": true}},"
                    " \"EffectsFromFolder\": {\"MYDELAY-v1.00.ZDL\": {\"Checked\": true}}}");
    QCOMPARE(m_manager->readEffectListFromFile(urlOf(path), 1), QStringLiteral("Ok"));
    // Row 3, the library Delay, gets only the lock from Effects, and row 7, the folder file, only
    // the check: the shared name does not mix them.
    QCOMPARE(states(m_zdl), QStringLiteral("-- -- -- -l -- -- -- c-"));
}

void TestEffectListFile::saveFailsOnUnwritablePath()
{
    const QString before = states(m_zdl);
    // Three kinds of bad target, a path whose folders do not exist, an existing folder and a
    // string that is no URL, all give the same message.
    QCOMPARE(m_manager->saveEffectListToFile(urlOf(m_dir->filePath(QStringLiteral("no/such/folder/x.stv"))), 1),
             QStringLiteral("Error: the file cannot be opened or created"));
    QCOMPARE(m_manager->saveEffectListToFile(urlOf(m_dir->path()), 1),
             QStringLiteral("Error: the file cannot be opened or created"));
    QCOMPARE(m_manager->saveEffectListToFile(QStringLiteral("not a url"), 1),
             QStringLiteral("Error: the file cannot be opened or created"));
    // A failed save changes no row.
    QCOMPARE(states(m_zdl), before);
}

void TestEffectListFile::readErrors_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("error");
    // Completes a valid generation-1 document after the version members, so each row breaks only
    // what it names.
    const QByteArray tail = ", \"FilterDevices\": {}, \"FilterTypes\": {}, \"Effects\": {\"160 Comp\": {\"Checked\": true}}}";
    QTest::newRow("not JSON") << QByteArray("effects/1=true") << "File format error: the file is not valid JSON";
    QTest::newRow("empty file") << QByteArray() << "File format error: the file is not valid JSON";
    QTest::newRow("truncated") << QByteArray("{\"FileVersion\": \"2.0\"") << "File format error: the file is not valid JSON";
    // FileVersion is checked first: a top-level array and a null FileVersion are both reported as
    // not found.
    QTest::newRow("array at the top") << QByteArray("[1, 2]") << "File format error: FileVerison not found";
    QTest::newRow("no FileVersion") << QByteArray("{\"EffectGeneration\": 1" + tail) << "File format error: FileVerison not found";
    QTest::newRow("FileVersion null") << QByteArray("{\"FileVersion\": null, \"EffectGeneration\": 1" + tail) << "File format error: FileVerison not found";
    QTest::newRow("FileVersion 3.0") << QByteArray("{\"FileVersion\": \"3.0\", \"EffectGeneration\": 1" + tail) << "File format error: version not supported";
    // A FileVersion that is present but not the string "2.0" or "1.0" is unsupported rather than
    // missing, so the number 2.0 fails here.
    QTest::newRow("FileVersion a number") << QByteArray("{\"FileVersion\": 2.0, \"EffectGeneration\": 1" + tail) << "File format error: version not supported";
    QTest::newRow("no EffectGeneration") << QByteArray("{\"FileVersion\": \"2.0\"" + tail) << "File format error: EffectGeneration not found";
    // EffectGeneration must be the integer 1 or 2; the string "1" and 1.5 are refused like 3.
    QTest::newRow("EffectGeneration 3") << QByteArray("{\"FileVersion\": \"2.0\", \"EffectGeneration\": 3" + tail) << "File format error: EffectGeneration not supported";
    QTest::newRow("EffectGeneration a string") << QByteArray("{\"FileVersion\": \"2.0\", \"EffectGeneration\": \"1\"" + tail) << "File format error: EffectGeneration not supported";
    QTest::newRow("EffectGeneration 1.5") << QByteArray("{\"FileVersion\": \"2.0\", \"EffectGeneration\": 1.5" + tail) << "File format error: EffectGeneration not supported";
    // A 1.0 list has ZdlVersion instead of EffectGeneration, and only the string "1" is accepted
    // there.
    QTest::newRow("1.0 without ZdlVersion") << QByteArray("{\"FileVersion\": \"1.0\"" + tail) << "File format error: ZdlVersion not found";
    QTest::newRow("ZdlVersion a number") << QByteArray("{\"FileVersion\": \"1.0\", \"ZdlVersion\": 1" + tail) << "File format error: ZdlVersion not supported";
    QTest::newRow("ZdlVersion 2") << QByteArray("{\"FileVersion\": \"1.0\", \"ZdlVersion\": \"2\"" + tail) << "File format error: ZdlVersion not supported";
    // A null FilterDevices counts as missing, unlike a null EffectsFromFolder, which
    // absentAndNullFlagsReadAsFalse reads without error.
    QTest::newRow("FilterDevices null") << QByteArray("{\"FileVersion\": \"2.0\", \"EffectGeneration\": 1, \"FilterDevices\": null, \"FilterTypes\": {}, \"Effects\": {}}") << "File format error: FilterDevices not found";
    QTest::newRow("no FilterTypes") << QByteArray("{\"FileVersion\": \"2.0\", \"EffectGeneration\": 1, \"FilterDevices\": {}, \"Effects\": {}}") << "File format error: FilterTypes not found";
    QTest::newRow("no Effects") << QByteArray("{\"FileVersion\": \"2.0\", \"EffectGeneration\": 1, \"FilterDevices\": {}, \"FilterTypes\": {}}") << "File format error: Effects not found";
    // A well-formed list of the other generation fails with a message naming both generations.
    QTest::newRow("other generation") << QByteArray("{\"FileVersion\": \"2.0\", \"EffectGeneration\": 2" + tail)
                                      << "The file holds an effect list for pedals of effect generation 2, but the selected pedal is of effect generation 1";
}

void TestEffectListFile::readErrors()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, error);
    // Row 3 is checked first so the comparison below shows a failed read keeps an existing
    // selection.
    m_zdl->setData(m_zdl->index(3), true, EffectModel::CheckedRole);
    const QString before = states(m_zdl);
    const QString path = m_dir->filePath(QStringLiteral("bad.stv"));
    writeFile(path, content);
    QSignalSpy loaded(m_manager, &EffectManager::filterLoadFromFile);
    QCOMPARE(m_manager->readEffectListFromFile(urlOf(path), 1), error);
    QCOMPARE(states(m_zdl), before);
    // No signal is emitted when the read fails.
    QCOMPARE(loaded.count(), 0);
}

void TestEffectListFile::hugeFileIsRejected()
{
    const QString path = m_dir->filePath(QStringLiteral("huge.stv"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 65 × 1048576 = 68157440 bytes, the exact count the message must quote.
        QVERIFY(file.resize(65 * 1024 * 1024)); // sparse: nothing is read
    }
    const QString result = m_manager->readEffectListFromFile(urlOf(path), 1);
    QVERIFY2(result.contains(QStringLiteral("is too large (68157440 bytes) to be an effect list")), qPrintable(result));
    // The same for a legacy list, which the settings reader would take whole.
    const QString legacy = m_dir->filePath(QStringLiteral("huge.lst"));
    // Renamed to .lst so the same size check is met on the legacy path.
    QVERIFY(QFile::rename(path, legacy));
    QVERIFY(m_manager->readEffectListFromFile(urlOf(legacy), 1).contains(QStringLiteral("is too large")));
    // A missing file and a bare relative string that is no file URL both get the does-not-exist
    // message.
    QCOMPARE(m_manager->readEffectListFromFile(urlOf(m_dir->filePath(QStringLiteral("missing.stv"))), 1),
             QStringLiteral("Error: the file does not exist or cannot be read"));
    QCOMPARE(m_manager->readEffectListFromFile(QStringLiteral("relative/name.stv"), 1),
             QStringLiteral("Error: the file does not exist or cannot be read"));
}

void TestEffectListFile::mismatchMessage()
{
    // A generation-2 list while a generation-1 model is selected, and the reverse.
    const QString path = m_dir->filePath(QStringLiteral("gen.stv"));
    // A 1.0 list with ZdlVersion "1" counts as generation 1, so reading it for generation 2 fails.
    writeFile(path, "{\"FileVersion\": \"1.0\", \"ZdlVersion\": \"1\", \"FilterDevices\": {}, \"FilterTypes\": {}, \"Effects\": {}}");
    QCOMPARE(m_manager->readEffectListFromFile(urlOf(path), 2),
             QStringLiteral("The file holds an effect list for pedals of effect generation 1, but the selected pedal is of effect generation 2"));
}

void TestEffectListFile::versionOneList()
{
    const QString path = m_dir->filePath(QStringLiteral("v1.stv"));
    writeFile(path, "{\"FileVersion\": \"1.0\", \"ZdlVersion\": \"1\", \"FilterDevices\": {}, \"FilterTypes\": {},"
                    " \"Effects\": {\"Delay\": {\"Checked\": true, \"Locked\": true}}}");
    QCOMPARE(m_manager->readEffectListFromFile(urlOf(path), 1), QStringLiteral("Ok"));
    // Row 3 is Delay; the 1.0 entry sets both its flags.
    QVERIFY(m_zdl->effect(3)->checked());
    QVERIFY(m_zdl->effect(3)->locked());
}

void TestEffectListFile::mergesIntoSelection()
{
    m_zdl->setData(m_zdl->index(0), true, EffectModel::CheckedRole);
    m_zdl->setData(m_zdl->index(6), true, EffectModel::LockedRole);
    const QString path = m_dir->filePath(QStringLiteral("merge.stv"));
    writeFile(path, "{\"FileVersion\": \"2.0\", \"EffectGeneration\": 1, \"FilterDevices\": {}, \"FilterTypes\": {},"
                    " \"Effects\": {\"Delay\": {\"Checked\": true}, \"No such effect\": {\"Checked\": true},"
                    " \"160 Comp\": {\"Checked\": false, \"Locked\": true}}}");
    QCOMPARE(m_manager->readEffectListFromFile(urlOf(path), 1), QStringLiteral("Ok"));
    // Named entries set both flags: 160 Comp (row 0) loses its check and gains a lock, Delay (row
    // 3) is checked, the unknown name is skipped without error, and row 6, not named, keeps its
    // lock.
    QCOMPARE(states(m_zdl), QStringLiteral("-l -- -- c- -- -- -l"));
}

void TestEffectListFile::wrongMemberTypes_data()
{
    QTest::addColumn<QByteArray>("members");
    QTest::addColumn<QString>("error");
    // Each row's members follow a valid FileVersion and EffectGeneration.
    const QByteArray filters = "\"FilterDevices\": {}, \"FilterTypes\": {}, ";
    QTest::newRow("Effects an array") << QByteArray(filters + "\"Effects\": [\"160 Comp\"]")
                                      << "File format error: \"Effects\" is not an object";
    QTest::newRow("Effects a string") << QByteArray(filters + "\"Effects\": \"160 Comp\"")
                                      << "File format error: \"Effects\" is not an object";
    QTest::newRow("an entry a string") << QByteArray(filters + "\"Effects\": {\"160 Comp\": \"Checked\"}")
                                       << "File format error: \"160 Comp\" in \"Effects\" is not an object";
    // A valid Delay entry beside the bad one does not make the read partial: the whole read fails.
    QTest::newRow("an entry a number") << QByteArray(filters + "\"Effects\": {\"Delay\": {\"Checked\": true}, \"160 Comp\": 7}")
                                       << "File format error: \"160 Comp\" in \"Effects\" is not an object";
    QTest::newRow("Checked a string") << QByteArray(filters + "\"Effects\": {\"Delay\": {\"Checked\": \"yes\"}}")
                                      << "File format error: \"Checked\" of \"Delay\" in \"Effects\" is not true or false";
    QTest::newRow("Locked a number") << QByteArray(filters + "\"Effects\": {\"Delay\": {\"Checked\": true, \"Locked\": 1}}")
                                     << "File format error: \"Locked\" of \"Delay\" in \"Effects\" is not true or false";
    QTest::newRow("Locked an array") << QByteArray(filters + "\"Effects\": {\"Hall\": {\"Locked\": [true]}}")
                                     << "File format error: \"Locked\" of \"Hall\" in \"Effects\" is not true or false";
    QTest::newRow("EffectsFromFolder a string") << QByteArray(filters + "\"Effects\": {}, \"EffectsFromFolder\": \"x\"")
                                                << "File format error: \"EffectsFromFolder\" is not an object";
    QTest::newRow("folder entry an array")
        << QByteArray(filters + "\"Effects\": {}, \"EffectsFromFolder\": {\"MYDELAY-v1.00.ZDL\": [true]}")
        << "File format error: \"MYDELAY-v1.00.ZDL\" in \"EffectsFromFolder\" is not an object";
    // FilterDevices and FilterTypes must be objects as well.
    QTest::newRow("FilterDevices an array") << QByteArray("\"FilterDevices\": [], \"FilterTypes\": {}, \"Effects\": {}")
                                            << "File format error: \"FilterDevices\" is not an object";
    QTest::newRow("FilterTypes a number") << QByteArray("\"FilterDevices\": {}, \"FilterTypes\": 5, \"Effects\": {}")
                                          << "File format error: \"FilterTypes\" is not an object";
}

void TestEffectListFile::wrongMemberTypes()
{
    // A member of the wrong type is a format error, not an empty or partial selection.
    QFETCH(QByteArray, members);
    QFETCH(QString, error);
    // Row 0 checked and row 3 locked give a selection that a failed read must leave as it is.
    m_zdl->setData(m_zdl->index(0), true, EffectModel::CheckedRole);
    m_zdl->setData(m_zdl->index(3), true, EffectModel::LockedRole);
    const QString before = states(m_zdl);
    const QString path = m_dir->filePath(QStringLiteral("types.stv"));
    writeFile(path, "{\"FileVersion\": \"2.0\", \"EffectGeneration\": 1, " + members + "}");
    QSignalSpy loaded(m_manager, &EffectManager::filterLoadFromFile);
    QCOMPARE(m_manager->readEffectListFromFile(urlOf(path), 1), error);
    QCOMPARE(states(m_zdl), before);
    QCOMPARE(loaded.count(), 0);
}

void TestEffectListFile::absentAndNullFlagsReadAsFalse()
{
    m_zdl->setData(m_zdl->index(6), true, EffectModel::CheckedRole);
    const QString path = m_dir->filePath(QStringLiteral("flags.stv"));
    writeFile(path, "{\"FileVersion\": \"2.0\", \"EffectGeneration\": 1, \"FilterDevices\": {}, \"FilterTypes\": {},"
                    " \"Effects\": {\"Delay\": {\"Checked\": true, \"Locked\": null}, \"Hall\": {}},"
                    " \"EffectsFromFolder\": null}");
    QCOMPARE(m_manager->readEffectListFromFile(urlOf(path), 1), QStringLiteral("Ok"));
    // Only Delay's check remains: null and absent flags read as false, and a null
    // EffectsFromFolder is taken as no folder entries, not as a type error.
    QCOMPARE(states(m_zdl), QStringLiteral("-- -- -- c- -- -- --"));
}

void TestEffectListFile::pathsThatAreNoRegularFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name"); // the list's file name
    QTest::addColumn<QString>("error");
    const QString notRegular = QStringLiteral("is not a regular file");
    QTest::newRow("named pipe") << "fifo" << "pipe.stv" << notRegular;
    QTest::newRow("named pipe as a legacy list") << "fifo" << "pipe.lst" << notRegular;
    QTest::newRow("link to a named pipe") << "link to fifo" << "link.stv" << notRegular;
    // /dev/zero is used as the path itself, so the name column is empty.
    QTest::newRow("endless device") << "/dev/zero" << QString() << notRegular;
    QTest::newRow("folder") << "folder" << "folder.stv" << notRegular;
    QTest::newRow("folder as a legacy list") << "folder" << "folder.lst" << notRegular;
    // A missing path reports the does-not-exist message, not the regular-file one.
    QTest::newRow("missing") << "missing" << "none.stv" << "Error: the file does not exist or cannot be read";
}

void TestEffectListFile::pathsThatAreNoRegularFile()
{
    // Refused at once: opening a pipe would wait for a writer, reading a device would not end.
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(QString, error);
    // A kind starting with '/' is an existing system path; every other path is made in the
    // temporary folder.
    QString path = kind.startsWith(QLatin1Char('/')) ? kind : m_dir->filePath(name);
    if (kind == QLatin1String("fifo") || kind == QLatin1String("link to fifo")) {
        const bool linked = kind == QLatin1String("link to fifo");
        const QString fifo = linked ? m_dir->filePath(QStringLiteral("fifo")) : path;
        // mkfifo returns 0 on success; mode 0600 lets only the owner read and write the pipe.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        if (linked)
            QVERIFY(QFile::link(fifo, path));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir(m_dir->path()).mkdir(name));
    } else if (kind == QLatin1String("/dev/zero") && !QFileInfo::exists(path)) {
        // Skips this row where the system has no /dev/zero.
        QSKIP("no /dev/zero here");
    }
    // Row 1 is checked so the comparison shows a refused path changes no row.
    m_zdl->setData(m_zdl->index(1), true, EffectModel::CheckedRole);
    const QString before = states(m_zdl);
    const QString result = m_manager->readEffectListFromFile(urlOf(path), 1);
    // contains() because the message holds more than the expected words.
    QVERIFY2(result.contains(error), qPrintable(result));
    QCOMPARE(states(m_zdl), before);
}

// A list naming an effect the selected pedal cannot take leaves it checked but
// unavailable: it is not counted, and no write takes it to the pedal.
void TestEffectListFile::listRecountsAvailability()
{
    Effect *tape = m_zdl->effect(4); // G1on only, the MS-50G is selected
    QVERIFY(!tape->available());
    const QString path = m_dir->filePath(QStringLiteral("tape.stv"));
    writeFile(path, "{\"FileVersion\": \"2.0\", \"EffectGeneration\": 1, \"FilterDevices\": {}, \"FilterTypes\": {},"
                    " \"Effects\": {\"TapeEcho\": {\"Checked\": true, \"Locked\": false},"
                    " \"160 Comp\": {\"Checked\": true, \"Locked\": false}}}");
    QCOMPARE(m_manager->readEffectListFromFile(urlOf(path), 1), QStringLiteral("Ok"));
    QVERIFY(!tape->available());
    QVERIFY(tape->checked());
    // Both listed effects are checked, but only the available 160 Comp is counted.
    QCOMPARE(m_zdl->checkedEffectsCount(), 1);
    QVERIFY(m_zdl->effect(0)->checked());
    QVERIFY(m_zdl->effect(0)->available());
}

void TestEffectListFile::legacyList()
{
    m_zdl->setData(m_zdl->index(1), true, EffectModel::CheckedRole); // Z Tron, position 38
    m_zdl->setData(m_zdl->index(1), true, EffectModel::LockedRole);
    m_zdl->setData(m_zdl->index(2), true, EffectModel::CheckedRole); // OnlyOther: not in the list
    const QString path = m_dir->filePath(QStringLiteral("old.lst"));
    writeFile(path, "[effects]\n1=true\n");
    QSignalSpy loaded(m_manager, &EffectManager::filterLoadFromFile);
    QCOMPARE(m_manager->readEffectListFromFile(urlOf(path), 2), QStringLiteral("Ok")); // generation not used
    QCOMPARE(loaded.count(), 1);
    // Row 1 loses its check and lock and row 0 is checked, while row 2, outside the legacy list,
    // keeps its check.
    QCOMPARE(states(m_zdl), QStringLiteral("c- -- c- -- -- -- --"));
    // A missing legacy file reads as empty.
    QCOMPARE(m_manager->readEffectListFromFile(urlOf(m_dir->filePath(QStringLiteral("none.lst"))), 1),
             QStringLiteral("Ok"));
    // The empty read unchecks row 0 again, and row 2 is still left alone.
    QCOMPARE(states(m_zdl), QStringLiteral("-- -- c- -- -- -- --"));
}

void TestEffectListFile::legacyExtensionIsCaseSensitive()
{
    const QString path = m_dir->filePath(QStringLiteral("old.LST"));
    writeFile(path, "[effects]\n1=true\n");
    // Only the lowercase .lst suffix selects the legacy reader; old.LST is parsed as JSON and
    // fails.
    QCOMPARE(m_manager->readEffectListFromFile(urlOf(path), 1), QStringLiteral("File format error: the file is not valid JSON"));
    QVERIFY(!m_zdl->effect(0)->checked());
}

void TestEffectListFile::clearEffectListResetsEverything()
{
    AppGlobalVariables *globals = AppGlobalVariables::instance();
    // Selects device index 9 and normal mode before the generation-2 rows are given device state.
    globals->setCurrentDeviceIndex(9);
    globals->setIsNormalMode(true);
    EffectModel *zd2 = m_manager->librarySet(2)->effectModel;
    m_manager->recountCheckedEffectsPageSize();
    // An installed effect with an update, and one to upload.
    const QModelIndex installed = zd2->index(0);
    // Row 0 looks installed: page size and version in the device, checked, with a small-size
    // update and UpdateAction.
    zd2->setData(installed, 9u, EffectModel::PageSizeInDeviceRole);
    zd2->setData(installed, QStringLiteral("1.00"), EffectModel::VersionInDeviceRole);
    zd2->setData(installed, true, EffectModel::CheckedRole);
    zd2->setData(installed, true, EffectModel::SmallSizeUpdateAvailableRole);
    zd2->setData(installed, int(Effect::UpdateAction), EffectModel::ActionRole);
    // Row 1 is checked with NoneAction, which the check below counts as one upload.
    zd2->setData(zd2->index(1), int(Effect::NoneAction), EffectModel::ActionRole);
    zd2->setData(zd2->index(1), true, EffectModel::CheckedRole);
    zd2->setData(zd2->index(1), true, EffectModel::LockedRole);
    // Both totals are 1 before clearing, so the zeros below come from clearEffectList.
    QVERIFY(zd2->forUpdateEffectsCountOnline() == 1 && zd2->forUploadEffectsCountOnline() == 1);

    QSignalSpy recounted(m_manager, &EffectManager::checkedEffectsPageSizeChanged);
    m_manager->clearEffectList(2, EffectManager::UndefinedAction);
    // The page-size signal is emitted once for the whole clear, not once per changed effect.
    QCOMPARE(recounted.count(), 1);
    for (const Effect *e : zd2->effects()) {
        // Every row gets the action passed in, here UndefinedAction, and loses its flags, update
        // marks and device version and size.
        QCOMPARE(e->action(), Effect::UndefinedAction);
        QVERIFY(!e->checked() && !e->locked());
        QVERIFY(!e->smallSizeUpdateAvailable() && !e->versionUpdateAvailable());
        QVERIFY(e->versionInDevice().isEmpty());
        QCOMPARE(e->pageSizeInDevice(), 0u);
    }
    QCOMPARE(zd2->checkedEffectsPageSizeOnline(), 0);
    QCOMPARE(zd2->forUploadEffectsCountOnline(), 0);
    QCOMPARE(zd2->forUploadEffectsPageSizeOnline(), 0);
    QCOMPARE(zd2->forDeleteEffectsCountOnline(), 0);
    QCOMPARE(zd2->forDeleteEffectsPageSizeOnline(), 0);
    QCOMPARE(zd2->forUpdateEffectsCountOnline(), 0);
    QCOMPARE(zd2->forUpdateEffectsPageSizeDeltaOnline(), 0);
    QCOMPARE(zd2->checkedEffectsCount(), 0);

    // The user interface clears to NoneAction: a later check plans an upload.
    m_manager->clearEffectList(2, EffectManager::NoneAction);
    QVERIFY(zd2->setData(zd2->index(0), true, EffectModel::CheckedRole));
    // Row 0, its device version and size cleared, now plans UploadAction where it held
    // UpdateAction before.
    QCOMPARE(zd2->effect(0)->action(), Effect::UploadAction);
    QCOMPARE(zd2->forUploadEffectsCountOnline(), 1);
}

// Starts a QCoreApplication without a GUI; the .moc include supplies the meta-object code for the
// Q_OBJECT class declared in this .cpp file.
QTEST_GUILESS_MAIN(TestEffectListFile)
#include "tst_effectlistfile.moc"

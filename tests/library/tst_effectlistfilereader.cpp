// Reading effect-list files (JSON and the legacy INI list) into an effect model:
// good lists, and files that are damaged, of the wrong kind or not lists at all.
// Also built with the sanitizers (tests/sanitizers).
#include "EffectFixtures.h"
#include "models/EffectListFile.h"
#include "models/EffectModel.h"

#include <QTemporaryDir>
#include <QtTest>

// Test fixture for reading effect lists: each test starts from a fresh model of four rows, Comp, Z
// Tron, Delay and the folder effect MyComp-v1, in that order, so the expected state lists can
// compare row by row.
class TestEffectListFileReader : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init before each test function and again before each of its data rows, so no
    // row sees the states left by another.
    void init();
    // Destroys the model and its effects after each row; the temporary directory lives until the
    // next init replaces it.
    void cleanup();
    void goodJsonList_data();
    void goodJsonList();
    void refusedJson_data();
    void refusedJson();
    void legacyList_data();
    void legacyList();

private:
    // Every JSON row writes to the same default name, so each call overwrites the file of the row
    // before it.
    QString put(const QByteArray &bytes, const QString &name = QStringLiteral("list.stv"));
    QStringList states() const; // "name:checked/locked" per row

    // Fresh per row; deleting it removes the directory and any list files written into it.
    QScopedPointer<QTemporaryDir> m_dir;
    // Parent of the model and of every effect, so resetting it frees them all at once.
    QScopedPointer<QObject> m_owner;
    // Non-owning; it points into m_owner's children and dangles once m_owner is reset.
    EffectModel *m_model = nullptr;
};

void TestEffectListFileReader::init()
{
    EffectFixtures::resetGlobals(0);
    m_dir.reset(new QTemporaryDir);
    m_owner.reset(new QObject);
    m_model = new EffectModel(m_owner.data());
    EffectFixtures::FileRecipe recipe;
    // One recipe shared by the three built-in effects; only the folder effect gets a file name of
    // its own.
    recipe.ranks = {{0, 10}, {9, 10}};
    // The append order fixes the row order that states() reports and that every expected list
    // follows.
    for (const char *name : {"Comp", "Z Tron", "Delay"})
        m_model->appendEffect(EffectFixtures::makeEffect(m_owner.data(), QString::fromLatin1(name), {recipe}));
    // An effect read from a folder is listed under its file name.
    recipe.fileName = QStringLiteral("/home/user/effects/MyComp-v1.00.ZDL");
    // The name is the file name without its ".00.ZDL" tail. The first goodJsonList row keys
    // "EffectsFromFolder" by the full "MyComp-v1.00.ZDL" and expects MyComp-v1:1/0, so folder
    // entries reach this row through its file.
    Effect *folderEffect = EffectFixtures::makeEffect(m_owner.data(), QStringLiteral("MyComp-v1"), {recipe});
    // Marks the row as coming from a folder, which puts it under "EffectsFromFolder" rather than
    // "Effects".
    folderEffect->setIsFromResource(false);
    m_model->appendEffect(folderEffect);
    m_model->recount();
}

void TestEffectListFileReader::cleanup()
{
    m_owner.reset();
    // Cleared so that no later code uses the pointer after its owner has deleted the model.
    m_model = nullptr;
}

QString TestEffectListFileReader::put(const QByteArray &bytes, const QString &name)
{
    const QString path = m_dir->path() + QLatin1Char('/') + name;
    QFile file(path);
    // A failed open or a short write aborts the whole run with qFatal, instead of letting a test
    // read a partial file and fail for the wrong reason.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QStringList TestEffectListFileReader::states() const
{
    QStringList out;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QModelIndex index = m_model->index(row);
        // The booleans go through QString::arg's integer overload and print as 1 or 0, which is
        // why the expected strings read like "Comp:1/1".
        out << QStringLiteral("%1:%2/%3")
                   .arg(m_model->data(index, EffectModel::NameRole).toString())
                   .arg(m_model->data(index, EffectModel::CheckedRole).toBool())
                   .arg(m_model->data(index, EffectModel::LockedRole).toBool());
    }
    return out;
}

void TestEffectListFileReader::goodJsonList_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("generation");
    QTest::addColumn<QStringList>("expected");
    // Every accepted file carries these two sections, empty. The "no effects" row in
    // refusedJson_data shows they are not enough without "Effects".
    const QByteArray filters = R"("FilterDevices": {}, "FilterTypes": {})";
    // Z Tron is missing from "Effects" and reads 0/0. Delay gives only "Checked" and reads 1/0.
    QTest::newRow("version 2.0 with folder effects")
        << QByteArray(R"({"FileVersion": "2.0", "EffectGeneration": 2, )" + filters + R"(,
               "Effects": {"Comp": {"Checked": true, "Locked": true}, "Delay": {"Checked": true}},
               "EffectsFromFolder": {"MyComp-v1.00.ZDL": {"Checked": true, "Locked": false}}})")
        << 2 << QStringList{"Comp:1/1", "Z Tron:0/0", "Delay:1/0", "MyComp-v1:1/0"};
    // A first-generation file names its generation through "ZdlVersion" instead of
    // "EffectGeneration", and is read with generation 1.
    QTest::newRow("version 1.0 of the first generation")
        << QByteArray(R"({"FileVersion": "1.0", "ZdlVersion": "1", )" + filters + R"(,
               "Effects": {"Z Tron": {"Checked": true}}})")
        << 1 << QStringList{"Comp:0/0", "Z Tron:1/0", "Delay:0/0", "MyComp-v1:0/0"};
    // "Nobody" matches no row and is passed over without an error. An empty object leaves both
    // states false, and "Locked" alone gives Delay 0/1.
    QTest::newRow("absent states read as false")
        << QByteArray(R"({"FileVersion": "2.0", "EffectGeneration": 2, )" + filters + R"(,
               "Effects": {"Comp": {}, "Delay": {"Locked": true}, "Nobody": {"Checked": true}}})")
        << 2 << QStringList{"Comp:0/0", "Z Tron:0/0", "Delay:0/1", "MyComp-v1:0/0"};
}

void TestEffectListFileReader::goodJsonList()
{
    QFETCH(QByteArray, json);
    QFETCH(int, generation);
    QFETCH(QStringList, expected);
    // readJson reports through its returned string: "Ok" on success, otherwise the message that
    // refusedJson_data lists.
    QCOMPARE(EffectListFile::readJson(put(json), quint8(generation), m_model), QStringLiteral("Ok"));
    QCOMPARE(states(), expected);
}

void TestEffectListFileReader::refusedJson_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("result");
    const QByteArray good = R"({"FileVersion": "2.0", "EffectGeneration": 2, "FilterDevices": {},
                               "FilterTypes": {}, "Effects": {"Comp": {"Checked": true}}})";
    // Half of the good text cuts it mid-object, so the parse fails and no version check is
    // reached.
    QTest::newRow("truncated") << good.left(good.size() / 2) << "File format error: the file is not valid JSON";
    QTest::newRow("not JSON") << QByteArray("[effects]\n1=true\n") << "File format error: the file is not valid JSON";
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe\x01\x80", 5) << "File format error: the file is not valid JSON";
    QTest::newRow("not UTF-8") << QByteArray("{\"FileVersion\": \"2.0\xff\"}") << "File format error: the file is not valid JSON";
    QTest::newRow("empty file") << QByteArray() << "File format error: the file is not valid JSON";
    // A top-level array parses as JSON but has no object keys, so it fails at the version lookup,
    // not at the parse. The text is compared exactly.
    QTest::newRow("array at the top") << QByteArray("[1, 2, 3]") << "File format error: FileVerison not found";
    QTest::newRow("no version") << QByteArray("{}") << "File format error: FileVerison not found";
    // The version must be a JSON string. A number is found but refused, which gives a different
    // message from a missing key.
    QTest::newRow("version as a number") << QByteArray(R"({"FileVersion": 2.0})")
                                         << "File format error: version not supported";
    QTest::newRow("generation missing") << QByteArray(R"({"FileVersion": "2.0"})")
                                        << "File format error: EffectGeneration not found";
    QTest::newRow("generation 3") << QByteArray(R"({"FileVersion": "2.0", "EffectGeneration": 3})")
                                  << "File format error: EffectGeneration not supported";
    // The generation must be a JSON number. The text "2" is refused like the value 3.
    QTest::newRow("generation as text") << QByteArray(R"({"FileVersion": "2.0", "EffectGeneration": "2"})")
                                        << "File format error: EffectGeneration not supported";
    QTest::newRow("no effects") << QByteArray(R"({"FileVersion": "2.0", "EffectGeneration": 2,
                                                   "FilterDevices": {}, "FilterTypes": {}})")
                                << "File format error: Effects not found";
    // Every entry here is well formed except Comp's "Checked". The whole file is still refused,
    // and refusedJson checks that no row changed, "Nobody" included.
    QTest::newRow("states of the wrong type")
        << QByteArray(R"({"FileVersion": "2.0", "EffectGeneration": 2, "FilterDevices": {}, "FilterTypes": {},
               "Effects": {"Comp": {"Checked": "yes", "Locked": 1}, "Nobody": {"Checked": true}}})")
        << "File format error: \"Checked\" of \"Comp\" in \"Effects\" is not true or false";
    QTest::newRow("an effect that is a number")
        << QByteArray(R"({"FileVersion": "2.0", "EffectGeneration": 2, "FilterDevices": {}, "FilterTypes": {},
               "Effects": {"Comp": {"Checked": true}, "Delay": 7}})")
        << "File format error: \"Delay\" in \"Effects\" is not an object";
    // The same good file claiming generation 1, read for generation 2. The message names both
    // generations.
    QByteArray otherGeneration = good;
    otherGeneration.replace("\"EffectGeneration\": 2", "\"EffectGeneration\": 1");
    QTest::newRow("other generation")
        << otherGeneration
        << "The file holds an effect list for pedals of effect generation 1, but the selected pedal is of effect generation 2";
}

void TestEffectListFileReader::refusedJson()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, result);
    // Snapshot taken before reading, so that each refusal can be shown to leave every row as it
    // was.
    const QStringList before = states();
    QCOMPARE(EffectListFile::readJson(put(bytes), 2, m_model), result);
    QCOMPARE(states(), before);
    // A path that was never written gives its own message. It is checked once per row, after that
    // row's refusal.
    QCOMPARE(EffectListFile::readJson(m_dir->path() + QStringLiteral("/missing.stv"), 2, m_model),
             QStringLiteral("Error: the file does not exist or cannot be read"));
}

void TestEffectListFileReader::legacyList_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QStringList>("expected");
    // Positions 1, 38 and 14 of the legacy names are "160 Comp", "Z Tron" and "ZNR";
    // the list names effects by those positions.
    QTest::newRow("checked by position") << QByteArray("[effects]\n38=true\n1=true\n")
                                         << QStringList{"Comp:0/0", "Z Tron:1/0", "Delay:0/0", "MyComp-v1:0/0"};
    // Binary bytes still read as "Ok" and change nothing except clearing the lock set in
    // legacyList.
    QTest::newRow("not an INI file") << QByteArray("\x00\xff[[[=\n==\x80\n", 12)
                                     << QStringList{"Comp:0/0", "Z Tron:0/0", "Delay:0/0", "MyComp-v1:0/0"};
    // Neither "false" nor "0" checks an effect.
    QTest::newRow("false values") << QByteArray("[effects]\n38=false\n1=0\n")
                                                 << QStringList{"Comp:0/0", "Z Tron:0/0", "Delay:0/0", "MyComp-v1:0/0"};
}

void TestEffectListFileReader::legacyList()
{
    QFETCH(QByteArray, ini);
    QFETCH(QStringList, expected);
    // Locks Z Tron before reading. Every expected list shows Z Tron unlocked, so the legacy reader
    // clears that lock whatever the file holds.
    m_model->setData(m_model->index(1), true, EffectModel::LockedRole);
    QStringList names;
    // Forty placeholder names cover the positions the rows use. Only index 37 names an effect that
    // exists in the model.
    for (int i = 0; i < 40; ++i)
        names << QStringLiteral("unused %1").arg(i);
    names[37] = QStringLiteral("Z Tron");
    const QString path = put(ini, QStringLiteral("old.lst"));
    // Asserted for every row, including the binary one saved under the same name.
    QVERIFY(EffectListFile::isLegacyList(path));
    QCOMPARE(EffectListFile::readLegacy(path, m_model, names), QStringLiteral("Ok"));
    QCOMPARE(states(), expected);
}

QTEST_MAIN(TestEffectListFileReader)
#include "tst_effectlistfilereader.moc"

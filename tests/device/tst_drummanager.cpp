/*
 * Checks the drum-set catalogue: the shared instance must report fixed page and file counts for
 * its built-in sets, exact-name look-ups must miss on any other spelling, and instances built on a
 * path must load hand-written JSON fixtures. Every fixture goes into one temporary folder that
 * lives as long as the test object, each under a new name. Counts are checked three ways: through
 * the name look-ups, through the fields of the found set, and through the length of its file list.
 */
#include <QTemporaryDir>
#include <QtTest>

#include "library/BaseFile.h"
#include "device/DrumManager.h"

// The drum-set catalogue: built-in sets, look-ups by exact name, and the
// loader's rules on small hand-made catalogues.
class TestDrumManager : public QObject
{
    Q_OBJECT
private slots:
    void builtInSets_data();
    void builtInSets();
    void builtInFilesFollowPageRuleAndSum();
    void unknownNamesGiveNothing_data();
    void unknownNamesGiveNothing();
    void statedValuesAreKept();
    void unreadableCatalogueIsEmpty_data();
    void unreadableCatalogueIsEmpty();
    void instanceIsShared();

private:
    // Writes the bytes to a new file in m_dir and returns its path, or an empty string when the
    // file cannot be opened, which callers check before loading.
    QString writeFixture(const QByteArray &json);
    // Removed with its contents when the test object is destroyed.
    QTemporaryDir m_dir;
};

QString TestDrumManager::writeFixture(const QByteArray &json)
{
    // The counter never resets, so calls give drums1.json, drums2.json and so on, and no row
    // overwrites an earlier fixture.
    static int counter = 0;
    const QString path = m_dir.filePath(QStringLiteral("drums%1.json").arg(++counter));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(json);
    return path;
}

void TestDrumManager::builtInSets_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<uint>("pages");
    QTest::addColumn<uint>("files");
    // Each sample is written as in-device name, byte size and page count: "Clap.raw 10640/3" is
    // 10640 bytes over 3 pages.
    QTest::addColumn<QString>("first"); // in-device name, bytes/pages
    QTest::addColumn<QString>("last");
    QTest::newRow("default") << "default" << 148u << 24u << "Clap.raw 10640/3" << "TomL.raw 23802/6";
    QTest::newRow("A1_Four") << "A1_Four" << 177u << 37u << "Bell.raw 27962/7" << "SnrAmb.raw 29404/8";
}

void TestDrumManager::builtInSets()
{
    QFETCH(QString, name);
    QFETCH(uint, pages);
    QFETCH(uint, files);
    QFETCH(QString, first);
    QFETCH(QString, last);
    DrumManager *drums = DrumManager::instance();
    QCOMPARE(drums->drumsetPageSize(name), pages);
    QCOMPARE(drums->drumsetFileCount(name), files);
    const DrumSet *set = drums->findDrumSet(name);
    QVERIFY(set);
    QCOMPARE(set->drumSetPageSize, pages);
    QCOMPARE(set->fileCount, files);
    QCOMPARE(uint(set->sampleFiles.size()), files);
    auto describe = [](const BaseFile *f) {
        return QStringLiteral("%1 %2/%3").arg(f->inDeviceFileName()).arg(f->byteSize()).arg(f->pageSize());
    };
    QCOMPARE(describe(set->sampleFiles.first()), first);
    QCOMPARE(describe(set->sampleFiles.last()), last);
    // Every built-in sample path is drums/samples/original/<set>/<in-device name>, so the set name
    // and the device name together fix the path.
    for (const BaseFile *file : set->sampleFiles)
        QCOMPARE(file->fileName(), QStringLiteral("drums/samples/original/%1/%2").arg(name, file->inDeviceFileName()));
}

void TestDrumManager::builtInFilesFollowPageRuleAndSum()
{
    for (const QString &name : {QStringLiteral("default"), QStringLiteral("A1_Four")}) {
        const DrumSet *set = DrumManager::instance()->findDrumSet(name);
        QVERIFY(set);
        quint32 sum = 0;
        for (const BaseFile *file : set->sampleFiles) {
            // Each file's stated page count must match BaseFile::pageCountOf for its byte size,
            // and the pages of all files must add up to the set's page size, which is 148 for
            // "default".
            QCOMPARE(file->pageSize(), BaseFile::pageCountOf(file->byteSize()));
            sum += file->pageSize();
        }
        QCOMPARE(sum, set->drumSetPageSize);
    }
}

void TestDrumManager::unknownNamesGiveNothing_data()
{
    QTest::addColumn<QString>("name");
    // The look-up is exact: an empty name, another case and a trailing space all miss.
    QTest::newRow("empty") << QString();
    QTest::newRow("other case") << "Default";
    QTest::newRow("unknown") << "G5n";
    QTest::newRow("trailing space") << "default ";
}

void TestDrumManager::unknownNamesGiveNothing()
{
    QFETCH(QString, name);
    DrumManager *drums = DrumManager::instance();
    QCOMPARE(drums->drumsetPageSize(name), 0u);
    QCOMPARE(drums->drumsetFileCount(name), 0u);
    QVERIFY(!drums->findDrumSet(name));
    // A failed look-up must leave the catalogue as it was, so a known set is still found and the
    // unknown name still misses.
    QVERIFY(drums->findDrumSet(QStringLiteral("default"))); // the look-up added nothing and removed nothing
    QVERIFY(!drums->findDrumSet(name));
}

void TestDrumManager::statedValuesAreKept()
{
    // A set without files keeps its page count; a set whose pages do not add up
    // is taken as stated; a file with missing keys reads as empty and zero.
    const QString path = writeFixture(R"({
        "empty": {"drumSetPageSize": 12},
        "odd": {"drumSetPageSize": 99, "sampleFiles": [
            {"fileName": "drums/samples/original/odd/B.raw", "inDeviceFileName": "B.raw", "byteSize": 5000, "pageSize": 1},
            {"inDeviceFileName": "A.raw"}
        ]},
        "noPages": {"sampleFiles": []}
    })");
    QVERIFY(!path.isEmpty());
    // Built on a path, this instance reads only that file and not the built-in catalogue.
    DrumManager drums(path);
    QCOMPARE(drums.drumsetPageSize(QStringLiteral("empty")), 12u);
    QCOMPARE(drums.drumsetFileCount(QStringLiteral("empty")), 0u);
    QVERIFY(drums.findDrumSet(QStringLiteral("empty"))->sampleFiles.isEmpty());
    QCOMPARE(drums.drumsetPageSize(QStringLiteral("odd")), 99u);
    QCOMPARE(drums.drumsetFileCount(QStringLiteral("odd")), 2u);
    const DrumSet *odd = drums.findDrumSet(QStringLiteral("odd"));
    QCOMPARE(odd->sampleFiles[0]->inDeviceFileName(), QStringLiteral("B.raw"));
    // The loader keeps the stated page count and the set's stated 99, even where they disagree
    // with the byte size.
    QCOMPARE(odd->sampleFiles[0]->pageSize(), 1u); // as stated, not recomputed
    QCOMPARE(odd->sampleFiles[0]->byteSize(), 5000u);
    QCOMPARE(odd->sampleFiles[1]->inDeviceFileName(), QStringLiteral("A.raw"));
    QVERIFY(odd->sampleFiles[1]->fileName().isEmpty());
    QCOMPARE(odd->sampleFiles[1]->byteSize(), 0u);
    // A set with no drumSetPageSize key still exists and reports zero pages.
    QCOMPARE(drums.drumsetPageSize(QStringLiteral("noPages")), 0u);
    QVERIFY(drums.findDrumSet(QStringLiteral("noPages")));
}

void TestDrumManager::unreadableCatalogueIsEmpty_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("exists");
    // The rows cover a file that was never written, truncated JSON, and a top-level array where an
    // object keyed by set name is expected.
    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("not JSON") << QByteArray("{\"default\": ") << true;
    QTest::newRow("array") << QByteArray(R"([{"drumSetPageSize": 148}])") << true;
}

void TestDrumManager::unreadableCatalogueIsEmpty()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, exists);
    // The "missing" row uses a path inside m_dir that nothing writes to.
    const QString path = exists ? writeFixture(content) : m_dir.filePath(QStringLiteral("none.json"));
    DrumManager drums(path);
    QCOMPARE(drums.drumsetPageSize(QStringLiteral("default")), 0u);
    QCOMPARE(drums.drumsetFileCount(QStringLiteral("default")), 0u);
    QVERIFY(!drums.findDrumSet(QStringLiteral("default")));
}

void TestDrumManager::instanceIsShared()
{
    QCOMPARE(DrumManager::instance(), DrumManager::instance());
    // The shared instance has no QObject parent, so no other object deletes it.
    QVERIFY(!DrumManager::instance()->parent());
}

QTEST_GUILESS_MAIN(TestDrumManager)
#include "tst_drummanager.moc"

// The packed effect catalogues: the build's packed catalogues are exactly their JSON
// packed, a packed catalogue loads the same library as its JSON, and a damaged one (short,
// garbled, hostile counts and lengths) gives an empty table without a crash or a hang. A
// catalogue read ahead on another thread loads the same library, its objects handed over.
#include "testsupport.h"
#include "library/Effect.h"
#include "library/EffectDependencyFile.h"
#include "library/EffectFile.h"
#include "models/CatalogueStream.h"
#include "models/EffectCatalogue.h"
#include "models/EffectLibrarySet.h"
#include "models/EffectModel.h"

#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>
#include <QtTest>

using CatalogueStream::Kind;

namespace {

// Returns an empty array when the file cannot be opened, so a missing resource shows up as empty
// JSON that the isEmpty check catches, or as bytes that isPacked rejects.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Fixtures are read from the source tree on disk, not from the ":/" resources that hold the
// built-in catalogues.
QString fixture(const QString &name)
{
    return TestSupport::sourceDir() + QStringLiteral("/tests/library/data/") + name;
}

// Every value an effect of the library holds from its catalogue, as one text per effect.
QStringList describe(const EffectModel *model)
{
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        const Effect *e = model->effect(row);
        // Lists are joined with '|' and numbers are written as decimal text. The fields are joined
        // with " / " at the end, so two models compare equal only when their effects come in the
        // same order with every value alike.
        QStringList fields{e->name(), e->type(), QString::number(e->typeNumber()), e->iconFile(),
                           e->descriptionEng(), e->descriptionRus(), e->descriptionChs(),
                           e->devicesContain().join('|')};
        // Each of the effect's files appends its own values after the effect's values, in the
        // order effectFilesRef gives them.
        for (const EffectFile *f : e->effectFilesRef()) {
            fields << f->inDeviceFileName() << QString::number(f->effectIndex()) << f->effectIndexHex()
                   << f->fileName() << f->iconFile() << f->version() << QString::number(f->shrinked())
                   << QString::number(f->byteSize()) << QString::number(f->pageSize()) << f->zicFile()
                   << QString::number(f->zicByteSize()) << QString::number(f->zicPageSize())
                   << QString::number(f->needZir()) << f->zirFile() << QString::number(f->zirByteSize())
                   << QString::number(f->zirPageSize()) << f->dependencies().join('|')
                   << QString::number(f->typeIndex()) << QString::number(f->typeNumber())
                   << f->descriptionEng() << f->descriptionRus() << f->descriptionChs();
            // Each supported device adds one key=value field, so a device present in only one
            // library, or with another value, changes the row.
            for (auto it = f->supportedDevicesRef().constBegin(); it != f->supportedDevicesRef().constEnd(); ++it)
                fields << QStringLiteral("%1=%2").arg(it.key()).arg(it.value());
        }
        rows << fields.join(QStringLiteral(" / "));
    }
    return rows;
}

// One generation's library loaded from a catalogue, with the records it made.
struct LoadedLibrary
{
    // Loads the effects first. A file table is read into the same effect model only when files is
    // not empty.
    explicit LoadedLibrary(const QString &effects, const QString &files = QString())
    {
        EffectCatalogue::loadEffects(effects, set);
        if (!files.isEmpty())
            EffectCatalogue::loadDependencyFiles(files, set.effectModel);
    }
    // Copies the effect and dependency-file lists out of the model before owner is deleted. It
    // then deletes each effect with its files, and each dependency file, so every object the load
    // created is freed.
    ~LoadedLibrary()
    {
        const QVector<Effect *> effects = set.effectModel->effects();
        const auto files = set.effectModel->dependencyFiles();
        delete owner;
        for (Effect *effect : effects) {
            qDeleteAll(effect->effectFilesRef());
            delete effect;
        }
        qDeleteAll(files);
    }
    // Must stay declared before set: members are built in declaration order and set is built from
    // owner, so swapping the two would hand set a pointer not yet assigned.
    QObject *owner = new QObject;
    EffectLibrarySet set{owner};
};

// Returns an empty path if the file cannot be opened or fewer bytes than given are written.
// Callers that check isEmpty then stop on a failed write.
QString written(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

// Takes the bytes by value and overwrites the four bytes at offset with value in little-endian
// order. For example, offset 13 with 4 makes the catalogue claim four effects. Offset plus four
// must stay inside the array.
QByteArray withNumberAt(QByteArray bytes, int offset, quint32 value)
{
    qToLittleEndian(value, bytes.data() + offset);
    return bytes;
}

}

// Each slot is a QtTest case. A slot with a _data partner runs once per row that the partner adds.
class TestCatalogueStream : public QObject
{
    Q_OBJECT

private slots:
    void builtInCataloguesAreTheirJsonPacked_data();
    void builtInCataloguesAreTheirJsonPacked();
    void packedAndJsonGiveTheSameLibrary_data();
    void packedAndJsonGiveTheSameLibrary();
    void everyShortenedCatalogueGivesAnEmptyTable();
    void damagedCatalogueGivesAnEmptyTable_data();
    void damagedCatalogueGivesAnEmptyTable();
    void damagedFileTableIsNotUsed();
    void nullAndEmptyTextsStayApart();
    void readAheadGivesTheSameLibraryOnTheTakingThread_data();
    void readAheadGivesTheSameLibraryOnTheTakingThread();
};

// Each row names a resource stem that has both a .json and a .catalogue under ":/". It also gives
// the kind its packing uses: effect lists as Effects, and the dependency and common file lists as
// FileTable.
void TestCatalogueStream::builtInCataloguesAreTheirJsonPacked_data()
{
    QTest::addColumn<QString>("stem");
    QTest::addColumn<int>("kind");
    QTest::newRow("first-generation effects") << "effects_zdl/effects_zdl" << int(Kind::Effects);
    QTest::newRow("dependency files") << "effects_zdl/dependencies_zdl" << int(Kind::FileTable);
    QTest::newRow("second-generation effects") << "effects_zd2/effects_zd2" << int(Kind::Effects);
    QTest::newRow("common files") << "effects_zd2/common_zd2" << int(Kind::FileTable);
}

void TestCatalogueStream::builtInCataloguesAreTheirJsonPacked()
{
    QFETCH(QString, stem);
    QFETCH(int, kind);
    const QByteArray json = readAll(QStringLiteral(":/") + stem + QStringLiteral(".json"));
    const QByteArray packed = readAll(QStringLiteral(":/") + stem + QStringLiteral(".catalogue"));
    QVERIFY(!json.isEmpty());
    QVERIFY(CatalogueStream::isPacked(packed));
    QVERIFY(!CatalogueStream::isPacked(json));
    // Byte-for-byte equality, so any change to pack or to a JSON source that is not carried into
    // the built catalogue fails here. isPacked must accept the packed bytes and reject the JSON.
    QCOMPARE(packed, CatalogueStream::pack(json, Kind(kind)));
}

void TestCatalogueStream::packedAndJsonGiveTheSameLibrary_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<int>("effects");
    // The fixture holds wrong types, nulls and missing keys; the built-in one is large.
    QTest::newRow("fixture") << fixture(QStringLiteral("effects_zd2.json")) << 3;
    QTest::newRow("built-in") << QStringLiteral(":/effects_zd2/effects_zd2.json") << 326;
}

void TestCatalogueStream::packedAndJsonGiveTheSameLibrary()
{
    QFETCH(QString, json);
    QFETCH(int, effects);
    QTemporaryDir dir;
    // loadEffects takes a path, so the packed form of the same JSON is written to a temporary file
    // first. An empty path means the write failed.
    const QString packed = written(dir, QStringLiteral("effects.catalogue"),
                                   CatalogueStream::pack(readAll(json), Kind::Effects));
    QVERIFY(!packed.isEmpty());

    LoadedLibrary fromJson(json);
    LoadedLibrary fromPacked(packed);
    // Both counts must match the row's number, so a load that drops effects fails before the two
    // libraries are compared.
    QCOMPARE(fromJson.set.effectModel->rowCount(), effects);
    QCOMPARE(fromJson.set.effectModel->allEffectsCount(), effects);
    QCOMPARE(describe(fromPacked.set.effectModel), describe(fromJson.set.effectModel));
    // Besides the rows, the two lookup hashes the load fills must hold the same keys and values.
    QCOMPARE(fromPacked.set.effectIndexHash, fromJson.set.effectIndexHash);
    QCOMPARE(fromPacked.set.effectInDeviceFileNameHash, fromJson.set.effectInDeviceFileNameHash);
}

void TestCatalogueStream::everyShortenedCatalogueGivesAnEmptyTable()
{
    const QByteArray packed = CatalogueStream::pack(readAll(fixture(QStringLiteral("effects_zd2.json"))), Kind::Effects);
    // More than 100 bytes means the cuts reach well past the mark, the kind, the count and into
    // the records.
    QVERIFY(packed.size() > 100);
    QTemporaryDir dir;
    // Each cut lands inside a value, a count or between records: none may give a part of a table.
    for (int size = 0; size < packed.size(); ++size) {
        // Every prefix, from zero bytes to one byte short of the whole, gets its own file so no
        // earlier write is read again. The zero-byte prefix is an empty file.
        LoadedLibrary library(written(dir, QStringLiteral("short%1").arg(size), packed.left(size)));
        // QFAIL reports the cut size and the effect count it gave, so the first failing cut is
        // named.
        if (library.set.effectModel->rowCount() != 0)
            QFAIL(qPrintable(QStringLiteral("%1 of %2 bytes gave %3 effects").arg(size).arg(packed.size())
                                 .arg(library.set.effectModel->rowCount())));
        QCOMPARE(library.set.effectModel->allEffectsCount(), 0);
        QVERIFY(library.set.effectIndexHash.isEmpty());
    }
    // The whole catalogue still gives the fixture's three effects, so the empty tables above come
    // from the cuts alone.
    LoadedLibrary whole(written(dir, QStringLiteral("whole"), packed));
    QCOMPARE(whole.set.effectModel->rowCount(), 3);
}

void TestCatalogueStream::damagedCatalogueGivesAnEmptyTable_data()
{
    const QByteArray packed = CatalogueStream::pack(readAll(fixture(QStringLiteral("effects_zd2.json"))), Kind::Effects);
    // The mark is 12 bytes, so countAt is 13 and nameAt is 17. The first name's length fills bytes
    // 17 to 20 and its bytes start at 21.
    const int mark = QByteArrayLiteral("SVCATALOGUE1").size();
    const int countAt = mark + 1;  // after the mark and the kind
    const int nameAt = countAt + 4; // the first effect's name: its length, then its bytes
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not a catalogue") << QByteArray("garbage that is neither JSON nor packed");
    QTest::newRow("JSON that is not an array") << QByteArray(R"({"name": "Bass DRV"})");
    // Packed as a file table, so its kind does not match the Effects load it is handed to.
    QTest::newRow("a file table in place of effects") << CatalogueStream::pack(
        readAll(fixture(QStringLiteral("common_zd2.json"))), Kind::FileTable);
    // Only the first two bytes of the mark differ; the rest of the catalogue is intact.
    QTest::newRow("another mark") << QByteArray(packed).replace(0, 2, "XX");
    // The largest four-byte count: the loader must give up on the bytes it has rather than
    // allocate or loop for that many effects.
    QTest::newRow("endless effect count") << withNumberAt(packed, countAt, 0xffffffffu);
    // The fixture holds three effects, so a count of four asks for one more record than the bytes
    // hold.
    QTest::newRow("one effect too many") << withNumberAt(packed, countAt, 4);
    // The largest signed 32-bit length, far past the size of the catalogue.
    QTest::newRow("endless text") << withNumberAt(packed, nameAt, 0x7fffffffu);
    // The name length equals the whole catalogue's size, but the name starts at byte 21, so it
    // runs past the end.
    QTest::newRow("text past the end") << withNumberAt(packed, nameAt, quint32(packed.size()));
    // Two extra bytes after a complete catalogue must make the whole load fail, not be ignored.
    QTest::newRow("bytes after the last effect") << packed + QByteArray("\x01\x00", 2);
}

// Every row must leave the model without rows and both lookup hashes empty, whatever the damage.
void TestCatalogueStream::damagedCatalogueGivesAnEmptyTable()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    LoadedLibrary library(written(dir, QStringLiteral("damaged"), bytes));
    QCOMPARE(library.set.effectModel->rowCount(), 0);
    QCOMPARE(library.set.effectModel->allEffectsCount(), 0);
    QVERIFY(library.set.effectIndexHash.isEmpty());
    QVERIFY(library.set.effectInDeviceFileNameHash.isEmpty());
}

// A file table cut by one byte must yield no dependency files at all, while the effects from the
// intact JSON still load.
void TestCatalogueStream::damagedFileTableIsNotUsed()
{
    const QByteArray packed = CatalogueStream::pack(readAll(fixture(QStringLiteral("dependencies_zdl.json"))),
                                                    Kind::FileTable);
    QTemporaryDir dir;
    const QString effects = fixture(QStringLiteral("effects_zdl.json"));
    // The uncut table gives dependency files, so the empty list below comes from the one cut byte.
    LoadedLibrary whole(effects, written(dir, QStringLiteral("whole"), packed));
    QVERIFY(!whole.set.effectModel->dependencyFiles().isEmpty());
    LoadedLibrary cut(effects, written(dir, QStringLiteral("cut"), packed.left(packed.size() - 1)));
    QVERIFY(cut.set.effectModel->dependencyFiles().isEmpty());
    QVERIFY(cut.set.effectModel->rowCount() > 0); // the effects themselves are read
}

void TestCatalogueStream::nullAndEmptyTextsStayApart()
{
    // A missing value reads as a null text, an empty one as an empty text, as from the JSON.
    const QByteArray packed = CatalogueStream::pack(
        R"([{"fileName": "", "byteSize": 10, "pageSize": 1}])", Kind::FileTable);
    // Reads the one packed file record field by field: the file name, the in-device name, then the
    // byte size and the page size.
    CatalogueStream::Reader in(packed, Kind::FileTable);
    // The JSON array holds one record, so count reports 1.
    QCOMPARE(in.count(4), 1u);
    const QString fileName = in.text();
    const QString inDeviceName = in.text();
    // fileName was given as "" in the JSON, so it reads back empty but not null.
    QVERIFY(!fileName.isNull());
    QVERIFY(fileName.isEmpty());
    // The in-device name is absent from the JSON, so it reads back null.
    QVERIFY(inDeviceName.isNull());
    QCOMPARE(in.number(), 10u);
    QCOMPARE(in.number(), 1u);
    QVERIFY(in.ok());
    // finish succeeds once every field of the one record has been read.
    QVERIFY(in.finish());
    // A read beyond the last byte clears ok, and a text read after that returns a null text.
    in.number(); // past the end
    QVERIFY(!in.ok());
    QVERIFY(in.text().isNull());
}

void TestCatalogueStream::readAheadGivesTheSameLibraryOnTheTakingThread_data()
{
    QTest::addColumn<QString>("catalogue");
    QTest::addColumn<int>("effects");
    QTest::newRow("built-in") << QStringLiteral(":/effects_zd2/effects_zd2.catalogue") << 326;
    // A catalogue that cannot be read whole is read ahead as an empty table, as it loads.
    QTest::newRow("missing") << QStringLiteral(":/no/such.catalogue") << 0;
}

void TestCatalogueStream::readAheadGivesTheSameLibraryOnTheTakingThread()
{
    QFETCH(QString, catalogue);
    QFETCH(int, effects);
    // Loaded with no read-ahead pending, as the reference for this row.
    LoadedLibrary direct(catalogue);

    // Starts reading the catalogue on another thread; the next load of the same path takes that
    // result.
    EffectCatalogue::readAhead(catalogue);
    // A second start while the first is pending is no error.
    EffectCatalogue::readAhead(catalogue);
    // This load takes the read-ahead result, so its row count, rows and hash must equal those of
    // the direct load.
    LoadedLibrary ahead(catalogue);
    QCOMPARE(ahead.set.effectModel->rowCount(), effects);
    QCOMPARE(describe(ahead.set.effectModel), describe(direct.set.effectModel));
    QCOMPARE(ahead.set.effectIndexHash, direct.set.effectIndexHash);
    // Every object lives in the thread that took them: their signals and deletion work there.
    for (const Effect *effect : ahead.set.effectModel->effects()) {
        // Each effect and each of its files must belong to the current thread, not to the thread
        // that read the catalogue.
        QCOMPARE(effect->thread(), QThread::currentThread());
        for (const EffectFile *file : effect->effectFilesRef())
            QCOMPARE(file->thread(), QThread::currentThread());
    }

    // Taken once: the next load reads the catalogue itself, into objects of its own.
    LoadedLibrary again(catalogue);
    // The rows equal the reference again, yet each effect pointer differs from the read-ahead one,
    // so the read-ahead result was not handed out twice. For the missing row both loops run zero
    // times.
    QCOMPARE(describe(again.set.effectModel), describe(direct.set.effectModel));
    for (int row = 0; row < again.set.effectModel->rowCount(); ++row)
        QVERIFY(again.set.effectModel->effect(row) != ahead.set.effectModel->effect(row));
}

QTEST_GUILESS_MAIN(TestCatalogueStream)
#include "tst_cataloguestream.moc"

// A folder of a pedal's files (backup or undo) and the write that makes a pedal
// hold such a set: the manifest's checks, the folder's checks against tampering,
// and what a sync deletes, writes and leaves alone.
#include "midi/EffectListRecords.h"
#include "operations/PedalFilesFolder.h"
#include "operations/PedalFilesManifest.h"
#include "operations/PedalFilesSync.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Pads a name with zero bytes to exactly one effect-list record, so the name must not be longer
// than EffectListRecords::recordSize.
QByteArray record(const QByteArray &name)
{
    return name + QByteArray(EffectListRecords::recordSize - name.size(), '\0');
}

// A list of the named records (">>>"/"<<<" markers included as given), padded to N records.
QByteArray listOf(const QList<QByteArray> &names, int records = 8)
{
    QByteArray bytes;
    for (const QByteArray &name : names)
        bytes += record(name);
    // Fills the list out with zero records up to `records` of them. With the default of 8 and one
    // name, seven all-zero records follow the first one.
    return bytes + QByteArray(records * EffectListRecords::recordSize - bytes.size(), '\0');
}

// The checksum and size in each entry must match the bytes sampleFiles() returns for that name,
// because save and load compare the two. Several tests depend on that agreement.
PedalFilesManifest sampleManifest()
{
    PedalFilesManifest manifest;
    manifest.model = QStringLiteral("MS-50G+");
    manifest.firmware = QStringLiteral("1.10");
    manifest.fromSimulator = false;
    manifest.created = QDateTime(QDate(2026, 12, 15), QTime(20, 30), Qt::UTC);
    // entry derives each file's size and SHA-256 from the bytes given. For A.ZD2 that is 14 bytes,
    // which manifestRoundTrip checks.
    manifest.files << PedalFilesFolder::entry(QStringLiteral("FLST_SEQ.ZT2"), listOf({"A.ZD2"}))
                   << PedalFilesFolder::entry(QStringLiteral("A.ZD2"), QByteArray("effect A bytes"));
    return manifest;
}

PedalFilesFolder::Files sampleFiles()
{
    // Must stay byte for byte equal to the entries in sampleManifest(), or save refuses the pair.
    return {{QStringLiteral("FLST_SEQ.ZT2"), listOf({"A.ZD2"})}, {QStringLiteral("A.ZD2"), QByteArray("effect A bytes")}};
}

// Starts from the JSON of a valid manifest so that each refused row differs from an accepted
// manifest in only the field its edit touches.
QByteArray manifestWith(const std::function<void(QJsonObject &)> &edit)
{
    QJsonObject root = QJsonDocument::fromJson(sampleManifest().toJson()).object();
    edit(root);
    return QJsonDocument(root).toJson();
}

// QJsonArray and QJsonObject are values. The edited entry has to be put back into the array, and
// the array back into root, or the edit is lost.
void editFirstFile(QJsonObject &root, const QString &key, const QJsonValue &value)
{
    QJsonArray files = root.value(QStringLiteral("files")).toArray();
    QJsonObject first = files.at(0).toObject();
    first.insert(key, value);
    files.replace(0, first);
    root.insert(QStringLiteral("files"), files);
}

}

class TestPedalFiles : public QObject
{
    Q_OBJECT

private slots:
    void manifestRoundTrip()
    {
        PedalFilesManifest manifest = sampleManifest();
        // Marks the manifest as an undo set so the round trip covers a kind other than the
        // sample's default.
        manifest.kind = QString::fromLatin1(PedalFilesManifest::undoKind);
        // An entry marked Added describes a file the set does not hold. stored() is false for it,
        // as the later check shows.
        manifest.files << PedalFilesFolder::entry(QStringLiteral("NEW.ZD2"), "new", PedalFilesManifest::Change::Added);
        PedalFilesManifest read;
        QCOMPARE(PedalFilesManifest::fromJson(manifest.toJson(), &read), QString());
        QCOMPARE(read.kind, manifest.kind);
        QCOMPARE(read.model, manifest.model);
        QCOMPARE(read.firmware, manifest.firmware);
        QCOMPARE(read.fromSimulator, false);
        QCOMPARE(read.created, manifest.created);
        QCOMPARE(read.files.size(), 3);
        QCOMPARE(read.files.at(1).sha256, PedalFilesManifest::sha256Hex("effect A bytes"));
        QCOMPARE(read.files.at(1).size, qint64(14));
        QCOMPARE(read.files.at(2).change, PedalFilesManifest::Change::Added);
        QVERIFY(!read.files.at(2).stored());
        // The lookup ignores case: "a.zd2" finds the entry written as "A.ZD2".
        QVERIFY(read.find(QStringLiteral("a.zd2")));
        QVERIFY(!read.find(QStringLiteral("B.ZD2")));
    }

    void manifestRefused_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("says");
        QTest::newRow("not json") << QByteArray("{\"format\": 1, ") << "not readable";
        QTest::newRow("an array") << QByteArray("[1, 2]") << "not readable";
        QTest::newRow("other format") << manifestWith([](QJsonObject &r) { r.insert("format", 7); }) << "format";
        QTest::newRow("unknown kind") << manifestWith([](QJsonObject &r) { r.insert("kind", "photos"); }) << "neither";
        QTest::newRow("no model") << manifestWith([](QJsonObject &r) { r.remove("model"); }) << "no pedal model";
        QTest::newRow("no files") << manifestWith([](QJsonObject &r) { r.insert("files", "A.ZD2"); }) << "lists no files";
        QTest::newRow("path in a name")
            << manifestWith([](QJsonObject &r) { editFirstFile(r, "name", "../../.bashrc"); }) << "cannot hold";
        QTest::newRow("slash in a name")
            << manifestWith([](QJsonObject &r) { editFirstFile(r, "name", "A/B.ZD2"); }) << "cannot hold";
        // Renaming the first entry to "a.zd2" clashes with the second entry "A.ZD2", because names
        // are compared without case.
        QTest::newRow("name twice, other case")
            << manifestWith([](QJsonObject &r) { editFirstFile(r, "name", "a.zd2"); }) << "twice";
        QTest::newRow("negative size")
            << manifestWith([](QJsonObject &r) { editFirstFile(r, "size", -5); }) << "no valid size";
        QTest::newRow("size as text")
            << manifestWith([](QJsonObject &r) { editFirstFile(r, "size", "12"); }) << "no valid size";
        QTest::newRow("short checksum")
            << manifestWith([](QJsonObject &r) { editFirstFile(r, "sha256", "abc"); }) << "no valid checksum";
        QTest::newRow("unknown change")
            << manifestWith([](QJsonObject &r) { editFirstFile(r, "change", "moved"); }) << "no valid change";
    }

    // Besides the error fragment, this checks that a refused manifest leaves the output object as
    // it was. fromJson fills `read` only on success.
    void manifestRefused()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, says);
        PedalFilesManifest read;
        read.model = QStringLiteral("untouched");
        const QString error = PedalFilesManifest::fromJson(json, &read);
        QVERIFY2(error.contains(says), qPrintable(error));
        QCOMPARE(read.model, QStringLiteral("untouched"));
    }

    // A manifest that does not say it is a real pedal's is taken for the simulator's.
    void simulatorUnlessSaidOtherwise_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("fromSimulator");
        QTest::newRow("false") << QJsonValue(false) << false;
        QTest::newRow("true") << QJsonValue(true) << true;
        // The "missing" row removes the key, and the "text false" row holds a string rather than a
        // boolean. Both count as simulator manifests.
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << true;
        QTest::newRow("text false") << QJsonValue(QStringLiteral("false")) << true;
    }

    void simulatorUnlessSaidOtherwise()
    {
        QFETCH(QJsonValue, value);
        QFETCH(bool, fromSimulator);
        const QByteArray json = manifestWith([&](QJsonObject &r) {
            if (value.isUndefined())
                r.remove("simulator");
            else
                r.insert("simulator", value);
        });
        PedalFilesManifest read;
        QCOMPARE(PedalFilesManifest::fromJson(json, &read), QString());
        QCOMPARE(read.fromSimulator, fromSimulator);
    }

    void folderRoundTrip()
    {
        // The folder "a/b" does not exist inside the temporary directory. save is expected to
        // create it and still return no error.
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("a/b"));
        QCOMPARE(PedalFilesFolder::save(folder, sampleManifest(), sampleFiles()), QString());
        PedalFilesManifest manifest;
        PedalFilesFolder::Files files;
        QCOMPARE(PedalFilesFolder::load(folder, &manifest, &files), QString());
        QCOMPARE(files, sampleFiles());
        QCOMPARE(manifest.files.size(), 2);
    }

    void saveRefusesBytesTheManifestDoesNotDescribe()
    {
        QTemporaryDir dir;
        PedalFilesFolder::Files files = sampleFiles();
        files[QStringLiteral("A.ZD2")] = "other bytes";
        const QString error = PedalFilesFolder::save(dir.path(), sampleManifest(), files);
        QVERIFY2(error.contains(QStringLiteral("A.ZD2")), qPrintable(error));
        // A refused save writes no manifest, so a half-written folder cannot later load as a valid
        // set.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("manifest.json"))));
    }

    void tamperedFolderRefused_data()
    {
        QTest::addColumn<QString>("tamper");
        QTest::addColumn<QString>("says");
        QTest::newRow("one byte changed") << "flip" << "checksum";
        QTest::newRow("file cut short") << "cut" << "size";
        QTest::newRow("file removed") << "remove" << "missing";
        QTest::newRow("file made a link") << "link" << "missing";
        QTest::newRow("manifest removed") << "nomanifest" << "no manifest";
        QTest::newRow("manifest garbled") << "garble" << "not readable";
    }

    // Each row saves a valid folder, damages one part of it, and expects load to refuse with a
    // matching reason.
    void tamperedFolderRefused()
    {
        QFETCH(QString, tamper);
        QFETCH(QString, says);
        QTemporaryDir dir;
        QCOMPARE(PedalFilesFolder::save(dir.path(), sampleManifest(), sampleFiles()), QString());
        const QString effect = dir.filePath(QStringLiteral("A.ZD2"));
        const QString manifestPath = dir.filePath(QStringLiteral("manifest.json"));
        // QVERIFY returns from the lambda only, so a failed open ends the rewrite but not the test
        // function.
        auto rewrite = [](const QString &path, const QByteArray &bytes) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
        };
        if (tamper == QLatin1String("flip"))
            rewrite(effect, "effect A bytez");
        else if (tamper == QLatin1String("cut"))
            rewrite(effect, "effect A");
        else if (tamper == QLatin1String("remove"))
            QVERIFY(QFile::remove(effect));
        else if (tamper == QLatin1String("link")) {
            // The bytes move to "elsewhere" and a symbolic link takes the file's name. load is
            // expected to report the file as missing rather than read through the link.
            QFile::rename(effect, dir.filePath(QStringLiteral("elsewhere")));
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("elsewhere")), effect));
        } else if (tamper == QLatin1String("nomanifest"))
            QVERIFY(QFile::remove(manifestPath));
        else
            rewrite(manifestPath, "{\"format\":1,\"files\":[");
        PedalFilesManifest manifest;
        PedalFilesFolder::Files files;
        const QString error = PedalFilesFolder::load(dir.path(), &manifest, &files);
        QVERIFY2(error.contains(says), qPrintable(error));
        // "othing" matches both "Nothing" and "nothing". Every refusal is expected to say that
        // nothing was sent.
        QVERIFY2(error.contains(QStringLiteral("othing was sent")), qPrintable(error));
        // A refused load hands back no files, even when some of them read correctly.
        QVERIFY(files.isEmpty());
    }

    // Columns: the pedal's files ("NAME=bytes", "NAME?" listed but not read), the
    // target ("NAME=bytes", "-NAME" absent, "*" every other file goes), then the
    // expected added, replaced, deleted names, the count left alone, whether the list changes.
    void compare_data()
    {
        QTest::addColumn<QString>("pedal");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("added");
        QTest::addColumn<QString>("replaced");
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<int>("unchanged");
        QTest::addColumn<bool>("listChanged");
        // FLST_SEQ.ZT2 is not counted among the unchanged files, so the count is 1 for A.ZD2
        // alone.
        QTest::newRow("same pedal") << "FLST_SEQ.ZT2=L A.ZD2=a" << "* FLST_SEQ.ZT2=L A.ZD2=a" << "" << "" << "" << 1 << false;
        // Traced: the list changes from L to M; D is new, so it is added; B's bytes differ, so it
        // is replaced; C is not in the target and "*" is given, so it is deleted; A matches, so it
        // is unchanged.
        QTest::newRow("restore: new, changed, gone")
            << "FLST_SEQ.ZT2=L A.ZD2=a B.ZD2=b C.ZD2=c" << "* FLST_SEQ.ZT2=M A.ZD2=a B.ZD2=x D.ZD2=d" << "D.ZD2"
            << "B.ZD2" << "C.ZD2" << 1 << true;
        // A.ZD2 has a size but no bytes, so it cannot be compared and is replaced even though the
        // target's bytes may be the same.
        QTest::newRow("unread file is replaced") << "FLST_SEQ.ZT2=L A.ZD2?" << "* FLST_SEQ.ZT2=L A.ZD2=a" << ""
                                                 << "A.ZD2" << "" << 0 << false;
        // Without "*", only named files are touched. N is deleted because it is marked absent, O
        // is left as it is, and A is neither compared nor counted.
        QTest::newRow("undo: only named files")
            << "FLST_SEQ.ZT2=L A.ZD2=a N.ZD2=n O.ZD2=o" << "FLST_SEQ.ZT2=K -N.ZD2 B.ZD2=b" << "B.ZD2" << "" << "N.ZD2"
            << 0 << true;
        // Marking a file absent that the pedal does not hold yields no deletion.
        QTest::newRow("absent and missing: nothing") << "FLST_SEQ.ZT2=L" << "FLST_SEQ.ZT2=L -N.ZD2" << "" << "" << ""
                                                     << 0 << false;
        QTest::newRow("names compared without case") << "FLST_SEQ.ZT2=L a.zd2=a" << "* FLST_SEQ.ZT2=L A.ZD2=a" << ""
                                                     << "" << "" << 1 << false;
        // GUARDZDL.ZT2 and B_OUT_EQ.BDL survive "*" and are not counted as unchanged either.
        QTest::newRow("the pedal's own files stay")
            << "FLST_SEQ.ZT2=L GUARDZDL.ZT2=g B_OUT_EQ.BDL=e" << "* FLST_SEQ.ZT2=L" << "" << "" << "" << 0 << false;
    }

    void compare()
    {
        QFETCH(QString, pedal);
        QFETCH(QString, target);
        // pedalOf and targetOf turn the row's text into the structures described above the data
        // function.
        const PedalFilesSync::Changes changes = PedalFilesSync::compare(pedalOf(pedal), targetOf(target));
        QTEST(changes.added.join(QLatin1Char(' ')), "added");
        QTEST(changes.replaced.join(QLatin1Char(' ')), "replaced");
        QTEST(changes.deleted.join(QLatin1Char(' ')), "deleted");
        QTEST(changes.unchanged, "unchanged");
        QTEST(changes.listChanged, "listChanged");
    }

    void planWritesListsAroundTheFiles()
    {
        const QByteArray before = listOf({">>>", "A.ZD2", "B.ZD2", "C.ZD2", "<<<"});
        const QByteArray after = listOf({">>>", "A.ZD2", "B.ZD2", "D.ZD2", "<<<"});
        PedalFilesSync::Pedal pedal;
        // C.ZD2 has a size but no read bytes, which is enough for the plan to delete it.
        pedal.sizes = {{"FLST_SEQ.ZT2", before.size()}, {"A.ZD2", 1}, {"B.ZD2", 1}, {"C.ZD2", 1}};
        pedal.bytes = {{"FLST_SEQ.ZT2", before}, {"A.ZD2", "a"}, {"B.ZD2", "b"}};
        PedalFilesSync::Target target;
        target.othersAbsent = true;
        target.files = {{"FLST_SEQ.ZT2", after}, {"A.ZD2", "a"}, {"B.ZD2", "x"}, {"D.ZD2", "dd"}};

        const NormalWritePlan plan = PedalFilesSync::plan(pedal, target);
        QCOMPARE(plan.error, QString());
        QCOMPARE(plan.deletions.size(), 2);
        // Deletions come before uploads. C goes for good, so its deletion ends an effect; B is
        // deleted and then uploaded again, so its deletion does not.
        QCOMPARE(plan.deletions.at(0).pedalName, QStringLiteral("C.ZD2"));
        QVERIFY(plan.deletions.at(0).endsEffect);
        QCOMPARE(plan.deletions.at(1).pedalName, QStringLiteral("B.ZD2"));
        QVERIFY(!plan.deletions.at(1).endsEffect);
        QCOMPARE(plan.uploads.size(), 2);
        QCOMPARE(plan.uploads.at(0).pedalName, QStringLiteral("B.ZD2"));
        QCOMPARE(plan.uploads.at(0).bytes, QByteArray("x"));
        QCOMPARE(plan.uploads.at(1).pedalName, QStringLiteral("D.ZD2"));
        // byteSize comes from the target's bytes: "dd" gives 2.
        QCOMPARE(plan.uploads.at(1).byteSize, 2u);
        for (const NormalWritePlan::Upload &upload : plan.uploads)
            QCOMPARE(upload.row, -1);
        QCOMPARE(plan.listBefore, before);
        // The intermediate list is the old list without C and B, padded back to the same 8
        // records. A.ZD2 sits between the markers.
        QCOMPARE(plan.listWithoutDeletions, listOf({">>>", "A.ZD2", "<<<"}));
        QCOMPARE(plan.finalList, after);
        QCOMPARE(plan.keptFiles, QStringList{QStringLiteral("A.ZD2")});
    }

    void planRefused_data()
    {
        QTest::addColumn<bool>("targetHasList");
        QTest::addColumn<bool>("pedalListRead");
        QTest::addColumn<QString>("says");
        QTest::newRow("no list in the target") << false << true << "hold no effect list";
        QTest::newRow("pedal's list not read") << true << false << "could not be read";
    }

    // Each refused plan carries its reason and schedules neither deletions nor uploads.
    void planRefused()
    {
        QFETCH(bool, targetHasList);
        QFETCH(bool, pedalListRead);
        QFETCH(QString, says);
        PedalFilesSync::Pedal pedal = pedalOf(QStringLiteral("FLST_SEQ.ZT2=L A.ZD2=a"));
        // Dropping the list's bytes while its size stays in `sizes` models a list the pedal has
        // but that could not be read.
        if (!pedalListRead)
            pedal.bytes.remove(QStringLiteral("FLST_SEQ.ZT2"));
        PedalFilesSync::Target target = targetOf(QStringLiteral("* FLST_SEQ.ZT2=L"));
        if (!targetHasList)
            target.files.remove(QStringLiteral("FLST_SEQ.ZT2"));
        const NormalWritePlan plan = PedalFilesSync::plan(pedal, target);
        QVERIFY2(plan.error.contains(says), qPrintable(plan.error));
        QVERIFY(plan.deletions.isEmpty());
        QVERIFY(plan.uploads.isEmpty());
    }

    void planForPedalWithoutList()
    {
        // A write cut short while replacing the list can leave the pedal without one.
        PedalFilesSync::Pedal pedal = pedalOf(QStringLiteral("A.ZD2=a B.ZD2=b"));
        const PedalFilesSync::Target target = targetOf(QStringLiteral("* FLST_SEQ.ZT2=L A.ZD2=a"));
        const NormalWritePlan plan = PedalFilesSync::plan(pedal, target);
        QCOMPARE(plan.error, QString());
        // With no list on the pedal, the plan takes a zero-filled list of the target list's size
        // as both the starting and intermediate list.
        const QByteArray blank(target.files.value(QStringLiteral("FLST_SEQ.ZT2")).size(), '\0');
        QCOMPARE(plan.listBefore, blank);
        QCOMPARE(plan.listWithoutDeletions, blank);
        QCOMPARE(plan.finalList, target.files.value(QStringLiteral("FLST_SEQ.ZT2")));
        // B.ZD2 is not in the target and "*" is given, so it is deleted. A.ZD2 matches and is
        // kept.
        QCOMPARE(plan.deletions.size(), 1);
        QCOMPARE(plan.deletions.first().pedalName, QStringLiteral("B.ZD2"));
    }

    void listWithoutKeepsSizeAndTail()
    {
        // Four records followed by a two-byte tail that is not a whole record.
        QByteArray list = listOf({">>>", "A.ZD2", "B.ZD2", "<<<"}, 4) + QByteArray("xy");
        const QByteArray without = PedalFilesSync::listWithout(list, {QStringLiteral("a.zd2")});
        QCOMPARE(without.size(), list.size());
        // Removing "a.zd2" also removes "A.ZD2", since case is ignored. Everything after it, the
        // "xy" tail included, moves up by one record, and zero bytes fill the end so the size
        // stays the same.
        QCOMPARE(without, listOf({">>>", "B.ZD2", "<<<"}, 3) + QByteArray("xy") + QByteArray(26, '\0'));
        // An empty set of names returns the list exactly as given.
        QCOMPARE(PedalFilesSync::listWithout(list, {}), list);
    }

private:
    // "NAME=bytes" records both the size and the bytes. "NAME?" records size 1 with no bytes: a
    // file the pedal lists but that was not read.
    static PedalFilesSync::Pedal pedalOf(const QString &text)
    {
        PedalFilesSync::Pedal pedal;
        for (const QString &item : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (item.endsWith(QLatin1Char('?'))) {
                pedal.sizes.insert(item.chopped(1), 1);
                continue;
            }
            const QString name = item.section(QLatin1Char('='), 0, 0);
            const QByteArray bytes = item.section(QLatin1Char('='), 1).toLatin1();
            pedal.sizes.insert(name, bytes.size());
            pedal.bytes.insert(name, bytes);
        }
        return pedal;
    }

    // "*" sets othersAbsent, "-NAME" adds to the absent names, and "NAME=bytes" adds a file. Only
    // the text before the first '=' is the name.
    static PedalFilesSync::Target targetOf(const QString &text)
    {
        PedalFilesSync::Target target;
        for (const QString &item : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (item == QLatin1String("*"))
                target.othersAbsent = true;
            else if (item.startsWith(QLatin1Char('-')))
                target.absent << item.mid(1);
            else
                target.files.insert(item.section(QLatin1Char('='), 0, 0), item.section(QLatin1Char('='), 1).toLatin1());
        }
        return target;
    }
};

QTEST_GUILESS_MAIN(TestPedalFiles)
#include "tst_pedalfiles.moc"

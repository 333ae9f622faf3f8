// Copying a pedal's effect files into the user's ZD2 effect folder through
// ThreadManager's blocking call, against the simulated pedal over the in-memory
// loopback: what lands in the folder, what is never replaced, hostile names,
// read failures part-way and the refusals before the pedal is contacted.
#include "app/AppGlobalVariables.h"
#include "device/DeviceManager.h"
#include "library/DemoMarker.h"
#include "midi/Midi.h"
#include "midi/MidiTiming.h"
#include "operations/OperationProgress.h"
#include "operations/PedalEffectsCopier.h"
#include "operations/ThreadManager.h"
#include "EffectFileFixtures.h"
#include "logcapture.h"
#include "loopbackpedal.h"
#include "testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

// Lets FileSystemFaults travel through a QTest data column; initTestCase also registers it at run
// time with qRegisterMetaType before any data function uses it.
Q_DECLARE_METATYPE(FileSystemFaults)

namespace {

QByteArray lineSel()
{
    EffectFileFixtures::Zd2 recipe;
    recipe.name = "LineSel";
    recipe.typeWord = "DYNAMICS";
    recipe.effectIndex = 0x0A000001;
    // The header says 1.10 while the pedal's effect list says 1.20 for the same file, so the
    // description check at 319, which expects "1.20", shows that the version comes from the list
    // and not from the header.
    recipe.version = "1.10";
    return EffectFileFixtures::zd2(recipe);
}

QByteArray delay()
{
    EffectFileFixtures::Zd2 recipe;
    recipe.size = 6000; // two chunks of the pedal's reads
    recipe.name = "Delay";
    recipe.typeWord = "DELAY";
    recipe.effectIndex = 0x07000002;
    recipe.version = "1.00";
    return EffectFileFixtures::zd2(recipe);
}

// The picture stored beside LINESEL.ZD2 on the pedal; it shares the effect's base name, and the
// copy must land its bytes unchanged as LINESEL.ZIC.
QByteArray lineSelPicture()
{
    return EffectFileFixtures::zic(24, 32, 1, 0, 96, '\x55');
}

// Every file under DIR by its path relative to DIR, with its bytes.
QMap<QString, QByteArray> filesUnder(const QString &dir)
{
    QMap<QString, QByteArray> files;
    // Hidden and System make stray files count too, and Subdirectories makes a set-aside effect
    // show up under keys such as "<subfolder>/LINESEL.ZD2".
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // A file that cannot be opened is left out of the map without a failure.
        if (file.open(QIODevice::ReadOnly))
            files.insert(QDir(dir).relativeFilePath(path), file.readAll());
    }
    return files;
}

QJsonObject jsonOf(const QByteArray &bytes)
{
    // Bytes that are not a JSON object give an empty object, so the value() checks that follow
    // fail by comparison instead of crashing.
    return QJsonDocument::fromJson(bytes).object();
}

}

class TestPedalEffectsCopy : public QObject
{
    Q_OBJECT
    std::unique_ptr<LoopbackPedal> m_loopback;
    // Points at the pedal owned by m_loopback and is only valid while m_loopback lives, which is
    // why cleanup clears it before resetting the loopback.
    SimulatedPedal *m_pedal = nullptr;
    std::unique_ptr<QTemporaryDir> m_root;

    // Every copy goes here, and cleanup checks that the temporary root holds nothing but this
    // folder.
    QString folder() const { return m_root->path() + QStringLiteral("/effects"); }
    ThreadManager *threads() const { return ThreadManager::instance(); }
    // The ThreadManager instance is shared by every test function, so this is the report of the
    // most recent copy, whichever test ran it.
    QVariantMap report() const { return threads()->lastCopyReport(); }

    // Sets the two settings the copy reads: whether the ZD2 folder is read, and the folder as a
    // file URL. A null PATH removes the key, which is how the "no folder" case is made.
    void useFolder(bool read, const QString &path)
    {
        QSettings *settings = AppGlobalVariables::instance()->settings();
        settings->setValue("main/readEffectsZd2FromFolder", read);
        if (path.isNull())
            settings->remove("main/effectsZd2FolderPath");
        else
            settings->setValue("main/effectsZd2FolderPath", QUrl::fromLocalFile(path).toString());
    }

    // A G1 Four with two effects in its list (LINESEL.ZD2 with a picture, and
    // DLY_100.ZD2), the guard file and an empty file; EXTRA files besides.
    PedalFileSystem installPedal(const QMap<QString, QByteArray> &extra = {})
    {
        // plug returns a reference to the pedal the loopback keeps; only its address is held.
        m_pedal = &m_loopback->plug(DeviceManager::G1_Four);
        PedalFileSystem fs(PedalFileSystem::capacityPagesOf(DeviceManager::G1_Four));
        // The effect list names LINESEL.ZD2 and DLY_100.ZD2 only; GUARDZDL.ZT2 and EMPTY.BDL are
        // not ZD2 files and never appear in typicalCopy.
        fs.put("FLST_SEQ.ZT2", effectList());
        fs.put("LINESEL.ZD2", lineSel());
        fs.put("LINESEL.ZIC", lineSelPicture());
        fs.put("DLY_100.ZD2", delay());
        fs.put("GUARDZDL.ZT2", QByteArray(100, 'g'));
        fs.put("EMPTY.BDL", QByteArray());
        // EXTRA carries the hostile names and unreadable ZD2 files that later tests add next to
        // the two listed effects.
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            fs.put(it.key(), it.value());
        m_pedal->setFileSystem(fs);
        return fs;
    }

    static QByteArray effectList()
    {
        // The first entry's "1.20" is the version the copied description must carry, although
        // LineSel's header says 1.10.
        return PedalFileSystem::effectList(
            {{"LINESEL.ZD2", "1.20", 0x0A000001, 0, true}, {"DLY_100.ZD2", "1.00", 0x07000002, 7, true}});
    }

    // The folder's files after a copy of the typical pedal into an empty folder.
    static QStringList typicalCopy()
    {
        // Each listed effect gives its ZD2 file and a .json description, and LINESEL also its
        // picture; the order is QMap key order, where "DLY_100.ZD2" sorts before "DLY_100.json"
        // because 'Z' (0x5A) is below 'j' (0x6A).
        return {"DLY_100.ZD2", "DLY_100.json", "LINESEL.ZD2", "LINESEL.ZIC", "LINESEL.json"};
    }

    void put(const QString &relative, const QByteArray &bytes)
    {
        // A failing QVERIFY returns only from this helper, so the calling test goes on and fails
        // later on its own comparisons.
        QVERIFY(TestSupport::writeFile(folder() + QLatin1Char('/') + relative, bytes));
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<FileSystemFaults>();
        QVERIFY(LogCapture::enable());
        MidiTiming::setScale(0.05);
    }
    void init()
    {
        // init runs before every test function and every data row, so each gets a new empty folder
        // and a new loopback.
        m_root = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir(m_root->path()).mkdir("effects"));
        // Reading on and the folder set is the state every copy needs;
        // refusedBeforeThePedalIsContacted overrides it per row.
        useFolder(true, folder());
        m_loopback = std::make_unique<LoopbackPedal>();
    }
    void cleanup()
    {
        // The pointer is dropped first because the loopback being reset owns the pedal it points
        // at.
        m_pedal = nullptr;
        m_loopback.reset();
        // Nothing is ever written beside the folder.
        QCOMPARE(QDir(m_root->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"effects"});
        m_root.reset();
    }

    void copiesEffectFilesCompanionsAndDescriptions()
    {
        const PedalFileSystem before = installPedal();
        // The call blocks until the copy ends and returns Midi::ok or an error text.
        QCOMPARE(threads()->copyPedalEffectsToLibrary(), Midi::ok);

        const QMap<QString, QByteArray> files = filesUnder(folder());
        QCOMPARE(files.keys(), typicalCopy());
        QCOMPARE(files.value("LINESEL.ZD2"), lineSel());
        QCOMPARE(files.value("LINESEL.ZIC"), lineSelPicture());
        QCOMPARE(files.value("DLY_100.ZD2"), delay());
        // The list's version and identifier, the header's name and type, the name on the pedal.
        const QJsonObject lineSelSide = jsonOf(files.value("LINESEL.json"));
        QCOMPARE(lineSelSide.value("name").toString(), QStringLiteral("LineSel"));
        QCOMPARE(lineSelSide.value("inDeviceFileName").toString(), QStringLiteral("LINESEL.ZD2"));
        QCOMPARE(lineSelSide.value("version").toString(), QStringLiteral("1.20"));
        QCOMPARE(lineSelSide.value("effectIndex").toDouble(), double(0x0A000001));
        QCOMPARE(lineSelSide.value("effectIndexHex").toString(), QStringLiteral("0x0a000001"));
        QCOMPARE(lineSelSide.value("type").toString(), QStringLiteral("Dynamics"));
        const QJsonObject delaySide = jsonOf(files.value("DLY_100.json"));
        QCOMPARE(delaySide.value("inDeviceFileName").toString(), QStringLiteral("DLY_100.ZD2"));
        QCOMPARE(delaySide.value("type").toString(), QStringLiteral("Delay"));

        QCOMPARE(report().value("copied").toInt(), 2);
        QCOMPARE(report().value("alreadyThere").toInt(), 0);
        QCOMPARE(report().value("savedAside").toInt(), 0);
        // With nothing set aside, the report holds an empty aside path.
        QCOMPARE(report().value("asideFolder").toString(), QString());
        const QString summary = report().value("summary").toString();
        QVERIFY2(summary.contains(QDir::toNativeSeparators(folder())), qPrintable(summary));
        // ": 2." is how the summary gives the two copied effects.
        QVERIFY2(summary.contains(": 2."), qPrintable(summary));
        // The summary speaks of the next start only when something was copied;
        // copyingTwiceAddsNothing checks that it is absent when the count is 0.
        QVERIFY2(summary.contains("next start"), qPrintable(summary));

        // Only read: the pedal holds what it held.
        QCOMPARE(m_pedal->fileSystem().names(), before.names());
        // The pedal's counters show that no file was opened for writing and none was deleted.
        QCOMPARE(m_pedal->count("fsOpenWrite"), 0);
        QCOMPARE(m_pedal->count("fsDelete"), 0);
    }

    void progressNamesEachFile()
    {
        installPedal();
        QStringList messages;
        OperationProgress *progress = threads()->progress();
        // The lambda captures MESSAGES by reference, so it is disconnected at 352, before MESSAGES
        // goes out of scope, because PROGRESS belongs to the shared ThreadManager and outlives
        // this function.
        const QMetaObject::Connection seen =
            connect(progress, &OperationProgress::changed, this, [&] { messages << progress->message(); });
        progress->begin();
        QCOMPARE(threads()->copyPedalEffectsToLibrary(), Midi::ok);
        progress->end();
        disconnect(seen);
        // The numbering follows the effect list, with LINESEL.ZD2 first and DLY_100.ZD2 second,
        // out of two.
        QVERIFY2(messages.contains("Copying LINESEL.ZD2 (1 of 2)"), qPrintable(messages.join(" | ")));
        QVERIFY2(messages.contains("Copying DLY_100.ZD2 (2 of 2)"), qPrintable(messages.join(" | ")));
    }

    void filesAlreadyInTheFolder_data()
    {
        QTest::addColumn<QVariantMap>("existing"); // path under the folder -> bytes
        QTest::addColumn<int>("alreadyThere");
        QTest::addColumn<int>("aside");
        QTest::addColumn<QStringList>("addedToFolder"); // besides DLY_100's files

        // "MySel!!" has as many characters as "LineSel", so OTHER keeps LineSel's size and differs
        // only in content.
        const QByteArray other = QByteArray(lineSel()).replace("LineSel", "MySel!!");
        QTest::newRow("same effect") << QVariantMap{{"LINESEL.ZD2", lineSel()}, {"LINESEL.ZIC", lineSelPicture()}}
                                     << 1 << 0 << QStringList();
        QTest::newRow("same effect in a subfolder, small letters")
            << QVariantMap{{"mine/linesel.zd2", lineSel()}, {"mine/linesel.zic", lineSelPicture()}} << 1 << 0
            << QStringList();
        QTest::newRow("same effect with a description of the user's")
            << QVariantMap{{"LINESEL.ZD2", lineSel()}, {"LINESEL.ZIC", lineSelPicture()}, {"LINESEL.json", "{}"}}
            << 1 << 0 << QStringList();
        // An identical ZD2 without its picture is not counted as already there, yet it is not set
        // aside either: the picture and description are added next to the user's file, and copied
        // is 2 - 0 - 0 = 2.
        QTest::newRow("same effect without its picture") << QVariantMap{{"LINESEL.ZD2", lineSel()}} << 0 << 0
                                                         << QStringList{"LINESEL.ZIC", "LINESEL.json"};
        // A file of the user's with the effect's name but other bytes sends the pedal's effect
        // into a subfolder, also when the name differs only in case.
        QTest::newRow("other bytes under the name") << QVariantMap{{"LINESEL.ZD2", other}} << 0 << 1 << QStringList();
        QTest::newRow("other bytes under the name in small letters")
            << QVariantMap{{"linesel.zd2", other}} << 0 << 1 << QStringList();
        QTest::newRow("a picture of the user's") << QVariantMap{{"LINESEL.ZIC", QByteArray(40, 'p')}} << 0 << 1
                                                 << QStringList();
        QTest::newRow("a description of the user's") << QVariantMap{{"LINESEL.json", "{\"name\": \"Mine\"}"}} << 0 << 1
                                                     << QStringList();
        // A folder holding the effect's name blocks the file just as a file would, so the effect
        // is set aside.
        QTest::newRow("a folder of the name") << QVariantMap{{"LINESEL.ZD2/keep.txt", "x"}} << 0 << 1
                                              << QStringList();
    }

    void filesAlreadyInTheFolder()
    {
        // A file of the user's is never replaced: the same bytes are left as they are,
        // other bytes make the pedal's effect go, whole, into a subfolder of its own.
        QFETCH(QVariantMap, existing);
        QFETCH(int, alreadyThere);
        QFETCH(int, aside);
        QFETCH(QStringList, addedToFolder);
        for (auto it = existing.cbegin(); it != existing.cend(); ++it)
            put(it.key(), it.value().toByteArray());
        const QMap<QString, QByteArray> users = filesUnder(folder());
        installPedal();

        QCOMPARE(threads()->copyPedalEffectsToLibrary(), Midi::ok);

        QCOMPARE(report().value("alreadyThere").toInt(), alreadyThere);
        QCOMPARE(report().value("savedAside").toInt(), aside);
        // Each effect falls in exactly one of the three counts; for "same effect" that gives 2 - 1
        // - 0 = 1 copied, DLY_100.
        QCOMPARE(report().value("copied").toInt(), 2 - alreadyThere - aside);
        QMap<QString, QByteArray> files = filesUnder(folder());
        // take() checks that every file of the user's is unchanged and removes it, so the files
        // left are only those the copy added.
        for (auto it = users.cbegin(); it != users.cend(); ++it)
            QCOMPARE(files.take(it.key()), it.value());
        QStringList expected = addedToFolder + QStringList{"DLY_100.ZD2", "DLY_100.json"};
        const QString asideFolder = report().value("asideFolder").toString();
        if (aside) {
            // "<model> <date> <time>" in the folder, with the effect file, its picture and its description.
            QCOMPARE(QFileInfo(asideFolder).absolutePath(), QDir(folder()).absolutePath());
            QVERIFY2(QFileInfo(asideFolder).fileName().startsWith("G1 Four 20"), qPrintable(asideFolder));
            // filesUnder's keys use '/' on every platform, so the subfolder prefix is built the
            // same way.
            const QString sub = QFileInfo(asideFolder).fileName() + QLatin1Char('/');
            QCOMPARE(files.value(sub + "LINESEL.ZD2"), lineSel());
            QCOMPARE(files.value(sub + "LINESEL.ZIC"), lineSelPicture());
            QCOMPARE(jsonOf(files.value(sub + "LINESEL.json")).value("inDeviceFileName").toString(),
                     QStringLiteral("LINESEL.ZD2"));
            expected << sub + "LINESEL.ZD2" << sub + "LINESEL.ZIC" << sub + "LINESEL.json";
            QVERIFY(report().value("summary").toString().contains(QDir::toNativeSeparators(asideFolder)));
        } else {
            QCOMPARE(asideFolder, QString());
        }
        // EXPECTED is assembled out of key order, so both lists are sorted before comparing.
        expected.sort();
        QStringList names = files.keys();
        names.sort();
        QCOMPARE(names, expected);
        if (alreadyThere)
            QVERIFY2(report().value("summary").toString().contains("already there: 1"),
                     qPrintable(report().value("summary").toString()));
    }

    void copyingTwiceAddsNothing()
    {
        installPedal();
        QCOMPARE(threads()->copyPedalEffectsToLibrary(), Midi::ok);
        const QMap<QString, QByteArray> first = filesUnder(folder());
        QCOMPARE(threads()->copyPedalEffectsToLibrary(), Midi::ok);
        QCOMPARE(filesUnder(folder()), first);
        // On the second run both effects are found with the same bytes, so nothing is written and
        // both count as already there.
        QCOMPARE(report().value("alreadyThere").toInt(), 2);
        QCOMPARE(report().value("copied").toInt(), 0);
        QVERIFY(!report().value("summary").toString().contains("next start"));
    }

    void effectSetAsideIsFoundTheNextTime()
    {
        // The second copy finds the effect in the subfolder of the first: no second subfolder.
        put("LINESEL.ZD2", QByteArray(lineSel()).replace("LineSel", "MySel!!"));
        installPedal();
        QCOMPARE(threads()->copyPedalEffectsToLibrary(), Midi::ok);
        QCOMPARE(report().value("savedAside").toInt(), 1);
        const QMap<QString, QByteArray> first = filesUnder(folder());
        QCOMPARE(threads()->copyPedalEffectsToLibrary(), Midi::ok);
        QCOMPARE(report().value("alreadyThere").toInt(), 2);
        QCOMPARE(report().value("savedAside").toInt(), 0);
        QCOMPARE(filesUnder(folder()), first);
        // The first run made one subfolder; the second finds LINESEL there and makes no other.
        QCOMPARE(QDir(folder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
    }

    void hostileNamesAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown"); // empty: the whole listing is refused as malformed
        QTest::newRow("up a folder") << "../EVIL.ZD2" << "../EVIL.ZD2";
        QTest::newRow("into a folder") << "A/EVIL.ZD2" << "A/EVIL.ZD2";
        QTest::newRow("back slash") << "..\\EVIL.ZD2" << "..\\EVIL.ZD2";
        QTest::newRow("the folder above") << ".." << "..";
        QTest::newRow("a drive") << "C:EVIL.ZD2" << "C:EVIL.ZD2";
        // The entry's name field holds 12 characters.
        QTest::newRow("too long") << "EVILEFFECT.ZD2" << "EVILEFFECT.Z";
        QTest::newRow("companion up a folder") << "../LINESEL.ZIC" << "../LINESEL.Z";
        // For these three rows the pedal's whole listing is rejected, so the copy stops before any
        // file.
        QTest::newRow("control character") << "EV\tIL.ZD2" << "";
        QTest::newRow("line break") << "EVIL\n.ZD2" << "";
        QTest::newRow("space") << "EV IL.ZD2" << "";
    }

    void hostileNamesAreRefused()
    {
        // Such a name is never a path: it is left on the pedal and named in the report.
        QFETCH(QString, name);
        QFETCH(QString, shown);
        // The hostile entry holds LineSel's bytes, so if it were treated as a path, a file would
        // appear outside the folder, and cleanup's check of the root would catch it.
        const PedalFileSystem before = installPedal({{name, lineSel()}});
        const QString result = threads()->copyPedalEffectsToLibrary();
        // Refused or not, the pedal keeps every file it had.
        QCOMPARE(m_pedal->fileSystem().names(), before.names());
        if (shown.isEmpty()) {
            QVERIFY2(result.contains("malformed reply") && result.contains("nothing was copied"), qPrintable(result));
            QVERIFY(filesUnder(folder()).isEmpty());
            return;
        }
        QCOMPARE(result, Midi::ok);
        QCOMPARE(filesUnder(folder()).keys(), typicalCopy());
        // In the "companion up a folder" row the hostile entry holds effect bytes, so finding the
        // real picture here shows it did not overwrite LINESEL.ZIC.
        QCOMPARE(filesUnder(folder()).value("LINESEL.ZIC"), lineSelPicture());
        // The report gives the name as it came from the pedal, cut to 12 characters.
        QCOMPARE(report().value("refusedNames").toStringList(), QStringList{shown});
        QCOMPARE(report().value("copied").toInt(), 2);
        QVERIFY2(report().value("summary").toString().contains(shown), qPrintable(report().value("summary").toString()));
    }

    void notEffectFilesAreLeftOut()
    {
        // A ZD2 name whose bytes the library cannot read as an effect would only clutter the folder.
        installPedal({{"GARBLED.ZD2", QByteArray(3000, 'x')}, {"lower.zd2", QByteArray(100, 'l')}});
        QCOMPARE(threads()->copyPedalEffectsToLibrary(), Midi::ok);
        QCOMPARE(filesUnder(folder()).keys(), typicalCopy());
        QCOMPARE(report().value("unreadable").toStringList(), (QStringList{"GARBLED.ZD2", "lower.zd2"}));
        // The summary names the unreadable files in listing order, joined by ", ".
        QVERIFY(report().value("summary").toString().contains("GARBLED.ZD2, lower.zd2"));
    }

    void readFailures_data()
    {
        QTest::addColumn<FileSystemFaults>("faults");
        QTest::addColumn<QString>("result");      // a part of the result text
        QTest::addColumn<QStringList>("saved");   // the folder's files afterwards
        QTest::addColumn<bool>("withList");       // the pedal holds its effect list

        FileSystemFaults notFound;
        notFound.notFound = QStringList{"DLY_100.ZD2"};
        // LINESEL is copied first, so its three files are whole when DLY_100 is not found.
        QTest::newRow("second effect not found")
            << notFound << "Copying stopped at DLY_100.ZD2" << QStringList{"LINESEL.ZD2", "LINESEL.ZIC", "LINESEL.json"} << true;
        FileSystemFaults picture;
        picture.notFound = QStringList{"LINESEL.ZIC"};
        // A companion that cannot be read stops the copy without keeping LINESEL.ZD2 either: an
        // effect is saved only together with its picture.
        QTest::newRow("picture not found") << picture << "Copying stopped at LINESEL.ZIC" << QStringList() << true;
        FileSystemFaults shortFile;
        // DLY_100.ZD2 holds 6000 bytes, and the pedal reports the end of the file after 4000 of
        // them.
        shortFile.endOfFileAfter.insert("DLY_100.ZD2", 4000);
        QTest::newRow("second effect ends early")
            << shortFile << "Copying stopped at DLY_100.ZD2" << QStringList{"LINESEL.ZD2", "LINESEL.ZIC", "LINESEL.json"} << true;
        FileSystemFaults silent;
        // The chunk count starts anew with each file: DLY_100.ZD2 has 12 chunks of 512 bytes,
        // LINESEL.ZD2 four (the effect list more than 12, so the pedal has none here).
        silent.silentAfterChunks = 6;
        QTest::newRow("pedal falls silent in the second effect")
            << silent << "Copying stopped at DLY_100.ZD2" << QStringList{"LINESEL.ZD2", "LINESEL.ZIC", "LINESEL.json"}
            << false;
        FileSystemFaults list;
        list.notFound = QStringList{"FLST_SEQ.ZT2"};
        // Without the effect list, no effect file is read at all.
        QTest::newRow("effect list unreadable") << list << "effect list could not be read" << QStringList() << true;
        FileSystemFaults endless;
        endless.endlessListing = true;
        // A listing that never ends is given up and nothing is copied.
        QTest::newRow("endless listing") << endless << "list of files could not be read" << QStringList() << true;
    }

    void readFailures()
    {
        // What was saved before the failure is whole; nothing else, not even a part of a file.
        QFETCH(FileSystemFaults, faults);
        QFETCH(QString, result);
        QFETCH(QStringList, saved);
        QFETCH(bool, withList);
        installPedal();
        if (!withList) {
            PedalFileSystem fs = m_pedal->fileSystem();
            // The "pedal falls silent" row runs without the effect list, which by itself would
            // pass the six-chunk limit.
            fs.remove("FLST_SEQ.ZT2");
            m_pedal->setFileSystem(fs);
        }
        // The faults are set after the files are installed, so they only affect the copy's reads.
        m_pedal->setFileSystemFaults(faults);
        const QString text = threads()->copyPedalEffectsToLibrary();
        QVERIFY2(text.contains(result), qPrintable(text));
        const QMap<QString, QByteArray> files = filesUnder(folder());
        QCOMPARE(files.keys(), saved);
        if (!saved.isEmpty()) {
            QCOMPARE(files.value("LINESEL.ZD2"), lineSel());
            QCOMPARE(files.value("LINESEL.ZIC"), lineSelPicture());
            // Only the effect finished before the failure counts, and the text gives the folder it
            // went to.
            QVERIFY2(text.contains("Effects copied before it: 1, whole in " + folder()), qPrintable(text));
        }
        // When a copy stops part-way, the report's summary is exactly the text returned.
        if (text.contains("stopped"))
            QCOMPARE(report().value("summary").toString(), text);
    }

    void refusedBeforeThePedalIsContacted_data()
    {
        // The model is kept as an int and turned back into DeviceManager::DeviceNumber at 594.
        QTest::addColumn<int>("model");
        QTest::addColumn<bool>("updateMode");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("path"); // "<folder>": the test's folder; null: none set
        QTest::addColumn<QString>("result");
        QTest::newRow("first-generation pedal") << int(DeviceManager::G1on) << false << true << "<folder>"
                                                << "use ZD2 effects";
        QTest::newRow("update mode") << int(DeviceManager::G1_Four) << true << true << "<folder>"
                                     << "firmware-update mode";
        QTest::newRow("no folder") << int(DeviceManager::G1_Four) << false << true << QString()
                                   << "choose its folder first";
        QTest::newRow("reading the folder off") << int(DeviceManager::G1_Four) << false << false << "<folder>"
                                                << "Turn on \"Read ZD2 effects\"";
        QTest::newRow("folder gone") << int(DeviceManager::G1_Four) << false << true << "<folder>/gone"
                                     << "is not there; choose it again";
    }

    void refusedBeforeThePedalIsContacted()
    {
        QFETCH(int, model);
        QFETCH(bool, updateMode);
        QFETCH(bool, read);
        QFETCH(QString, path);
        QFETCH(QString, result);
        // replace() works in place, so a copy of PATH is changed; a null PATH stays null, so
        // useFolder removes the folder setting.
        useFolder(read, path.isNull() ? QString() : QString(path).replace("<folder>", folder()));
        m_pedal = &m_loopback->plug(DeviceManager::DeviceNumber(model),
                                    updateMode ? SimulatedPedal::Mode::FirmwareUpdate : SimulatedPedal::Mode::Normal);
        // The pedal is given an effect file, so the checks below fail if the copy contacts it
        // despite the refusal.
        installPedalFiles();
        const QString text = threads()->copyPedalEffectsToLibrary();
        QVERIFY2(text.contains(result), qPrintable(text));
        // A refusal happens before any request reaches the pedal, not even an identity request.
        QCOMPARE(m_pedal->counters().requests, 0);
        // After the copies of earlier test functions this report is only empty if a refused copy
        // leaves it empty.
        QVERIFY(report().isEmpty());
        QVERIFY(filesUnder(folder()).isEmpty());
    }

    void demoFilesAreCopiedMarked()
    {
        // The simulator's demo effects may go to the folder: they keep their marker.
        installPedal();
        PedalFileSystem fs = m_pedal->fileSystem();
        QByteArray marked = lineSel();
        // The last 16 bytes of the effect are replaced with the demo marker block, and the copy
        // must keep them byte for byte.
        marked.replace(marked.size() - 16, 16, DemoMarker::block());
        fs.put("LINESEL.ZD2", marked);
        m_pedal->setFileSystem(fs);
        QCOMPARE(threads()->copyPedalEffectsToLibrary(), Midi::ok);
        QCOMPARE(filesUnder(folder()).value("LINESEL.ZD2"), marked);
    }

private:
    void installPedalFiles()
    {
        // A pedal with one effect file and no effect list, enough for the refusal cases, where
        // nothing should be read.
        PedalFileSystem fs(4000);
        fs.put("LINESEL.ZD2", lineSel());
        m_pedal->setFileSystem(fs);
    }
};

// Runs the tests under a QCoreApplication with no GUI; the .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestPedalEffectsCopy)
#include "tst_pedaleffectscopy.moc"

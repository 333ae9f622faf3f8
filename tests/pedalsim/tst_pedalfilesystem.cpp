// The simulated pedal's file system: factory state, page accounting and its
// memory in the state folder.
#include "midi/EffectListRecords.h"
#include "FactoryEffects.h"
#include "PedalFileSystem.h"
#include "PedalPatchStore.h"
#include "PedalStateFolder.h"
#include "SimulatedPedal.h"

#include <QTemporaryDir>
#include <QtTest>

class TestPedalFileSystem : public QObject
{
    Q_OBJECT
private slots:
    void factoryState()
    {
        const PedalFileSystem g1x = PedalFileSystem::factory(*PedalModels::byName("G1X Four"));
        // The asserted values pin the factory image: 766 pages of capacity for the G1X Four and
        // 1696 for the G3n, with FLST_SEQ.ZT2 as the first name and 8502 bytes long.
        QCOMPARE(g1x.capacityPages(), 766u);
        QCOMPARE(g1x.names().first(), QStringLiteral("FLST_SEQ.ZT2"));
        QCOMPARE(g1x.file("FLST_SEQ.ZT2").size(), 8502);
        QVERIFY(g1x.count() > 2);
        QCOMPARE(PedalFileSystem::factory(*PedalModels::byName("G3n")).capacityPages(), 1696u);
        // First-generation pedals keep no readable files.
        QCOMPARE(PedalFileSystem::factory(*PedalModels::byName("MS-50G")).count(), 0);
    }

    // Every model leaves the factory with its factory effects: a second-generation
    // pedal holds their files, named in use by its effect list with their identifiers
    // and versions; a first-generation pedal has them installed. Only the MS Plus
    // models, which the built-in library has nothing for, come without.
    void factoryEffectsOfEveryModel_data()
    {
        // Rows carry the model number rather than the model itself, and the test finds the model
        // again with byNumber.
        QTest::addColumn<int>("number");
        for (const PedalModel &model : PedalModels::all())
            QTest::newRow(qPrintable(model.name)) << model.number;
    }
    void factoryEffectsOfEveryModel()
    {
        QFETCH(int, number);
        const PedalModel &model = *PedalModels::byNumber(number);
        const QVector<FactoryEffects::Effect> effects = FactoryEffects::of(model);
        // A client name containing "Plus" must go with an empty effect set, and an empty set must
        // go with such a name, since the comparison holds both ways.
        const bool msPlus = model.clientName.contains("Plus");
        QCOMPARE(effects.isEmpty(), msPlus);
        QVERIFY(effects.size() <= FactoryEffects::perPedal);
        QSet<quint32> ids;
        for (const FactoryEffects::Effect &effect : effects) {
            // Identifiers must be non-zero and unique. The set built here is also the exact set
            // that a first-generation pedal must report as installed.
            QVERIFY2(effect.id != 0 && !ids.contains(effect.id), qPrintable(effect.name));
            ids.insert(effect.id);
            QVERIFY(!effect.bytes.isEmpty());
        }

        const PedalFileSystem fs = PedalFileSystem::factory(model);
        const PedalPatchStore store = PedalPatchStore::factory(model);
        // Model numbers below 9 are taken as first generation here: the pedal has no files at all,
        // and its effects count as installed in the patch store instead.
        if (number < 9) {
            QCOMPARE(fs.count(), 0);
            QCOMPARE(store.installedEffects, ids);
            return;
        }
        QVERIFY(store.installedEffects.isEmpty());
        // fs.names() is compared in order below, so the expected list starts with the two fixed
        // files and then follows the order that FactoryEffects::of gives.
        QStringList names = {"FLST_SEQ.ZT2", "GUARDZDL.ZT2"};
        for (const FactoryEffects::Effect &effect : effects) {
            names << effect.inDeviceFileName;
            QCOMPARE(fs.file(effect.inDeviceFileName), effect.bytes);
        }
        QCOMPARE(fs.names(), names);
        QVERIFY(fs.usedPages() < fs.capacityPages());

        const QByteArray listBytes = fs.file("FLST_SEQ.ZT2");
        // The list is parsed over its full length, and on failure the parser's problems are
        // printed one per line.
        const EffectListRecords::List list = EffectListRecords::parse(listBytes, listBytes.size());
        QVERIFY2(list.trusted(), qPrintable(list.problems.join('\n')));
        QStringList listed;
        for (const EffectListRecords::Entry &entry : list.entries) {
            // Built-in entries are skipped. Each other entry must be in use and match a factory
            // effect by its in-device name, with the same identifier and version, and with the
            // type number as its group key.
            if (EffectListRecords::isBuiltInEntry(entry.name))
                continue;
            QVERIFY(entry.inUse);
            const auto effect = std::find_if(effects.begin(), effects.end(), [&entry](const FactoryEffects::Effect &e) {
                return e.inDeviceFileName == entry.name;
            });
            QVERIFY2(effect != effects.end(), qPrintable(entry.name));
            QCOMPARE(entry.id, effect->id);
            QCOMPARE(entry.version, effect->version);
            QCOMPARE(entry.groupKey, effect->typeNumber);
            listed << entry.name;
        }
        // The list may name the effects in any order, so both sides are sorted. mid(2) drops the
        // two fixed files, and the equality also rules out a missing or doubled entry.
        listed.sort();
        QStringList expected = names.mid(2);
        expected.sort();
        QCOMPARE(listed, expected);
    }

    void pageAccounting()
    {
        // Three pages. The checks below show that a page holds 4090 bytes: 4091 bytes take two
        // pages, and the one free page left takes 4090 bytes but not 4091.
        PedalFileSystem fs(3);
        fs.put("A.ZD2", QByteArray(4091, 'a'));
        QCOMPARE(fs.usedPages(), 2u);
        QCOMPARE(fs.freePages(), 1u);
        QVERIFY(fs.fits("B.ZD2", 4090));
        QVERIFY(!fs.fits("B.ZD2", 4091));
        // Replacing an existing file counts that file's own two pages as free, so 3 × 4090 bytes
        // fill the three pages exactly.
        QVERIFY(fs.fits("A.ZD2", 3 * 4090));
        // An empty file takes no page but still appears among the names.
        fs.put("EMPTY.BDL", QByteArray());
        QCOMPARE(fs.usedPages(), 2u);
        // remove reports whether the name was there: true the first time, false the second.
        QVERIFY(fs.remove("A.ZD2"));
        QVERIFY(!fs.remove("A.ZD2"));
        QCOMPARE(fs.names(), QStringList{"EMPTY.BDL"});
    }

    void keptInTheStateFolder()
    {
        QTemporaryDir dir;
        const PedalStateFolder state(dir.path());
        // A folder with nothing saved yet gives no file system at all, rather than an empty one.
        QVERIFY(!state.loadFileSystem());
        PedalFileSystem fs(10);
        // The explicit length keeps the leading zero byte. The name with a parent-directory part
        // and a space checks that names are kept only as data.
        fs.put("../ODD NAME", QByteArray("\x00\xFF\x80", 3));
        fs.put("B.ZD2", QByteArray(5000, 'b'));
        QVERIFY(state.saveFileSystem(fs));
        const std::optional<PedalFileSystem> back = state.loadFileSystem();
        QVERIFY(back);
        // The round trip keeps the capacity, the names and each file's bytes.
        QCOMPARE(back->capacityPages(), 10u);
        QCOMPARE(back->names(), fs.names());
        QCOMPARE(back->file("../ODD NAME"), fs.file("../ODD NAME"));
        QCOMPARE(back->file("B.ZD2"), fs.file("B.ZD2"));
        // Names never become paths: the folder holds only its two state files at most.
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).size() <= 2);
    }

    void everyChangeReachesTheObserver()
    {
        SimulatedPedal pedal(*PedalModels::byName("G1 Four"));
        int changes = 0;
        pedal.setFileSystemObserver([&changes](const PedalFileSystem &) { ++changes; });
        const QString name = pedal.fileSystem().names().last();
        // A file-system request naming the pedal's last file, zero-terminated before F7. The
        // checks below show that it removes that file.
        MidiMessage remove = {0xF0, 0x52, 0x00, 0x6E, 0x60, 0x24};
        for (const char c : name.toLatin1())
            remove.push_back(static_cast<unsigned char>(c));
        remove.push_back(0x00);
        remove.push_back(0xF7);
        // One reply, exactly one observer call, and the file is gone.
        QCOMPARE(pedal.receive(remove).size(), std::size_t(1));
        QCOMPARE(changes, 1);
        QVERIFY(!pedal.fileSystem().contains(name));
    }
};

QTEST_GUILESS_MAIN(TestPedalFileSystem)
#include "tst_pedalfilesystem.moc"

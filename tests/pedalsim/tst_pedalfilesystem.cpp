// The simulated pedal's file system: factory state, page accounting and its
// memory in the state folder.
#include "PedalFileSystem.h"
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
        QCOMPARE(g1x.capacityPages(), 766u);
        QCOMPARE(g1x.names().first(), QStringLiteral("FLST_SEQ.ZT2"));
        QCOMPARE(g1x.file("FLST_SEQ.ZT2").size(), 8502);
        QVERIFY(g1x.count() > 2);
        QCOMPARE(PedalFileSystem::factory(*PedalModels::byName("G3n")).capacityPages(), 1696u);
        // First-generation pedals keep no readable files.
        QCOMPARE(PedalFileSystem::factory(*PedalModels::byName("MS-50G")).count(), 0);
    }

    void pageAccounting()
    {
        PedalFileSystem fs(3);
        fs.put("A.ZD2", QByteArray(4091, 'a'));
        QCOMPARE(fs.usedPages(), 2u);
        QCOMPARE(fs.freePages(), 1u);
        QVERIFY(fs.fits("B.ZD2", 4090));
        QVERIFY(!fs.fits("B.ZD2", 4091));
        QVERIFY(fs.fits("A.ZD2", 3 * 4090));
        fs.put("EMPTY.BDL", QByteArray());
        QCOMPARE(fs.usedPages(), 2u);
        QVERIFY(fs.remove("A.ZD2"));
        QVERIFY(!fs.remove("A.ZD2"));
        QCOMPARE(fs.names(), QStringList{"EMPTY.BDL"});
    }

    void keptInTheStateFolder()
    {
        QTemporaryDir dir;
        const PedalStateFolder state(dir.path());
        QVERIFY(!state.loadFileSystem());
        PedalFileSystem fs(10);
        fs.put("../ODD NAME", QByteArray("\x00\xFF\x80", 3));
        fs.put("B.ZD2", QByteArray(5000, 'b'));
        QVERIFY(state.saveFileSystem(fs));
        const std::optional<PedalFileSystem> back = state.loadFileSystem();
        QVERIFY(back);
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
        const MidiMessage remove = {0xF0, 0x52, 0x00, 0x6E, 0x60, 0x24, 'O', 'D', '.', 'Z', 'D', '2', 0x00, 0xF7};
        QCOMPARE(pedal.receive(remove).size(), std::size_t(1));
        QCOMPARE(changes, 1);
        QVERIFY(!pedal.fileSystem().contains("OD.ZD2"));
    }
};

QTEST_GUILESS_MAIN(TestPedalFileSystem)
#include "tst_pedalfilesystem.moc"

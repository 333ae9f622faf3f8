// Effects copied from one pedal into the user's ZD2 folder become library effects
// at the next start and go to a pedal of a sibling model; the simulator's demo
// effects among them stay refused for real pedals. The copy runs before the
// library is first built, as it would in the session before the next start.
#include "app/AppGlobalVariables.h"
#include "device/DeviceManager.h"
#include "library/DemoMarker.h"
#include "library/Effect.h"
#include "library/EffectFile.h"
#include "library/LibraryTables.h"
#include "midi/Midi.h"
#include "midi/MidiTiming.h"
#include "models/EffectManager.h"
#include "models/EffectModel.h"
#include "operations/ThreadManager.h"
#include "EffectFileFixtures.h"
#include "logcapture.h"
#include "loopbackpedal.h"
#include "testsupport.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace {

QByteArray lineSel()
{
    EffectFileFixtures::Zd2 recipe;
    recipe.name = "LineSel";
    recipe.typeWord = "DYNAMICS";
    recipe.effectIndex = 0x0A000001;
    return EffectFileFixtures::zd2(recipe);
}

QByteArray lineSelPicture()
{
    return EffectFileFixtures::zic(24, 32, 1, 0, 96, '\x55');
}

// A delay of the simulator's demo library: it carries the marker.
QByteArray demoDelay()
{
    EffectFileFixtures::Zd2 recipe;
    recipe.size = 6000;
    recipe.name = "DemoDelay";
    recipe.typeWord = "DELAY";
    recipe.effectIndex = 0x07000002;
    QByteArray bytes = EffectFileFixtures::zd2(recipe);
    return bytes.replace(bytes.size() - 16, 16, DemoMarker::block());
}

}

class TestCopiedEffectsInLibrary : public QObject
{
    Q_OBJECT
    std::unique_ptr<LoopbackPedal> m_loopback;
    SimulatedPedal *m_pedal = nullptr;
    QTemporaryDir m_folder;

    EffectModel *model() const { return EffectManager::instance()->effectModel(); }
    ThreadManager *threads() const { return ThreadManager::instance(); }

    // The library's row of the effect from the folder named NAME; -1 when none.
    int folderRow(const QString &name) const
    {
        for (int row = 0; row < model()->rowCount(); ++row) {
            const Effect *effect = model()->effect(row);
            if (effect->name() == name && effect->devicesContain() == QStringList{LibraryTables::fromFolderName()})
                return row;
        }
        return -1;
    }

    // A G1X Four (a sibling of the G1 Four the effects came from) holding only an empty effect list.
    void plugSibling(bool posesAsRealPedal)
    {
        m_pedal = &m_loopback->plug(DeviceManager::G1X_Four);
        PedalFileSystem fs(PedalFileSystem::capacityPagesOf(DeviceManager::G1X_Four));
        fs.put("FLST_SEQ.ZT2", PedalFileSystem::effectList({}));
        m_pedal->setFileSystem(fs);
        SimulatedPedal::Faults faults;
        faults.posesAsRealPedal = posesAsRealPedal;
        m_pedal->setFaults(faults);
        QCOMPARE(threads()->readInstalledEffects(), Midi::ok);
        for (int row = 0; row < model()->rowCount(); ++row)
            if (model()->effect(row)->checked())
                QVERIFY(model()->setData(model()->index(row), false, EffectModel::CheckedRole));
    }

    void check(const QString &name)
    {
        const int row = folderRow(name);
        QVERIFY2(row >= 0, qPrintable(name));
        QVERIFY(model()->setData(model()->index(row), true, EffectModel::CheckedRole));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(LogCapture::enable());
        QVERIFY(TestSupport::mountDataFiles());
        MidiTiming::setScale(0.05);
        QVERIFY(m_folder.isValid());
        QSettings *settings = AppGlobalVariables::instance()->settings();
        settings->setValue("main/readEffectsZd2FromFolder", true);
        settings->setValue("main/effectsZd2FolderPath", QUrl::fromLocalFile(m_folder.path()).toString());
        settings->setValue("main/effectsZd2PreferLoadFromFolder", false);
        m_loopback = std::make_unique<LoopbackPedal>();

        // Copied from a G1 Four, before the library is built.
        m_pedal = &m_loopback->plug(DeviceManager::G1_Four);
        PedalFileSystem fs(PedalFileSystem::capacityPagesOf(DeviceManager::G1_Four));
        fs.put("FLST_SEQ.ZT2", PedalFileSystem::effectList({{"LINESEL.ZD2", "1.10", 0x0A000001, 0, true},
                                                            {"DLY_100.ZD2", "1.10", 0x07000002, 7, true}}));
        fs.put("LINESEL.ZD2", lineSel());
        fs.put("LINESEL.ZIC", lineSelPicture());
        fs.put("DLY_100.ZD2", demoDelay());
        m_pedal->setFileSystem(fs);
        QCOMPARE(threads()->copyPedalEffectsToLibrary(), Midi::ok);
        QCOMPARE(threads()->lastCopyReport().value("copied").toInt(), 2);
    }
    void cleanupTestCase()
    {
        m_pedal = nullptr;
        m_loopback.reset();
    }

    void copiedEffectsAreLibraryEffects()
    {
        // The start reads the folder: both effects, under the names they had on the pedal.
        const int lineSelRow = folderRow("LineSel");
        const int delayRow = folderRow("DemoDelay");
        QVERIFY(lineSelRow >= 0);
        QVERIFY(delayRow >= 0);
        const EffectFile *lineSelFile = model()->effect(lineSelRow)->currentEffectFile();
        QCOMPARE(lineSelFile->inDeviceFileName(), QStringLiteral("LINESEL.ZD2"));
        // The picture the pedal keeps beside the effect is the library's picture of it.
        QCOMPARE(lineSelFile->zicFile(), m_folder.filePath("LINESEL.ZIC"));
        QVERIFY(model()->effect(lineSelRow)->iconFileUrl().startsWith("data:image/png;base64,"));
        QCOMPARE(model()->effect(lineSelRow)->type(), QStringLiteral("Dynamics"));
        // Without its description the version-like "_100" would fall away from the name.
        QCOMPARE(model()->effect(delayRow)->currentEffectFile()->inDeviceFileName(), QStringLiteral("DLY_100.ZD2"));
        QCOMPARE(model()->effect(delayRow)->currentEffectFile()->effectIndex(), 0x07000002u);
    }

    void copiedEffectsGoToASiblingModel()
    {
        plugSibling(false);
        check("LineSel");
        check("DemoDelay");
        QCOMPARE(threads()->writeEffects(), Midi::ok);
        const PedalFileSystem fs = m_pedal->fileSystem();
        QCOMPARE(fs.file("LINESEL.ZD2"), lineSel());
        QCOMPARE(fs.file("DLY_100.ZD2"), demoDelay());
        const QByteArray list = fs.file("FLST_SEQ.ZT2");
        QVERIFY(list.contains("LINESEL.ZD2"));
        QVERIFY(list.contains("DLY_100.ZD2"));
    }

    void demoEffectsStayRefusedForRealPedals()
    {
        // The copy kept the marker: the write guard still tells the demo effect apart.
        plugSibling(true);
        check("DemoDelay");
        const PedalFileSystem before = m_pedal->fileSystem();
        const QString result = threads()->writeEffects();
        QVERIFY2(result.contains("demonstration library"), qPrintable(result));
        QCOMPARE(m_pedal->fileSystem().names(), before.names());

        // The user's own effect goes to a real pedal as any other.
        plugSibling(true);
        check("LineSel");
        QCOMPARE(threads()->writeEffects(), Midi::ok);
        QCOMPARE(m_pedal->fileSystem().file("LINESEL.ZD2"), lineSel());
        QVERIFY(!m_pedal->fileSystem().contains("DLY_100.ZD2"));
    }
};

QTEST_GUILESS_MAIN(TestCopiedEffectsInLibrary)
#include "tst_copiedeffectsinlibrary.moc"

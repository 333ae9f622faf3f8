// Import, write and import again over the real MIDI path at real timing: the
// simulator program on virtual JACK ports, keeping its file system in its state
// folder across a restart.
#include "AppGlobalVaribles.h"
#include "DeviceManager.h"
#include "Effect.h"
#include "EffectManager.h"
#include "EffectModel.h"
#include "Midi.h"
#include "ThreadManager.h"
#include "jackfixture.h"
#include "libraryonpedal.h"
#include "testsupport.h"

#include <QTemporaryDir>
#include <QtTest>

class TestEffectsJack : public QObject
{
    Q_OBJECT
    JackServer m_jack;

    EffectModel *model() const { return EffectManager::instance()->effectModel(); }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY(TestSupport::mountDataFiles());
        QVERIFY2(m_jack.start(&error), qPrintable(error));
        QVERIFY(model());
        AppGlobalVaribles::instance()->setCurrentDeviceIndex(DeviceManager::G1_Four);
        AppGlobalVaribles::instance()->setIsNormalMode(true);
    }
    void cleanupTestCase()
    {
        m_jack.stop();
    }

    void selectionSurvivesARestartOfThePedal()
    {
        QTemporaryDir state;
        const QStringList arguments = {"--model", "G1 Four", "--mode", "normal", "--state-dir", state.path()};
        ThreadManager threads;
        QString error;
        const QVector<int> rows = LibraryOnPedal::availableRows(2);
        {
            PedalSimProcess pedal;
            QVERIFY2(pedal.start(arguments, &error), qPrintable(error));
            QCOMPARE(threads.readInstalledEffects(), Midi::ok);
            for (int row : rows)
                QVERIFY(model()->setData(model()->index(row), true, EffectModel::CheckedRole));
            QCOMPARE(threads.writeEffects(), Midi::ok);
            pedal.stop();
        }
        model()->setData(model()->index(rows[0]), false, EffectModel::CheckedRole);
        PedalSimProcess pedal;
        QVERIFY2(pedal.start(arguments, &error), qPrintable(error));
        QCOMPARE(threads.readInstalledEffects(), Midi::ok);
        QCOMPARE(LibraryOnPedal::checkedRows(), rows);
        for (int row : rows)
            QCOMPARE(model()->effect(row)->action(), Effect::NoneAction);
    }
};

QTEST_GUILESS_MAIN(TestEffectsJack)
#include "tst_effectsjack.moc"

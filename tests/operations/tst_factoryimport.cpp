// A simulated pedal fresh from the factory, of every model, against the built-in
// library: its effects are library effects the program recognises, and the first
// import keeps every one of them and marks them installed.
#include "app/AppGlobalVariables.h"
#include "device/DeviceManager.h"
#include "library/Effect.h"
#include "library/EffectFile.h"
#include "models/EffectManager.h"
#include "models/EffectModel.h"
#include "FactoryEffects.h"
#include "midi/Midi.h"
#include "midi/MidiTiming.h"
#include "operations/ThreadManager.h"
#include "libraryonpedal.h"
#include "loopbackpedal.h"
#include "testsupport.h"

#include <QtTest>

#include <algorithm>

class TestFactoryImport : public QObject
{
    Q_OBJECT
    std::unique_ptr<LoopbackPedal> m_loopback;

    EffectManager *library() const { return EffectManager::instance(); }
    EffectModel *model() const { return library()->effectModel(); }

    // The row the import attributes a pedal file to: by its in-device name and by its
    // identifier, as the import looks them up; -1 when the two disagree or either is unknown.
    int rowOf(const FactoryEffects::Effect &effect) const
    {
        const int byName = library()->effectInDeviceFileNameHash()->value(effect.inDeviceFileName, -1);
        const int byId = library()->effectIndexHash()->value(effect.id, -1);
        return byName == byId ? byName : -1;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(TestSupport::mountDataFiles());
        MidiTiming::setScale(0.05);
        // Settings as a new user has them.
        AppGlobalVariables::instance()->setWriteShrinkedEffects(true);
        AppGlobalVariables::instance()->setCheckForNewerVersionOfEffects(true);
        AppGlobalVariables::instance()->setCheckForSmallerSizeEffects(true);
        QVERIFY(model());
    }
    void init() { m_loopback = std::make_unique<LoopbackPedal>(); }
    void cleanup() { m_loopback.reset(); }

    void everyModel_data()
    {
        QTest::addColumn<int>("number");
        for (const PedalModel &pedal : PedalModels::all())
            QTest::newRow(qPrintable(pedal.name)) << pedal.number;
    }
    void everyModel()
    {
        QFETCH(int, number);
        SimulatedPedal &pedal = m_loopback->plug(DeviceManager::DeviceNumber(number));
        // As the effects frame does when the selected model changes: each effect takes the model's file.
        library()->recountCheckedEffectsPageSize();
        const QVector<FactoryEffects::Effect> effects = FactoryEffects::of(pedal.model());

        // Known to the library of this model, in the very file the program would pick for it.
        QVector<int> rows;
        for (const FactoryEffects::Effect &effect : effects) {
            const int row = rowOf(effect);
            QVERIFY2(row >= 0, qPrintable(effect.inDeviceFileName));
            const Effect *libraryEffect = model()->effect(row);
            QCOMPARE(libraryEffect->name(), effect.name);
            QVERIFY(libraryEffect->available());
            const EffectFile *file = libraryEffect->currentEffectFile();
            QVERIFY(file);
            QCOMPARE(file->inDeviceFileName(), effect.inDeviceFileName);
            QCOMPARE(file->effectIndex(), effect.id);
            QCOMPARE(file->version(), effect.version);
            QCOMPARE(effect.bytes, LibraryOnPedal::fileBytes(libraryEffect));
            rows.append(row);
        }
        std::sort(rows.begin(), rows.end());
        if (effects.isEmpty()) {
            // Only the MS Plus models go without: the library has no effect for them, and
            // the program keeps no record of them to import from.
            QVERIFY(LibraryOnPedal::availableRows(1).isEmpty());
            QVERIFY(!DeviceManager::instance()->device(number));
            for (const QString &name : pedal.fileSystem().names())
                QVERIFY2(!name.endsWith(QLatin1String(".ZD2")), qPrintable(name));
            return;
        }
        QVERIFY(rows.size() >= 4);

        // Every effect file on the pedal is one of them.
        const QStringList before = pedal.fileSystem().names();
        for (const QString &name : before) {
            if (name.endsWith(QLatin1String(".ZD2")))
                QVERIFY2(std::any_of(effects.begin(), effects.end(),
                                     [&name](const FactoryEffects::Effect &e) { return e.inDeviceFileName == name; }),
                         qPrintable(name));
        }

        QCOMPARE(ThreadManager::instance()->readInstalledEffects(), Midi::ok);
        QCOMPARE(LibraryOnPedal::checkedRows(), rows);
        if (number < 9)
            return;
        // Kept, nothing to do for them; nothing deleted, nothing offered for deletion.
        for (int row : rows) {
            QCOMPARE(model()->effect(row)->action(), Effect::NoneAction);
            QCOMPARE(model()->effect(row)->versionInDevice(), model()->effect(row)->currentEffectFile()->version());
        }
        QCOMPARE(pedal.fileSystem().names(), before);
        QCOMPARE(pedal.count("fsDelete"), 0);
        QVERIFY(ThreadManager::instance()->importFindings().value("keptFiles").toList().isEmpty());
        QCOMPARE(model()->forUpdateEffectsCountOnline(), 0);
    }
};

QTEST_GUILESS_MAIN(TestFactoryImport)
#include "tst_factoryimport.moc"

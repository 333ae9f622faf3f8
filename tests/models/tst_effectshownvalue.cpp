// Which version and size a card or table row shows: the pedal's copy or the chosen file's.
#include "library/Effect.h"
#include "models/EffectManager.h"
#include "models/EffectShownValue.h"

#include <QtTest>

using EffectShownValue::Field;
using EffectShownValue::State;

// Checks, row by row, whether the version and page-size columns show the pedal's copy, both
// through EffectShownValue and through EffectManager.
class TestEffectShownValue : public QObject
{
    Q_OBJECT

    static State state(bool normalMode, int action, bool checked, bool versionUpdate, bool skipVersion,
                       bool sizeUpdate, bool skipSize)
    {
        // Every state built here is available; checkNewer and checkSmaller keep State's defaults,
        // and only updateSwitchedOffKeepsThePedalsCopy sets them.
        State s;
        s.normalMode = normalMode;
        s.action = action;
        s.checked = checked;
        s.available = true;
        s.versionUpdateAvailable = versionUpdate;
        s.skipVersionUpdate = skipVersion;
        s.smallSizeUpdateAvailable = sizeUpdate;
        s.skipSmallSizeUpdate = skipSize;
        return s;
    }

private slots:
    // Each row gives the effect's mode, action, checked state and update flags, followed by the
    // expected answers for the version column and for the size column.
    void rule_data()
    {
        QTest::addColumn<bool>("normalMode");
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("versionUpdate");
        QTest::addColumn<bool>("skipVersion");
        QTest::addColumn<bool>("sizeUpdate");
        QTest::addColumn<bool>("skipSize");
        QTest::addColumn<bool>("pedalVersion");
        QTest::addColumn<bool>("pedalSize");
        const int none = Effect::NoneAction, upload = Effect::UploadAction, update = Effect::UpdateAction,
                  remove = Effect::DeleteAction, unclassified = Effect::UndefinedAction;
        // Outside normal mode the library file is shown even with every update flag and skip set.
        QTest::newRow("no pedal: the library's file") << false << none << true << true << true << true << true << false << false;
        QTest::newRow("kept on the pedal") << true << none << true << false << false << false << false << true << true;
        QTest::newRow("not selected, not on the pedal") << true << none << false << false << false << false << false << false << false;
        QTest::newRow("to upload") << true << upload << true << false << false << false << false << false << false;
        QTest::newRow("to delete") << true << remove << false << false << false << false << false << true << true;
        QTest::newRow("newer version will be written") << true << update << true << true << false << false << false << false << false;
        QTest::newRow("smaller file will be written") << true << update << true << false << false << true << false << false << false;
        // An update shows the pedal copy only when every available update is declined; with one
        // still due, as in the next row, the chosen file is shown.
        QTest::newRow("both declined") << true << update << true << true << true << true << true << true << true;
        QTest::newRow("version declined, size due") << true << update << true << true << true << true << false << false << false;
        // Unclassified effects follow the same flag rule: the pedal copy shows only when every
        // available update is declined, e.g. a declined version update with a size update due
        // shows the file.
        QTest::newRow("unclassified, nothing due") << true << unclassified << true << false << false << false << false << false << false;
        QTest::newRow("unclassified, version declined") << true << unclassified << true << true << true << false << false << true << false;
        QTest::newRow("unclassified, version declined, size due") << true << unclassified << true << true << true << true << false << false << false;
        QTest::newRow("unclassified, both declined") << true << unclassified << true << true << true << true << true << true << true;
        QTest::newRow("unclassified, size declined, version due") << true << unclassified << true << true << false << true << true << false << false;
    }
    // Both paths must give the same answer for each row: the direct State rule and the library's
    // map-based call.
    void rule()
    {
        QFETCH(bool, normalMode);
        QFETCH(int, action);
        QFETCH(bool, checked);
        QFETCH(bool, versionUpdate);
        QFETCH(bool, skipVersion);
        QFETCH(bool, sizeUpdate);
        QFETCH(bool, skipSize);
        const State s = state(normalMode, action, checked, versionUpdate, skipVersion, sizeUpdate, skipSize);
        QTEST(EffectShownValue::showsPedalValue(s, Field::Version), "pedalVersion");
        QTEST(EffectShownValue::showsPedalValue(s, Field::PageSize), "pedalSize");

        // The interface asks the same rule through the library, with the roles it reads.
        const QVariantMap effect{{"action", action},
                                 {"checked", checked},
                                 {"available", true},
                                 {"versionUpdateAvailable", versionUpdate},
                                 {"skipVersionUpdate", skipVersion},
                                 {"smallSizeUpdateAvailable", sizeUpdate},
                                 {"skipSmallSizeUpdate", skipSize}};
        // Both options are on so the library path is judged under the same expectations as the
        // table.
        const QVariantMap settings{{"checkNewer", true}, {"checkSmaller", true}};
        const EffectManager *library = EffectManager::instance();
        QTEST(library->showsPedalValue(effect, normalMode, settings, EffectManager::VersionColumn), "pedalVersion");
        QTEST(library->showsPedalValue(effect, normalMode, settings, EffectManager::PageSizeColumn), "pedalSize");
    }

    // An update that the options switched off is not written: the pedal's copy stays in view.
    void updateSwitchedOffKeepsThePedalsCopy_data()
    {
        QTest::addColumn<bool>("checkNewer");
        QTest::addColumn<bool>("checkSmaller");
        QTest::addColumn<bool>("available");
        QTest::addColumn<bool>("pedal");
        QTest::newRow("both options on") << true << true << true << false;
        QTest::newRow("newer versions not looked for") << false << true << true << true;
        QTest::newRow("neither looked for") << false << false << true << true;
        QTest::newRow("effect not available") << true << true << false << true;
    }
    // With a newer version available and not skipped, the file is shown only while checkNewer is
    // on and the effect is available; with no size update due, checkSmaller alone does not bring
    // the file into view.
    void updateSwitchedOffKeepsThePedalsCopy()
    {
        QFETCH(bool, checkNewer);
        QFETCH(bool, checkSmaller);
        QFETCH(bool, available);
        // Normal mode, update action, checked, a version update available and not skipped, and no
        // size update.
        State s = state(true, Effect::UpdateAction, true, true, false, false, false);
        s.checkNewer = checkNewer;
        s.checkSmaller = checkSmaller;
        s.available = available;
        QTEST(EffectShownValue::showsPedalValue(s, Field::Version), "pedal");
        QTEST(EffectShownValue::showsPedalValue(s, Field::PageSize), "pedal");
    }
};

QTEST_GUILESS_MAIN(TestEffectShownValue)
#include "tst_effectshownvalue.moc"

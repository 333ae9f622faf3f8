// What an import read, applied to an effect model on the model's thread: the
// marks of the effects the pedal carries, their update offers and actions, and
// the look-up tables the import is given.
#include "EffectFixtures.h"
#include "midi/ImportedEffects.h"
#include "models/EffectModel.h"
#include "operations/ImportedEffectsApplier.h"

#include <QtTest>

using namespace EffectFixtures;

namespace {

// Three effects A, B, C for the G1 Four, each with one file of 3 pages, version 1.10.
void fill(EffectModel &model)
{
    // A pedal in normal mode, as the import leaves it.
    SelectionContext context = fixtureContext();
    // The flag is set on a copy of the fixture context before it is given to the model.
    context.normalMode = true;
    model.setContext(context);
    const QStringList names = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    for (int i = 0; i < names.size(); ++i) {
        FileRecipe recipe;
        recipe.pages = 3;
        recipe.ranks = {{9, 10}};
        recipe.version = QStringLiteral("1.10");
        Effect *effect = makeEffect(&model, names.at(i), {recipe});
        // Identifiers 0x100, 0x101 and 0x102 belong to rows 0, 1 and 2 in that order.
        effect->effectFilesRef().first()->setEffectIndex(0x100u + quint32(i));
        model.appendEffect(effect);
    }
    model.recount();
}

// Returns the rows whose effects are checked, in ascending order.
QVector<int> checkedRows(const EffectModel &model)
{
    QVector<int> rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.effect(row)->checked())
            rows << row;
    }
    return rows;
}

}

class TestImportedEffects : public QObject
{
    Q_OBJECT

private slots:
    // Resets the global settings before each test so that one test's switches do not carry over.
    void init() { resetGlobals(); }

    // The identifier of every row is read from the model, so row 2 still gets 0x102 even though
    // the given hash lacks it. The two hashes are handed through unchanged.
    void lookupNamesEachRowsIdentifier()
    {
        EffectModel model;
        fill(model);
        const QHash<quint32, int> ids{{0x100u, 0}, {0x101u, 1}};
        const QHash<QString, int> names{{QStringLiteral("A.ZD2"), 0}};
        const LibraryLookup lookup = ImportedEffectsApplier::lookupOf(model, ids, names);
        QCOMPARE(lookup.effectIdOfRow, (QVector<quint32>{0x100u, 0x101u, 0x102u}));
        QCOMPARE(lookup.rowOfEffectId, ids);
        QCOMPARE(lookup.rowOfFileName, names);
    }

    void secondGeneration_data()
    {
        QTest::addColumn<bool>("ended");
        QTest::addColumn<int>("rows");           // the row count the import was given
        QTest::addColumn<int>("foundRow");       // -1: nothing found
        QTest::addColumn<QString>("pedalVersion");
        QTest::addColumn<int>("pedalPages");
        QTest::addColumn<bool>("checkNewer");
        QTest::addColumn<bool>("checkSmaller");
        QTest::addColumn<QVector<int>>("checked");
        QTest::addColumn<bool>("versionFlag");
        QTest::addColumn<bool>("sizeFlag");
        QTest::addColumn<int>("action");         // of the found row, or of row 0 when nothing changes

        const int none = int(Effect::NoneAction);
        const int update = int(Effect::UpdateAction);
        const int undefined = int(Effect::UndefinedAction);
        // Walkthrough of "older on the pedal": the pedal has 1.00 against the library's 1.10, and
        // checkNewer is on, so the version flag is set and row 1 gets UpdateAction. "Larger" works
        // the same way with 5 pages against 3 and the size flag. An empty pedal version raises no
        // flag.
        QTest::newRow("same version and size") << true << 3 << 1 << "1.10" << 3 << true << true
                                               << QVector<int>{1} << false << false << none;
        QTest::newRow("older on the pedal") << true << 3 << 1 << "1.00" << 3 << true << true << QVector<int>{1}
                                            << true << false << update;
        QTest::newRow("older, offer switched off") << true << 3 << 1 << "1.00" << 3 << false << true
                                                   << QVector<int>{1} << false << false << none;
        QTest::newRow("larger on the pedal") << true << 3 << 2 << "1.10" << 5 << true << true << QVector<int>{2}
                                             << false << true << update;
        QTest::newRow("larger, offer switched off") << true << 3 << 2 << "1.10" << 5 << true << false
                                                    << QVector<int>{2} << false << false << none;
        QTest::newRow("untrusted list, no version") << true << 3 << 0 << "" << 3 << true << true << QVector<int>{0}
                                                    << false << false << none;
        QTest::newRow("nothing found") << true << 3 << -1 << "" << 0 << true << true << QVector<int>{} << false
                                       << false << none;
        // Not read whole: the user's own selection stays, nothing is marked.
        QTest::newRow("not ended") << false << 3 << 1 << "1.10" << 3 << true << true << QVector<int>{0, 2} << false
                                   << false << undefined;
        // The library changed while the pedal was read: its rows are not the import's.
        QTest::newRow("other rows") << true << 4 << 1 << "1.10" << 3 << true << true << QVector<int>{} << false
                                    << false << undefined;
        // A found row outside the model is ignored, but the import still applies: nothing is
        // checked and every row gets NoneAction.
        QTest::newRow("row beyond the model") << true << 3 << 7 << "1.10" << 3 << true << true << QVector<int>{}
                                              << false << false << none;
    }
    void secondGeneration()
    {
        QFETCH(bool, ended);
        QFETCH(int, rows);
        QFETCH(int, foundRow);
        QFETCH(QString, pedalVersion);
        QFETCH(int, pedalPages);
        QFETCH(bool, checkNewer);
        QFETCH(bool, checkSmaller);
        QFETCH(QVector<int>, checked);
        QFETCH(bool, versionFlag);
        QFETCH(bool, sizeFlag);
        QFETCH(int, action);

        EffectModel model;
        fill(model);
        // The user's selection before, with actions as an import leaves them when it begins.
        for (int row = 0; row < model.rowCount(); ++row) {
            // Checks every row except row 1 and sets every action to Undefined, so that any change
            // the applier makes shows up.
            model.setData(model.index(row), row != 1, EffectModel::CheckedRole);
            model.setData(model.index(row), int(Effect::UndefinedAction), EffectModel::ActionRole);
        }
        if (ended) {
            // An import that ended began by clearing what the model held about the pedal.
            for (int row = 0; row < model.rowCount(); ++row)
                model.setData(model.index(row), false, EffectModel::CheckedRole);
        }

        ImportedEffects imported;
        imported.generation = 2;
        imported.begun = true;
        imported.ended = ended;
        imported.otherFiles = 4;
        // A found entry gives the library row, the in-device file name, the pedal's version and
        // the page count of the file on the pedal.
        if (foundRow >= 0)
            imported.found.append({foundRow, QStringLiteral("FX.ZD2"), pedalVersion, quint32(pedalPages)});

        // The row count the import saw and the two offer switches go in alongside what was read.
        ImportedEffectsApplier::apply(model, rows, imported, {checkNewer, checkSmaller});

        QCOMPARE(checkedRows(model), checked);
        // The import only takes effect when it ended and the model still has the row count the
        // import was given.
        const bool applied = ended && rows == model.rowCount();
        QCOMPARE(model.otherFilesInFsCountOnline(), applied ? 4u : 0u);
        // The found row is checked when the import applied, and row 0 otherwise.
        const int row = foundRow >= 0 && foundRow < model.rowCount() && applied ? foundRow : 0;
        const Effect *effect = model.effect(row);
        QCOMPARE(effect->versionUpdateAvailable(), versionFlag);
        QCOMPARE(effect->smallSizeUpdateAvailable(), sizeFlag);
        QCOMPARE(int(effect->action()), action);
        if (applied && row == foundRow) {
            QCOMPARE(effect->versionInDevice(), pedalVersion);
            QCOMPARE(effect->pageSizeInDevice(), quint32(pedalPages));
            QCOMPARE(effect->fileNameInDevice(), QStringLiteral("FX.ZD2"));
        }
        // After an import that ended every effect has an action: a write may go ahead.
        for (int other = 0; other < model.rowCount(); ++other) {
            if (applied && other != foundRow)
                QCOMPARE(int(model.effect(other)->action()), int(Effect::NoneAction));
        }
    }

    // installedRows is read per row. In the short list, only row 0 is given, so row 1 stays
    // checked from before and row 2 keeps its state. An import that did not end changes nothing.
    void firstGeneration_data()
    {
        QTest::addColumn<bool>("ended");
        QTest::addColumn<QVector<bool>>("installed");
        QTest::addColumn<QVector<int>>("checked");
        QTest::newRow("two carried") << true << QVector<bool>{true, false, true} << QVector<int>{0, 2};
        QTest::newRow("none carried") << true << QVector<bool>{false, false, false} << QVector<int>{};
        QTest::newRow("short list marks its rows only") << true << QVector<bool>{false} << QVector<int>{1};
        QTest::newRow("not ended") << false << QVector<bool>{true, true, true} << QVector<int>{1};
    }
    void firstGeneration()
    {
        QFETCH(bool, ended);
        QFETCH(QVector<bool>, installed);
        QFETCH(QVector<int>, checked);
        EffectModel model;
        fill(model);
        // Row 1 is checked beforehand, so clearing it and keeping it can be told apart.
        model.setData(model.index(1), true, EffectModel::CheckedRole);
        ImportedEffects imported;
        imported.generation = 1;
        imported.ended = ended;
        imported.installedRows = installed;
        // The full row count and both offer switches are passed, so only ended and installedRows
        // decide the outcome.
        ImportedEffectsApplier::apply(model, model.rowCount(), imported, {true, true});
        QCOMPARE(checkedRows(model), checked);
    }
};

QTEST_GUILESS_MAIN(TestImportedEffects)
#include "tst_importedeffects.moc"

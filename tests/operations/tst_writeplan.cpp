// What a write does with each effect, decided from the model before the pedal is
// asked anything, and the check that no two effects would share a file there.
#include "EffectFixtures.h"
#include "models/EffectModel.h"
#include "operations/WritePlan.h"

#include <QtTest>

using namespace EffectFixtures;

// Registers Effect::Action with the meta-type system so QTest::addColumn and QFETCH can carry it
// as a column type.
Q_DECLARE_METATYPE(Effect::Action)

class TestWritePlan : public QObject
{
    Q_OBJECT

    // An effect with one file named pedalName.ZD2, set straight into the given state.
    static Effect *add(EffectModel &model, const QString &name, bool checked, bool available, Effect::Action action)
    {
        // Every effect gets exactly one file, so each has one pedal name.
        Effect *effect = makeEffect(&model, name, {FileRecipe()});
        // The chosen device file name is the name a written effect will be stored under, which
        // namedEffectsUseTheNameOnThePedal relies on.
        effect->currentEffectFile()->setInDeviceFileName(name + QStringLiteral(".ZD2"));
        effect->setChecked(checked);
        effect->setAvailable(available);
        // The action is set directly rather than derived, so a row can pair any checked and
        // available state with any action.
        effect->setAction(action);
        // Effects are appended in call order, so the first one added is row 0.
        model.appendEffect(effect);
        return effect;
    }

private slots:
    // One effect in each state: where the plan puts it.
    void normalMode_data()
    {
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("available");
        QTest::addColumn<Effect::Action>("action");
        QTest::addColumn<QString>("place");
        // An empty place means the effect lands in none of the plan's lists.
        QTest::newRow("kept") << true << true << Effect::NoneAction << "kept";
        QTest::newRow("not selected") << false << true << Effect::NoneAction << "";
        // Deletion needs the effect unchecked. The unchecked upload row below goes nowhere, so the
        // action alone does not decide the place.
        QTest::newRow("to delete") << false << true << Effect::DeleteAction << "removed";
        QTest::newRow("to replace") << true << true << Effect::UpdateAction << "replaced";
        QTest::newRow("to upload") << true << true << Effect::UploadAction << "uploaded";
        // The pedal model cannot take it: never written, whatever the stored action says.
        QTest::newRow("unavailable upload") << true << false << Effect::UploadAction << "leftOut";
        // An unavailable effect is never written: a pending replace falls back to keeping the copy
        // already on the pedal, and a pending upload is left out.
        QTest::newRow("unavailable replace keeps the old file") << true << false << Effect::UpdateAction << "kept";
        QTest::newRow("unavailable kept") << true << false << Effect::NoneAction << "kept";
        QTest::newRow("unavailable delete") << false << false << Effect::DeleteAction << "removed";
        QTest::newRow("unchecked upload") << false << true << Effect::UploadAction << "";
    }
    void normalMode()
    {
        QFETCH(bool, checked);
        QFETCH(bool, available);
        QFETCH(Effect::Action, action);
        QFETCH(QString, place);
        EffectModel model;
        add(model, "A", checked, available, action);
        const WritePlan plan = WritePlan::forNormalMode(model);
        // Every list is compared, not just the expected one, so an effect placed in two lists also
        // fails.
        const QMap<QString, QVector<int>> places = {{"kept", plan.kept},         {"removed", plan.removed},
                                                    {"replaced", plan.replaced}, {"uploaded", plan.uploaded},
                                                    {"leftOut", plan.leftOut}};
        for (auto it = places.cbegin(); it != places.cend(); ++it)
            QCOMPARE(it.value(), it.key() == place ? QVector<int>{0} : QVector<int>{});
        // finalRows is what the pedal holds after the write: kept, replaced and uploaded.
        // rowsBefore is what it holds now: kept, removed and replaced.
        const bool heldAfter = place == "kept" || place == "replaced" || place == "uploaded";
        QCOMPARE(plan.finalRows(), heldAfter ? QVector<int>{0} : QVector<int>{});
        const bool heldBefore = place == "kept" || place == "removed" || place == "replaced";
        QCOMPARE(plan.rowsBefore(), heldBefore ? QVector<int>{0} : QVector<int>{});
    }

    void rowSetsKeepRowOrder()
    {
        EffectModel model;
        add(model, "A", true, true, Effect::UploadAction);
        add(model, "B", false, true, Effect::DeleteAction);
        add(model, "C", true, true, Effect::UpdateAction);
        add(model, "D", true, true, Effect::NoneAction);
        add(model, "E", true, true, Effect::UpdateAction);
        add(model, "F", false, true, Effect::DeleteAction);
        const WritePlan plan = WritePlan::forNormalMode(model);
        // deletions covers both the removed rows (1, 5) and the replaced rows (2, 4). The lists
        // come back sorted by row, not grouped by kind.
        QCOMPARE(plan.deletions(), (QVector<int>{1, 2, 4, 5}));
        // writes joins the upload (0) and the replaces (2, 4).
        QCOMPARE(plan.writes(), (QVector<int>{0, 2, 4}));
        // After the write, A is uploaded, C and E are replaced and D is kept, while B and F are
        // gone.
        QCOMPARE(plan.finalRows(), (QVector<int>{0, 2, 3, 4}));
        // Before the write the pedal holds every effect that is not being uploaded: rows 1 to 5.
        QCOMPARE(plan.rowsBefore(), (QVector<int>{1, 2, 3, 4, 5}));
    }

    void updateModeWritesEveryCheckedEffectItCanTake()
    {
        EffectModel model;
        add(model, "A", true, true, Effect::NoneAction);
        add(model, "B", true, false, Effect::UploadAction);
        add(model, "C", false, true, Effect::DeleteAction);
        add(model, "D", true, true, Effect::UpdateAction);
        const WritePlan plan = WritePlan::forUpdateMode(model);
        // Update mode ignores the stored action: A with NoneAction and D with UpdateAction are
        // both uploaded because they are checked and available.
        QCOMPARE(plan.uploaded, (QVector<int>{0, 3}));
        // B is checked but unavailable, so it is left out. C is unchecked and appears nowhere,
        // though it is marked for deletion.
        QCOMPARE(plan.leftOut, (QVector<int>{1}));
        QCOMPARE(plan.finalRows(), (QVector<int>{0, 3}));
    }

    // Kept effects are named as the pedal holds them, written ones by their chosen file.
    void namedEffectsUseTheNameOnThePedal()
    {
        EffectModel model;
        Effect *kept = add(model, "A", true, true, Effect::NoneAction);
        // A kept effect is named by the file it already has on the pedal, so OLD_A.ZD2 wins over
        // A.ZD2.
        kept->setFileNameInDevice(QStringLiteral("OLD_A.ZD2"));
        add(model, "B", true, true, Effect::UploadAction);
        Effect *replaced = add(model, "C", true, true, Effect::UpdateAction);
        // A replaced effect is written afresh, so it takes its chosen name C.ZD2 and not
        // OLD_C.ZD2.
        replaced->setFileNameInDevice(QStringLiteral("OLD_C.ZD2"));
        add(model, "D", true, true, Effect::NoneAction); // never imported: no name on the pedal yet
        // The result has one entry for each effect the pedal will hold, in row order, pairing the
        // effect name with the name its file will have there.
        const QVector<PedalNamedEffect> named = WriteSelectionCheck::namedEffects(model, WritePlan::forNormalMode(model));
        QStringList names;
        for (const PedalNamedEffect &effect : named)
            names << effect.effectName + "=" + effect.pedalName;
        QCOMPARE(names, (QStringList{"A=OLD_A.ZD2", "B=B.ZD2", "C=C.ZD2", "D=D.ZD2"}));
    }

    void duplicateNames_data()
    {
        QTest::addColumn<QStringList>("pedalNames");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("shared");
        QTest::newRow("all different") << QStringList{"A.ZD2", "B.ZD2", "AB.ZD2"} << "" << "" << "";
        // Messages name effects by their position, fx0, fx1 and so on, as built below.
        QTest::newRow("same name") << QStringList{"A.ZD2", "B.ZD2", "A.ZD2"} << "fx0" << "fx2" << "A.ZD2";
        // Names are compared without regard to case, and the message is expected to carry ECHO.ZD2
        // as the shared name.
        QTest::newRow("differs in case only") << QStringList{"Echo.ZD2", "ECHO.ZD2"} << "fx0" << "fx1" << "ECHO.ZD2";
        // Only 12 characters go on the wire.
        QTest::newRow("same first 12 characters") << QStringList{"LONGNAME.ZD2X", "B.ZD2", "LONGNAME.ZD2Y"}
                                                  << "fx0" << "fx2" << "LONGNAME.ZD2";
        // In A, B, B, A the pair of Bs at rows 1 and 2 is reported, since it completes before the
        // second A at row 3. Only one pair is named.
        QTest::newRow("first pair named") << QStringList{"A", "B", "B", "A"} << "fx1" << "fx2" << "B";
        // Empty pedal names are skipped, so two effects without a name never clash.
        QTest::newRow("no name is no file") << QStringList{"", ""} << "" << "" << "";
        QTest::newRow("empty selection") << QStringList{} << "" << "" << "";
    }
    void duplicateNames()
    {
        QFETCH(QStringList, pedalNames);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, shared);
        QVector<PedalNamedEffect> effects;
        for (int i = 0; i < pedalNames.size(); ++i)
            effects.append({QStringLiteral("fx%1").arg(i), pedalNames.at(i)});
        const QString message = WriteSelectionCheck::duplicateNames(effects);
        if (first.isEmpty()) {
            QCOMPARE(message, QString());
            return;
        }
        // The message is checked loosely: both effect names in quotes, the shared name between a
        // space and a comma, and the phrase saying nothing was written.
        QVERIFY2(message.contains("\"" + first + "\"") && message.contains("\"" + second + "\""), qPrintable(message));
        QVERIFY2(message.contains(" " + shared + ","), qPrintable(message));
        QVERIFY(message.contains("nothing was written"));
    }

    // An effect to be stored under the name of a file the import kept on the pedal
    // (one the library does not know) stops the write, naming both.
    void takesKeptFile_data()
    {
        QTest::addColumn<QStringList>("pedalNames");
        QTest::addColumn<QStringList>("keptFiles");
        QTest::addColumn<QString>("effect");
        QTest::addColumn<QString>("file");
        QTest::newRow("no kept files") << QStringList{"A.ZD2", "B.ZD2"} << QStringList{} << "" << "";
        QTest::newRow("different names") << QStringList{"A.ZD2", "B.ZD2"} << QStringList{"FACTORY1.ZD2"} << "" << "";
        // The message names the effect fx1, which takes FACTORY1.ZD2 from the kept list.
        QTest::newRow("same name") << QStringList{"A.ZD2", "FACTORY1.ZD2"} << QStringList{"X.ZD2", "FACTORY1.ZD2"}
                                   << "fx1" << "FACTORY1.ZD2";
        // Case is ignored here too, and the expected message spells the file as the kept list
        // does, FACTORY1.ZD2, not as the effect does.
        QTest::newRow("differs in case only") << QStringList{"Factory1.zd2"} << QStringList{"FACTORY1.ZD2"} << "fx0"
                                              << "FACTORY1.ZD2";
        QTest::newRow("same first 12 characters") << QStringList{"LONGNAME.ZD2X"} << QStringList{"LONGNAME.ZD2"}
                                                  << "fx0" << "LONGNAME.ZD2";
        // Effects are searched in their own order: fx0 with B.ZD2 is reported, although A.ZD2
        // comes first among the kept files.
        QTest::newRow("the first of two named") << QStringList{"B.ZD2", "A.ZD2"} << QStringList{"A.ZD2", "B.ZD2"}
                                                << "fx0" << "B.ZD2";
        // An empty name on either side matches nothing.
        QTest::newRow("no name is no file") << QStringList{""} << QStringList{""} << "" << "";
    }
    void takesKeptFile()
    {
        QFETCH(QStringList, pedalNames);
        QFETCH(QStringList, keptFiles);
        QFETCH(QString, effect);
        QFETCH(QString, file);
        QVector<PedalNamedEffect> effects;
        for (int i = 0; i < pedalNames.size(); ++i)
            effects.append({QStringLiteral("fx%1").arg(i), pedalNames.at(i)});
        const QString message = WriteSelectionCheck::takesKeptFile(effects, keptFiles);
        if (effect.isEmpty()) {
            QCOMPARE(message, QString());
            return;
        }
        QVERIFY2(message.contains("\"" + effect + "\"") && message.contains(" " + file + ","), qPrintable(message));
        QVERIFY(message.contains("nothing was written"));
    }
};

QTEST_GUILESS_MAIN(TestWritePlan)
#include "tst_writeplan.moc"

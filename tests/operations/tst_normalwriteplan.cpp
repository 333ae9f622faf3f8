// The normal-mode write worked out as a value before the pedal is contacted:
// which files go and come, with the bytes that are sent, the effect lists
// written around them, and the refusals decided on the selection alone.
#include "EffectFixtures.h"
#include "library/DemoMarker.h"
#include "models/EffectModel.h"
#include "operations/EffectListBuilder.h"
#include "operations/NormalWritePlan.h"

#include <QtTest>

using namespace EffectFixtures;

// Each test fills an EffectModel from a short recipe and calls NormalWritePlan::build with a
// WriteContext and a byte source. It then checks the plan's deletions, uploads, the three effect
// lists and the refusals, without any pedal.
class TestNormalWritePlan : public QObject
{
    Q_OBJECT

    // Effects from a short text: "A" kept on the pedal, "B-" deleted, "C^" replaced,
    // "D+" uploaded, "E+!" an upload the pedal model cannot take, "F?" not read
    // from the pedal, "G" not on the pedal and not checked when written "G.".
    static void fill(EffectModel &model, const QString &recipe)
    {
        // Items are split on spaces, and SkipEmptyParts drops the empty pieces that doubled spaces
        // leave. An empty recipe therefore adds no effect at all.
        for (const QString &item : recipe.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // The name is only the first character and the rest is the mark, so "E+!" gives the
            // name "E" and the mark "+!".
            const QString name = item.left(1);
            const QString mark = item.mid(1);
            Effect *effect = makeEffect(&model, name, {FileRecipe()});
            // The in-device name is the effect name plus ".ZD2", so "D" goes to the pedal as
            // D.ZD2. This is the pedalName that uploads and clash refusals report.
            effect->currentEffectFile()->setInDeviceFileName(name + QStringLiteral(".ZD2"));
            // '!' is checked anywhere in the mark, apart from the action character, so "C^!" is a
            // replacement the pedal model cannot take.
            effect->setAvailable(!mark.contains(QLatin1Char('!')));
            // Marks with no action character ("", "!" or ".") leave NoneAction.
            Effect::Action action = Effect::NoneAction;
            bool checked = true;
            // Only the mark's first character picks the action. Deleted effects are also
            // unchecked, so they stay out of the final list.
            if (mark.startsWith(QLatin1Char('-'))) {
                action = Effect::DeleteAction;
                checked = false;
            } else if (mark.startsWith(QLatin1Char('^'))) {
                action = Effect::UpdateAction;
            } else if (mark.startsWith(QLatin1Char('+'))) {
                action = Effect::UploadAction;
            } else if (mark.startsWith(QLatin1Char('?'))) {
                // UndefinedAction marks an effect whose state on the pedal is unknown; the "not
                // read from the pedal" refusal row depends on it.
                action = Effect::UndefinedAction;
            } else if (mark.startsWith(QLatin1Char('.'))) {
                // Unchecked with NoneAction: the effect gets no pedal name and appears in no list,
                // as "G." shows in the first plan row.
                checked = false;
            }
            effect->setChecked(checked);
            effect->setAction(action);
            // On the pedal under its old name (a replaced one in an older version).
            if (action == Effect::NoneAction && checked) {
                effect->setFileNameInDevice(name + QStringLiteral(".ZD2"));
                effect->setVersionInDevice(QStringLiteral("1.00"));
            } else if (action == Effect::DeleteAction || action == Effect::UpdateAction) {
                effect->setFileNameInDevice(name + QStringLiteral("_OLD.ZD2"));
                effect->setVersionInDevice(QStringLiteral("0.01"));
            }
            // Model rows follow recipe order; the row fields of uploads and deletions are checked
            // against these rows.
            model.appendEffect(effect);
        }
    }

    // Every file reads as its effect's name repeated; "X" cannot be read.
    static bool fakeBytes(const Effect &effect, const EffectFile &, QByteArray *bytes)
    {
        // An effect named "X" gives the read failure behind the "Cannot open file" refusal row.
        if (effect.name() == QLatin1String("X"))
            return false;
        *bytes = effect.name().toLatin1().repeated(200);
        return true;
    }

    // Generation 1 on both sides, with lastImport engaged but empty. Tests can then reset() it to
    // mean "not read", or append to it through ->.
    static WriteContext firstGeneration()
    {
        WriteContext context;
        context.pedalGeneration = 1;
        context.libraryGeneration = 1;
        context.lastImport = ImportFindings();
        return context;
    }

    // The file names an effect list marks in use, in list order.
    static QString listed(const QByteArray &list)
    {
        QStringList names;
        // Steps one record at a time; a partial record left at the end is not read.
        for (int at = 0; at + EffectListBuilder::recordSize <= list.size(); at += EffectListBuilder::recordSize) {
            // The name is the first 12 bytes up to the first NUL. A name with no NUL in those
            // bytes is taken whole.
            const QByteArray field = list.mid(at, 12);
            const QString name = QString::fromLatin1(field.left(field.indexOf('\0') < 0 ? 12 : field.indexOf('\0')));
            // A record counts only when its in-use byte is exactly 1, and BYPASS.ZD2 is skipped,
            // so expected strings name only effect files.
            if (list.at(at + EffectListBuilder::inUseOffset) == 1 && name != QLatin1String("BYPASS.ZD2"))
                names << name;
        }
        // An empty byte array and a list with no in-use effect records both give "", which is what
        // the rows expect for lists the plan leaves unset.
        return names.join(QLatin1Char(','));
    }

    static QString deletionsOf(const NormalWritePlan &plan)
    {
        QStringList names;
        for (const NormalWritePlan::Deletion &deletion : plan.deletions)
            names << deletion.pedalName + (deletion.endsEffect ? QString() : QStringLiteral("(then written)"));
        return names.join(QLatin1Char(','));
    }

    static QString uploadsOf(const NormalWritePlan &plan)
    {
        QStringList names;
        for (const NormalWritePlan::Upload &upload : plan.uploads)
            names << upload.pedalName;
        return names.join(QLatin1Char(','));
    }

private slots:
    // Each row holds a recipe followed by comma-joined expectations: deletions, uploads, the three
    // lists by in-use name, and the names left out.
    void plan_data()
    {
        QTest::addColumn<QString>("effects");
        QTest::addColumn<QString>("deletions");
        QTest::addColumn<QString>("uploads");
        QTest::addColumn<QString>("listWithoutDeletions");
        QTest::addColumn<QString>("listBefore");
        QTest::addColumn<QString>("finalList");
        QTest::addColumn<QString>("leftOut");

        // With no deletion or upload the two earlier lists are empty, yet the final list still
        // names A and B; G is absent because it is unchecked.
        QTest::newRow("nothing changes: the list is written all the same")
            << "A B G." << "" << "" << "" << "" << "A.ZD2,B.ZD2" << "";
        // listWithoutDeletions keeps only A, since B's and C's old files go. listBefore names
        // every file now on the pedal, and finalList names the pedal afterwards, with C and D
        // uploaded in row order.
        QTest::newRow("every kind of step")
            << "A B- C^ D+" << "B_OLD.ZD2,C_OLD.ZD2(then written)" << "C.ZD2,D.ZD2" << "A.ZD2"
            << "A.ZD2,B_OLD.ZD2,C_OLD.ZD2" << "A.ZD2,C.ZD2,D.ZD2" << "";
        // With only a deletion, the list without deletions already drops A_OLD.ZD2, while
        // listBefore still names it.
        QTest::newRow("only deletions") << "A- B" << "A_OLD.ZD2" << "" << "B.ZD2" << "A_OLD.ZD2,B.ZD2" << "B.ZD2"
                                        << "";
        // Uploads follow model row order (D before C), not name order. The final list keeps A in
        // its row position between them.
        QTest::newRow("only uploads, in row order") << "D+ A C+" << "" << "D.ZD2,C.ZD2" << "" << ""
                                                     << "D.ZD2,A.ZD2,C.ZD2" << "";
        // E is unavailable, so it is neither uploaded nor listed. It is reported by effect name in
        // leftOut, and the plan still carries no error.
        QTest::newRow("an effect the pedal model cannot take is left out")
            << "A E+! D+" << "" << "D.ZD2" << "" << "" << "A.ZD2,D.ZD2" << "E";
        // An unavailable replacement plans no deletion and no upload, and it is not reported in
        // leftOut. C_OLD.ZD2 stays first in the final list.
        QTest::newRow("a replacement that cannot be taken keeps the old file")
            << "C^! A" << "" << "" << "" << "" << "C_OLD.ZD2,A.ZD2" << "";
    }
    void plan()
    {
        QFETCH(QString, effects);
        EffectModel model;
        fill(model, effects);
        const NormalWritePlan plan = NormalWritePlan::build(model, firstGeneration(), fakeBytes);
        // An empty error is checked first, because a refused plan would make the other comparisons
        // meaningless.
        QCOMPARE(plan.error, QString());
        QTEST(deletionsOf(plan), "deletions");
        QTEST(uploadsOf(plan), "uploads");
        QTEST(listed(plan.listWithoutDeletions), "listWithoutDeletions");
        QTEST(listed(plan.listBefore), "listBefore");
        QTEST(listed(plan.finalList), "finalList");
        QTEST(plan.leftOut.join(QLatin1Char(',')), "leftOut");
        // Each upload carries the row it reports back and what the model records once it is on the pedal.
        for (const NormalWritePlan::Upload &upload : plan.uploads) {
            // upload.row indexes the model, and the bytes must be exactly what fakeBytes produced
            // for that effect. Size, page size and version come from its current file.
            const Effect *effect = model.effect(upload.row);
            QCOMPARE(upload.effectName, effect->name());
            QCOMPARE(upload.bytes, effect->name().toLatin1().repeated(200));
            QCOMPARE(upload.pageSize, effect->currentEffectFile()->pageSize());
            QCOMPARE(upload.byteSize, effect->currentEffectFile()->byteSize());
            QCOMPARE(upload.version, effect->currentEffectFile()->version());
        }
        // Each deletion's row points back to the effect whose old file it removes.
        for (const NormalWritePlan::Deletion &deletion : plan.deletions)
            QCOMPARE(deletion.effectName, model.effect(deletion.row)->name());
        // fakeBytes never returns the demo marker block, so no plan here carries demo data.
        QVERIFY(!plan.carriesDemoData);
    }

    // Refused before the pedal is contacted: nothing to carry out, and a sentence that says why.
    void refusals_data()
    {
        QTest::addColumn<QString>("effects");
        QTest::addColumn<QString>("keptOnPedal");
        QTest::addColumn<bool>("imported");
        QTest::addColumn<int>("libraryGeneration");
        QTest::addColumn<QString>("error");
        // An import is present, yet one effect with UndefinedAction is enough to refuse the whole
        // write.
        QTest::newRow("effects not read from the pedal")
            << "A F? D+" << "" << true << 1 << "The effects on the pedal have not been read";
        // Library generation 2 with lastImport reset is refused with the same sentence as an
        // unread effect.
        QTest::newRow("second generation without an import")
            << "A D+" << "" << false << 2 << "The effects on the pedal have not been read";
        // The kept name is lower-case and D's file is D.ZD2, so names clash regardless of case.
        // The message quotes the kept file's spelling.
        QTest::newRow("an upload would take a kept file's name")
            << "A D+" << "d.zd2" << true << 2 << "The effect \"D\" would be stored on the pedal as d.zd2";
        // The path comes from the fixture's file. startsWith pins only the sentence's opening.
        QTest::newRow("a source file cannot be read")
            << "A X+" << "" << true << 1 << "Cannot open file: effects_zd2/original_effects/Drive/FX-1.00.ZD2";
    }
    void refusals()
    {
        QFETCH(QString, effects);
        QFETCH(QString, keptOnPedal);
        QFETCH(bool, imported);
        QFETCH(int, libraryGeneration);
        QFETCH(QString, error);
        EffectModel model;
        fill(model, effects);
        WriteContext context = firstGeneration();
        context.libraryGeneration = quint8(libraryGeneration);
        // reset() empties the optional, which is how a row says the pedal was never read.
        if (!imported)
            context.lastImport.reset();
        // keptFiles is reached through lastImport, so any row naming a kept file must also set
        // imported.
        if (!keptOnPedal.isEmpty())
            context.lastImport->keptFiles.append({keptOnPedal, 1});
        const NormalWritePlan plan = NormalWritePlan::build(model, context, fakeBytes);
        // QVERIFY2 prints the actual error when the opening does not match.
        QVERIFY2(plan.error.startsWith(error), qPrintable(plan.error));
        QVERIFY(plan.uploads.isEmpty());
    }

    void twoEffectsSharingAFileAreRefused()
    {
        EffectModel model;
        fill(model, "A D+");
        // Row 1 is D. Giving it a.zd2 makes it collide with A.ZD2 regardless of case, and the
        // message uses A's spelling.
        model.effect(1)->currentEffectFile()->setInDeviceFileName(QStringLiteral("a.zd2"));
        const NormalWritePlan plan = NormalWritePlan::build(model, firstGeneration(), fakeBytes);
        QCOMPARE(plan.error, QStringLiteral("The effects \"A\" and \"D\" would both be stored on the pedal as A.ZD2, "
                                            "so nothing was written; leave one of them out and write again."));
        // Two effects sharing one name refuse the whole write, not just one of them.
        QVERIFY(plan.deletions.isEmpty() && plan.uploads.isEmpty());
    }

    void tooManyEffectsForTheListAreRefused()
    {
        EffectModel model;
        // Exactly recordCount checked uploads are already refused, so the limit lies below the
        // number of list records.
        for (int i = 0; i < EffectListBuilder::recordCount; ++i) {
            Effect *effect = makeEffect(&model, QStringLiteral("N%1").arg(i), {FileRecipe()});
            effect->currentEffectFile()->setInDeviceFileName(QStringLiteral("N%1.ZD2").arg(i));
            effect->setChecked(true);
            effect->setAction(Effect::UploadAction);
            model.appendEffect(effect);
        }
        const NormalWritePlan plan = NormalWritePlan::build(model, firstGeneration(), fakeBytes);
        QVERIFY2(plan.error.startsWith(QStringLiteral("The pedal's effect list cannot name so many effects")),
                 qPrintable(plan.error));
        QVERIFY(plan.uploads.isEmpty());
    }

    // The names the import kept stay out of the deletions and in every list.
    void keptFilesAndEntriesAreCarried()
    {
        EffectModel model;
        fill(model, "A B-");
        WriteContext context = firstGeneration();
        context.lastImport->keptFiles.append({QStringLiteral("MINE.ZD2"), 2});
        // A record made by hand: the name in its first 8 bytes, NULs after, and in-use byte 1,
        // which is the layout listed() reads.
        QByteArray record(EffectListBuilder::recordSize, '\0');
        record.replace(0, 8, "MINE.ZD2");
        record[EffectListBuilder::inUseOffset] = 1;
        // The foreign entry carries its raw record, which ends up in the lists next to A.
        context.lastImport->foreignEntries.append({QStringLiteral("MINE.ZD2"), record, 3});
        const NormalWritePlan plan = NormalWritePlan::build(model, context, fakeBytes);
        QCOMPARE(plan.error, QString());
        QCOMPARE(plan.keptFiles, QStringList{QStringLiteral("MINE.ZD2")});
        QCOMPARE(plan.keptListEntries, QStringList{QStringLiteral("MINE.ZD2")});
        // MINE.ZD2 is in no model row and is kept, so B_OLD.ZD2 is the only deletion.
        QCOMPARE(deletionsOf(plan), QStringLiteral("B_OLD.ZD2"));
        // The foreign entry follows the model's effect in both lists.
        QCOMPARE(listed(plan.listWithoutDeletions), QStringLiteral("A.ZD2,MINE.ZD2"));
        QCOMPARE(listed(plan.finalList), QStringLiteral("A.ZD2,MINE.ZD2"));
    }

    // The bytes sent to a second-generation pedal carry the library's type number.
    void secondGenerationBytesArePatched_data()
    {
        QTest::addColumn<int>("generation");
        QTest::addColumn<int>("byte95");
        QTest::newRow("first generation: as read") << 1 << int('D');
        // The fixture's effect type is "Drive", and 9 is the number inserted for it below.
        // Generation 1 keeps fakeBytes' 'D' at byte 95.
        QTest::newRow("second generation: the type number") << 2 << 9;
    }
    void secondGenerationBytesArePatched()
    {
        QFETCH(int, generation);
        EffectModel model;
        fill(model, "D+");
        WriteContext context = firstGeneration();
        context.pedalGeneration = quint8(generation);
        context.typeNumberByTypeName.insert(QStringLiteral("Drive"), 9);
        const NormalWritePlan plan = NormalWritePlan::build(model, context, fakeBytes);
        QCOMPARE(plan.uploads.size(), 1);
        // Cast through quint8 so the byte is compared as 0 to 255 rather than as a signed char.
        QTEST(int(quint8(plan.uploads.first().bytes.at(95))), "byte95");
    }

    void demoBytesAreFound_data()
    {
        QTest::addColumn<bool>("fromResource");
        // Both rows detect demo data, so detection does not depend on isFromResource.
        QTest::newRow("built-in effect") << true;
        // A demo effect copied from the simulated pedal into the user's folder.
        QTest::newRow("folder effect") << false;
    }

    // Demo bytes are found before contact; whether the pedal may take them is the write's to decide.
    void demoBytesAreFound()
    {
        QFETCH(bool, fromResource);
        EffectModel model;
        fill(model, "A D+");
        for (Effect *effect : model.effects())
            effect->setIsFromResource(fromResource);
        // Same bytes as fakeBytes with DemoMarker::block() appended, so the marker is found in the
        // bytes that would be sent.
        const NormalWritePlan::ByteSource demo = [](const Effect &effect, const EffectFile &, QByteArray *bytes) {
            *bytes = effect.name().toLatin1().repeated(200) + DemoMarker::block();
            return true;
        };
        // Same model and context in both calls; only the bytes decide carriesDemoData.
        QVERIFY(NormalWritePlan::build(model, firstGeneration(), demo).carriesDemoData);
        QVERIFY(!NormalWritePlan::build(model, firstGeneration(), fakeBytes).carriesDemoData);
    }
};

QTEST_MAIN(TestNormalWritePlan)
#include "tst_normalwriteplan.moc"

/*
 * Exercises EffectModel, the item model over Effect records. It covers the model contract and role
 * numbers, the file that recount chooses for each effect, and the page and dependency counts that
 * checking changes. It also covers the action an effect takes on each check or role write,
 * together with the online counters, plus headers, display columns, description language, version
 * comparison and the writes the model refuses. Each case builds a model on fixtureContext, appends
 * effects from makeEffect, usually calls recount, then drives the model through setData. init
 * calls resetGlobals before every case, so state set by one case does not reach the next.
 */
#include "EffectFixtures.h"
#include "models/EffectManager.h"
#include "models/EffectModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

using namespace EffectFixtures;

namespace {

// The counters that a write relies on, in one comparable vector:
// online, upload count, upload pages, delete count, delete pages, update count, update delta.
QVector<int> onlineCounters(const EffectModel &model)
{
    return {model.checkedEffectsPageSizeOnline(), model.forUploadEffectsCountOnline(),
            model.forUploadEffectsPageSizeOnline(), model.forDeleteEffectsCountOnline(),
            model.forDeleteEffectsPageSizeOnline(), model.forUpdateEffectsCountOnline(),
            model.forUpdateEffectsPageSizeDeltaOnline()};
}

// Subtracts b from a element by element, sized by a, so two onlineCounters snapshots give the
// change a write made. b must be at least as long as a.
QVector<int> minus(const QVector<int> &a, const QVector<int> &b)
{
    QVector<int> d(a.size());
    for (int i = 0; i < a.size(); ++i)
        d[i] = a[i] - b[i];
    return d;
}

// Copies the current context and changes only normalMode, so the other context fields stay as they
// were.
void setNormalMode(EffectModel &model, bool normalMode)
{
    SelectionContext context = model.context();
    context.normalMode = normalMode;
    model.setContext(context);
}

// A file with the given pages, version 1.10 and a rank only for device 9. rank defaults to 10, and
// the smaller rank is the better one, so g1Four(3, 10) beats g1Four(4, 30).
FileRecipe g1Four(quint32 pages, quint8 rank = 10)
{
    FileRecipe recipe;
    recipe.pages = pages;
    recipe.ranks = {{9, rank}};
    recipe.version = QStringLiteral("1.10");
    return recipe;
}

}

class TestEffectModel : public QObject
{
    Q_OBJECT

private slots:
    void init() { resetGlobals(); }

    void modelContract();
    void roleNamesAndColumns();
    void fileChoice_data();
    void fileChoice();
    void dependencyCountingSequence();
    void uncheckableWhenUnavailable();
    void checkUncheckRoundTripRestoresCounters();
    void transitions_data();
    void transitions();
    void writerFinishesUploadAndUpdate();
    void headerData_data();
    void headerData();
    void displayColumns_data();
    void displayColumns();
    void descriptionLanguage_data();
    void descriptionLanguage();
    void versionComparison_data();
    void versionComparison();
    void readOnlyRolesAndBadValues();
    void counterRolesWriteCounters();
    void lockingTouchesNoCounter();
};

void TestEffectModel::modelContract()
{
    EffectModel model;
    model.setContext(fixtureContext());
    // The tester is attached before any rows exist, so it checks the appends, recount and setData
    // below as they happen. It reports any breach of the model contract as a QtTest failure.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.appendEffect(makeEffect(&model, QStringLiteral("A"), {g1Four(3)}));
    model.appendEffect(makeEffect(&model, QStringLiteral("B"), {g1Four(2)}));
    model.recount();
    QVERIFY(model.setData(model.index(1), true, EffectModel::CheckedRole));
    QCOMPARE(model.rowCount(), 2);
}

void TestEffectModel::roleNamesAndColumns()
{
    EffectModel model;
    model.setContext(fixtureContext());
    const auto roles = model.roleNames();
    // Forty roles, numbered without gaps from 257 (one past Qt::UserRole) through 296; columnCount
    // matches the role count.
    QCOMPARE(roles.size(), 40);
    QCOMPARE(model.columnCount(), 40);
    for (int role = 257; role <= 296; ++role)
        QVERIFY2(roles.contains(role), qPrintable(QString::number(role)));
    QCOMPARE(roles.value(257), QByteArray("name"));
    QCOMPARE(roles.value(267), QByteArray("checked"));
    QCOMPARE(roles.value(280), QByteArray("effectPageSizeWithDependencies"));
    QCOMPARE(roles.value(295), QByteArray("action"));
    QCOMPARE(roles.value(296), QByteArray("display"));

    model.appendEffect(makeEffect(&model, QStringLiteral("A"), {g1Four(3)}));
    // Roles 256 and 297 lie just outside the role range and give an invalid QVariant, as does any
    // role on an invalid index.
    QCOMPARE(model.data(model.index(0), 256), QVariant());
    QCOMPARE(model.data(model.index(0), 297), QVariant());
    QCOMPARE(model.data(QModelIndex(), EffectModel::NameRole), QVariant());
    // A valid index is editable and nothing more; an invalid index has no flags.
    QCOMPARE(model.flags(model.index(0)), Qt::ItemIsEditable);
    QCOMPARE(model.flags(QModelIndex()), Qt::NoItemFlags);
}

// Lets QVector<FileRecipe> serve as a QTest column in this file.
Q_DECLARE_METATYPE(QVector<FileRecipe>)

void TestEffectModel::fileChoice_data()
{
    // Each row pairs the files with preferShrinked and the outcome recount gives. When no file
    // fits, as in the shrinked-only and no-file rows, the chosen number falls back to 0 and
    // available is false.
    QTest::addColumn<QVector<FileRecipe>>("files");
    QTest::addColumn<bool>("preferShrinked");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<bool>("available");
    QTest::addColumn<int>("typeNumber");
    QTest::addColumn<QString>("descriptionEng");

    FileRecipe full30 = g1Four(4, 30), full10 = g1Four(3, 10), shr20 = g1Four(2, 20), shr10 = g1Four(1, 10);
    shr20.shrinked = true;
    shr10.shrinked = true;
    FileRecipe otherDevice = g1Four(2);
    otherDevice.ranks = {{15, 10}};
    FileRecipe special = g1Four(5, 10);
    special.specialTypeNumber = 4;
    special.specialEng = QStringLiteral("special text");

    QTest::newRow("smaller rank wins") << QVector<FileRecipe>{full30, full10} << true << 1 << true << 3 << "A eng";
    QTest::newRow("equal ranks: first wins") << QVector<FileRecipe>{full10, full10} << true << 0 << true << 3 << "A eng";
    QTest::newRow("shrinked preferred") << QVector<FileRecipe>{full10, shr20} << true << 1 << true << 3 << "A eng";
    QTest::newRow("best shrinked among shrinked") << QVector<FileRecipe>{shr20, full10, shr10} << true << 2 << true << 3 << "A eng";
    QTest::newRow("shrinked not preferred") << QVector<FileRecipe>{shr20, full10} << false << 1 << true << 3 << "A eng";
    // otherDevice ranks only device 15, so with no shrinked file present, full30 is chosen even
    // though preferShrinked is on.
    QTest::newRow("no shrinked file though preferred") << QVector<FileRecipe>{otherDevice, full30} << true << 1 << true << 3 << "A eng";
    QTest::newRow("shrinked only, option off") << QVector<FileRecipe>{otherDevice, shr20} << false << 0 << false << 3 << "A eng";
    QTest::newRow("no file for the device") << QVector<FileRecipe>{otherDevice} << true << 0 << false << 3 << "A eng";
    QTest::newRow("special values") << QVector<FileRecipe>{full30, special} << true << 1 << true << 4 << "special text";
}

void TestEffectModel::fileChoice()
{
    QFETCH(QVector<FileRecipe>, files);
    QFETCH(bool, preferShrinked);
    EffectModel model;
    model.setContext(fixtureContext());
    Effect *effect = makeEffect(&model, QStringLiteral("A"), files);
    // Stale values of an earlier choice: the choice restores the defaults.
    effect->setTypeNumber(99);
    effect->setDescriptionEng(QStringLiteral("stale"));
    // The last file starts out as the current one, so a row expecting 0 shows that recount chose
    // again.
    effect->setCurrentEffectFileNumber(quint32(files.size() - 1));
    model.appendEffect(effect);
    SelectionContext context = fixtureContext();
    context.preferShrinked = preferShrinked;
    // The context is replaced after the append and before recount, so the choice uses this row's
    // preferShrinked.
    model.setContext(context);
    model.recount();

    QTEST(int(effect->currentEffectFileNumber()), "chosen");
    QTEST(effect->available(), "available");
    QTEST(int(effect->typeNumber()), "typeNumber");
    QTEST(effect->descriptionEng(), "descriptionEng");
    // AvailableRole must report the same value the effect holds.
    QCOMPARE(model.data(model.index(0), EffectModel::AvailableRole).toBool(), effect->available());
}

// drive is a shared dependency of 6 pages used by A (4 pages) and B (2 pages); C (1 page) has
// none.
void TestEffectModel::dependencyCountingSequence()
{
    EffectModel model;
    model.setContext(fixtureContext());
    EffectDependencyFile *drive = makeDependency(&model, QStringLiteral("CMN_DRV.ZDL"), 6);
    model.setDependencyFile(drive->inDeviceFileName(), drive);
    FileRecipe a = g1Four(4), b = g1Four(2), c = g1Four(1);
    a.dependencies = QStringList{QStringLiteral("CMN_DRV.ZDL")};
    b.dependencies = a.dependencies;
    model.appendEffect(makeEffect(&model, QStringLiteral("A"), {a}));
    model.appendEffect(makeEffect(&model, QStringLiteral("B"), {b}));
    model.appendEffect(makeEffect(&model, QStringLiteral("C"), {c}));
    model.recount();

    // Each step gives the row to check or uncheck and what must hold afterwards: the total checked
    // pages, the count of dependency files in use, drive's use counter, and A's
    // EffectPageSizeWithDependenciesRole value.
    struct Step { int row; bool checked; int pages; uint dependencies; uint uses; int aWithDependencies; };
    const Step steps[] = {
        {0, true, 10, 1, 1, 10},  // first user brings the dependency
        {2, true, 11, 1, 1, 10},  // no dependency: effect pages only
        {1, true, 13, 1, 2, 4},   // already counted: effect pages only
        {0, false, 9, 1, 1, 10},  // second-to-last user leaves: dependency stays
        {1, false, 1, 0, 0, 4},   // last user leaves: dependency pages go
    };
    // Trace of the totals: A brings 4 + 6 = 10 and C adds 1 for 11. B adds only its 2 for 13,
    // because drive is already counted. Unchecking A leaves 13 - 4 = 9 with drive still used by B,
    // and unchecking B removes 2 + 6, leaving 1.
    for (const Step &step : steps) {
        QVERIFY(model.setData(model.index(step.row), step.checked, EffectModel::CheckedRole));
        QCOMPARE(model.checkedEffectsPageSize(), step.pages);
        QCOMPARE(model.dependenciesFilesCount(), step.dependencies);
        QCOMPARE(drive->usesCounter(), step.uses);
        QCOMPARE(model.data(model.index(0), EffectModel::EffectPageSizeWithDependenciesRole).toInt(),
                 step.aWithDependencies);
    }
    // Only C stays checked at the end.
    QCOMPARE(model.checkedEffectsCount(), 1);
}

// The effect's one file ranks only device 15, and recount leaves the effect unavailable.
void TestEffectModel::uncheckableWhenUnavailable()
{
    EffectModel model;
    model.setContext(fixtureContext());
    FileRecipe other = g1Four(2);
    other.ranks = {{15, 10}};
    model.appendEffect(makeEffect(&model, QStringLiteral("A"), {other}));
    setNormalMode(model, true);
    model.recount();
    QVERIFY(!model.effect(0)->available());

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // setData accepts the check yet nothing changes: checked stays false, no dataChanged is
    // emitted, the counters stay zero and the action stays undefined.
    QVERIFY(model.setData(model.index(0), true, EffectModel::CheckedRole));
    QVERIFY(!model.effect(0)->checked());
    QCOMPARE(changed.count(), 0);
    QCOMPARE(model.checkedEffectsCount(), 0);
    QCOMPARE(onlineCounters(model), QVector<int>(7, 0));
    QCOMPARE(model.effect(0)->action(), Effect::UndefinedAction);
    // Unchanged value: false.
    QVERIFY(!model.setData(model.index(0), false, EffectModel::CheckedRole));
}

// One effect of 5 pages with action None and no pedal copy, in normal mode.
void TestEffectModel::checkUncheckRoundTripRestoresCounters()
{
    EffectModel model;
    model.setContext(fixtureContext());
    model.appendEffect(makeEffect(&model, QStringLiteral("A"), {g1Four(5)}));
    Effect *effect = model.effect(0);
    effect->setAction(Effect::NoneAction);
    setNormalMode(model, true);
    model.recount();
    const QVector<int> before = onlineCounters(model);

    QSignalSpy count(&model, &EffectModel::checkedEffectsCountChanged);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QVERIFY(model.setData(model.index(0), true, EffectModel::CheckedRole));
    QCOMPARE(effect->action(), Effect::UploadAction);
    // Checking plans an upload: online pages +5, upload count +1, upload pages +5, and the other
    // counters are unchanged.
    QCOMPARE(minus(onlineCounters(model), before), (QVector<int>{5, 1, 5, 0, 0, 0, 0}));
    QCOMPARE(changed.count(), 1);
    const auto roles = changed.first().at(2).value<QVector<int>>();
    // One dataChanged carries the checked role 267 and the action role 295 first, then the counter
    // roles.
    QCOMPARE(roles, (QVector<int>{267, 295, 272, 271, 273, 274, 275, 276, 277, 278, 279}));

    QVERIFY(model.setData(model.index(0), false, EffectModel::CheckedRole));
    QCOMPARE(effect->action(), Effect::NoneAction);
    // Unchecking returns the action to None and every counter to its value before the check.
    QCOMPARE(onlineCounters(model), before);
    // checkedEffectsCountChanged is emitted once for the check and once for the uncheck.
    QCOMPARE(count.count(), 2);
    QCOMPARE(model.checkedEffectsCount(), 0);
    QCOMPARE(model.checkedEffectsPageSize(), 0);
}

void TestEffectModel::transitions_data()
{
    // One effect whose chosen file has 5 pages and version 1.10, on a pedal in normal mode.
    QTest::addColumn<int>("action");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<int>("pagesInDevice");
    QTest::addColumn<QString>("versionInDevice");
    QTest::addColumn<bool>("flagsAvailable"); // both update flags, for states recount does not classify
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("value");
    // The action and expectedAction numbers follow the row names: 0 undefined, 1 none, 2 upload, 3
    // update, 4 delete.
    QTest::addColumn<int>("expectedAction");
    QTest::addColumn<QVector<int>>("delta"); // online, up count, up pages, del count, del pages, upd count, upd delta

    const int check = EffectModel::CheckedRole, action = EffectModel::ActionRole;
    const int skipV = EffectModel::SkipVersionUpdateRole, skipS = EffectModel::SkipSmallSizeUpdateRole;
    using V = QVector<int>;
    QTest::newRow("absent, check: upload") << 1 << false << 0 << "" << false << check << QVariant(true) << 2 << V{5, 1, 5, 0, 0, 0, 0};
    QTest::newRow("upload, uncheck: none") << 2 << true << 0 << "" << false << check << QVariant(false) << 1 << V{-5, -1, -5, 0, 0, 0, 0};
    // Deleting counts the pedal copy's 3 pages, not the file's 5: online drops by 3, while the
    // delete count grows by 1 and the delete pages by 3.
    QTest::newRow("kept, uncheck: delete") << 1 << true << 3 << "1.10" << false << check << QVariant(false) << 4 << V{-3, 0, 0, 1, 3, 0, 0};
    QTest::newRow("delete, check, no update: none") << 4 << false << 3 << "1.10" << false << check << QVariant(true) << 1 << V{3, 0, 0, -1, -3, 0, 0};
    // Worked row: a 3-page copy at version 1.00 under a delete becomes an update when checked.
    // Online grows by the file's 5 pages, the delete count and its 3 pages go, and the update
    // delta is 3 - 5 = -2.
    QTest::newRow("delete, check, update pending: update") << 4 << false << 3 << "1.00" << true << check << QVariant(true) << 3 << V{5, 0, 0, -1, -3, 1, -2};
    QTest::newRow("update, uncheck: delete") << 3 << true << 3 << "1.00" << false << check << QVariant(false) << 4 << V{-5, 0, 0, 1, 3, -1, 2};
    QTest::newRow("undefined to none, checked") << 0 << true << 3 << "1.10" << false << action << QVariant(1) << 1 << V{3, 0, 0, 0, 0, 0, 0};
    QTest::newRow("undefined to none, unchecked") << 0 << false << 3 << "1.10" << false << action << QVariant(1) << 1 << V{0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("undefined to update: negative delta") << 0 << true << 3 << "1.00" << true << action << QVariant(3) << 3 << V{5, 0, 0, 0, 0, 1, -2};
    QTest::newRow("none to update") << 1 << true << 3 << "1.10" << false << action << QVariant(3) << 3 << V{2, 0, 0, 0, 0, 1, -2};
    QTest::newRow("delete to none (deleted)") << 4 << false << 3 << "1.10" << false << action << QVariant(1) << 1 << V{0, 0, 0, -1, -3, 0, 0};
    QTest::newRow("same action: nothing") << 4 << false << 3 << "1.10" << false << action << QVariant(4) << 4 << V{0, 0, 0, 0, 0, 0, 0};
    // 7 names no action, so the write changes nothing, like a repeat of the current action.
    QTest::newRow("action out of range") << 4 << false << 3 << "1.10" << false << action << QVariant(7) << 4 << V{0, 0, 0, 0, 0, 0, 0};
    // Declining the version update of a 3-page copy makes the action none. The update count and
    // its delta go, and online falls by 2, since only the pedal's 3 pages remain counted.
    QTest::newRow("skip version update") << 3 << true << 3 << "1.00" << false << skipV << QVariant(true) << 1 << V{-2, 0, 0, 0, 0, -1, 2};
    // The 9-page copy still differs in size from the 5-page file, so a size update stays pending
    // and nothing changes.
    QTest::newRow("skip version, size update pending") << 3 << true << 9 << "1.00" << false << skipV << QVariant(true) << 3 << V{0, 0, 0, 0, 0, 0, 0};
    // Declining the size update of a 9-page copy at the current version makes the action none.
    // Online counts 9 pages instead of 5 (+4), and the update count and its 9 - 5 = 4 delta go.
    QTest::newRow("skip size update, bigger pedal copy") << 3 << true << 9 << "1.10" << false << skipS << QVariant(true) << 1 << V{4, 0, 0, 0, 0, -1, -4};
    // An upload has no pedal copy to update, so stale update flags and a skip leave it an upload.
    QTest::newRow("stale flags on an upload stay an upload") << 2 << true << 3 << "1.00" << true << skipV << QVariant(true) << 2 << V{0, 0, 0, 0, 0, 0, 0};
}

void TestEffectModel::transitions()
{
    QFETCH(int, action);
    QFETCH(bool, checked);
    QFETCH(int, pagesInDevice);
    QFETCH(QString, versionInDevice);
    QFETCH(bool, flagsAvailable);
    QFETCH(int, role);
    QFETCH(QVariant, value);
    QFETCH(int, expectedAction);
    QFETCH(QVector<int>, delta);

    EffectModel model;
    model.setContext(fixtureContext());
    Effect *effect = makeEffect(&model, QStringLiteral("A"), {g1Four(5)});
    effect->setAction(static_cast<Effect::Action>(action));
    effect->setChecked(checked);
    effect->setPageSizeInDevice(quint32(pagesInDevice));
    effect->setVersionInDevice(versionInDevice);
    effect->setVersionUpdateAvailable(flagsAvailable);
    effect->setSmallSizeUpdateAvailable(flagsAvailable);
    model.appendEffect(effect);
    setNormalMode(model, true);
    model.recount();
    // recount must keep the action the row set, so each transition starts from that state.
    QCOMPARE(int(effect->action()), action);
    if (role == EffectModel::SkipVersionUpdateRole && action == Effect::UploadAction)
        effect->setSkipVersionUpdate(false); // the toggle starts from "not skipped"
    const QVector<int> before = onlineCounters(model);

    // The return value is not checked; the outcome is judged by the action and the change in the
    // counters.
    model.setData(model.index(0), value, role);
    QCOMPARE(int(effect->action()), expectedAction);
    QCOMPARE(minus(onlineCounters(model), before), delta);
    if (role == EffectModel::SkipVersionUpdateRole || role == EffectModel::SkipSmallSizeUpdateRole) {
        // Clearing the skip flag again restores the former plan.
        model.setData(model.index(0), !value.toBool(), role);
        QCOMPARE(int(effect->action()), action);
        QCOMPARE(onlineCounters(model), before);
    }
}

void TestEffectModel::writerFinishesUploadAndUpdate()
{
    // The writer sets the action first, then what the pedal now holds.
    EffectModel model;
    model.setContext(fixtureContext());
    Effect *upload = makeEffect(&model, QStringLiteral("U"), {g1Four(5)});
    upload->setAction(Effect::UploadAction);
    upload->setChecked(true);
    Effect *update = makeEffect(&model, QStringLiteral("D"), {g1Four(5)});
    update->setAction(Effect::UpdateAction);
    update->setChecked(true);
    update->setPageSizeInDevice(3);
    update->setVersionInDevice(QStringLiteral("1.00"));
    model.appendEffect(upload);
    model.appendEffect(update);
    setNormalMode(model, true);
    model.recount();
    // Before the writes, online counts both 5-page files (10). There is one upload of 5 pages, and
    // one update whose delta is the pedal's 3 pages minus the file's 5, which is -2.
    QCOMPARE(onlineCounters(model), (QVector<int>{10, 1, 5, 0, 0, 1, -2}));
    QVERIFY(update->versionUpdateAvailable());

    for (int row : {0, 1}) {
        const QModelIndex index = model.index(row);
        // Each row gets the action first, then the pedal's new page size, a byte size of 20450 and
        // the version, all matching the file's 5 pages and 1.10.
        QVERIFY(model.setData(index, int(Effect::NoneAction), EffectModel::ActionRole));
        model.setData(index, 5u, EffectModel::PageSizeInDeviceRole);
        model.setData(index, 5u * 4090u, EffectModel::ByteSizeInDeviceRole);
        model.setData(index, QStringLiteral("1.10"), EffectModel::VersionInDeviceRole);
    }
    // With both copies now matching their files, only online stays at 10 and the update flags are
    // cleared; a fresh recount agrees.
    QCOMPARE(onlineCounters(model), (QVector<int>{10, 0, 0, 0, 0, 0, 0}));
    QVERIFY(!update->versionUpdateAvailable());
    QVERIFY(!update->smallSizeUpdateAvailable());
    model.recount();
    QCOMPARE(onlineCounters(model), (QVector<int>{10, 0, 0, 0, 0, 0, 0}));
}

// Sections 0, 1, 4, 5 and 6 carry header text. Section 7, a negative section and the vertical
// header give an invalid QVariant.
void TestEffectModel::headerData_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QVariant>("text");
    QTest::newRow("select") << 0 << int(Qt::Horizontal) << QVariant(QStringLiteral("Select"));
    QTest::newRow("lock") << 1 << int(Qt::Horizontal) << QVariant(QStringLiteral("Lock"));
    QTest::newRow("version") << 4 << int(Qt::Horizontal) << QVariant(QStringLiteral("Version"));
    QTest::newRow("size") << 5 << int(Qt::Horizontal) << QVariant(QStringLiteral("Size"));
    QTest::newRow("description") << 6 << int(Qt::Horizontal) << QVariant(QStringLiteral("Description"));
    QTest::newRow("section 7") << 7 << int(Qt::Horizontal) << QVariant();
    QTest::newRow("negative") << -1 << int(Qt::Horizontal) << QVariant();
    QTest::newRow("vertical") << 0 << int(Qt::Vertical) << QVariant();
}

void TestEffectModel::headerData()
{
    QFETCH(int, section);
    QFETCH(int, orientation);
    EffectModel model;
    model.setContext(fixtureContext());
    QTEST(model.headerData(section, Qt::Orientation(orientation), Qt::DisplayRole), "text");
    // The tooltip gives the same text as the display role.
    QTEST(model.headerData(section, Qt::Orientation(orientation), Qt::ToolTipRole), "text");
}

void TestEffectModel::displayColumns_data()
{
    // In normal mode the pedal's version shows only when its version update is declined and no
    // size update is pending. The pedal's pages show only when the size update is declined and no
    // version update is pending. Outside normal mode the file's values show even with both updates
    // declined.
    QTest::addColumn<bool>("normalMode");
    QTest::addColumn<bool>("versionUpdate");
    QTest::addColumn<bool>("skipVersion");
    QTest::addColumn<bool>("sizeUpdate");
    QTest::addColumn<bool>("skipSize");
    QTest::addColumn<QString>("version");
    QTest::addColumn<uint>("pages");
    // Chosen file: version 1.10, 5 pages; pedal copy: version 1.00, 9 pages.
    QTest::newRow("no updates") << true << false << false << false << false << "1.10" << 5u;
    QTest::newRow("version update declined") << true << true << true << false << false << "1.00" << 5u;
    QTest::newRow("version declined, size pending") << true << true << true << true << false << "1.10" << 5u;
    QTest::newRow("both declined") << true << true << true << true << true << "1.00" << 9u;
    QTest::newRow("size declined, version pending") << true << true << false << true << true << "1.10" << 5u;
    QTest::newRow("declined outside normal mode") << false << true << true << true << true << "1.10" << 5u;
}

void TestEffectModel::displayColumns()
{
    QFETCH(bool, normalMode);
    QFETCH(bool, versionUpdate);
    QFETCH(bool, skipVersion);
    QFETCH(bool, sizeUpdate);
    QFETCH(bool, skipSize);
    EffectModel model;
    model.setContext(fixtureContext());
    Effect *effect = makeEffect(&model, QStringLiteral("Z Tron"), {g1Four(5)}, QStringLiteral("Filter"));
    model.appendEffect(effect);
    model.recount();
    // Normal mode and the flags are set after recount, directly on the effect, so the cells read
    // them as given.
    setNormalMode(model, normalMode);
    effect->setChecked(true);
    effect->setLocked(true);
    effect->setVersionInDevice(QStringLiteral("1.00"));
    effect->setPageSizeInDevice(9);
    effect->setVersionUpdateAvailable(versionUpdate);
    effect->setSkipVersionUpdate(skipVersion);
    effect->setSmallSizeUpdateAvailable(sizeUpdate);
    effect->setSkipSmallSizeUpdate(skipSize);

    const auto cell = [&](int column) { return model.data(model.index(0, column), EffectModel::DisplayRole); };
    QCOMPARE(cell(EffectManager::SelectColumn), QVariant(true));
    QCOMPARE(cell(EffectManager::LockColumn), QVariant(true));
    QCOMPARE(cell(EffectManager::NameColumn).toString(), QStringLiteral("Z Tron"));
    QCOMPARE(cell(EffectManager::TypeColumn).toString(), QStringLiteral("Filter"));
    QTEST(cell(EffectManager::VersionColumn).toString(), "version");
    QTEST(cell(EffectManager::PageSizeColumn).toUInt(), "pages");
    QCOMPARE(cell(EffectManager::DescriptionColumn).toString(), QStringLiteral("Z Tron eng"));
    // Section 7 is past the display columns and gives no value.
    QCOMPARE(cell(7), QVariant());
}

// ru_RU and zh_CN pick the Russian or Chinese text, falling back to English when that text is
// empty; any other locale shows English.
void TestEffectModel::descriptionLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("rus");
    QTest::addColumn<QString>("chs");
    QTest::addColumn<QString>("expected");
    QTest::newRow("russian") << "ru_RU" << "rus" << "chs" << "rus";
    QTest::newRow("russian missing") << "ru_RU" << "" << "chs" << "eng";
    QTest::newRow("chinese") << "zh_CN" << "rus" << "chs" << "chs";
    QTest::newRow("chinese missing") << "zh_CN" << "rus" << "" << "eng";
    QTest::newRow("english") << "en_US" << "rus" << "chs" << "eng";
    QTest::newRow("other language") << "de_DE" << "rus" << "chs" << "eng";
}

void TestEffectModel::descriptionLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, rus);
    QFETCH(QString, chs);
    EffectModel model;
    model.setContext(fixtureContext());
    Effect *effect = makeEffect(&model, QStringLiteral("A"), {g1Four(1)});
    effect->setDescriptionEng(QStringLiteral("eng"));
    effect->setDescriptionRus(rus);
    effect->setDescriptionChs(chs);
    model.appendEffect(effect);
    SelectionContext context = fixtureContext();
    context.language = language;
    model.setContext(context);
    QTEST(model.data(model.index(0), EffectModel::DescriptionRole).toString(), "expected");
    // The description column's display text follows the same choice as DescriptionRole.
    QTEST(model.data(model.index(0, EffectManager::DescriptionColumn), EffectModel::DisplayRole).toString(), "expected");
}

// As the row names show, the dot is dropped and the rest is compared as a number, so 1.10 counts
// as 110 and beats 1.9 as 19. A library version with trailing text, or an empty pedal version, is
// not counted as newer.
void TestEffectModel::versionComparison_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<QString>("device");
    QTest::addColumn<bool>("newer");
    QTest::newRow("1.01 > 1.00") << "1.01" << "1.00" << true;
    QTest::newRow("equal") << "1.00" << "1.00" << false;
    QTest::newRow("1.10 (110) > 1.9 (19)") << "1.10" << "1.9" << true;
    QTest::newRow("1.9 (19) < 1.10 (110)") << "1.9" << "1.10" << false;
    QTest::newRow("text in library version") << "1.00, MS-60B Only" << "0.50" << false;
    QTest::newRow("empty pedal version") << "1.00" << "" << false;
    QTest::newRow("older") << "1.00" << "1.01" << false;
}

void TestEffectModel::versionComparison()
{
    QFETCH(QString, library);
    QFETCH(QString, device);
    QTEST(EffectModel::isNewerVersion(library, device), "newer");
}

void TestEffectModel::readOnlyRolesAndBadValues()
{
    EffectModel model;
    model.setContext(fixtureContext());
    model.appendEffect(makeEffect(&model, QStringLiteral("A"), {g1Four(1), g1Four(2)}));
    model.recount();
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Each listed role is read-only for setData, and 300 is past every role; all of them refuse a
    // text value.
    for (int role : {257, 258, 261, 262, 266, 269, 270, 272, 280, 281, 292, 293, 294, 296, 300})
        QVERIFY2(!model.setData(model.index(0), QStringLiteral("x"), role), qPrintable(QString::number(role)));
    // Row 5 does not exist and the invalid index has no row, so both writes are refused.
    QVERIFY(!model.setData(model.index(5), true, EffectModel::CheckedRole));
    QVERIFY(!model.setData(QModelIndex(), true, EffectModel::CheckedRole));
    // A file number past the effect's files is refused: the effect keeps a file.
    QVERIFY(!model.setData(model.index(0), 2, EffectModel::CurrentEffectFileNumberRole));
    QCOMPARE(changed.count(), 0);

    // Choosing file 1 is accepted and announces roles 291, 292, 260, 293 and 294 in one
    // dataChanged.
    QVERIFY(model.setData(model.index(0), 1, EffectModel::CurrentEffectFileNumberRole));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().at(2).value<QVector<int>>(), (QVector<int>{291, 292, 260, 293, 294}));
    // File 1 is g1Four(2), so the current file's page size reads 2.
    QCOMPARE(model.data(model.index(0), EffectModel::CurrentEffectFilePageSizeRole).toUInt(), 2u);
    QCOMPARE(model.data(model.index(0), EffectModel::CurrentEffectFileNameRole).toString(), QStringLiteral("FX-1.00.ZD2"));
    // Choosing the same file again is refused as no change.
    QVERIFY(!model.setData(model.index(0), 1, EffectModel::CurrentEffectFileNumberRole));
}

void TestEffectModel::counterRolesWriteCounters()
{
    EffectModel model;
    model.setContext(fixtureContext());
    model.appendEffect(makeEffect(&model, QStringLiteral("A"), {g1Four(1)}));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Counter roles write the model-wide counters through any valid index; writing an equal value
    // again returns false.
    QVERIFY(model.setData(model.index(0), 3u, EffectModel::OtherFilesInFsCountOnlineRole));
    QCOMPARE(model.otherFilesInFsCountOnline(), 3u);
    QVERIFY(!model.setData(model.index(0), 3u, EffectModel::OtherFilesInFsCountOnlineRole));
    QVERIFY(model.setData(model.index(0), -4, EffectModel::ForUpdateEffectsPageSizeDeltaOnlineRole));
    QCOMPARE(model.forUpdateEffectsPageSizeDeltaOnline(), -4);
    QCOMPARE(model.data(model.index(0), EffectModel::ForUpdateEffectsPageSizeDeltaOnlineRole).toInt(), -4);
    // Two accepted writes give two dataChanged signals; the refused repeat emits none.
    QCOMPARE(changed.count(), 2);
    // recount keeps the pedal's other files.
    model.recount();
    QCOMPARE(model.otherFilesInFsCountOnline(), 3u);
    // The update delta, unlike the pedal's other files, is recomputed by recount and reads 0 here.
    QCOMPARE(model.forUpdateEffectsPageSizeDeltaOnline(), 0);
}

void TestEffectModel::lockingTouchesNoCounter()
{
    EffectModel model;
    model.setContext(fixtureContext());
    model.appendEffect(makeEffect(&model, QStringLiteral("A"), {g1Four(1)}));
    model.recount();
    // Locking is accepted once and refused when the effect is already locked, and it leaves the
    // checked count and pages at zero.
    QVERIFY(model.setData(model.index(0), true, EffectModel::LockedRole));
    QVERIFY(!model.setData(model.index(0), true, EffectModel::LockedRole));
    QVERIFY(model.effect(0)->locked());
    QCOMPARE(model.checkedEffectsCount(), 0);
    QCOMPARE(model.checkedEffectsPageSize(), 0);
}

QTEST_GUILESS_MAIN(TestEffectModel)
#include "tst_effectmodel.moc"

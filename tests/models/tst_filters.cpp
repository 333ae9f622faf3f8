/*
 * Tests the filter checkboxes and the models built on them. It covers a Filter's defaults and
 * change signal, FilterModel's roles, setData rules, signal counts and lookups by text,
 * FilterProxyModel keeping only checked rows, EffectProxyModel matching an effect role against
 * checked filters (also chained two deep), and EffectProxyTableModel's whole-row refresh. Each
 * test builds its own models, and several attach QAbstractItemModelTester so that any inconsistent
 * model signal fails the test. Signal spies count dataChanged emissions to pin down how many
 * reports each change produces.
 */
#include "EffectFixtures.h"
#include "models/EffectModel.h"
#include "models/EffectProxyModel.h"
#include "models/EffectProxyTableModel.h"
#include "models/Filter.h"
#include "models/FilterModel.h"
#include "models/FilterProxyModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

using namespace EffectFixtures;

class TestFilters : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function, so no test sees globals left behind by an earlier one.
    void init() { resetGlobals(); }

    void filterDefaults();
    void filterModelRolesAndSetData();
    void setAllFiltersReportsOnce();
    void hasCheckedFilter_data();
    void hasCheckedFilter();
    void filterProxyShowsCheckedRows();
    void effectProxyMatches_data();
    void effectProxyMatches();
    void allDeviceFiltersOffEmptiesChain();
    void tableProxyRefreshesWholeRow();
};

// A default Filter is named "Filter" with number 0, and both constructors start checked.
void TestFilters::filterDefaults()
{
    Filter plain;
    QCOMPARE(plain.name(), QStringLiteral("Filter"));
    QCOMPARE(plain.number(), 0);
    QVERIFY(plain.checked());
    Filter named(QStringLiteral("Delay"), 8);
    QCOMPARE(named.name(), QStringLiteral("Delay"));
    QCOMPARE(named.number(), 8);
    QVERIFY(named.checked());

    // The filter starts checked, so setChecked(true) emits nothing; only the switch to false
    // emits, which gives a count of 1.
    QSignalSpy spy(&named, &Filter::checkedChanged);
    named.setChecked(true);
    named.setChecked(false);
    QCOMPARE(spy.count(), 1);
}

void TestFilters::filterModelRolesAndSetData()
{
    FilterModel model;
    // The tester watches the model for its whole lifetime and reports any broken model rule as a
    // QtTest failure.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.addFilter(QStringLiteral("MS-50G"));
    model.addFilter(QStringLiteral("Delay"), 8);
    QCOMPARE(model.rowCount(), 2);
    // Each append reports the new last row with an empty role list.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.last().at(0).toModelIndex().row(), 1);
    QVERIFY(changed.last().at(2).value<QVector<int>>().isEmpty());

    // Roles 257, 258 and 259 give the name, the number and the checked flag; roleNames maps 259 to
    // "checked".
    const QModelIndex delay = model.index(1);
    QCOMPARE(model.data(delay, 257).toString(), QStringLiteral("Delay"));
    QCOMPARE(model.data(delay, 258).toInt(), 8);
    QCOMPARE(model.data(delay, 259).toBool(), true);
    // Role 260 and the out-of-range row 2 both give an invalid QVariant rather than a default
    // value.
    QCOMPARE(model.data(delay, 260), QVariant());
    QCOMPARE(model.data(model.index(2), 257), QVariant());
    QCOMPARE(model.roleNames().value(259), QByteArray("checked"));

    // setData refuses the name and number roles, and it refuses a checked value equal to the
    // current one; a refusal returns false and emits no dataChanged.
    changed.clear();
    QVERIFY(!model.setData(delay, QStringLiteral("Other"), 257));
    QVERIFY(!model.setData(delay, 3, 258));
    QVERIFY(!model.setData(delay, true, 259));
    QCOMPARE(model.data(delay, 257).toString(), QStringLiteral("Delay"));
    QCOMPARE(changed.count(), 0);
    // A real change of the checked flag returns true and emits one dataChanged listing only role
    // 259.
    QVERIFY(model.setData(delay, false, 259));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().at(2).value<QVector<int>>(), QVector<int>{259});
    // Rows report ItemIsEditable alone (not selectable or enabled); the invalid root index reports
    // no flags.
    QCOMPARE(model.flags(delay), Qt::ItemIsEditable);
    QCOMPARE(model.flags(QModelIndex()), Qt::NoItemFlags);
}

void TestFilters::setAllFiltersReportsOnce()
{
    FilterModel model;
    for (const char *name : {"A", "B", "C"})
        model.addFilter(QLatin1String(name));
    // B is switched off before the spies attach, so only the setAllFilters call below is counted.
    model.setData(model.index(1), false, FilterModel::CheckedRole);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy filterB(model.filterAt(1), &Filter::checkedChanged);
    QSignalSpy filterA(model.filterAt(0), &Filter::checkedChanged);
    model.setAllFilters(true);
    // setAllFilters emits a single dataChanged whose range is row 0 to row 0, whichever rows
    // actually changed.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().at(0).toModelIndex(), model.index(0));
    QCOMPARE(changed.first().at(1).toModelIndex(), model.index(0));
    // Only B changes state, so only B's checkedChanged fires; A is already on and stays silent.
    QCOMPARE(filterB.count(), 1);
    QCOMPARE(filterA.count(), 0);
    model.setAllFilters(false);
    QVERIFY(!model.hasCheckedFilterIn({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
}

void TestFilters::hasCheckedFilter_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("matches");
    // Filters: "MS-50G" on, "G1on" on, "Other" off.
    QTest::newRow("one on") << QStringList{QStringLiteral("MS-50G")} << true;
    // Matching is exact and case-sensitive: "ms-50g" does not match "MS-50G", and an empty list
    // never matches.
    QTest::newRow("off only") << QStringList{QStringLiteral("Other")} << false;
    QTest::newRow("case differs") << QStringList{QStringLiteral("ms-50g")} << false;
    QTest::newRow("one of several") << QStringList{QStringLiteral("Other"), QStringLiteral("G1on")} << true;
    QTest::newRow("unknown") << QStringList{QStringLiteral("G11")} << false;
    QTest::newRow("empty list") << QStringList{} << false;
}

void TestFilters::hasCheckedFilter()
{
    QFETCH(QStringList, texts);
    QFETCH(bool, matches);
    FilterModel model;
    model.addFilter(QStringLiteral("MS-50G"));
    model.addFilter(QStringLiteral("G1on"));
    model.addFilter(QStringLiteral("Other"));
    // Row 2 ("Other") is switched off, as the data rows assume.
    model.setData(model.index(2), false, FilterModel::CheckedRole);
    QCOMPARE(model.hasCheckedFilterIn(texts), matches);
    // One-text rows also check that hasCheckedFilter on that single text gives the same answer.
    if (texts.size() == 1)
        QCOMPARE(model.hasCheckedFilter(texts.first()), matches);
}

void TestFilters::filterProxyShowsCheckedRows()
{
    // A proxy without a source model has no rows.
    FilterProxyModel empty;
    QCOMPARE(empty.rowCount(), 0);

    FilterModel types;
    for (const char *name : {"Dynamics", "Filter", "Drive"})
        types.addFilter(QLatin1String(name));
    FilterProxyModel proxy;
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    proxy.setSourceModel(&types);
    QCOMPARE(proxy.rowCount(), 3);
    types.filterAt(1)->setChecked(false); // no model signal: the proxy needs telling
    // After re-evaluation the "Filter" row is hidden, so proxy row 1 is "Drive", the source's row
    // 2.
    proxy.updateAllFilters();
    QCOMPARE(proxy.rowCount(), 2);
    QCOMPARE(proxy.data(proxy.index(1, 0), FilterModel::NameRole).toString(), QStringLiteral("Drive"));
}

void TestFilters::effectProxyMatches_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<QStringList>("devices");
    QTest::addColumn<bool>("visible");
    // Device filters: "MS-50G" on, "G1on" on, "B1on" off.
    QTest::newRow("first of two on") << int(EffectModel::DevicesContainRole) << QStringList{QStringLiteral("MS-50G"), QStringLiteral("B1on")} << true;
    QTest::newRow("second on") << int(EffectModel::DevicesContainRole) << QStringList{QStringLiteral("B1on"), QStringLiteral("G1on")} << true;
    QTest::newRow("only an off filter") << int(EffectModel::DevicesContainRole) << QStringList{QStringLiteral("B1on")} << false;
    QTest::newRow("no filter row") << int(EffectModel::DevicesContainRole) << QStringList{QStringLiteral("G11")} << false;
    // A role whose value is not a text list (CheckedRole) and the unknown role 400 both hide the
    // effect.
    QTest::newRow("non-text role") << int(EffectModel::CheckedRole) << QStringList{QStringLiteral("MS-50G")} << false;
    QTest::newRow("unknown role") << 400 << QStringList{QStringLiteral("MS-50G")} << false;
}

void TestFilters::effectProxyMatches()
{
    QFETCH(int, role);
    QFETCH(QStringList, devices);
    EffectModel model;
    // One effect named "A" with one file; its device list comes from the data row.
    Effect *effect = makeEffect(&model, QStringLiteral("A"), {FileRecipe()});
    effect->setDevicesContain(devices);
    model.appendEffect(effect);
    FilterModel filters;
    for (const char *name : {"MS-50G", "G1on", "B1on"})
        filters.addFilter(QLatin1String(name));
    filters.setData(filters.index(2), false, FilterModel::CheckedRole);

    EffectProxyModel proxy;
    proxy.setSourceModel(&model);
    proxy.setFilter(&filters, role);
    // QTEST compares whether the single effect survived with the "visible" column.
    QTEST(proxy.rowCount() == 1, "visible");
}

// Two proxies are chained: byDevice filters the effects by device, and byType filters byDevice's
// rows by type. A and B are Drive, C is Delay, and all three list both devices.
void TestFilters::allDeviceFiltersOffEmptiesChain()
{
    EffectModel model;
    for (const char *name : {"A", "B", "C"}) {
        Effect *effect = makeEffect(&model, QLatin1String(name), {FileRecipe()},
                                    QLatin1String(name) == QLatin1String("C") ? QStringLiteral("Delay")
                                                                                : QStringLiteral("Drive"));
        effect->setDevicesContain({QStringLiteral("MS-50G"), QStringLiteral("G1on")});
        model.appendEffect(effect);
    }
    FilterModel devices, types;
    devices.addFilter(QStringLiteral("MS-50G"));
    devices.addFilter(QStringLiteral("G1on"));
    types.addFilter(QStringLiteral("Drive"), 0);
    types.addFilter(QStringLiteral("Delay"), 1);
    EffectProxyModel byDevice, byType;
    QAbstractItemModelTester tester(&byType, QAbstractItemModelTester::FailureReportingMode::QtTest);
    byDevice.setSourceModel(&model);
    byDevice.setFilter(&devices, EffectModel::DevicesContainRole);
    byType.setSourceModel(&byDevice);
    byType.setFilter(&types, EffectModel::TypeRole);
    QCOMPARE(byType.rowCount(), 3);

    // Switching one type off hides its effects at once.
    types.setData(types.index(1), false, FilterModel::CheckedRole);
    // Changing a filter through setData updates the proxy at once, with no updateAllFilters call;
    // this differs from the direct setChecked call in filterProxyShowsCheckedRows.
    QCOMPARE(byType.rowCount(), 2);
    // One of the two device filters on is enough.
    devices.setData(devices.index(0), false, FilterModel::CheckedRole);
    QCOMPARE(byDevice.rowCount(), 3);
    // The panel's "None": switches first, then one report for the list.
    devices.filterAt(1)->setChecked(false);
    devices.setAllFilters(false);
    QCOMPARE(byDevice.rowCount(), 0);
    QCOMPARE(byType.rowCount(), 0);
    // Switching every filter off empties the proxies but removes no rows from the filter model
    // itself.
    QCOMPARE(devices.rowCount(), 2);
    devices.setAllFilters(true);
    // All devices are back on, but Delay is still off, so byType shows only A and B.
    QCOMPARE(byType.rowCount(), 2);
}

void TestFilters::tableProxyRefreshesWholeRow()
{
    EffectModel model;
    model.appendEffect(makeEffect(&model, QStringLiteral("A"), {FileRecipe()}));
    model.appendEffect(makeEffect(&model, QStringLiteral("B"), {FileRecipe()}));
    EffectProxyTableModel table;
    table.setSourceModel(&model);
    // The table proxy has 7 columns for the root and for a valid row index alike.
    QCOMPARE(table.columnCount(), 7);
    QCOMPARE(table.columnCount(table.index(0, 0)), 7);
    // Column 2 holds the effect name, so row 1 shows "B".
    QCOMPARE(table.data(table.index(1, 2), EffectModel::DisplayRole).toString(), QStringLiteral("B"));

    QSignalSpy changed(&table, &QAbstractItemModel::dataChanged);
    QSignalSpy completed(&table, &EffectProxyTableModel::updateRowDataCompleted);
    // updateRowData emits one dataChanged from column 0 to column 6 of that row with an empty role
    // list, then emits updateRowDataCompleted once.
    table.updateRowData(table.index(1, 0));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().at(0).toModelIndex(), table.index(1, 0));
    QCOMPARE(changed.first().at(1).toModelIndex(), table.index(1, 6));
    QVERIFY(changed.first().at(2).value<QVector<int>>().isEmpty());
    QCOMPARE(completed.count(), 1);
}

// Provides main() with a non-GUI application object for the test class.
QTEST_GUILESS_MAIN(TestFilters)
#include "tst_filters.moc"

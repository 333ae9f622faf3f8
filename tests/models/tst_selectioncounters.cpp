// The selection ledger on its own: what one effect row adds to each total in every
// state and mode, that adding and taking away a share are exact inverses, and how a
// shared dependency file is counted.
#include "library/Effect.h"
#include "models/SelectionCounters.h"

#include <QtTest>

// Registering Row lets it travel through QVariant as a QTest data column.
Q_DECLARE_METATYPE(SelectionCounters::Row)

namespace {

// Builds a ledger row; the action is stored as an int. As the rows below use them, pages is the
// effect's own page count and inDevice is the pages it already takes on the pedal.
SelectionCounters::Row row(bool checked, bool available, Effect::Action action, int pages, int inDevice)
{
    SelectionCounters::Row r;
    r.checked = checked;
    r.available = available;
    r.action = int(action);
    r.pages = pages;
    r.pagesInDevice = inDevice;
    return r;
}

// checked count, checked pages, online pages, upload count/pages, delete count/pages, update count/delta.
QVector<int> figures(const SelectionCounters &c)
{
    // Order follows the comment above, with the dependency-file count last; that count is
    // unsigned, so it is cast to fit the vector.
    return {c.checkedCount, c.checkedPages, c.onlinePages, c.uploadCount, c.uploadPages,
            c.deleteCount,  c.deletePages,  c.updateCount, c.updateDelta, int(c.dependencyFiles)};
}

}

class TestSelectionCounters : public QObject
{
    Q_OBJECT

private slots:
    void shareOfRow_data();
    void shareOfRow();
    void addAndTakeAwayAreInverse();
    void dependencyFollowsFirstAndLastUser_data();
    void dependencyFollowsFirstAndLastUser();
    void equalityComparesEveryFigure();
};

void TestSelectionCounters::shareOfRow_data()
{
    QTest::addColumn<SelectionCounters::Row>("row");
    QTest::addColumn<bool>("normalMode");
    QTest::addColumn<QVector<int>>("expected");

    // Offline (update mode or no pedal): only what is checked counts.
    QTest::newRow("offline, checked") << row(true, true, Effect::NoneAction, 5, 7) << false
                                      << QVector<int>{1, 5, 0, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("offline, checked but unavailable") << row(true, false, Effect::UploadAction, 5, 0) << false
                                                      << QVector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("offline, an action set earlier is ignored") << row(false, true, Effect::DeleteAction, 5, 7) << false
                                                               << QVector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Normal mode: the write's plan.
    QTest::newRow("upload") << row(true, true, Effect::UploadAction, 5, 0) << true
                            << QVector<int>{1, 5, 5, 1, 5, 0, 0, 0, 0, 0};
    QTest::newRow("upload of an unavailable effect") << row(true, false, Effect::UploadAction, 5, 0) << true
                                                     << QVector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // A delete costs the pages the pedal holds (7), not the file's 5; a checked row with a delete
    // action counts only as checked.
    QTest::newRow("delete") << row(false, true, Effect::DeleteAction, 5, 7) << true
                            << QVector<int>{0, 0, 0, 0, 0, 1, 7, 0, 0, 0};
    QTest::newRow("delete while still checked") << row(true, true, Effect::DeleteAction, 5, 7) << true
                                                << QVector<int>{1, 5, 0, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("delete of an unavailable effect") << row(false, false, Effect::DeleteAction, 5, 7) << true
                                                     << QVector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // An update's online pages are the new file's; the delta is pedal pages minus new pages: 7 - 5
    // = 2, or 7 - 9 = -2 for a larger file.
    QTest::newRow("update to a smaller file") << row(true, true, Effect::UpdateAction, 5, 7) << true
                                              << QVector<int>{1, 5, 5, 0, 0, 0, 0, 1, 2, 0};
    QTest::newRow("update to a larger file") << row(true, true, Effect::UpdateAction, 9, 7) << true
                                             << QVector<int>{1, 9, 9, 0, 0, 0, 0, 1, -2, 0};
    // A kept effect occupies its 7 pages on the pedal, even when unavailable, where it no longer
    // counts as checked.
    QTest::newRow("kept on the pedal") << row(true, true, Effect::NoneAction, 5, 7) << true
                                       << QVector<int>{1, 5, 7, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("kept but unavailable still takes its pages") << row(true, false, Effect::NoneAction, 0, 7) << true
                                                                << QVector<int>{0, 0, 7, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("not wanted, not on the pedal") << row(false, true, Effect::NoneAction, 5, 0) << true
                                                  << QVector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // An undefined action counts the row as checked but adds no online pages.
    QTest::newRow("undefined action") << row(true, true, Effect::UndefinedAction, 5, 7) << true
                                      << QVector<int>{1, 5, 0, 0, 0, 0, 0, 0, 0, 0};
}

void TestSelectionCounters::shareOfRow()
{
    QFETCH(SelectionCounters::Row, row);
    QFETCH(bool, normalMode);
    // QTEST compares the ten figures with the "expected" column.
    QTEST(figures(SelectionCounters::shareOf(row, normalMode)), "expected");
}

void TestSelectionCounters::addAndTakeAwayAreInverse()
{
    const SelectionCounters::Row rows[] = {
        row(true, true, Effect::UploadAction, 5, 0), row(false, true, Effect::DeleteAction, 3, 4),
        row(true, true, Effect::UpdateAction, 2, 6), row(true, true, Effect::NoneAction, 1, 8)};
    SelectionCounters ledger;
    for (const auto &r : rows)
        ledger.add(SelectionCounters::shareOf(r, true), 1);
    // Checked rows 0, 2 and 3: count 3 with 5+2+1 = 8 pages; online 5+2+8 = 15; upload 1/5; delete
    // 1/4 (pedal pages); update 1 with delta 6-2 = 4.
    QCOMPARE(figures(ledger), (QVector<int>{3, 8, 15, 1, 5, 1, 4, 1, 4, 0}));

    // Rows leave in another order: the ledger returns to empty through the same sums.
    ledger.add(SelectionCounters::shareOf(rows[2], true), -1);
    ledger.add(SelectionCounters::shareOf(rows[0], true), -1);
    // Rows 3 and 1 are left: checked count 1 with 1 page, online 8, and the delete of 1/4.
    QCOMPARE(figures(ledger), (QVector<int>{1, 1, 8, 0, 0, 1, 4, 0, 0, 0}));
    ledger.add(SelectionCounters::shareOf(rows[3], true), -1);
    ledger.add(SelectionCounters::shareOf(rows[1], true), -1);
    // Adding every share with weight -1 brings each figure back to zero, so the ledger equals a
    // default one.
    QCOMPARE(ledger, SelectionCounters());
}

void TestSelectionCounters::dependencyFollowsFirstAndLastUser_data()
{
    QTest::addColumn<bool>("normalMode");
    QTest::addColumn<int>("online");
    QTest::newRow("offline") << false << 0;
    // A dependency's pages go online only in normal mode.
    QTest::newRow("normal mode") << true << 6;
}

void TestSelectionCounters::dependencyFollowsFirstAndLastUser()
{
    QFETCH(bool, normalMode);
    SelectionCounters ledger;
    // Weight 1 adds one dependency file and its 6 pages as checked (and online in normal mode);
    // weight -1 takes exactly the same amounts away.
    ledger.countDependency(6, 1, normalMode);
    QCOMPARE(ledger.dependencyFiles, 1u);
    QCOMPARE(ledger.checkedPages, 6);
    QTEST(ledger.onlinePages, "online");
    ledger.countDependency(6, -1, normalMode);
    QCOMPARE(ledger, SelectionCounters());
}

void TestSelectionCounters::equalityComparesEveryFigure()
{
    const SelectionCounters empty;
    // Pointers to the nine int figures, so each one can be set alone and operator!= checked for
    // each.
    int SelectionCounters::*const members[] = {
        &SelectionCounters::checkedCount, &SelectionCounters::checkedPages, &SelectionCounters::onlinePages,
        &SelectionCounters::uploadCount,  &SelectionCounters::uploadPages,  &SelectionCounters::deleteCount,
        &SelectionCounters::deletePages,  &SelectionCounters::updateCount,  &SelectionCounters::updateDelta};
    for (auto member : members) {
        SelectionCounters changed;
        changed.*member = 1;
        QVERIFY(changed != empty);
    }
    // dependencyFiles is not an int, so it is checked outside the loop.
    SelectionCounters withDependency;
    withDependency.dependencyFiles = 1;
    QVERIFY(withDependency != empty);
}

// Provides main() with a non-GUI application object for the test class.
QTEST_GUILESS_MAIN(TestSelectionCounters)
#include "tst_selectioncounters.moc"

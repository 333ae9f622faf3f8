// The figures of the selection against the pedal and the checks that stop a write.
#include "operations/WriteChecks.h"

#include <QSignalSpy>
#include <QtTest>

// Data-driven tests of WriteChecks: each row sets input properties by name, then reads the derived
// memory, file and blocker figures through the getters and through the meta-object properties.
class TestWriteChecks : public QObject
{
    Q_OBJECT
private slots:
    void memoryFigures_data();
    void memoryFigures();
    void fileFigures_data();
    void fileFigures();
    void blocker_data();
    void blocker();
    void inputsNotifyOnlyOnChange();
};

namespace {
// Sets each input named in INPUTS on CHECKS; false when a name is not an input.
bool apply(WriteChecks &checks, const QVariantMap &inputs)
{
    for (auto it = inputs.cbegin(); it != inputs.cend(); ++it) {
        // A name that is not a declared property fails here before it reaches setProperty. In Qt,
        // setProperty would quietly create a dynamic property and leave the figures untouched, so
        // a misspelt column would pass unnoticed.
        if (checks.metaObject()->indexOfProperty(qPrintable(it.key())) < 0)
            return false;
        checks.setProperty(qPrintable(it.key()), it.value());
    }
    return true;
}
}

void TestWriteChecks::memoryFigures_data()
{
    // The mode picks which pair of page counts is judged, so the rows give the two pairs different
    // values; reading the wrong pair changes the expected figures.
    QTest::addColumn<bool>("normalMode");
    QTest::addColumn<int>("checkedPages");       // the whole selection (update mode)
    QTest::addColumn<int>("checkedPagesOnline"); // what the pedal will hold (normal mode)
    QTest::addColumn<int>("effectPages");
    QTest::addColumn<int>("effectPagesOnline");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("free");
    QTest::addColumn<double>("fill");
    QTest::addColumn<bool>("exceeded");

    // Normal mode reads the online pair: 500 of 1000 pages gives 50.0. The update row below reads
    // 900 of 2000, giving 45.0.
    QTest::newRow("normal: the pedal's figures") << true << 900 << 500 << 2000 << 1000 << 500 << 1000 << 50.0 << false;
    QTest::newRow("update: the whole selection") << false << 900 << 500 << 2000 << 1000 << 900 << 2000 << 45.0 << false;
    // Equal counts are full but not exceeded, so the limit is passed only when selected is
    // strictly greater than free.
    QTest::newRow("exactly full") << true << 0 << 1000 << 0 << 1000 << 1000 << 1000 << 100.0 << false;
    QTest::newRow("one in a thousand over") << true << 0 << 1001 << 0 << 1000 << 1001 << 1000 << 100.1 << true;
    // 100001 of 100000 is 100.001 percent, which rounds to 100.0 at one decimal, yet exceeded is
    // still true. Callers must read memoryExceeded rather than compare the fill against 100.
    QTest::newRow("a page over a large budget still shows 100.0")
        << true << 0 << 100001 << 0 << 100000 << 100001 << 100000 << 100.0 << true;
    // The fill keeps one decimal: 1 of 3 is 33.33 and shows 33.3, and 2 of 3 is 66.67 and rounds
    // up to 66.7.
    QTest::newRow("a third, one decimal") << true << 0 << 1 << 0 << 3 << 1 << 3 << 33.3 << false;
    QTest::newRow("two thirds round up") << true << 0 << 2 << 0 << 3 << 2 << 3 << 66.7 << false;
    // With zero free pages there is no ratio to take. Any selection then expects 100.1 and
    // exceeded, while an empty selection expects 0.0 and not exceeded.
    QTest::newRow("no memory, a selection") << false << 4 << 0 << 0 << 0 << 4 << 0 << 100.1 << true;
    QTest::newRow("no memory, nothing selected") << false << 0 << 0 << 0 << 0 << 0 << 0 << 0.0 << false;
    QTest::newRow("nothing selected") << true << 0 << 0 << 0 << 700 << 0 << 700 << 0.0 << false;
}

void TestWriteChecks::memoryFigures()
{
    QFETCH(bool, normalMode);
    QFETCH(int, checkedPages);
    QFETCH(int, checkedPagesOnline);
    QFETCH(int, effectPages);
    QFETCH(int, effectPagesOnline);
    QFETCH(int, selected);
    QFETCH(int, free);
    QFETCH(double, fill);
    QFETCH(bool, exceeded);

    // Each row starts from a fresh object, so no input from an earlier row carries over.
    WriteChecks checks;
    QVERIFY(apply(checks, {{"normalMode", normalMode},
                           {"checkedPages", checkedPages},
                           {"checkedPagesOnline", checkedPagesOnline},
                           {"effectPages", effectPages},
                           {"effectPagesOnline", effectPagesOnline}}));
    QCOMPARE(checks.selectedPages(), selected);
    QCOMPARE(checks.freePages(), free);
    QCOMPARE(checks.memoryFill(), fill);
    QCOMPARE(checks.memoryExceeded(), exceeded);
    // The interface reads the same figures.
    QCOMPARE(checks.property("memoryFill").toDouble(), fill);
    QCOMPARE(checks.property("memoryExceeded").toBool(), exceeded);
}

void TestWriteChecks::fileFigures_data()
{
    QTest::addColumn<QVariantMap>("inputs");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("exceeded");

    // The shared counts are chosen so each sum differs. Normal mode adds the checked effects,
    // their dependency files and the pedal's other files: 10 + 3 + 5 = 18.
    const QVariantMap files{{"checkedEffects", 10}, {"dependencyFiles", 3}, {"otherFilesOnPedal", 5},
                            {"metadataFiles", 4}, {"drumsetFiles", 7}, {"maxFiles", 100}};
    // with() copies the shared inputs and lets a row override or add keys, so each row states only
    // what differs.
    auto with = [files](const QVariantMap &more) {
        QVariantMap all = files;
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            all.insert(it.key(), it.value());
        return all;
    };
    QTest::newRow("normal: effects, their files and the pedal's other files")
        << with({{"normalMode", true}, {"writeDrums", true}}) << 18 << false;
    // Update mode drops the pedal's other files and adds the image's metadata and drum files
    // instead: 10 + 3 + 4 + 7 = 24, or 17 when writeDrums is false.
    QTest::newRow("update: effects, their files, the image's own files and the drums")
        << with({{"normalMode", false}, {"writeDrums", true}}) << 24 << false;
    QTest::newRow("update without drums") << with({{"normalMode", false}, {"writeDrums", false}}) << 17 << false;
    // The limit is inclusive: 18 files against a maximum of 18 passes, and against 17 it fails.
    QTest::newRow("at the limit") << with({{"normalMode", true}, {"maxFiles", 18}}) << 18 << false;
    QTest::newRow("one over the limit") << with({{"normalMode", true}, {"maxFiles", 17}}) << 18 << true;
    // A maximum of zero makes any non-empty count exceed it.
    QTest::newRow("a model without a file system") << with({{"normalMode", true}, {"maxFiles", 0}}) << 18 << true;
    // With no counts set everything reads zero, and zero files against an unset limit is not
    // exceeded.
    QTest::newRow("nothing at all") << QVariantMap{{"normalMode", true}} << 0 << false;
}

void TestWriteChecks::fileFigures()
{
    QFETCH(QVariantMap, inputs);
    QFETCH(int, count);
    QFETCH(bool, exceeded);

    WriteChecks checks;
    QVERIFY(apply(checks, inputs));
    QCOMPARE(checks.fileCount(), count);
    QCOMPARE(checks.fileLimitExceeded(), exceeded);
}

void TestWriteChecks::blocker_data()
{
    QTest::addColumn<QVariantMap>("inputs");
    QTest::addColumn<int>("blocker");
    QTest::addColumn<QString>("text");

    // A connected pedal in normal mode with one effect to upload, well inside its limits.
    const QVariantMap ready{{"connected", true},       {"normalMode", true},        {"checkedEffects", 2},
                            {"checkedPagesOnline", 10}, {"effectPagesOnline", 100}, {"checkedPages", 10},
                            {"effectPages", 100},       {"uploads", 1},             {"maxFiles", 100}};
    auto with = [ready](const QVariantMap &more) {
        QVariantMap all = ready;
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            all.insert(it.key(), it.value());
        return all;
    };
    // The expected texts are built with arg, so each row checks the exact wording and both figures
    // it reports.
    const QString memory = "Memory size exceeded: the selected effects need %1 pages, but only %2 pages are free "
                           "for effects.";
    const QString files = "File limit exceeded: the selection needs %1 files on the pedal, but it holds at most %2.";
    const QString nothing = "The effects on the pedal already match the selection, so there is nothing to write.";

    QTest::newRow("ready") << ready << int(WriteChecks::NoBlocker) << QString();
    // Not being connected comes before everything else: this row also puts 500 pages online
    // against 100 free, yet the blocker is NotConnected.
    QTest::newRow("no pedal comes first") << with({{"connected", false}, {"checkedPagesOnline", 500}})
                                          << int(WriteChecks::NotConnected) << "Device not connected";
    // In update mode an empty selection blocks. In normal mode it does not when deletions are
    // pending, since removing effects is itself a write.
    QTest::newRow("update mode, nothing selected")
        << with({{"normalMode", false}, {"checkedEffects", 0}, {"checkedPages", 0}})
        << int(WriteChecks::NothingSelected) << "No effect selected";
    QTest::newRow("normal mode, nothing selected: the deletions are the write")
        << with({{"checkedEffects", 0}, {"checkedPagesOnline", 0}, {"uploads", 0}, {"deletions", 2}})
        << int(WriteChecks::NoBlocker) << QString();
    // 101 online pages against 100 free: the text names the needed pages first and the free pages
    // second.
    QTest::newRow("memory exceeded, with both figures") << with({{"checkedPagesOnline", 101}})
                                                        << int(WriteChecks::MemoryExceeded) << memory.arg(101).arg(100);
    // Update mode ignores the online figures and judges checkedPages 250 against effectPages 100.
    QTest::newRow("update mode judges the whole selection")
        << with({{"normalMode", false}, {"checkedPages", 250}}) << int(WriteChecks::MemoryExceeded)
        << memory.arg(250).arg(100);
    // With no uploads, updates, deletions or list rewrite pending, normal mode reports
    // NothingToWrite. Each of the next rows sets one reason that clears it.
    QTest::newRow("nothing pending") << with({{"uploads", 0}}) << int(WriteChecks::NothingToWrite) << nothing;
    QTest::newRow("an update pending") << with({{"uploads", 0}, {"updates", 1}}) << int(WriteChecks::NoBlocker)
                                       << QString();
    QTest::newRow("only the list to rewrite") << with({{"uploads", 0}, {"listRewriteNeeded", true}})
                                              << int(WriteChecks::NoBlocker) << QString();
    // A failed import makes the pending counts unreliable, so zero uploads must not be read as
    // nothing to write.
    QTest::newRow("after a broken import the counts say nothing")
        << with({{"uploads", 0}, {"importFailed", true}}) << int(WriteChecks::NoBlocker) << QString();
    QTest::newRow("update mode has no pending counts") << with({{"normalMode", false}, {"uploads", 0}})
                                                       << int(WriteChecks::NoBlocker) << QString();
    // The file count is 2 checked effects plus 99 other files, so 101 against a limit of 100.
    QTest::newRow("file limit, with count and limit") << with({{"otherFilesOnPedal", 99}})
                                                      << int(WriteChecks::FileLimitExceeded) << files.arg(101).arg(100);
    // When several checks fail, memory is reported before the file limit, and the next row shows
    // NothingToWrite also coming before it.
    QTest::newRow("memory before files") << with({{"otherFilesOnPedal", 99}, {"checkedPagesOnline", 101}})
                                         << int(WriteChecks::MemoryExceeded) << memory.arg(101).arg(100);
    QTest::newRow("nothing to write before files") << with({{"otherFilesOnPedal", 99}, {"uploads", 0}})
                                                   << int(WriteChecks::NothingToWrite) << nothing;
}

void TestWriteChecks::blocker()
{
    QFETCH(QVariantMap, inputs);
    QFETCH(int, blocker);
    QFETCH(QString, text);

    WriteChecks checks;
    QVERIFY(apply(checks, inputs));
    QCOMPARE(int(checks.blocker()), blocker);
    QCOMPARE(checks.blockerText(), text);
    // Only NothingToWrite is flagged as information, as the expected value is derived from the
    // blocker in every row.
    QCOMPARE(checks.blockerIsInformation(), blocker == WriteChecks::NothingToWrite);
    QCOMPARE(checks.property("blockerText").toString(), text);
}

void TestWriteChecks::inputsNotifyOnlyOnChange()
{
    WriteChecks checks;
    // The spy counts emissions of the single inputsChanged signal shared by all inputs.
    QSignalSpy changed(&checks, &WriteChecks::inputsChanged);
    // No mode is set, so the default must read the online figures: 120 pages against 100 free is
    // exceeded.
    checks.setProperty("checkedPagesOnline", 120);
    checks.setProperty("effectPagesOnline", 100);
    QCOMPARE(changed.count(), 2);
    QVERIFY(checks.memoryExceeded());
    // Setting the value already held must not emit, so the count stays at two.
    checks.setProperty("effectPagesOnline", 100);
    QCOMPARE(changed.count(), 2);
    checks.setProperty("effectPagesOnline", 200);
    QCOMPARE(changed.count(), 3);
    QVERIFY(!checks.memoryExceeded());
    // 120 of 200 pages is 60.0 percent and no longer exceeded.
    QCOMPARE(checks.memoryFill(), 60.0);
}

QTEST_GUILESS_MAIN(TestWriteChecks)
#include "tst_writechecks.moc"

/*
 * Tests EffectIconModel, a grid of one-bit pixels stored as bands: one byte per column covering
 * eight rows, with bit 0 as the band's top row. PixelRole reads and writes one cell and emits
 * dataChanged for it. ColumnPixelsRole writes a whole byte, with the index's row naming the band,
 * and emits model resets instead of dataChanged. It cannot be read back. bands() returns the bytes
 * band after band, columns*rows/8 in all, which is what the workbench tests compare.
 */
#include "iconeditor/EffectIconModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

class TestEffectIconModel : public QObject
{
    Q_OBJECT
private slots:
    void contractUnderTester_data();
    void contractUnderTester();
    void pixelRole();
    void columnPixelsRole_data();
    void columnPixelsRole();
    void columnPixelsSignalsEightResets();
    void sizeRoles();
    void refusedWrites_data();
    void refusedWrites();
    void bandsLayout();
};

void TestEffectIconModel::contractUnderTester_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::newRow("128x64") << 128 << 64;
    QTest::newRow("23x32") << 23 << 32;
    QTest::newRow("24x32") << 24 << 32;
    QTest::newRow("22x32") << 22 << 32;
    QTest::newRow("47x32") << 47 << 32;
}

// Runs QAbstractItemModelTester over each grid size while both kinds of write happen, then checks
// every cell.
void TestEffectIconModel::contractUnderTester()
{
    QFETCH(int, columns);
    QFETCH(int, rows);
    EffectIconModel model(columns, rows);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), rows);
    QCOMPARE(model.columnCount(), columns);
    QCOMPARE(model.rowCount(model.index(0, 0)), 0);
    // Writes of both kinds run under the tester's watch.
    QVERIFY(model.setData(model.index(rows - 1, columns - 1), 1, EffectIconModel::PixelRole));
    // Row rows/8 - 1 is the last band, so 0xFF lights column 0's bottom eight rows; together with
    // the corner pixel these are the only lit cells.
    QVERIFY(model.setData(model.index(rows / 8 - 1, 0), 0xFF, EffectIconModel::ColumnPixelsRole));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const int expected = (r == rows - 1 && c == columns - 1) || (c == 0 && r >= rows - 8);
            QCOMPARE(model.data(model.index(r, c), EffectIconModel::PixelRole).toInt(), expected);
        }
}

void TestEffectIconModel::pixelRole()
{
    EffectIconModel model(23, 32);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    const QModelIndex cell = model.index(11, 2);
    QVERIFY(model.setData(cell, 1, EffectIconModel::PixelRole));
    QCOMPARE(model.data(cell, EffectIconModel::PixelRole).toInt(), 1);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed[0][0].toModelIndex(), cell);
    QCOMPARE(changed[0][1].toModelIndex(), cell);
    // The dataChanged signal names the same cell as both corners and lists only PixelRole.
    QCOMPARE(changed[0][2].value<QVector<int>>(), QVector<int>{EffectIconModel::PixelRole});
    // Only the low 8 bits of the value are kept.
    QVERIFY(model.setData(cell, 0x101, EffectIconModel::PixelRole));
    QCOMPARE(model.data(cell, EffectIconModel::PixelRole).toInt(), 1);
    QCOMPARE(model.pixel(11, 2), quint8(1));
    QCOMPARE(model.pixel(11, 3), quint8(0));
}

void TestEffectIconModel::columnPixelsRole_data()
{
    QTest::addColumn<int>("band");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("byte");
    QTest::newRow("top band, bit 0 is the top row") << 0 << 0 << 0x01;
    QTest::newRow("bit 7 is the bottom row") << 0 << 5 << 0x80;
    QTest::newRow("mixed bits in a middle band") << 3 << 100 << 0xA5;
    QTest::newRow("last band, last column") << 7 << 127 << 0xFF;
}

// Bit k of the byte lights row band*8 + k in the given column. For example, 0xA5 in band 3 lights
// rows 24, 26, 29 and 31, and every other cell stays unlit.
void TestEffectIconModel::columnPixelsRole()
{
    QFETCH(int, band);
    QFETCH(int, column);
    QFETCH(int, byte);
    EffectIconModel model(128, 64);
    QVERIFY(model.setData(model.index(band, column), byte, EffectIconModel::ColumnPixelsRole));
    for (int r = 0; r < 64; ++r)
        for (int c = 0; c < 128; ++c) {
            int expected = 0;
            if (c == column && r >= band * 8 && r < band * 8 + 8)
                expected = (byte >> (r - band * 8)) & 1;
            QCOMPARE(int(model.pixel(r, c)), expected);
        }
    // ColumnPixelsRole can only be written; reading it gives an invalid QVariant.
    QVERIFY(!model.data(model.index(band, column), EffectIconModel::ColumnPixelsRole).isValid());
}

void TestEffectIconModel::columnPixelsSignalsEightResets()
{
    EffectIconModel model(23, 32);
    QSignalSpy aboutToReset(&model, &QAbstractItemModel::modelAboutToBeReset);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // A single band write gives eight about-to-reset and reset pairs and no dataChanged, so views
    // must listen for resets to follow such writes.
    QVERIFY(model.setData(model.index(1, 4), 0x0F, EffectIconModel::ColumnPixelsRole));
    QCOMPARE(aboutToReset.count(), 8);
    QCOMPARE(reset.count(), 8);
    QCOMPARE(changed.count(), 0);
}

void TestEffectIconModel::sizeRoles()
{
    EffectIconModel model(47, 32);
    const QModelIndex cell = model.index(5, 6);
    QCOMPARE(model.data(cell, EffectIconModel::ColumnCountRole).toInt(), 47);
    QCOMPARE(model.data(cell, EffectIconModel::RowCountRole).toInt(), 32);
    // Roles 257 to 260 are Qt::UserRole + 1 to + 4, and they are the model's only four role names.
    QCOMPARE(model.roleNames().value(257), QByteArray("pixel"));
    QCOMPARE(model.roleNames().value(258), QByteArray("columnPixels"));
    QCOMPARE(model.roleNames().value(259), QByteArray("columnCount"));
    QCOMPARE(model.roleNames().value(260), QByteArray("rowCount"));
    QCOMPARE(model.roleNames().size(), 4);
    QVERIFY(!model.data(cell, Qt::DisplayRole).isValid());
    // Unknown roles and an invalid index both read as an invalid QVariant.
    QVERIFY(!model.data(QModelIndex(), EffectIconModel::PixelRole).isValid());
}

void TestEffectIconModel::refusedWrites_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("role");
    QTest::newRow("column count role") << 0 << 0 << int(EffectIconModel::ColumnCountRole);
    QTest::newRow("row count role") << 0 << 0 << int(EffectIconModel::RowCountRole);
    QTest::newRow("display role") << 0 << 0 << int(Qt::DisplayRole);
    QTest::newRow("invalid index") << -1 << -1 << int(EffectIconModel::PixelRole);
    // A 32-row model has bands 0 to 3, so band 4 is out of range.
    QTest::newRow("band below the picture") << 4 << 0 << int(EffectIconModel::ColumnPixelsRole);
}

void TestEffectIconModel::refusedWrites()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, role);
    EffectIconModel model(24, 32);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    const QModelIndex index = row < 0 ? QModelIndex() : model.index(row, column);
    // Each refused write returns false, emits nothing and leaves all 24*4 bytes zero.
    QVERIFY(!model.setData(index, 0xFF, role));
    QCOMPARE(reset.count(), 0);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(model.bands(), QByteArray(24 * 4, 0));
}

// Byte index is band*columns + column and the bit is row % 8. For example, row 11, column 2 gives
// 22 + 2 = 24 with bit 3, and row 31, column 21 gives 66 + 21 = 87 with bit 7.
void TestEffectIconModel::bandsLayout()
{
    EffectIconModel model(22, 32);
    model.setData(model.index(0, 0), 1, EffectIconModel::PixelRole);   // band 0, bit 0
    model.setData(model.index(7, 1), 1, EffectIconModel::PixelRole);   // band 0, bit 7
    model.setData(model.index(11, 2), 1, EffectIconModel::PixelRole);  // band 1, bit 3
    model.setData(model.index(31, 21), 1, EffectIconModel::PixelRole); // band 3, bit 7
    const QByteArray bands = model.bands();
    QCOMPARE(bands.size(), 88);
    QCOMPARE(quint8(bands[0]), quint8(0x01));
    QCOMPARE(quint8(bands[1]), quint8(0x80));
    QCOMPARE(quint8(bands[22 + 2]), quint8(0x08));
    QCOMPARE(quint8(bands[87]), quint8(0x80));
    // Only the four written bytes are nonzero, leaving 88 - 4 = 84 zero bytes.
    QCOMPARE(bands.count(char(0)), 84);
}

// The model needs no GUI, so a GUI-less application object is enough.
QTEST_GUILESS_MAIN(TestEffectIconModel)
#include "tst_effecticonmodel.moc"

// Page counts of the pedal's flash (4096-byte pages) and of its file system (4090 bytes of a file per page).
#include "base/FlashPages.h"
#include "device/DeviceCatalogue.h"
#include "library/BaseFile.h"
#include "midi/Midi.h"
#include "operations/FsImageBuilder.h"

#include <QtTest>

class TestFlashPages : public QObject
{
    Q_OBJECT

private slots:
    // Constants from several modules are all compared with FlashPages, so a change in any one of
    // them is caught here.
    void sizes()
    {
        // Every part of the program counts with the same page.
        QCOMPARE(FlashPages::pageBytes, 4096);
        QCOMPARE(FlashPages::pageDataBytes, 4090);
        QCOMPARE(int(Midi::flashPageSize), FlashPages::pageBytes);
        QCOMPARE(int(DeviceCatalogue::flashPageBytes), FlashPages::pageBytes);
        QCOMPARE(int(FsImageBuilder::flashPageSize), FlashPages::pageBytes);
        QCOMPARE(int(FsImageBuilder::pageDataSize), FlashPages::pageDataBytes);
        QCOMPARE(int(BaseFile::pageDataBytes), FlashPages::pageDataBytes);
    }

    // flashPages is bytes / 4096 rounded up, filePages is bytes / 4090 rounded up; for example
    // 4096 bytes fill one flash page but two file pages, since 4096 > 4090.
    void counts_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<int>("flashPages");
        QTest::addColumn<int>("filePages");
        QTest::newRow("nothing") << qint64(0) << 0 << 0;
        QTest::newRow("one byte") << qint64(1) << 1 << 1;
        QTest::newRow("one file page exactly") << qint64(4090) << 1 << 1;
        QTest::newRow("one byte past a file page") << qint64(4091) << 1 << 2;
        QTest::newRow("one flash page exactly") << qint64(4096) << 1 << 2;
        QTest::newRow("one byte past a flash page") << qint64(4097) << 2 << 2;
        QTest::newRow("two file pages exactly") << qint64(8180) << 2 << 2;
        // 1048576 / 4096 is exactly 256; 1048576 / 4090 is about 256.4, which rounds up to 257.
        QTest::newRow("one megabyte") << qint64(1024 * 1024) << 256 << 257;
        // 4294967295 / 4096 rounds up to 1048576, and / 4090 rounds up to 1050115; both counts
        // still fit in int.
        QTest::newRow("largest file size") << qint64(0xFFFFFFFF) << 1048576 << 1050115;
    }
    void counts()
    {
        QFETCH(qint64, bytes);
        QFETCH(int, flashPages);
        QFETCH(int, filePages);
        QCOMPARE(FlashPages::flashPagesOf(quint64(bytes)), quint64(flashPages));
        QCOMPARE(FlashPages::filePagesOf(quint64(bytes)), quint64(filePages));
        // The catalogue and the file records count with the same rule.
        QCOMPARE(DeviceCatalogue::flashPageCount(bytes), flashPages);
        // BaseFile counts from a quint32, so the largest row is the top of its range.
        QCOMPARE(BaseFile::pageCountOf(quint32(bytes)), quint32(filePages));
    }

    // The catalogue gives 0 pages for any negative size, not a negative count.
    void negativeSizeHasNoPages()
    {
        QCOMPARE(DeviceCatalogue::flashPageCount(-1), 0);
        QCOMPARE(DeviceCatalogue::flashPageCount(-4096), 0);
    }
};

QTEST_GUILESS_MAIN(TestFlashPages)
#include "tst_flashpages.moc"

/*
 * Tests BaseFile, which holds a file's in-device name, path, byte size and page count. The tests
 * cover the static page-count rule and check that each setter signals only when its value changes.
 * One table row per field drives a single setter test.
 */
#include <QSignalSpy>
#include <QtTest>

#include "library/BaseFile.h"

class TestBaseFile : public QObject
{
    Q_OBJECT
private slots:
    void pageCount_data();
    void pageCount();
    void setterSignalsOnlyOnChange_data();
    void setterSignalsOnlyOnChange();
    void newFileIsEmpty();
};

void TestBaseFile::pageCount_data()
{
    // Pages are 4090 bytes and a partial page counts as a whole one: 14166 bytes is 3.46 pages, so
    // 4.
    QTest::addColumn<quint32>("bytes");
    QTest::addColumn<quint32>("pages");
    QTest::newRow("empty") << 0u << 0u;
    QTest::newRow("one byte") << 1u << 1u;
    QTest::newRow("one full page") << 4090u << 1u;
    QTest::newRow("one byte over") << 4091u << 2u;
    QTest::newRow("flash page size is not the rule") << 4096u << 2u;
    QTest::newRow("comp effect") << 14166u << 4u;
    QTest::newRow("three full pages") << 12270u << 3u;
    // This row passes only if the rounding does not wrap around 32 bits: 4294967295 / 4090 rounded
    // up is 1050115.
    QTest::newRow("largest size") << 0xFFFFFFFFu << 1050115u;
}

void TestBaseFile::pageCount()
{
    QFETCH(quint32, bytes);
    QFETCH(quint32, pages);
    // pageCountOf is static and needs no object.
    QCOMPARE(BaseFile::pageCountOf(bytes), pages);
}

// Each field: set a new value (one signal, value stored), set it again (no
// signal), and make sure no other field's signal fired.
void TestBaseFile::setterSignalsOnlyOnChange_data()
{
    // The field number indexes both the setter switch and the spy list, so the two orders must
    // match.
    QTest::addColumn<int>("field");
    QTest::newRow("inDeviceFileName") << 0;
    QTest::newRow("fileName") << 1;
    QTest::newRow("byteSize") << 2;
    QTest::newRow("pageSize") << 3;
}

void TestBaseFile::setterSignalsOnlyOnChange()
{
    QFETCH(int, field);
    BaseFile file;
    QSignalSpy name(&file, &BaseFile::inDeviceFileNameCganged);
    QSignalSpy path(&file, &BaseFile::fileChanged);
    QSignalSpy bytes(&file, &BaseFile::byteSizeChanged);
    QSignalSpy pages(&file, &BaseFile::pageSizeChanged);
    QList<QSignalSpy *> spies{&name, &path, &bytes, &pages};

    // setOnce sets the same value each time, so only the first call can change anything.
    auto setOnce = [&]() {
        switch (field) {
        case 0: file.setInDeviceFileName(QStringLiteral("160_COMP.ZDL")); break;
        case 1: file.setFileName(QStringLiteral("effects_zdl/original_effects/Dynamics/160_COMP-v1.01.ZDL")); break;
        case 2: file.setByteSize(14166); break;
        case 3: file.setPageSize(4); break;
        }
    };
    setOnce();
    setOnce();
    for (int i = 0; i < spies.size(); ++i)
        QCOMPARE(spies[i]->count(), i == field ? 1 : 0);

    switch (field) {
    case 0: QCOMPARE(file.inDeviceFileName(), QStringLiteral("160_COMP.ZDL")); break;
    case 1: QCOMPARE(file.fileName(), QStringLiteral("effects_zdl/original_effects/Dynamics/160_COMP-v1.01.ZDL")); break;
    case 2: QCOMPARE(file.byteSize(), 14166u); break;
    case 3: QCOMPARE(file.pageSize(), 4u); break;
    }
}

void TestBaseFile::newFileIsEmpty()
{
    BaseFile file;
    QSignalSpy bytes(&file, &BaseFile::byteSizeChanged);
    QVERIFY(file.inDeviceFileName().isEmpty());
    QVERIFY(file.fileName().isEmpty());
    QCOMPARE(file.byteSize(), 0u);
    QCOMPARE(file.pageSize(), 0u);
    file.setByteSize(0); // same as the default: no signal
    QCOMPARE(bytes.count(), 0);
}

QTEST_GUILESS_MAIN(TestBaseFile)
#include "tst_basefile.moc"

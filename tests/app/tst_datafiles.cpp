#include "app/AppGlobalVariables.h"
#include "app/DataFiles.h"
#include "testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QResource>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

class TestDataFiles : public QObject
{
    Q_OBJECT
private slots:
    void namesInMountingOrder();
    void directoryFromExecutable();
    void missingAndInvalidFiles_data();
    void missingAndInvalidFiles();
    void mountedContentsAsQtReadsThem_data();
    void mountedContentsAsQtReadsThem();
    void firstPageEndsAtTwoMegabyteBoundary();
};

void TestDataFiles::namesInMountingOrder()
{
    const QStringList expected = {"effects_zdl.dat", "icons_zdl.dat", "dependencies_zdl.dat",
                                  "common_zd2.dat", "effects_zd2.dat", "icons_zd2.dat", "zic.dat",
                                  "drums.dat", "firmware.dat", "icons_devices.dat"};
    QCOMPARE(DataFiles::names(), expected);
}

void TestDataFiles::directoryFromExecutable()
{
    QCOMPARE(DataFiles::dataDirectory("/opt/stompvault/bin"),
             QStringLiteral("/opt/stompvault/bin/../Resources/data/"));
    QCOMPARE(QDir::cleanPath(DataFiles::dataDirectory(TestSupport::binaryDir() + "/bin")),
             QDir::cleanPath(TestSupport::dataDir()));
}

// Copies the build's data files into a folder, then removes or spoils some of them.
void TestDataFiles::missingAndInvalidFiles_data()
{
    QTest::addColumn<QStringList>("removed");
    QTest::addColumn<QStringList>("spoiled");
    QTest::addColumn<QString>("expectedText");
    QTest::newRow("all present") << QStringList() << QStringList() << QString();
    QTest::newRow("zic and drums missing") << QStringList{"zic.dat", "drums.dat"} << QStringList()
                                           << "File \"drums.dat\" not found, reinstall application";
    QTest::newRow("not a resource file") << QStringList() << QStringList{"firmware.dat"}
                                         << "File \"firmware.dat\" not found, reinstall application";
    QTest::newRow("first missing, last spoiled") << QStringList{"effects_zdl.dat"} << QStringList{"icons_devices.dat"}
                                                 << "File \"icons_devices.dat\" not found, reinstall application";
    QTest::newRow("empty file") << QStringList() << QStringList{"zic.dat"}
                                << "File \"zic.dat\" not found, reinstall application";
}

void TestDataFiles::missingAndInvalidFiles()
{
    QFETCH(QStringList, removed);
    QFETCH(QStringList, spoiled);
    QFETCH(QString, expectedText);

    QTemporaryDir tmp;
    const QString dir = tmp.path() + "/";
    for (const QString &name : DataFiles::names()) {
        if (removed.contains(name))
            continue;
        if (spoiled.contains(name)) {
            QFile f(dir + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            if (name != QLatin1String("zic.dat"))
                f.write("this is not a resource file");
            continue;
        }
        QVERIFY(QFile::copy(TestSupport::dataDir() + name, dir + name));
    }

    AppGlobalVariables *g = AppGlobalVariables::instance();
    g->setIsFatalError(false);
    g->setFatalErrorText(QString());
    DataFiles::mountAndReport(dir);
    QCOMPARE(g->isFatalError(), !expectedText.isEmpty());
    QCOMPARE(g->fatalErrorText(), expectedText);
}

// The files are mapped by the program itself (see DataFiles.cpp): every resource reads the
// same as through Qt's own registration of the same file under another root, from the
// header at the start to the entries at the end of a file larger than 2 MB.
void TestDataFiles::mountedContentsAsQtReadsThem_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("small") << "zic.dat";
    QTest::newRow("pictures") << "icons_zd2.dat";
    QTest::newRow("over 2 MB") << "effects_zdl.dat";
}

void TestDataFiles::mountedContentsAsQtReadsThem()
{
    QFETCH(QString, file);

    QTemporaryDir tmp;
    const QString dir = tmp.path() + "/";
    QVERIFY(QFile::copy(TestSupport::dataDir() + file, dir + file));
    // Qt's own registration, under a root of its own for each file.
    const QString root = "/reference/" + file;
    QVERIFY(QResource::registerResource(dir + file, root));
    for (const QString &name : DataFiles::names()) {
        if (name != file)
            QVERIFY(QFile::copy(TestSupport::dataDir() + name, dir + name));
    }
    QVERIFY(DataFiles::mountAll(dir).isEmpty());

    int compared = 0;
    qint64 bytes = 0;
    QDirIterator it(":" + root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString referencePath = it.next();
        const QString mountedPath = ":" + referencePath.mid(root.size() + 1);
        QFile mounted(mountedPath);
        QFile expected(referencePath);
        QVERIFY2(mounted.open(QIODevice::ReadOnly), qPrintable(mountedPath));
        QVERIFY(expected.open(QIODevice::ReadOnly));
        const QByteArray contents = mounted.readAll();
        QVERIFY2(contents == expected.readAll(), qPrintable(mountedPath));
        bytes += contents.size();
        ++compared;
    }
    QVERIFY(compared > 0);
    if (file != QLatin1String("zic.dat"))
        QVERIFY(bytes > 100000);
}

// Where the file cache holds a file in large pieces, reading the header at the start of a
// mapped file made the whole piece around it resident (up to 2 MB per file) unless that
// piece straddles a 2 MB boundary of addresses: each file is mapped with its first page
// just below one.
void TestDataFiles::firstPageEndsAtTwoMegabyteBoundary()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        QSKIP("No /proc/self/maps on this system");
    maps.close();
    QTemporaryDir tmp;
    const QString dir = tmp.path() + "/";
    for (const QString &name : DataFiles::names())
        QVERIFY(QFile::copy(TestSupport::dataDir() + name, dir + name));
    QVERIFY(DataFiles::mountAll(dir).isEmpty());

    QVERIFY(maps.open(QIODevice::ReadOnly));
    const quint64 boundary = quint64(2) << 20;
    const quint64 page = quint64(::sysconf(_SC_PAGESIZE));
    QStringList mapped;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        // start-end perms offset device inode path
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 6 || !fields.at(5).startsWith(QFile::encodeName(dir)))
            continue;
        const QString name = QFile::decodeName(fields.at(5)).mid(dir.size());
        const quint64 start = fields.at(0).split('-').first().toULongLong(nullptr, 16);
        QCOMPARE(fields.at(3).toULongLong(nullptr, 16), quint64(0));
        QVERIFY2((start + page) % boundary == 0, qPrintable(name + ": " + QString::number(start, 16)));
        mapped << name;
    }
    mapped.sort();
    QStringList expected = DataFiles::names();
    expected.sort();
    QCOMPARE(mapped, expected);
}

QTEST_GUILESS_MAIN(TestDataFiles)
#include "tst_datafiles.moc"

/*
 * Tests the icon workbench, CustomEffectManager, against byte fixtures that each test writes into
 * its own temporary folder. The manager is given a row lookup in which row n reads the n-th
 * fixture written. Pictures are then read by offset ("start" and "continue") or by searching for
 * the leading bytes of IconPatterns' table, and the tests check the current EffectIconModel's
 * bands together with the offset, length and signals. Saving is checked through icon.hex and PNG
 * files below an output folder inside the temporary folder. Every test starts at effect generation
 * 1, so a new manager begins on the Icon_128x96 model.
 */
#include "app/AppGlobalVariables.h"
#include "iconeditor/CustomEffectManager.h"
#include "iconeditor/EffectIconModel.h"
#include "iconeditor/IconPatterns.h"
#include "iconeditor/IconRunLength.h"
#include "models/LibraryOptions.h"

#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// The icon workbench against small effect files written by the test.
class TestCustomEffectManager : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void currentModelFollowsGeneration();
    void followsTheOptionsItIsGiven();
    void decodeFromStart();
    void continueFromUserOffset();
    void earlyEndKeepsRestOfPicture();
    void unreadableRowChangesNothing_data();
    void unreadableRowChangesNothing();
    void workbenchRoundTrip_data();
    void workbenchRoundTrip();
    void findByPatternReadsBands();
    void findByPatternTakesFirstTableEntry();
    void findByPatternSizes_data();
    void findByPatternSizes();
    void findByPatternWithoutMatch();
    void saveIconWritesPng();
    void saveIconStaysInOutputFolder();

private:
    // One effect row per file written; row n reads m_files[n].
    QString writeFile(const QByteArray &bytes);
    void useRows(CustomEffectManager &manager, const QString &iconFile = QString());

    QScopedPointer<QTemporaryDir> m_tmp;
    QStringList m_files;
};

// Runs before each test: it gives a fresh folder and an empty file list, so row numbers restart at
// 0, and it resets the global generation that an earlier test may have changed.
void TestCustomEffectManager::init()
{
    m_tmp.reset(new QTemporaryDir);
    m_files.clear();
    AppGlobalVariables::instance()->setCurrentEffectGeneration(1);
}

QString TestCustomEffectManager::writeFile(const QByteArray &bytes)
{
    // The file name counts the files already written, so the path's number equals the row that
    // useRows will map to it.
    const QString path = m_tmp->path() + QStringLiteral("/effect%1.bin").arg(m_files.size());
    QFile file(path);
    // qFatal stops the whole run, so a fixture that could not be written is never mistaken for a
    // failing check.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture %s", qPrintable(path));
    m_files.append(path);
    return path;
}

void TestCustomEffectManager::useRows(CustomEffectManager &manager, const QString &iconFile)
{
    // The lookup captures a copy of the list, so files written after this call stay invisible
    // until useRows is called again, as workbenchRoundTrip does for its reader.
    const QStringList files = m_files;
    manager.setEffectRowLookup([files, iconFile](int row) {
        CustomEffectManager::EffectRowFiles result;
        // Rows outside the list return the result without setting valid;
        // unreadableRowChangesNothing relies on this for rows -1 and 2.
        if (row < 0 || row >= files.size())
            return result;
        result.valid = true;
        result.effectFilePath = files[row];
        result.iconFile = iconFile;
        return result;
    });
    // Placing the output folder inside the temporary folder keeps every saved file there and
    // removes it with the folder.
    manager.setOutputFolder(m_tmp->path() + QStringLiteral("/Documents/Stompvault"));
}

// Generation 1 selects the 128x96 model (64 rows high) and 2 selects 23x32. Setting 0 keeps the
// current model and emits nothing, which is why the count only reaches 2 after switching back to
// 1.
void TestCustomEffectManager::currentModelFollowsGeneration()
{
    CustomEffectManager manager;
    QCOMPARE(manager.effectIconModel(), manager.iconModel(CustomEffectManager::Icon_128x96));
    QCOMPARE(manager.effectIconModel()->height(), 64);
    QSignalSpy changed(&manager, &CustomEffectManager::effectIconModelChanged);
    AppGlobalVariables::instance()->setCurrentEffectGeneration(2);
    QCOMPARE(manager.effectIconModel(), manager.iconModel(CustomEffectManager::Icon_23x32));
    QCOMPARE(changed.count(), 1);
    AppGlobalVariables::instance()->setCurrentEffectGeneration(0);
    QCOMPARE(manager.effectIconModel(), manager.iconModel(CustomEffectManager::Icon_23x32));
    AppGlobalVariables::instance()->setCurrentEffectGeneration(1);
    QCOMPARE(manager.effectIconModel()->width(), 128);
    QCOMPARE(changed.count(), 2);
}

// The offset 3 and length 9 set beforehand are ignored: the start read decodes from byte 0, and
// the length becomes 8, the whole five-plus-three-byte file.
void TestCustomEffectManager::decodeFromStart()
{
    // Seven bytes 0x00 then 0x12, then a run that fills the rest of the picture.
    writeFile(QByteArray::fromHex("0000051234") + QByteArray::fromHex("5555FF") );
    CustomEffectManager manager;
    useRows(manager);
    manager.setIconOffset(3);
    manager.setIconLength(9);
    manager.startReadIconFromZdl(0);
    const QByteArray bands = manager.effectIconModel()->bands();
    QCOMPARE(bands.left(10).toHex(), QByteArray("0000000000000012") + "3455");
    QCOMPARE(manager.iconLength(), 8);
    QCOMPARE(manager.iconOffset(), 5); // the last token read
}

// Byte i is set only when (7i + seed) % 11 == 0, to the low byte of 37i + seed. For seed 3, i = 9
// gives 66, which is divisible by 11, so byte 9 becomes 336 & 0xFF = 80.
static QByteArray sparsePicture(int size, int seed)
{
    QByteArray picture(size, 0);
    for (int i = 0; i < size; ++i)
        if ((i * 7 + seed) % 11 == 0)
            picture[i] = char((i * 37 + seed) & 0xFF);
    return picture;
}

void TestCustomEffectManager::continueFromUserOffset()
{
    const QByteArray picture = sparsePicture(1024, 3);
    const QByteArray packed = IconRunLength::compress(picture);
    // Forty 0xEE bytes in front of the compressed picture and twenty 0x11 bytes after it, so only
    // a read that begins at offset 40 can reproduce the picture.
    writeFile(QByteArray(40, char(0xEE)) + packed + QByteArray(20, char(0x11)));
    CustomEffectManager manager;
    useRows(manager);
    manager.startReadIconFromZdl(0); // from offset 0: garbage first
    QVERIFY(manager.effectIconModel()->bands() != picture);
    manager.setIconOffset(40);
    // Continue reads from the offset the user set, here 40, instead of from byte 0.
    manager.continueReadIconFromZdl();
    QCOMPARE(manager.effectIconModel()->bands().toHex(), picture.toHex());
    QCOMPARE(manager.iconLength(), packed.size());
    // The final offset is the last token read, so it lies inside the compressed data, at most
    // three bytes before its end, and never reaches the trailing 0x11 bytes.
    QVERIFY(manager.iconOffset() >= 40 + packed.size() - 3);
    QVERIFY(manager.iconOffset() < 40 + packed.size());
}

void TestCustomEffectManager::earlyEndKeepsRestOfPicture()
{
    // Row 0 is read first and fills the first 129 bytes of the picture.
    writeFile(QByteArray::fromHex("FFFF7F"));        // 129 lit columns, then the data ends
    writeFile(QByteArray::fromHex("0102"));          // two bytes only
    CustomEffectManager manager;
    useRows(manager);
    manager.startReadIconFromZdl(0);
    // Row 1 holds only two bytes, so it overwrites bytes 0 and 1; bytes 2 to 128 keep row 0's
    // 0xFF, and the length becomes 2.
    manager.startReadIconFromZdl(1);
    const QByteArray bands = manager.effectIconModel()->bands();
    QCOMPARE(bands.left(3).toHex(), QByteArray("0102ff"));
    QCOMPARE(bands.mid(3, 126), QByteArray(126, char(0xFF)));
    QCOMPARE(bands.mid(129), QByteArray(1024 - 129, 0));
    QCOMPARE(manager.iconLength(), 2);
}

void TestCustomEffectManager::unreadableRowChangesNothing_data()
{
    QTest::addColumn<int>("row");
    QTest::newRow("row below the model") << -1;
    // With two entries in the list, row 2 is the first past its end.
    QTest::newRow("row past the model") << 2;
    // Row 1 points at missing.ZDL, which is never written.
    QTest::newRow("file that cannot be opened") << 1;
}

// A row that cannot be read leaves the offset, the length and the 128-wide model's bands untouched
// and emits nothing. findByPattern47x32 still makes the 47x32 grid current, and that grid stays
// blank.
void TestCustomEffectManager::unreadableRowChangesNothing()
{
    QFETCH(int, row);
    writeFile(QByteArray::fromHex("FE030313") + QByteArray(100, char(0xFF)));
    m_files.append(m_tmp->path() + QStringLiteral("/missing.ZDL"));
    CustomEffectManager manager;
    useRows(manager, QStringLiteral("icons/x.png"));
    manager.setIconOffset(7);
    manager.setIconLength(5);
    QSignalSpy offsetChanged(&manager, &CustomEffectManager::iconOffsetChanged);
    QSignalSpy lengthChanged(&manager, &CustomEffectManager::iconLengthChanged);
    EffectIconModel *big = manager.effectIconModel();
    QSignalSpy reset(big, &QAbstractItemModel::modelReset);
    manager.startReadIconFromZdl(row);
    manager.findByPattern47x32(row);
    EffectIconModel *small = manager.effectIconModel();
    QCOMPARE(small, manager.iconModel(CustomEffectManager::Icon_47x32));
    QCOMPARE(manager.iconOffset(), 7);
    QCOMPARE(manager.iconLength(), 5);
    QCOMPARE(offsetChanged.count(), 0);
    QCOMPARE(lengthChanged.count(), 0);
    QCOMPARE(reset.count(), 0);
    QCOMPARE(big->bands(), QByteArray(1024, 0));
    QCOMPARE(small->bands(), QByteArray(47 * 4, 0));
}

void TestCustomEffectManager::workbenchRoundTrip_data()
{
    QTest::addColumn<QByteArray>("picture");
    QTest::newRow("blank") << QByteArray(1024, 0);
    QTest::newRow("all lit") << QByteArray(1024, char(0xFF));
    QTest::newRow("sparse") << sparsePicture(1024, 5);
    // Band 0 byte 0x01 lights row 0 in every column, and band 7 byte 0x80 at index 7*128 + c
    // lights row 63.
    QByteArray frame(1024, 0);
    for (int c = 0; c < 128; ++c) {
        frame[c] = 0x01;          // top row
        frame[7 * 128 + c] = char(0x80); // bottom row
    }
    QTest::newRow("frame") << frame;
}

// Edit pixels, compress, save "icon.hex" and read that file back as an effect.
void TestCustomEffectManager::workbenchRoundTrip()
{
    QFETCH(QByteArray, picture);
    CustomEffectManager manager;
    useRows(manager);
    EffectIconModel *model = manager.effectIconModel();
    for (int band = 0; band < 8; ++band)
        for (int c = 0; c < 128; ++c)
            for (int k = 0; k < 8; ++k)
                model->setData(model->index(band * 8 + k, c), (quint8(picture[band * 128 + c]) >> k) & 1,
                               EffectIconModel::PixelRole);
    QSignalSpy hexChanged(&manager, &CustomEffectManager::iconLengthHexChanged);
    // The hex length must equal the model's own compressed size, and setting it emits exactly one
    // signal.
    manager.calcIconSizeHex();
    const QByteArray packed = model->compressedPicture();
    QCOMPARE(manager.iconLengthHex(), packed.size());
    QCOMPARE(hexChanged.count(), 1);
    // Bounds the compressed size at 1536 bytes for each of these 1024-byte pictures.
    QVERIFY(packed.size() <= 1024 + 1024 / 2);

    const QString hexPath = manager.outputFolder() + QStringLiteral("/icon.hex");
    QFile old(hexPath);
    QVERIFY(QDir().mkpath(manager.outputFolder()));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(5000, 'x')); // longer than any picture: must be replaced, not overwritten
    old.close();
    manager.saveIconHex();
    QFile saved(hexPath);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll().toHex(), packed.toHex());

    // No fixture was written in this test, so icon.hex becomes row 0 for the new reader, whose
    // useRows call sees the appended path.
    m_files.append(hexPath);
    CustomEffectManager reader;
    useRows(reader);
    reader.startReadIconFromZdl(0);
    QCOMPARE(reader.effectIconModel()->bands().toHex(), picture.toHex());
    QCOMPARE(reader.iconLength(), packed.size());
}

void TestCustomEffectManager::findByPatternReadsBands()
{
    // Entry 1 of the table starts the picture; byte 25 has bit 3 set.
    QByteArray picture = QByteArray::fromHex("FE030313") + QByteArray(88, 0);
    // Byte 25 of a 23-column picture lies in band 1 at column 2, and bit 3 there is row 8 + 3 =
    // 11, which is the pixel checked below.
    picture[25] = 0x08;
    // Thirty-three 0x42 bytes come before the match and ten 0xFF bytes after its 92 bytes; the
    // bands show that the match starts at the leading bytes and reads exactly 23*4 bytes.
    writeFile(QByteArray(33, char(0x42)) + picture + QByteArray(10, char(0xFF)));
    CustomEffectManager manager;
    useRows(manager);
    QSignalSpy changed(&manager, &CustomEffectManager::effectIconModelChanged);
    manager.findByPattern23x32(0);
    QCOMPARE(changed.count(), 1);
    EffectIconModel *model = manager.effectIconModel();
    QCOMPARE(model->width(), 23);
    QCOMPARE(model->pixel(11, 2), quint8(1));
    QCOMPARE(model->bands().toHex(), picture.toHex()); // 92 bytes, nothing past them
    // The 23x32 model is already current, so a second search emits no model change.
    manager.findByPattern23x32(0);
    QCOMPARE(changed.count(), 1); // already current
}

void TestCustomEffectManager::findByPatternTakesFirstTableEntry()
{
    const QVector<QByteArray> &table = IconPatterns::leadingBytes();
    QCOMPARE(table.size(), 73);
    QCOMPARE(table[0].toHex(), QByteArray("fe030313"));
    QCOMPARE(table[53].size(), 4);
    QCOMPARE(table[54].toHex(), QByteArray("000000f80404020202bf"));
    QCOMPARE(table[72].toHex(), QByteArray("0000f80c0221f91501ff"));
    // The table holds duplicates: entries 6 and 38, 5 and 53, and 67 and 68 are equal.
    QCOMPARE(table[6], table[38]);
    QCOMPARE(table[5], table[53]);
    QCOMPARE(table[67], table[68]);

    // Entry 2 comes first in the file, entry 1 later: entry 1 decides.
    const QByteArray second = QByteArray::fromHex("FEE33119") + QByteArray(20, char(0x0F));
    const QByteArray first = QByteArray::fromHex("FE030313") + QByteArray(20, char(0xF0));
    const QByteArray data = QByteArray(8, 0x01) + second + QByteArray(8, 0x01) + first;
    // The result is 8 + 24 + 8 = 40, where the later entry starts: table order decides, not
    // position in the data.
    QCOMPARE(IconPatterns::findPicture(data), 8 + second.size() + 8);
    // Data holding no table entry gives -1.
    QCOMPARE(IconPatterns::findPicture(QByteArray(64, 0x01)), -1);
}

void TestCustomEffectManager::findByPatternSizes_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("columns");
    QTest::newRow("24x32") << int(CustomEffectManager::Icon_24x32) << 24;
    QTest::newRow("22x32") << int(CustomEffectManager::Icon_22x32) << 22;
    QTest::newRow("47x32") << int(CustomEffectManager::Icon_47x32) << 47;
}

void TestCustomEffectManager::findByPatternSizes()
{
    QFETCH(int, which);
    QFETCH(int, columns);
    // A ten-byte entry near the end of the file: the read stops at the end of the data.
    const QByteArray lead = QByteArray::fromHex("0000F80C0221F91501FF");
    // The file ends two bytes after the ten leading bytes, so the decoded bands hold 12 bytes and
    // the rest of the picture is zero.
    const QByteArray tail = lead + QByteArray::fromHex("8001");
    writeFile(QByteArray(50, 0x33) + tail);
    CustomEffectManager manager;
    useRows(manager);
    switch (which) {
    case CustomEffectManager::Icon_24x32: manager.findByPattern24x32(0); break;
    case CustomEffectManager::Icon_22x32: manager.findByPattern22x32(0); break;
    default: manager.findByPattern47x32(0); break;
    }
    EffectIconModel *model = manager.effectIconModel();
    // Each search makes the model of its own size current, whatever the previous model was.
    QCOMPARE(model, manager.iconModel(CustomEffectManager::IconModel(which)));
    QCOMPARE(model->width(), columns);
    // For 24 columns this is 12 file bytes followed by 96 - 12 = 84 zero bytes.
    const QByteArray expected = tail + QByteArray(columns * 4 - tail.size(), 0);
    QCOMPARE(model->bands().toHex(), expected.toHex());
}

void TestCustomEffectManager::findByPatternWithoutMatch()
{
    // Three hundred 0x01 bytes contain no table entry.
    writeFile(QByteArray(300, 0x01));
    CustomEffectManager manager;
    useRows(manager);
    EffectIconModel *model = manager.iconModel(CustomEffectManager::Icon_23x32);
    model->setData(model->index(3, 3), 1, EffectIconModel::PixelRole);
    const QByteArray before = model->bands();
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    manager.findByPattern23x32(0);
    // Without a match the 23x32 model keeps the pixel set beforehand and emits no dataChanged.
    QCOMPARE(model->bands(), before);
    QCOMPARE(changed.count(), 0);
}

void TestCustomEffectManager::saveIconWritesPng()
{
    writeFile(QByteArray(10, 0));
    CustomEffectManager manager;
    useRows(manager, QStringLiteral("effects_zd2/icons/Drive/BASSDRV.png"));
    manager.findByPattern47x32(0); // no match: only makes the 47 x 32 grid current
    EffectIconModel *model = manager.effectIconModel();
    const QVector<QPoint> lit = {{0, 0}, {46, 0}, {7, 8}, {8, 9}, {46, 31}, {13, 20}};
    for (const QPoint &p : lit)
        model->setData(model->index(p.y(), p.x()), 1, EffectIconModel::PixelRole);
    // The PNG lands at the output folder joined with the row's relative icon path.
    manager.saveIcon(0);

    const QString path = manager.outputFolder() + QStringLiteral("/effects_zd2/icons/Drive/BASSDRV.png");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray png = file.readAll();
    // IHDR: width, height, bit depth 1, so a row of 47 pixels takes 6 bytes.
    QCOMPARE(png.mid(12, 4), QByteArray("IHDR"));
    // After the 8-byte signature and the chunk length come width 0x2f = 47 and height 0x20 = 32.
    QCOMPARE(png.mid(16, 8).toHex(), QByteArray("0000002f00000020"));
    QCOMPARE(int(png[24]), 1);

    const QImage image(path);
    QCOMPARE(image.size(), QSize(47, 32));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 47; ++x) {
            // Lit pixels are saved black and unlit ones white.
            const QRgb expected = lit.contains(QPoint(x, y)) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
            QCOMPARE(image.pixel(x, y), expected);
        }

    // A second save replaces the file.
    model->setData(model->index(0, 0), 0, EffectIconModel::PixelRole);
    manager.saveIcon(0);
    QCOMPARE(QImage(path).pixel(0, 0), qRgb(255, 255, 255));
}

void TestCustomEffectManager::saveIconStaysInOutputFolder()
{
    writeFile(QByteArray(10, 0));
    CustomEffectManager manager;
    useRows(manager, QStringLiteral("icons/../../../escaped.png"));
    // The icon path climbs with "..", and the checks confirm that nothing is written above the
    // output folder or beside it.
    manager.saveIcon(0);
    QVERIFY(!QFile::exists(m_tmp->path() + QStringLiteral("/escaped.png")));
    QVERIFY(!QFile::exists(m_tmp->path() + QStringLiteral("/Documents/escaped.png")));

    // A folder effect's picture is an absolute path: it lands below the output folder.
    useRows(manager, m_tmp->path() + QStringLiteral("/folder/MyComp.png"));
    manager.saveIcon(0);
    // The absolute path is appended to the output folder, so the file is created below it and the
    // original location stays empty.
    QVERIFY(QFile::exists(manager.outputFolder() + m_tmp->path() + QStringLiteral("/folder/MyComp.png")));
    QVERIFY(!QFile::exists(m_tmp->path() + QStringLiteral("/folder/MyComp.png")));
}

// A workbench given its own options follows their generation, not the program's.
void TestCustomEffectManager::followsTheOptionsItIsGiven()
{
    LibraryOptions options;
    options.setGeneration(1);
    AppGlobalVariables::instance()->setCurrentEffectGeneration(2);
    CustomEffectManager manager(&options);
    QCOMPARE(manager.effectIconModel(), manager.iconModel(CustomEffectManager::Icon_128x96));
    QSignalSpy changed(&manager, &CustomEffectManager::effectIconModelChanged);
    AppGlobalVariables::instance()->setCurrentEffectGeneration(1);
    AppGlobalVariables::instance()->setCurrentEffectGeneration(2);
    QCOMPARE(changed.count(), 0);
    options.setGeneration(2);
    QCOMPARE(manager.effectIconModel(), manager.iconModel(CustomEffectManager::Icon_23x32));
    QCOMPARE(changed.count(), 1);
}

// QTEST_MAIN creates a full application object, unlike the GUI-less main used for the model test.
QTEST_MAIN(TestCustomEffectManager)
#include "tst_customeffectmanager.moc"

/*
 * Tests EffectManager's selection, lock and group actions over the fixture catalogues, plus its
 * path, URL and folder helpers. init builds a new manager for every test. It takes the effect
 * model of library set 1 (the ZDL set), requires it to be the manager's current model, and
 * recounts page size as the effects frame does; cleanup deletes the manager. The type and device
 * filter models decide which rows the proxy models show, so each test calls showOnly first to set
 * what "visible" means for the later select, unselect, lock or unlock calls. checkedNames then
 * reads the result back in model order.
 */
#include "EffectFixtures.h"
#include "models/EffectManager.h"
#include "models/EffectModel.h"
#include "models/Filter.h"
#include "models/FilterModel.h"

#include <QDir>
#include <QSortFilterProxyModel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

using namespace EffectFixtures;

namespace {

// Names of the checked effects in model order, joined by commas. With none checked it gives an
// empty string, which the tests compare with QString().
QString checkedNames(const EffectModel *model)
{
    QStringList names;
    for (const Effect *e : model->effects()) {
        if (e->checked())
            names.append(e->name());
    }
    return names.join(QLatin1Char(','));
}

// Switches the filter rows as the filter panel does, one row at a time.
void showOnly(FilterModel *filters, const QStringList &names)
{
    // Every row is written, so rows not named are switched off: the filter is replaced, not added
    // to.
    for (int row = 0; row < filters->rowCount(); ++row)
        filters->setData(filters->index(row), names.contains(filters->filterAt(row)->name()), FilterModel::CheckedRole);
}

}

class TestSelection : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void selectAllVisibleHonoursFilters();
    void unselectAllVisibleKeepsLockedAndHidden();
    void groupSelectSkipsLockedUntilUnlocked();
    void groupLockTakesUnavailableEffects();
    void groupOutOfRangeDoesNothing();
    void clearModelUnchecksAndUnlocks();
    void checkedOrLockedRoles_data();
    void checkedOrLockedRoles();
    void fileNameFromFullPath_data();
    void fileNameFromFullPath();
    void fullFileNameFromUrl_data();
    void fullFileNameFromUrl();
    void checkFolderExist();
    void checkFileExist();

private:
    // Created in init and deleted in cleanup; m_zdl belongs to the manager and is never deleted on
    // its own.
    EffectManager *m_manager = nullptr;
    EffectModel *m_zdl = nullptr;
};

void TestSelection::init()
{
    resetGlobals(0); // MS-50G
    m_manager = new EffectManager(fixtureCatalogues());
    // The QCOMPARE below makes sure the manager's selection calls act on this same model, so
    // checkedNames(m_zdl) sees their effects.
    m_zdl = m_manager->librarySet(1)->effectModel;
    QCOMPARE(m_manager->effectModel(), m_zdl);
    // As the effects frame does once a pedal model is selected.
    m_manager->recountCheckedEffectsPageSize();
}

void TestSelection::cleanup()
{
    delete m_manager;
}

void TestSelection::selectAllVisibleHonoursFilters()
{
    // Only "Delay" shown; TapeEcho is unavailable on the MS-50G.
    showOnly(m_manager->filterTypeModel(), {QStringLiteral("Delay")});
    // The two rows are Delay and TapeEcho; only Delay gets checked, because selection passes over
    // the unavailable TapeEcho.
    QCOMPARE(m_manager->effectFiltredByDeviceAndTypeProxyModel()->rowCount(), 2);
    m_manager->selectAllVisibleEffects();
    QCOMPARE(checkedNames(m_zdl), QStringLiteral("Delay"));

    // All types, MS-50G and G1on off: only the "Other" effects are visible.
    m_manager->filterTypeModel()->setAllFilters(true);
    showOnly(m_manager->filterDeviceModel(), {QStringLiteral("Other")});
    m_manager->selectAllVisibleEffects();
    // Selecting adds to earlier checks: Delay is still checked from the first call, and Z Tron and
    // OnlyOther are added. The count of 3 shows the counter keeps pace.
    QCOMPARE(checkedNames(m_zdl), QStringLiteral("Z Tron,OnlyOther,Delay"));
    QCOMPARE(m_zdl->checkedEffectsCount(), 3);
}

void TestSelection::unselectAllVisibleKeepsLockedAndHidden()
{
    m_manager->selectAllVisibleEffects();
    // With no filter narrowed, all five available effects are checked; TapeEcho is missing because
    // it is unavailable.
    QCOMPARE(checkedNames(m_zdl), QStringLiteral("160 Comp,Z Tron,OnlyOther,Delay,Hall"));
    // Locks row 0, 160 Comp.
    m_zdl->setData(m_zdl->index(0), true, EffectModel::LockedRole);
    showOnly(m_manager->filterTypeModel(), {QStringLiteral("Dynamics"), QStringLiteral("Filter")});
    m_manager->unselectAllVisibleEffects();
    // Z Tron and OnlyOther were visible and unlocked, so they are unchecked. 160 Comp stays
    // checked because it is locked, and Delay and Hall stay checked because the type filter hides
    // them.
    QCOMPARE(checkedNames(m_zdl), QStringLiteral("160 Comp,Delay,Hall"));
}

void TestSelection::groupSelectSkipsLockedUntilUnlocked()
{
    const int filterGroup = 1;
    m_zdl->setData(m_zdl->index(1), true, EffectModel::LockedRole); // Z Tron
    // Group 1 holds Z Tron and OnlyOther here, and the locked Z Tron is skipped.
    m_manager->selectAllVisibleEffectsInGroup(filterGroup);
    QCOMPARE(checkedNames(m_zdl), QStringLiteral("OnlyOther"));
    m_manager->unlockAllVisibleEffectsInGroup(filterGroup);
    QVERIFY(!m_zdl->effect(1)->locked());
    m_manager->selectAllVisibleEffectsInGroup(filterGroup);
    QCOMPARE(checkedNames(m_zdl), QStringLiteral("Z Tron,OnlyOther"));
    m_manager->unselectAllVisibleEffectsInGroup(filterGroup);
    QCOMPARE(checkedNames(m_zdl), QString());
    // The group proxy shows only what passes the device filter.
    showOnly(m_manager->filterDeviceModel(), {QStringLiteral("MS-50G")});
    m_manager->selectAllVisibleEffectsInGroup(filterGroup);
    // Neither effect in group 1 passes the MS-50G device filter, so nothing is checked.
    QCOMPARE(checkedNames(m_zdl), QString());
}

void TestSelection::groupLockTakesUnavailableEffects()
{
    const int delayGroup = 8;
    QVERIFY(!m_zdl->effect(4)->available()); // TapeEcho
    // Locking a group takes TapeEcho (row 4) with Delay (row 3) even though TapeEcho is
    // unavailable, unlike selection. 160 Comp (row 0), outside group 8, is left alone.
    m_manager->lockAllVisibleEffectsInGroup(delayGroup);
    QVERIFY(m_zdl->effect(3)->locked());
    QVERIFY(m_zdl->effect(4)->locked());
    QVERIFY(!m_zdl->effect(0)->locked());
    m_manager->unlockAllVisibleEffectsInGroup(delayGroup);
    QVERIFY(!m_zdl->effect(4)->locked());
}

void TestSelection::groupOutOfRangeDoesNothing()
{
    // Negative, just past the last group and far past it: none of these may check or lock any
    // effect or fail.
    for (int group : {-1, 11, 1000}) {
        m_manager->selectAllVisibleEffectsInGroup(group);
        m_manager->lockAllVisibleEffectsInGroup(group);
    }
    QCOMPARE(checkedNames(m_zdl), QString());
    for (const Effect *e : m_zdl->effects())
        QVERIFY(!e->locked());
}

void TestSelection::clearModelUnchecksAndUnlocks()
{
    m_manager->selectAllVisibleEffects();
    m_manager->lockAllVisibleEffectsInGroup(8);
    // clearModel undoes checks and locks together and zeroes the checked count, page size and
    // dependency count; the 0u matches the unsigned dependency count.
    m_manager->clearModel();
    QCOMPARE(checkedNames(m_zdl), QString());
    QCOMPARE(m_zdl->checkedEffectsCount(), 0);
    QCOMPARE(m_zdl->checkedEffectsPageSize(), 0);
    QCOMPARE(m_zdl->dependenciesFilesCount(), 0u);
    for (const Effect *e : m_zdl->effects())
        QVERIFY(!e->locked());
}

void TestSelection::checkedOrLockedRoles_data()
{
    QTest::addColumn<QVector<int>>("roles");
    QTest::addColumn<bool>("result");
    // The rows show that any one matching role is enough wherever it sits in the list, and that an
    // empty list gives false.
    QTest::newRow("recount roles") << QVector<int>{287, 288, 295} << false;
    QTest::newRow("checked") << QVector<int>{267, 295} << true;
    QTest::newRow("locked last") << QVector<int>{259, 268} << true;
    QTest::newRow("empty") << QVector<int>{} << false;
}

void TestSelection::checkedOrLockedRoles()
{
    QFETCH(QVector<int>, roles);
    QTEST(m_manager->isCkeckedOrLockedRoles(roles), "result");
}

void TestSelection::fileNameFromFullPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    // The name is the text after the last slash, up to the first dot after it: "My list.old.stv"
    // gives "My list". A dot in a folder ("x.y") is ignored, and a trailing slash gives an empty
    // name.
    QTest::newRow("list file") << "/home/u/Stompvault/My list.old.stv" << "My list";
    QTest::newRow("url") << "file:///tmp/a.stv" << "a";
    QTest::newRow("no extension") << "/tmp/plain" << "plain";
    QTest::newRow("no folder") << "name.stv" << "name";
    QTest::newRow("dot in folder") << "/tmp/x.y/name" << "name";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("folder only") << "/tmp/" << "";
}

void TestSelection::fileNameFromFullPath()
{
    QFETCH(QString, path);
    QTEST(m_manager->getFileNameFromFullPath(path), "name");
    // For each of these rows getPathFromFullFileName hands its input back unchanged.
    QCOMPARE(m_manager->getPathFromFullFileName(path), path);
}

void TestSelection::fullFileNameFromUrl_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("path");
    // Only file: URLs are converted, and percent escapes are decoded. A plain path, another
    // scheme, an unparsable string or an empty string all give an empty result.
    QTest::newRow("file url") << "file:///tmp/a b.stv" << "/tmp/a b.stv";
    QTest::newRow("encoded") << "file:///tmp/a%20b.stv" << "/tmp/a b.stv";
    QTest::newRow("plain path") << "/tmp/a.stv" << "";
    QTest::newRow("other scheme") << "http://example.org/a.stv" << "";
    QTest::newRow("garbage") << ":::" << "";
    QTest::newRow("empty") << "" << "";
}

void TestSelection::fullFileNameFromUrl()
{
    QFETCH(QString, url);
    QTEST(m_manager->getFullFileNameFromUrl(url), "path");
}

void TestSelection::checkFolderExist()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The test deletes Documents/Stompvault recursively, so it refuses to run unless Documents
    // lies under HOME.
    QVERIFY2(documents.startsWith(QString::fromLocal8Bit(qgetenv("HOME"))), "tests run in a private home");
    const QString programFolder = documents + QStringLiteral("/Stompvault");
    QDir(programFolder).removeRecursively();
    const QString defaultUrl = QUrl::fromLocalFile(programFolder).toString();

    // Empty or unusable: the program's documents folder, created on demand.
    QCOMPARE(m_manager->checkFolderExist(QString()), defaultUrl);
    QVERIFY(QFileInfo(programFolder).isDir());
    QCOMPARE(m_manager->checkFolderExist(QStringLiteral("file:///no/such/folder")), defaultUrl);

    QTemporaryDir dir;
    const QString listFile = dir.filePath(QStringLiteral("list.stv"));
    QFile file(listFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString folderUrl = QUrl::fromLocalFile(dir.path()).toString();
    // A file URL gives the URL of its folder. A folder URL and a plain absolute path both give
    // that same folder URL.
    QCOMPARE(m_manager->checkFolderExist(QUrl::fromLocalFile(listFile).toString()), folderUrl); // its folder
    QCOMPARE(m_manager->checkFolderExist(folderUrl), folderUrl);
    QCOMPARE(m_manager->checkFolderExist(dir.path()), folderUrl); // a plain absolute path
    // The result opens again as the same folder.
    QCOMPARE(QUrl(m_manager->checkFolderExist(folderUrl)).toLocalFile(), dir.path());
}

void TestSelection::checkFileExist()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.stv"));
    // True only once the file exists, and a folder counts too. A plain path and the empty string
    // are false because they are not file URLs.
    QVERIFY(!m_manager->checkFileExist(QUrl::fromLocalFile(path).toString()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(m_manager->checkFileExist(QUrl::fromLocalFile(path).toString()));
    QVERIFY(m_manager->checkFileExist(QUrl::fromLocalFile(dir.path()).toString()));
    QVERIFY(!m_manager->checkFileExist(path)); // not a URL
    QVERIFY(!m_manager->checkFileExist(QString()));
}

QTEST_GUILESS_MAIN(TestSelection)
#include "tst_selection.moc"

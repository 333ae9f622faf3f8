/*
 * Builds EffectManager from the fixture catalogues and checks the two effect libraries it loads,
 * generation 1 and generation 2. Each library set holds an effect model, device and type filter
 * models, one proxy per type row, and lookup hashes. Selecting a pedal model through the global
 * variables switches the current set and recounts which files fit that model. The switch emits its
 * change signals in a fixed order, ending with effectModelChanged. Other tests publish the manager
 * to QML, run the proxy chain under the model tester, and build a manager that follows only the
 * LibraryOptions and PedalSelection it is given. init resets the globals before every test, and
 * each test builds its own manager.
 */
#include "EffectFixtures.h"
#include "device/PedalSelection.h"
#include "models/EffectManager.h"
#include "library/LibraryTables.h"
#include "models/LibraryOptions.h"
#include "models/EffectModel.h"
#include "models/EffectProxyModel.h"
#include "models/EffectProxyTableModel.h"
#include "models/FilterModel.h"
#include "models/FilterProxyModel.h"

#include <QAbstractItemModelTester>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace EffectFixtures;

namespace {

// Reads the NameRole of every row in order, so comparisons also check the order of the filter
// rows.
QStringList filterNames(const FilterModel *model)
{
    QStringList names;
    for (int row = 0; row < model->rowCount(); ++row)
        names.append(model->data(model->index(row), FilterModel::NameRole).toString());
    return names;
}

// Linear search by name that returns -1 when nothing matches. otherRule passes the result straight
// to effect(), so every name in its data must exist in the fixture.
int rowOf(const EffectModel *model, const QString &name)
{
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->effect(row)->name() == name)
            return row;
    }
    return -1;
}

}

// Test functions for EffectManager, each building the manager from the fixture catalogue paths.
class TestEffectManager : public QObject
{
    Q_OBJECT

private slots:
    void generationTwoBeforeAnyModelIsSelected();
    // Runs before every test function in this class, whatever its position in the declaration
    // order, so no test inherits a device index or option set by another.
    void init() { resetGlobals(9); }

    void loadsBothLibraries();
    void otherRule_data();
    void otherRule();
    void fileFields();
    void mistypedValuesReadAsEmpty();
    void lookupTablesKeepFirstOccurrence();
    void filterRowsAndTypeProxies();
    void dependencyAndCommonTables();
    void switchesLibraryWithPedalModel();
    void changeEffectModelSignalOrder();
    void writeOptionsRecount();
    void missingCatalogueGivesEmptyLibrary();
    void sharedTables();
    void builtInLibraryLoads();
    void publishedToQml();
    void proxyChainKeepsModelContracts();
    void followsTheInputsItIsGiven();
    void folderReadFromTheGivenSource_data();
    void folderReadFromTheGivenSource();
};

// Generation 0 means no pedal model is chosen yet. The manager then exposes the generation-2 set.
void TestEffectManager::generationTwoBeforeAnyModelIsSelected()
{
    AppGlobalVariables::instance()->setCurrentEffectGeneration(0);
    EffectManager manager(fixtureCatalogues());
    QCOMPARE(manager.effectModel(), manager.librarySet(2)->effectModel);
    // The fixture's generation-2 catalogue holds three effects.
    QCOMPARE(manager.effectModel()->rowCount(), 3);
    QCOMPARE(manager.filterDeviceModel(), manager.librarySet(2)->filterDeviceModel);
}

void TestEffectManager::loadsBothLibraries()
{
    EffectManager manager(fixtureCatalogues());
    const EffectModel *zdl = manager.librarySet(1)->effectModel;
    const EffectModel *zd2 = manager.librarySet(2)->effectModel;
    QCOMPARE(zdl->rowCount(), 7);
    // With no effect filtered out, the row count and the count of all effects agree for both
    // generations.
    QCOMPARE(zdl->allEffectsCount(), 7);
    QCOMPARE(zd2->rowCount(), 3);
    QCOMPARE(zd2->allEffectsCount(), 3);

    const Effect *comp = zdl->effect(0);
    QCOMPARE(comp->name(), QStringLiteral("160 Comp"));
    QCOMPARE(comp->type(), QStringLiteral("Dynamics"));
    QCOMPARE(comp->defaultTypeNumber(), quint8(1));
    QCOMPARE(comp->defaultDescriptionRus(), QStringLiteral("Comp rus"));
    QCOMPARE(comp->effectFiles().size(), 3);
    QVERIFY(comp->isFromResource());
    // A freshly loaded effect is unchecked and has no pending action.
    QVERIFY(!comp->checked());
    QCOMPARE(comp->action(), Effect::UndefinedAction);
}

void TestEffectManager::otherRule_data()
{
    QTest::addColumn<int>("generation");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("devices");
    // The device list is read from the catalogue as given. The "Other" rows show that "Other" is
    // kept twice, and that a value that is not an array leaves only "Other".
    QTest::newRow("known models only") << 1 << "160 Comp" << QStringList{"MS-50G", "G1on"};
    QTest::newRow("models the program does not drive") << 1 << "Z Tron" << QStringList{"G11", "H8", "Other"};
    QTest::newRow("\"Other\" twice") << 1 << "OnlyOther" << QStringList{"Other", "Other"};
    QTest::newRow("second generation model") << 2 << "Bass DRV" << QStringList{"G1 Four", "G3n"};
    QTest::newRow("not an array") << 2 << "Bad numbers" << QStringList{"Other"};
}

void TestEffectManager::otherRule()
{
    QFETCH(int, generation);
    QFETCH(QString, name);
    EffectManager manager(fixtureCatalogues());
    const EffectModel *model = manager.librarySet(quint8(generation))->effectModel;
    // QTEST compares against the current row's "devices" column.
    QTEST(model->effect(rowOf(model, name))->devicesContain(), "devices");
}

void TestEffectManager::fileFields()
{
    EffectManager manager(fixtureCatalogues());
    const EffectModel *zdl = manager.librarySet(1)->effectModel;
    const EffectModel *zd2 = manager.librarySet(2)->effectModel;

    const EffectFile *tron = zdl->effect(1)->effectFiles().first();
    QCOMPARE(tron->effectIndexHex(), QStringLiteral("0x01000035")); // computed
    QCOMPARE(tron->dependencies(), QStringList{QStringLiteral("CMN_DRV.ZDL")});
    QCOMPARE(tron->supportedDevices(), (QMap<int, quint8>{{0, 10}}));
    // The file states no type, so it reads as -1 for the index and 255 for the number.
    QCOMPARE(tron->typeIndex(), -1);
    QCOMPARE(tron->typeNumber(), quint8(255));

    const EffectFile *bassDrv = zd2->effect(0)->effectFiles().at(0);
    QCOMPARE(bassDrv->effectIndexHex(), QStringLiteral("0x03800010"));
    QCOMPARE(zd2->effect(0)->effectFiles().at(1)->effectIndexHex(), QStringLiteral("0x03800011")); // null
    // A file can list several devices, each with its own rank.
    QCOMPARE(bassDrv->supportedDevices(), (QMap<int, quint8>{{9, 30}, {15, 10}}));
    QCOMPARE(bassDrv->fileName(), QStringLiteral("effects_zd2/original_effects/Drive/BASSDRV-1.10.ZD2"));
    QCOMPARE(bassDrv->byteSize(), 20000u);
    QCOMPARE(bassDrv->pageSize(), 5u);

    // "special": only the members given change, null counts as absent.
    const EffectFile *hall = zd2->effect(1)->effectFiles().at(0);
    // Hall's first file gives a type number but no type index, so the index stays at -1.
    QCOMPARE(hall->typeNumber(), quint8(4));
    QCOMPARE(hall->typeIndex(), -1);
    QVERIFY(hall->descriptionEng().isEmpty());
    const EffectFile *hallSmall = zd2->effect(1)->effectFiles().at(1);
    // The small Hall file sets the type index instead, so its number stays at 255. This is the
    // reverse of the first file.
    QCOMPARE(hallSmall->typeNumber(), quint8(255));
    QCOMPARE(hallSmall->typeIndex(), 7);
    QCOMPARE(hallSmall->descriptionEng(), QStringLiteral("Hall special"));
    QVERIFY(hallSmall->shrinked());
    QVERIFY(zd2->effect(1)->descriptionChs().isEmpty());
}

// A value of the wrong JSON type does not stop loading; that field alone reads as empty or zero,
// as each line's comment notes.
void TestEffectManager::mistypedValuesReadAsEmpty()
{
    EffectManager manager(fixtureCatalogues());
    const Effect *bad = manager.librarySet(2)->effectModel->effect(2);
    QCOMPARE(bad->defaultTypeNumber(), quint8(0)); // 1.5 is no integer
    const EffectFile *file = bad->effectFiles().first();
    QCOMPARE(file->effectIndex(), 0u);             // a string
    QVERIFY(file->version().isEmpty());            // a number
    QVERIFY(!file->shrinked());                    // a string
    QVERIFY(file->dependencies().isEmpty());       // not an array
    QCOMPARE(file->supportedDevices(), (QMap<int, quint8>{{9, 10}})); // 266 kept modulo 256
    const Effect *hall = manager.librarySet(1)->effectModel->effect(6);
    QCOMPARE(hall->defaultTypeNumber(), quint8(0)); // "9" is a string
}

// When two effects share an effect index or a file name, each hash keeps the row of the first
// effect loaded.
void TestEffectManager::lookupTablesKeepFirstOccurrence()
{
    EffectManager manager(fixtureCatalogues());
    const EffectLibrarySet *zdl = manager.librarySet(1);
    // 0x01000035 is the index computed for Z Tron in fileFields. Value 0 shows that 160 Comp, in
    // row 0, claimed it first.
    QCOMPARE(zdl->effectIndexHash.value(0x01000035), 0);       // also on "Z Tron"
    QCOMPARE(zdl->effectInDeviceFileNameHash.value(QStringLiteral("160_COMP.ZDL")), 0); // also on "OnlyOther"
    QCOMPARE(zdl->effectInDeviceFileNameHash.value(QStringLiteral("Z_TRON.ZDL")), 1);
    QCOMPARE(zdl->effectIndexHash.value(16777300), 2);
    QCOMPARE(zdl->effectIndexHash.value(16777600), 6);
    const EffectLibrarySet *zd2 = manager.librarySet(2);
    QCOMPARE(zd2->effectIndexHash.value(58720273), 0);
    QCOMPARE(zd2->effectInDeviceFileNameHash.value(QStringLiteral("HALL.ZD2")), 1);
    // The fixture catalogues leave nothing in this set's unknown-effects table.
    QVERIFY(zd2->flstUnknownEffects.isEmpty());

    // Device 0 is a generation-1 model, so the manager's own hash and its property both point into
    // set 1.
    AppGlobalVariables::instance()->setCurrentDeviceIndex(0);
    QCOMPARE(manager.effectIndexHash(), &manager.librarySet(1)->effectIndexHash);
    QCOMPARE(manager.property("effectIndexHash").value<EffectIndexHash *>(), &manager.librarySet(1)->effectIndexHash);
}

void TestEffectManager::filterRowsAndTypeProxies()
{
    EffectManager manager(fixtureCatalogues());
    const EffectLibrarySet *zdl = manager.librarySet(1);
    // The generation-1 device rows in catalogue order, with "Other" last: eight rows.
    QCOMPARE(filterNames(zdl->filterDeviceModel),
             (QStringList{"MS-50G", "MS-60B", "MS-70CDR", "G1on", "G1Xon", "B1on", "B1Xon", "Other"}));
    QCOMPARE(filterNames(zdl->filterTypeModel),
             (QStringList{"Dynamics", "Filter", "Drive", "AMP Simulator", "Bass Drive", "Bass AMP Simulator",
                          "Modulation", "SFX", "Delay", "Reverb", "Pedal"}));
    // The number of a type row equals its row. Row 8 carries number 8, which lets the proxy list
    // be indexed by type number.
    QCOMPARE(zdl->filterTypeModel->data(zdl->filterTypeModel->index(8), FilterModel::NumberRole).toInt(), 8);
    const EffectLibrarySet *zd2 = manager.librarySet(2);
    QCOMPARE(filterNames(zd2->filterDeviceModel),
             (QStringList{"G1 Four", "G1X Four", "B1 Four", "B1X Four", "A1 Four", "A1X Four", "G3n", "G3Xn",
                          "B3n", "G5n", "Other"}));
    QCOMPARE(filterNames(zd2->filterTypeModel).last(), QStringLiteral("Acoustic guitar"));

    // One proxy per type row: index = type number.
    QCOMPARE(zdl->typeProxies().size(), 11);
    QCOMPARE(zdl->typeProxies().at(8)->rowCount(), 2);  // Delay, TapeEcho
    QCOMPARE(zdl->typeProxies().at(1)->rowCount(), 2);  // Z Tron, OnlyOther
    QCOMPARE(zdl->typeProxies().at(4)->rowCount(), 1);  // Bass Drive, not "Drive"
    QCOMPARE(zdl->typeProxies().at(2)->rowCount(), 0);
    // With every filter on, all seven generation-1 effects are visible, and the table proxy shows
    // them as columns.
    QCOMPARE(zdl->effectFiltredByDeviceAndTypeProxyModel->rowCount(), 7);
    QCOMPARE(zdl->effectFilteredByDeviceAndTypeTableProxyModel->columnCount(), 7);
    QCOMPARE(zdl->filterFiltredByTypeModel->rowCount(), 11);

    // The device filter hides effects of switched-off models from every view.
    FilterModel *devices = zdl->filterDeviceModel;
    // Unchecking the first device row hides effects that only MS-50G supports, in the list proxy,
    // the type proxies and the table alike.
    devices->setData(devices->index(0), false, FilterModel::CheckedRole); // MS-50G
    QCOMPARE(zdl->effectFiltredByDeviceAndTypeProxyModel->rowCount(), 5);   // Delay, Hall hidden
    // Type 8 drops from two rows to one, since one of its two effects is hidden.
    QCOMPARE(zdl->typeProxies().at(8)->rowCount(), 1);
    QCOMPARE(zdl->effectFilteredByDeviceAndTypeTableProxyModel->rowCount(), 5);

    AppGlobalVariables::instance()->setCurrentDeviceIndex(0);
    // With a generation-1 model selected, the manager's own accessors hand out set 1's proxies.
    QCOMPARE(manager.effectFiltredByTypeModels(), zdl->typeProxies());
    QCOMPARE(manager.property("effectFiltredByTypeModels").value<QList<QObject *>>().size(), 11);

    // A generation's sections and lists are reachable whichever generation is current
    // (generation 0, no model chosen, reads as generation 2).
    for (int generation : {0, 1, 2}) {
        const EffectLibrarySet *set = manager.librarySet(quint8(generation));
        QCOMPARE(manager.filterFilteredByTypeModelOf(generation), set->filterFiltredByTypeModel);
        const QList<QObject *> lists = manager.effectFilteredByTypeModelsOf(generation);
        QCOMPARE(lists.size(), set->typeProxies().size());
        for (int i = 0; i < lists.size(); ++i)
            QCOMPARE(lists.at(i), static_cast<QObject *>(set->typeProxies().at(i)));
    }
    // The current set is generation 1 here, so generation 2's type filter model is a different
    // object.
    QVERIFY(manager.filterFilteredByTypeModelOf(2) != manager.filterFiltredByTypeModel());
}

void TestEffectManager::dependencyAndCommonTables()
{
    EffectManager manager(fixtureCatalogues());
    const EffectModel *zdl = manager.librarySet(1)->effectModel;
    // Only generation 1 has dependency files and only generation 2 has common files. Keys come
    // back sorted.
    QCOMPARE(zdl->dependencyFiles().keys(), (QStringList{"CMN_BASS.ZDL", "CMN_DRV.ZDL"}));
    const EffectDependencyFile *drive = zdl->dependencyFile(QStringLiteral("CMN_DRV.ZDL"));
    QCOMPARE(drive->pageSize(), 6u);
    QCOMPARE(drive->byteSize(), 22933u);
    QCOMPARE(drive->fileName(), QStringLiteral("effects_zdl/dependencies/CMN_DRV.ZDL"));
    // The use counter starts at 0.
    QCOMPARE(drive->usesCounter(), 0u);
    QVERIFY(zdl->commonFiles().isEmpty());
    const EffectModel *zd2 = manager.librarySet(2)->effectModel;
    QCOMPARE(zd2->commonFiles().keys(), (QStringList{"B_OUT_EQ.BDL", "GUARDZDL.ZT2", "G_OUT_EQ.BDL"}));
    QCOMPARE(zd2->commonFile(QStringLiteral("GUARDZDL.ZT2"))->pageSize(), 3u);
    // An unknown name gives a null pointer rather than an empty entry.
    QCOMPARE(zd2->commonFile(QStringLiteral("NONE")), nullptr);
    QVERIFY(zd2->dependencyFiles().isEmpty());
}

void TestEffectManager::switchesLibraryWithPedalModel()
{
    EffectManager manager(fixtureCatalogues());
    AppGlobalVariables *globals = AppGlobalVariables::instance();
    QSignalSpy modelChanged(&manager, &EffectManager::effectModelChanged);
    QSignalSpy recounted(&manager, &EffectManager::checkedEffectsPageSizeChanged);

    // Moving from the initial generation-2 set to a generation-1 model switches the set once and
    // recounts once.
    globals->setCurrentDeviceIndex(0); // MS-50G
    QCOMPARE(manager.effectModel(), manager.librarySet(1)->effectModel);
    QCOMPARE(modelChanged.count(), 1);
    QCOMPARE(recounted.count(), 1);
    // The recount chose the files for the MS-50G.
    const EffectModel *zdl = manager.effectModel();
    QVERIFY(zdl->effect(0)->available());
    QCOMPARE(zdl->effect(0)->currentEffectFileNumber(), 1u); // shrinked preferred
    QVERIFY(!zdl->effect(4)->available());                  // TapeEcho: G1on only
    QCOMPARE(zdl->effect(2)->typeNumber(), quint8(4));      // special type number

    // Another generation-1 model keeps the same set, so no further effectModelChanged is emitted.
    globals->setCurrentDeviceIndex(3); // G1on: same generation, no switch
    QCOMPARE(modelChanged.count(), 1);

    globals->setCurrentDeviceIndex(15); // G3n
    QCOMPARE(manager.effectModel(), manager.librarySet(2)->effectModel);
    QCOMPARE(manager.effectModel()->effect(0)->currentEffectFileNumber(), 0u); // BASSDRV rank 10 on G3n
    QCOMPARE(manager.effectModel()->effect(1)->currentEffectFileNumber(), 1u); // shrinked Hall
    QCOMPARE(manager.effectModel()->effect(1)->descriptionEng(), QStringLiteral("Hall special"));
    QCOMPARE(manager.effectModel()->effect(1)->typeNumber(), quint8(9));
    QCOMPARE(modelChanged.count(), 2);
}

void TestEffectManager::changeEffectModelSignalOrder()
{
    EffectManager manager(fixtureCatalogues());
    QStringList order;
    // Builds one slot per signal. order is captured by reference and the label by value, so every
    // connection appends its own label to the shared list.
    const auto record = [&](const char *name) { return [&order, name] { order.append(QLatin1String(name)); }; };
    // The test object is the context, so these connections go away with it. The disconnect at the
    // end also clears them for the next test function.
    connect(&manager, &EffectManager::filterFiltredByTypeModelChanged, this, record("filterFiltredByTypeModel"));
    connect(&manager, &EffectManager::effectFiltredByTypeModelsChanged, this, record("effectFiltredByTypeModels"));
    connect(&manager, &EffectManager::effectFilteredByDeviceAndTypeTableProxyModelChanged, this, record("table"));
    connect(&manager, &EffectManager::effectFiltredByDeviceAndTypeProxyModelChanged, this, record("deviceAndType"));
    connect(&manager, &EffectManager::filterTypeModelChanged, this, record("filterTypeModel"));
    connect(&manager, &EffectManager::filterDeviceModelChanged, this, record("filterDeviceModel"));
    connect(&manager, &EffectManager::effectModelChanged, this, record("effectModel"));
    QSignalSpy recounted(&manager, &EffectManager::checkedEffectsPageSizeChanged);
    // Called directly, with no device change, it still emits all seven signals.
    manager.changeEffectModel();
    // The derived models come first: type proxies, table, device-and-type proxy, then the two
    // filter models. effectModel comes last of all.
    QCOMPARE(order, (QStringList{"filterFiltredByTypeModel", "effectFiltredByTypeModels", "table", "deviceAndType",
                                 "filterTypeModel", "filterDeviceModel", "effectModel"}));
    QCOMPARE(recounted.count(), 1); // effectModelChanged recounts
    disconnect(&manager, nullptr, this, nullptr);
}

void TestEffectManager::writeOptionsRecount()
{
    EffectManager manager(fixtureCatalogues());
    AppGlobalVariables *globals = AppGlobalVariables::instance();
    globals->setCurrentDeviceIndex(0);
    QSignalSpy recounted(&manager, &EffectManager::checkedEffectsPageSizeChanged);
    // Each of the three option changes triggers one recount, giving the count of 3 checked below.
    globals->setWriteShrinkedEffects(false);
    // With the shrinked files no longer preferred, 160 Comp's chosen file goes back to 0;
    // switchesLibraryWithPedalModel shows it is 1 on the MS-50G otherwise.
    QCOMPARE(manager.effectModel()->effect(0)->currentEffectFileNumber(), 0u);
    globals->setCheckForNewerVersionOfEffects(false);
    globals->setCheckForSmallerSizeEffects(false);
    QCOMPARE(recounted.count(), 3);
}

void TestEffectManager::missingCatalogueGivesEmptyLibrary()
{
    EffectCataloguePaths paths = fixtureCatalogues();
    // One catalogue path is missing and the other is not JSON.
    paths.effectsZdl = QStringLiteral("/nonexistent/effects_zdl.json");
    paths.commonZd2 = TestSupport::sourceDir() + QStringLiteral("/README.md"); // not JSON
    EffectManager manager(paths);
    // Only the unreadable catalogue's table comes out empty. The generation-1 device rows (8) and
    // dependency files (2) still load, as do the generation-2 effects (3).
    QCOMPARE(manager.librarySet(1)->effectModel->rowCount(), 0);
    QCOMPARE(manager.librarySet(1)->filterDeviceModel->rowCount(), 8);
    QCOMPARE(manager.librarySet(1)->effectModel->dependencyFiles().size(), 2);
    QVERIFY(manager.librarySet(2)->effectModel->commonFiles().isEmpty());
    QCOMPARE(manager.librarySet(2)->effectModel->rowCount(), 3);
}

void TestEffectManager::sharedTables()
{
    EffectManager manager(fixtureCatalogues());
    QCOMPARE(manager.typeNumberByTypeName().value(QStringLiteral("Delay")), quint8(8));
    QCOMPARE(manager.typeNumberByTypeName().value(QStringLiteral("Acoustic guitar")), quint8(20));
    // "Bass Drive" is a generation-1 type row, yet it has no entry in this name-to-number table.
    QVERIFY(!manager.typeNumberByTypeName().contains(QStringLiteral("Bass Drive")));
    QCOMPARE(manager.typeNameByDeviceType().value(QStringLiteral("PREAMP")), QStringLiteral("Drive"));
    QCOMPARE(manager.typeNameByDeviceType().value(QStringLiteral("BASS AMP")), QStringLiteral("AMP Simulator"));
    // Generation-1 type numbers are not row numbers: 20 maps to "Bass Drive", and 10 has no entry.
    QCOMPARE(manager.typeNameByZdlTypeNumber().value(20), QStringLiteral("Bass Drive"));
    QVERIFY(!manager.typeNameByZdlTypeNumber().contains(10));
    QCOMPARE(manager.legacyEffectNames().size(), 234);
    // Index 37, position 38 in a legacy list, is "Z Tron", the position the legacy list reader
    // tests use.
    QCOMPARE(manager.legacyEffectNames().at(37), QStringLiteral("Z Tron"));
    QCOMPARE(manager.defaultZicSize(), 2600u);
}

void TestEffectManager::builtInLibraryLoads()
{
    // The program's own generated catalogues.
    EffectManager manager(EffectCataloguePaths::builtIn());
    const EffectModel *zdl = manager.librarySet(1)->effectModel;
    const EffectModel *zd2 = manager.librarySet(2)->effectModel;
    // These counts follow the catalogues shipped with the program, so adding or removing an effect
    // there changes 241, 326 and 2770.
    QCOMPARE(zdl->rowCount(), 241);
    QCOMPARE(zd2->rowCount(), 326);
    int files = 0;
    for (const EffectModel *model : {zdl, zd2}) {
        for (const Effect *effect : model->effects()) {
            // Every effect needs at least one file and at least one device. The effect's name is
            // printed when either is missing.
            QVERIFY2(!effect->effectFiles().isEmpty(), qPrintable(effect->name()));
            QVERIFY2(!effect->devicesContain().isEmpty(), qPrintable(effect->name()));
            files += effect->effectFiles().size();
        }
    }
    QCOMPARE(files, 2770);
    QCOMPARE(zdl->dependencyFiles().keys(), (QStringList{"CMN_BASS.ZDL", "CMN_DRV.ZDL"}));
    QCOMPARE(zd2->commonFiles().keys(), (QStringList{"B_OUT_EQ.BDL", "GUARDZDL.ZT2", "G_OUT_EQ.BDL"}));
    // Every dependency an effect file names is in the table.
    for (const Effect *effect : zdl->effects()) {
        for (const EffectFile *file : effect->effectFiles()) {
            for (const QString &name : file->dependencies())
                QVERIFY2(zdl->dependencyFile(name), qPrintable(name));
        }
    }

    // Selecting a pedal model switches the library and chooses files for it.
    AppGlobalVariables::instance()->setCurrentDeviceIndex(0); // MS-50G
    QCOMPARE(manager.effectModel(), zdl);
    int available = 0;
    for (const Effect *effect : zdl->effects())
        available += effect->available() ? 1 : 0;
    // The MS-50G must make more than a hundred generation-1 effects available after the recount.
    QVERIFY(available > 100);
    AppGlobalVariables::instance()->setCurrentDeviceIndex(15); // G3n
    QCOMPARE(manager.effectModel(), zd2);
    QVERIFY(zd2->effect(0)->available());
}

void TestEffectManager::publishedToQml()
{
    // Created on the heap and owned by the test object, because qmlRegisterSingletonInstance is
    // handed a pointer to an existing object.
    auto *manager = new EffectManager(fixtureCatalogues(), this);
    // The pedal model is chosen before the component is created, so the QML bindings read the
    // generation-1 set.
    AppGlobalVariables::instance()->setCurrentDeviceIndex(0);
    qmlRegisterSingletonInstance("EffectManager", 1, 0, "EffectManager", manager);
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQml 2.15\n"
                      "import EffectManager 1.0\n"
                      "QtObject {\n"
                      "  property int rows: EffectManager.effectModel.rowCount()\n"
                      "  property int groups: EffectManager.effectFiltredByTypeModels.length\n"
                      "  property int delays: EffectManager.effectFiltredByTypeModels[8].rowCount()\n"
                      "  property int devices: EffectManager.filterDeviceModel.rowCount()\n"
                      "  property int visible: EffectManager.effectFiltredByDeviceAndTypeProxyModel.rowCount()\n"
                      "  property int columns: EffectManager.effectFilteredByDeviceAndTypeTableProxyModel.columnCount()\n"
                      "  property int checkedCount: EffectManager.effectModel.checkedEffectsCount\n"
                      "  property int none: EffectManager.NoneAction\n"
                      "  property int description: EffectManager.DescriptionColumn\n"
                      "  function selectAll() { EffectManager.selectAllVisibleEffects() }\n"
                      "}\n",
                      QUrl(QStringLiteral("qrc:/test.qml")));
    QScopedPointer<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    QCOMPARE(object->property("rows").toInt(), 7);
    QCOMPARE(object->property("groups").toInt(), 11);
    QCOMPARE(object->property("delays").toInt(), 2);
    QCOMPARE(object->property("devices").toInt(), 8);
    QCOMPARE(object->property("visible").toInt(), 7);
    QCOMPARE(object->property("columns").toInt(), 7);
    // The manager's enums are visible from QML as plain integers: NoneAction is 1 and
    // DescriptionColumn is 6.
    QCOMPARE(object->property("none").toInt(), 1);
    QCOMPARE(object->property("description").toInt(), 6);
    // Calls the manager from QML through the component's own function.
    QMetaObject::invokeMethod(object.data(), "selectAll");
    // Available on the MS-50G: 160 Comp, Z Tron, OnlyOther, Delay, Hall.
    QCOMPARE(object->property("checkedCount").toInt(), 5);
}

void TestEffectManager::proxyChainKeepsModelContracts()
{
    EffectManager manager(fixtureCatalogues());
    AppGlobalVariables::instance()->setCurrentDeviceIndex(0);
    // Contract violations found by each tester become Qt Test failures in this test.
    const auto mode = QAbstractItemModelTester::FailureReportingMode::QtTest;
    QAbstractItemModelTester model(manager.effectModel(), mode);
    QAbstractItemModelTester deviceAndType(manager.effectFiltredByDeviceAndTypeProxyModel(), mode);
    QAbstractItemModelTester table(manager.effectFilteredByDeviceAndTypeTableProxyModel(), mode);
    QAbstractItemModelTester group(manager.effectFiltredByTypeModels().at(8), mode);
    QAbstractItemModelTester types(manager.filterFiltredByTypeModel(), mode);

    manager.selectAllVisibleEffects();
    FilterModel *devices = manager.filterDeviceModel();
    devices->setData(devices->index(0), false, FilterModel::CheckedRole);
    // Unchecks type 8. After updateAllFilters the type-filtered filter model shows 10 of the 11
    // types.
    manager.filterTypeModel()->setData(manager.filterTypeModel()->index(8), false, FilterModel::CheckedRole);
    manager.filterFiltredByTypeModel()->updateAllFilters();
    QCOMPARE(manager.filterFiltredByTypeModel()->rowCount(), 10);
    manager.lockAllVisibleEffectsInGroup(1);
    manager.unselectAllVisibleEffects();
    // Every device is back on but type 8 stays off, so the table drops Delay and TapeEcho: 7 - 2 =
    // 5 rows.
    devices->setAllFilters(true);
    manager.effectFilteredByDeviceAndTypeTableProxyModel()->updateRowData(
        manager.effectFilteredByDeviceAndTypeTableProxyModel()->index(0, 0));
    manager.recountCheckedEffectsPageSize();
    QCOMPARE(manager.effectFilteredByDeviceAndTypeTableProxyModel()->rowCount(), 5);
}

// A library given its own options and selection follows those alone: the program's
// do not reach it, and each of its inputs reaches its tables.
void TestEffectManager::followsTheInputsItIsGiven()
{
    // Declared before the manager, so both outlive it when the function returns.
    LibraryOptions options;
    PedalSelection selection;
    options.setGeneration(2);
    selection.setDeviceIndex(9); // G1 Four
    // In this form the generation comes from options.setGeneration(2), so the generation-2 set is
    // current.
    EffectManager manager(fixtureCatalogues(), &options, &selection);
    QSignalSpy modelChanged(&manager, &EffectManager::effectModelChanged);
    QSignalSpy recounted(&manager, &EffectManager::checkedEffectsPageSizeChanged);
    QCOMPARE(manager.effectModel(), manager.librarySet(2)->effectModel);

    // The program's selection and options change; this library stays as it is.
    AppGlobalVariables::instance()->setCurrentDeviceIndex(0); // MS-50G, generation 1
    AppGlobalVariables::instance()->setWriteShrinkedEffects(false);
    QCOMPARE(manager.effectModel(), manager.librarySet(2)->effectModel);
    QCOMPARE(modelChanged.count(), 0);
    QCOMPARE(recounted.count(), 0);
    // The context still holds the device index and shrinked preference from this manager's own
    // inputs, not the global ones just changed.
    QCOMPARE(manager.selectionContext().deviceNumber, 9);
    QVERIFY(manager.selectionContext().preferShrinked);

    // Its own selection and options reach both tables.
    selection.setDeviceIndex(0);
    selection.setNormalMode(true);
    options.setLanguage(QStringLiteral("ru_RU"));
    // Both sets receive the new context, not only the current one.
    for (quint8 generation : {1, 2}) {
        const SelectionContext context = manager.librarySet(generation)->effectModel->context();
        QCOMPARE(context.deviceNumber, 0);
        QVERIFY(context.normalMode);
        QCOMPARE(context.language, QStringLiteral("ru_RU"));
    }
    // Only a change of the option's generation switches the set. The device change to 0 above did
    // not.
    options.setGeneration(1);
    QCOMPARE(manager.effectModel(), manager.librarySet(1)->effectModel);
    QCOMPARE(modelChanged.count(), 1);
    // The switch recounted for the MS-50G: the shrinked file is chosen.
    QCOMPARE(manager.effectModel()->effect(0)->currentEffectFileNumber(), 1u);
    options.setPreferShrinked(false);
    QVERIFY(!manager.effectModel()->context().preferShrinked);
    QCOMPARE(manager.effectModel()->effect(0)->currentEffectFileNumber(), 0u);
    // Two recounts: one from the switch, one from dropping the shrinked preference. The selection
    // and language changes emitted none.
    QCOMPARE(recounted.count(), 2);
}

void TestEffectManager::folderReadFromTheGivenSource_data()
{
    QTest::addColumn<bool>("read");
    QTest::addColumn<QList<int>>("asked");
    // Both rows expect generation 2 to be asked first, then generation 1.
    QTest::newRow("folder off") << false << QList<int>{2, 1};
    QTest::newRow("folder on, nothing in it") << true << QList<int>{2, 1};
}

// The folder of a generation is asked for when that generation is built, and again when
// a list of it is saved; an empty folder adds no filter row.
void TestEffectManager::folderReadFromTheGivenSource()
{
    QFETCH(bool, read);
    QTemporaryDir folder;
    QList<int> asked;
    LibraryOptions options;
    // Records every generation asked for and answers with the row's read flag and the empty
    // temporary folder.
    options.setFolderSource([&](quint8 generation) {
        asked.append(generation);
        LibraryFolder source;
        source.read = read;
        source.folderUrl = QUrl::fromLocalFile(folder.path()).toString();
        return source;
    });
    PedalSelection selection;
    EffectManager manager(fixtureCatalogues(), &options, &selection);
    const QStringList zd2Filters = filterNames(manager.librarySet(2)->filterDeviceModel);
    const QStringList zdlFilters = filterNames(manager.librarySet(1)->filterDeviceModel);
    // Both generations were built by the constructor, generation 2 first.
    QTEST(asked, "asked");
    // Built once: asking again reads nothing.
    manager.librarySet(1);
    QTEST(asked, "asked");
    // An empty folder adds no "from folder" row to either set.
    QVERIFY(!zd2Filters.contains(LibraryTables::fromFolderName()));
    QVERIFY(!zdlFilters.contains(LibraryTables::fromFolderName()));
    QCOMPARE(zdlFilters.size(), 8);

    const QString list = folder.filePath(QStringLiteral("list.json"));
    // The list is saved into the folder itself, after the folder has already been read.
    QCOMPARE(manager.saveEffectListToFile(QUrl::fromLocalFile(list).toString(), 1), QStringLiteral("Ok"));
    // Saving a generation-1 list asks for generation 1's folder again.
    QCOMPARE(asked.last(), 1);
    QFile saved(list);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The "EffectsFromFolder" section is written only when the folder is read, even though the
    // folder holds no effects.
    QCOMPARE(QJsonDocument::fromJson(saved.readAll()).object().contains(QStringLiteral("EffectsFromFolder")), read);
}

QTEST_GUILESS_MAIN(TestEffectManager)
#include "tst_effectmanager.moc"

/*
 * Builds and owns the effect library of both generations, each kept in an EffectLibrarySet with
 * its effect model, filter models and proxies. The constructor builds only the current generation.
 * librarySet builds the other one on first request, loading its catalogue, filters, dependency or
 * common files and folder effects. Signals from the options and the pedal selection feed
 * passContext, which hands a SelectionContext snapshot to both effect models. They also feed
 * changeEffectModel, which points m_current at the chosen set and emits every property signal so
 * the interface rebinds.
 */
#include "models/EffectManager.h"

#include "device/PedalSelection.h"
#include "models/EffectCatalogue.h"
#include "library/EffectDependencyFile.h"
#include "library/EffectFile.h"
#include "models/EffectModel.h"
#include "models/EffectProxyModel.h"
#include "models/EffectProxyTableModel.h"
#include "models/FilterModel.h"
#include "models/FilterProxyModel.h"
#include "models/FolderEffectReader.h"
#include "models/LibraryOptions.h"
#include "library/LegacyEffectNames.h"
#include "library/LibraryTables.h"
#include "base/Logger.h"

#include <QSortFilterProxyModel>
#include <QThread>

EffectCataloguePaths EffectCataloguePaths::builtIn()
{
    // Packed by the build: read without parsing (the JSON beside them is the same catalogue).
    return {QStringLiteral(":/effects_zdl/effects_zdl.catalogue"),
            QStringLiteral(":/effects_zdl/dependencies_zdl.catalogue"),
            QStringLiteral(":/effects_zd2/effects_zd2.catalogue"), QStringLiteral(":/effects_zd2/common_zd2.catalogue")};
}

EffectManager *EffectManager::instance()
{
    // Created on the first call and never deleted; through the delegating constructor it follows
    // the program's options and pedal selection.
    static EffectManager *const object = new EffectManager(EffectCataloguePaths::builtIn());
    return object;
}

EffectManager::EffectManager(const EffectCataloguePaths &paths, QObject *parent)
    : EffectManager(paths, LibraryOptions::program(), PedalSelection::program(), parent)
{
}

// m_current points at the generation-2 set until the first changeEffectModel picks the set the
// options name.
EffectManager::EffectManager(const EffectCataloguePaths &paths, LibraryOptions *options, PedalSelection *selection,
                             QObject *parent)
    : QObject(parent),
      m_typeNumberByTypeName(LibraryTables::typeNumberByTypeName()),
      m_typeNameByDeviceType(LibraryTables::typeNameByDeviceType()),
      m_typeNameByZdlTypeNumber(LibraryTables::typeNameByZdlTypeNumber()),
      m_defaultZicSize(defaultZicByteSize),
      m_paths(paths),
      m_options(options),
      m_selection(selection),
      m_zdl(this),
      m_zd2(this),
      m_legacyEffectNames(LegacyEffectNames::all()),
      m_current(&m_zd2)
{
    // The generation on screen is built now, the other one when first needed (a switch of
    // pedal model, an effect list of that generation): the window shows sooner.
    passContext();
    changeEffectModel();

    connect(m_options, &LibraryOptions::generationChanged, this, &EffectManager::changeEffectModel);
    connect(m_options, &LibraryOptions::preferShrinkedChanged, this, &EffectManager::optionChanged);
    connect(m_options, &LibraryOptions::checkNewerVersionChanged, this, &EffectManager::optionChanged);
    connect(m_options, &LibraryOptions::checkSmallerSizeChanged, this, &EffectManager::optionChanged);
    connect(m_options, &LibraryOptions::languageChanged, this, &EffectManager::passContext);
    connect(m_selection, &PedalSelection::deviceIndexChanged, this, &EffectManager::passContext);
    connect(m_selection, &PedalSelection::normalModeChanged, this, &EffectManager::passContext);
    // Connected only after the first changeEffectModel, so the constructor's emits do not recount;
    // each later switch of generation recounts the new current model.
    connect(this, &EffectManager::effectModelChanged, this, &EffectManager::recountCheckedEffectsPageSize);
}

EffectManager::~EffectManager()
{
    // Effects, their files and the dependency and common files are gathered first, because they
    // are reached through the models that the next step deletes. Each effect's files come before
    // the effect itself.
    QVector<QObject *> records;
    for (EffectLibrarySet *set : {&m_zdl, &m_zd2}) {
        for (Effect *effect : set->effectModel->effects()) {
            for (EffectFile *file : effect->effectFilesRef())
                records.append(file);
            records.append(effect);
        }
        for (EffectDependencyFile *file : set->effectModel->dependencyFiles())
            records.append(file);
        for (BaseFile *file : set->effectModel->commonFiles())
            records.append(file);
    }
    // The models and proxies go first: none of them may outlive the records it shows.
    qDeleteAll(findChildren<QObject *>(QString(), Qt::FindDirectChildrenOnly));
    qDeleteAll(records);
}

void EffectManager::buildGeneration(quint8 generation)
{
    bool &built = generation == 1 ? m_zdlBuilt : m_zd2Built;
    if (built)
        return;
    // Marked built before loading, because readEffectsFromFolder asks librarySet for this same
    // set; that call must be a plain lookup rather than a second build.
    built = true;
    EffectLibrarySet &set = generation == 1 ? m_zdl : m_zd2;
    // Generation 1 also loads dependency files; generation 2 loads common files instead.
    if (generation == 1) {
        loadGeneration(set, m_paths.effectsZdl);
        EffectCatalogue::loadDependencyFiles(m_paths.dependenciesZdl, set.effectModel);
    } else {
        loadGeneration(set, m_paths.effectsZd2);
        EffectCatalogue::loadCommonFiles(m_paths.commonZd2, set.effectModel);
    }
    // The proxies are wired only after the models have been filled.
    set.wireProxies();

    // Effect files from the user's folder are read once, with the built-in ones.
    const LibraryFolder folder = m_options->folder(generation);
    // The extra device filter is added only when the folder yielded at least one effect file.
    if (folder.read && readEffectsFromFolder(generation, folder))
        set.filterDeviceModel->addFilter(LibraryTables::fromFolderName());
}

void EffectManager::loadGeneration(EffectLibrarySet &set, const QString &effectsCatalogue)
{
    // The generation is known from which member set was passed in.
    const quint8 generation = &set == &m_zdl ? 1 : 2;
    EffectCatalogue::loadEffects(effectsCatalogue, set);
    for (const QString &name : LibraryTables::deviceFilterNames(generation))
        set.filterDeviceModel->addFilter(name);
    const QStringList types = LibraryTables::typeFilterNames(generation);
    // Each type filter gets its position as its number: the first name 0, the next 1, and so on.
    for (int number = 0; number < types.size(); ++number)
        set.filterTypeModel->addFilter(types.at(number), number);
}

bool EffectManager::readEffectsFromFolder(quint8 generation, const LibraryFolder &folder)
{
    FolderEffectReader::Tables tables;
    tables.typeNameByZdlTypeNumber = m_typeNameByZdlTypeNumber;
    tables.typeNameByDeviceType = m_typeNameByDeviceType;
    tables.defaultZicSize = m_defaultZicSize;
    FolderEffectReader reader(generation, *librarySet(generation), tables,
                              [](const QString &line) { Logger::instance()->log(line); });
    return reader.read(folder.folderUrl, folder.preferFolder);
}

EffectLibrarySet *EffectManager::librarySet(quint8 generation)
{
    // Any value but 1 selects generation 2; for example, 0 (before a pedal model is chosen) gives
    // the generation-2 set.
    const quint8 built = generation == 1 ? 1 : 2;
    // Building fills models that views on the interface thread are bound to: only that
    // thread builds. A set already built is a plain lookup.
    const bool needsBuilding = !(built == 1 ? m_zdlBuilt : m_zd2Built);
    Q_ASSERT(!needsBuilding || QThread::currentThread() == thread());
    if (needsBuilding)
        buildGeneration(built);
    return built == 1 ? &m_zdl : &m_zd2;
}

SelectionContext EffectManager::selectionContext() const
{
    SelectionContext context;
    context.deviceNumber = m_selection->deviceIndex();
    context.normalMode = m_selection->normalMode();
    context.preferShrinked = m_options->preferShrinked();
    context.checkNewerVersion = m_options->checkNewerVersion();
    context.checkSmallerSize = m_options->checkSmallerSize();
    context.language = m_options->language();
    return context;
}

void EffectManager::passContext()
{
    const SelectionContext context = selectionContext();
    m_zdl.effectModel->setContext(context);
    // Both generations are given the context, whether or not they are built.
    m_zd2.effectModel->setContext(context);
}

void EffectManager::optionChanged()
{
    passContext();
    // Only the current model is counted anew; the other generation is counted when it becomes
    // current, through effectModelChanged.
    recountCheckedEffectsPageSize();
}

QList<QObject *> EffectManager::effectFilteredByTypeModelList()
{
    // Follows m_current, whereas the ...Of variants take the generation explicitly.
    return effectFilteredByTypeModelsOf(m_current == &m_zdl ? 1 : 2);
}

FilterProxyModel *EffectManager::filterFilteredByTypeModelOf(int generation)
{
    return librarySet(quint8(generation))->filterFiltredByTypeModel;
}

QList<QObject *> EffectManager::effectFilteredByTypeModelsOf(int generation)
{
    QList<QObject *> list;
    for (QSortFilterProxyModel *proxy : librarySet(quint8(generation))->typeProxies())
        list.append(proxy);
    return list;
}

void EffectManager::changeEffectModel()
{
    // Generation 2 also before a pedal model is selected (generation 0).
    m_current = librarySet(m_options->generation());
    emit filterFiltredByTypeModelChanged();
    emit effectFiltredByTypeModelsChanged();
    emit effectFilteredByDeviceAndTypeTableProxyModelChanged();
    emit effectFiltredByDeviceAndTypeProxyModelChanged();
    emit filterTypeModelChanged();
    emit filterDeviceModelChanged();
    // Emitted last; its connection from the constructor recounts the new current model.
    emit effectModelChanged();
}

void EffectManager::recountCheckedEffectsPageSize()
{
    // Only the current generation's model is recounted.
    m_current->effectModel->recount();
    emit checkedEffectsPageSizeChanged();
}

QString EffectManager::shownFilterName(const QString &name) const
{
    return LibraryTables::shownFilterName(name);
}

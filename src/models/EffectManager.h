#pragma once

#include "library/Effect.h"
#include "models/EffectLibrarySet.h"
#include "models/EffectModel.h"
#include "models/EffectProxyModel.h"
#include "models/EffectProxyTableModel.h"
#include "models/FilterModel.h"
#include "models/FilterProxyModel.h"
#include "models/SelectionContext.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <QVector>

class LibraryOptions;
struct LibraryFolder;
class PedalSelection;
class QSortFilterProxyModel;

Q_DECLARE_METATYPE(EffectIndexHash *)
Q_DECLARE_METATYPE(EffectInDeviceFileNameHash *)
Q_DECLARE_METATYPE(FlstUnknownEffects *)

// Where the library catalogues are read from: the built-in ones in the
// program, other files in the tests.
struct EffectCataloguePaths
{
    QString effectsZdl;
    QString dependenciesZdl;
    QString effectsZd2;
    QString commonZd2;

    static EffectCataloguePaths builtIn();
};

// The effect library: both generations' effects with their models, filters
// and lookup tables, the set of the current generation, effect-list files and
// the bulk selection operations of the effects frame. It follows the options and
// the pedal selection it is given: the generation on screen, the files chosen for
// the selected model, the write options and the language.
class EffectManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(EffectModel *effectModel READ effectModel NOTIFY effectModelChanged)
    Q_PROPERTY(EffectProxyModel *effectFiltredByDeviceAndTypeProxyModel READ effectFiltredByDeviceAndTypeProxyModel NOTIFY effectFiltredByDeviceAndTypeProxyModelChanged)
    Q_PROPERTY(EffectProxyTableModel *effectFilteredByDeviceAndTypeTableProxyModel READ effectFilteredByDeviceAndTypeTableProxyModel NOTIFY effectFilteredByDeviceAndTypeTableProxyModelChanged)
    Q_PROPERTY(QList<QObject *> effectFiltredByTypeModels READ effectFilteredByTypeModelList NOTIFY effectFiltredByTypeModelsChanged)
    Q_PROPERTY(FilterModel *filterDeviceModel READ filterDeviceModel NOTIFY filterDeviceModelChanged)
    Q_PROPERTY(FilterModel *filterTypeModel READ filterTypeModel NOTIFY filterTypeModelChanged)
    Q_PROPERTY(FilterProxyModel *filterFiltredByTypeModel READ filterFiltredByTypeModel NOTIFY filterFiltredByTypeModelChanged)
    Q_PROPERTY(EffectIndexHash *effectIndexHash READ effectIndexHash NOTIFY effectIndexHashChanged)
    Q_PROPERTY(EffectInDeviceFileNameHash *effectInDeviceFileNameHash READ effectInDeviceFileNameHash NOTIFY effectInDeviceFileNameHashChanged)
    Q_PROPERTY(FlstUnknownEffects *flstUnknownEffects READ flstUnknownEffects NOTIFY flstUnknownEffectsChanged)

public:
    enum Action {
        UndefinedAction = Effect::UndefinedAction,
        NoneAction = Effect::NoneAction,
        UploadAction = Effect::UploadAction,
        UpdateAction = Effect::UpdateAction,
        DeleteAction = Effect::DeleteAction
    };
    Q_ENUM(Action)

    // The columns of the effects table.
    enum Column {
        SelectColumn = 0,
        LockColumn,
        NameColumn,
        TypeColumn,
        VersionColumn,
        PageSizeColumn,
        DescriptionColumn,
        ColumnCount
    };
    Q_ENUM(Column)

    // Size of the icon file given to generation-2 folder effects without one of their own.
    static constexpr quint32 defaultZicByteSize = 2600;

    static EffectManager *instance();

    // Builds the library from the given catalogues (instance() uses the built-in ones),
    // following the program's options and pedal selection.
    explicit EffectManager(const EffectCataloguePaths &paths, QObject *parent = nullptr);
    // The same, following the given options and selection.
    EffectManager(const EffectCataloguePaths &paths, LibraryOptions *options, PedalSelection *selection,
                  QObject *parent = nullptr);
    // The program's library lives until the process ends; other instances free their records.
    ~EffectManager() override;

    EffectModel *effectModel() const { return m_current->effectModel; }
    EffectProxyModel *effectFiltredByDeviceAndTypeProxyModel() const { return m_current->effectFiltredByDeviceAndTypeProxyModel; }
    EffectProxyTableModel *effectFilteredByDeviceAndTypeTableProxyModel() const { return m_current->effectFilteredByDeviceAndTypeTableProxyModel; }
    QVector<QSortFilterProxyModel *> effectFiltredByTypeModels() const { return m_current->typeProxies(); }
    FilterModel *filterDeviceModel() const { return m_current->filterDeviceModel; }
    FilterModel *filterTypeModel() const { return m_current->filterTypeModel; }
    FilterProxyModel *filterFiltredByTypeModel() const { return m_current->filterFiltredByTypeModel; }
    EffectIndexHash *effectIndexHash() const { return &m_current->effectIndexHash; }
    EffectInDeviceFileNameHash *effectInDeviceFileNameHash() const { return &m_current->effectInDeviceFileNameHash; }
    FlstUnknownEffects *flstUnknownEffects() const { return &m_current->flstUnknownEffects; }

    // The set of a generation: 1 for generation 1, any other value for generation 2.
    // A generation's set is built when first asked for (the one on screen at start);
    // the library lives on the interface thread, so only that thread may build one.
    EffectLibrarySet *librarySet(quint8 generation);
    EffectLibrarySet *currentLibrarySet() const { return m_current; }

    const QHash<QString, quint8> &typeNumberByTypeName() const { return m_typeNumberByTypeName; }
    const QHash<QString, QString> &typeNameByDeviceType() const { return m_typeNameByDeviceType; }
    const QHash<int, QString> &typeNameByZdlTypeNumber() const { return m_typeNameByZdlTypeNumber; }
    const QStringList &legacyEffectNames() const { return m_legacyEffectNames; }
    quint32 defaultZicSize() const { return m_defaultZicSize; }
    // What the effect tables are given: the selected model, the mode, the options, the language.
    SelectionContext selectionContext() const;

    // Whether an effect's card or table cell shows the pedal's copy of COLUMN (VersionColumn
    // or PageSizeColumn) rather than the chosen file's (EffectShownValue). EFFECT holds the
    // effect's roles action, checked, available and the four update flags; SETTINGS checkNewer
    // and checkSmaller. The interface passes them in so that its bindings follow them.
    Q_INVOKABLE bool showsPedalValue(const QVariantMap &effect, bool normalMode, const QVariantMap &settings,
                                     int column) const;

public slots:
    void changeEffectModel();
    void recountCheckedEffectsPageSize();

    void selectAllVisibleEffects();
    void unselectAllVisibleEffects();
    void selectAllVisibleEffectsInGroup(int modelNumber);
    void unselectAllVisibleEffectsInGroup(int modelNumber);
    void lockAllVisibleEffectsInGroup(int modelNumber);
    void unlockAllVisibleEffectsInGroup(int modelNumber);
    void clearModel();

    QString saveEffectListToFile(QString fileName, uchar generation);
    QString readEffectListFromFile(QString fileName, uchar generation);
    void clearEffectList(uchar generation, EffectManager::Action effectAction);

    QString getFileNameFromFullPath(QString filePath);
    QString getFullFileNameFromUrl(QString filePath);
    QString getPathFromFullFileName(QString fileName);
    QString checkFolderExist(QString filePath);
    bool checkFileExist(QString filePath);
    bool isCkeckedOrLockedRoles(QVector<int> roles);
    // A filter row's or type section's name in the interface's language (LibraryTables::shownFilterName).
    QString shownFilterName(const QString &name) const;

    // A generation's type sections and their effect lists, whichever generation is current:
    // the grouped view keeps one view per generation.
    FilterProxyModel *filterFilteredByTypeModelOf(int generation);
    QList<QObject *> effectFilteredByTypeModelsOf(int generation);

signals:
    void effectModelChanged();
    void effectFiltredByDeviceAndTypeProxyModelChanged();
    void effectFilteredByDeviceAndTypeTableProxyModelChanged();
    void effectFiltredByTypeModelsChanged();
    void filterDeviceModelChanged();
    void filterTypeModelChanged();
    void filterFiltredByTypeModelChanged();
    void effectIndexHashChanged();
    void effectInDeviceFileNameHashChanged();
    void flstUnknownEffectsChanged();
    void filterLoadFromFile();
    void checkedEffectsPageSizeChanged();

private:
    QList<QObject *> effectFilteredByTypeModelList();
    // Gives both effect tables the current selection context.
    void passContext();
    // A write option changed: the tables are given it and counted anew.
    void optionChanged();
    QSortFilterProxyModel *groupModel(int modelNumber) const;
    // Reads a generation's catalogues and the user's folder into its set, once.
    void buildGeneration(quint8 generation);
    void loadGeneration(EffectLibrarySet &set, const QString &effectsCatalogue);
    // Adds the effect files kept in the user's folder of that generation; true when
    // the folder held at least one file with an effect file name.
    bool readEffectsFromFolder(quint8 generation, const LibraryFolder &folder);

    QHash<QString, quint8> m_typeNumberByTypeName;
    QHash<QString, QString> m_typeNameByDeviceType;
    QHash<int, QString> m_typeNameByZdlTypeNumber;
    quint32 m_defaultZicSize = 0;
    EffectCataloguePaths m_paths;
    LibraryOptions *m_options;
    PedalSelection *m_selection;
    EffectLibrarySet m_zdl;
    EffectLibrarySet m_zd2;
    bool m_zdlBuilt = false;
    bool m_zd2Built = false;
    QStringList m_legacyEffectNames;
    EffectLibrarySet *m_current;
};

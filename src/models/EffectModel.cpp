/*
 * Serves the effect table as a flat list model over Effect pointers, with one role per effect
 * field, per chosen-file field and per model-wide counter. data reads the effect and its currently
 * chosen file, and answers DisplayRole by column for table views. setData sends checked, action,
 * skip-update and counter roles to the bookkeeping helpers, which keep the selection ledger in
 * step. Fields that feed a row's share (availability, pedal page size, chosen file) go through
 * changeRow, and the other fields are stored directly. Dependency and common files are kept in
 * maps keyed by their file name on the pedal.
 */
#include "models/EffectModel.h"

#include "library/BaseFile.h"
#include "library/Effect.h"
#include "library/EffectDependencyFile.h"
#include "library/EffectFile.h"
#include "library/EffectVersion.h"
#include "models/EffectManager.h"
#include "models/EffectShownValue.h"

#include <QFileInfo>

EffectModel::EffectModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void EffectModel::setContext(const SelectionContext &context)
{
    // The context is only stored here, with no recount and no signal; data and displayValue read
    // it on every call.
    m_context = context;
}

bool EffectModel::isValidRow(const QModelIndex &index) const
{
    // An index that belongs to a proxy stacked on this model fails the model check, so callers
    // must map it to the source first.
    return index.isValid() && index.model() == this && index.row() >= 0 && index.column() >= 0
           && index.row() < m_effects.size();
}

int EffectModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: any valid parent has no children.
    return parent.isValid() ? 0 : m_effects.size();
}

int EffectModel::columnCount(const QModelIndex &parent) const
{
    // One column per role, from NameRole (257) to DisplayRole (296), which makes 40 columns;
    // displayValue answers only the EffectManager columns and gives an invalid QVariant for the
    // rest.
    return parent.isValid() ? 0 : LastRole - FirstRole + 1;
}

QHash<int, QByteArray> EffectModel::roleNames() const
{
    // These are the names QML delegates use to reach each role; the FirstRole and LastRole aliases
    // have no name of their own.
    return {
        {NameRole, "name"},
        {TypeRole, "type"},
        {TypeNumberRole, "typeNumber"},
        {IconFileRole, "iconFile"},
        {IconFileUrlRole, "iconFileUrl"},
        {DescriptionRole, "description"},
        {DescriptionEngRole, "descriptionEng"},
        {DescriptionRusRole, "descriptionRus"},
        {DescriptionChsRole, "descriptionChs"},
        {DevicesContainRole, "devicesContain"},
        {CheckedRole, "checked"},
        {LockedRole, "locked"},
        {CheckedEffectsCountRole, "checkedEffectsCount"},
        {DependenciesFilesCountRole, "dependenciesFilesCount"},
        {OtherFilesInFsCountOnlineRole, "otherFilesInFsCountOnline"},
        {CheckedEffectsPageSizeRole, "checkedEffectsPageSize"},
        {CheckedEffectsPageSizeOnlineRole, "checkedEffectsPageSizeOnline"},
        {ForUploadEffectsCountOnlineRole, "forUploadEffectsCountOnline"},
        {ForUploadEffectsPageSizeOnlineRole, "forUploadEffectsPageSizeOnline"},
        {ForDeleteEffectsCountOnlineRole, "forDeleteEffectsCountOnline"},
        {ForDeleteEffectsPageSizeOnlineRole, "forDeleteEffectsPageSizeOnline"},
        {ForUpdateEffectsCountOnlineRole, "forUpdateEffectsCountOnline"},
        {ForUpdateEffectsPageSizeDeltaOnlineRole, "forUpdateEffectsPageSizeDeltaOnline"},
        {EffectPageSizeWithDependenciesRole, "effectPageSizeWithDependencies"},
        {IsFromResourceRole, "isFromResource"},
        {AvailableRole, "available"},
        {FileNameInDeviceRole, "fileNameInDevice"},
        {VersionInDeviceRole, "versionInDevice"},
        {ByteSizeInDeviceRole, "byteSizeInDevice"},
        {PageSizeInDeviceRole, "pageSizeInDevice"},
        {VersionUpdateAvailableRole, "versionUpdateAvailable"},
        {SmallSizeUpdateAvailableRole, "smallSizeUpdateAvailable"},
        {SkipVersionUpdateRole, "skipVersionUpdate"},
        {SkipSmallSizeUpdateRole, "skipSmallSizeUpdate"},
        {CurrentEffectFileNumberRole, "currentEffectFileNumber"},
        {CurrentEffectFileNameRole, "currentEffectFileName"},
        {CurrentEffectFileVersionRole, "currentEffectFileVersion"},
        {CurrentEffectFilePageSizeRole, "currentEffectFilePageSize"},
        {ActionRole, "action"},
        {DisplayRole, "display"},
    };
}

QVariant EffectModel::data(const QModelIndex &index, int role) const
{
    if (!isValidRow(index))
        return {};
    const Effect *e = m_effects.at(index.row());
    // The chosen file can be null, and every role read from it then gives an empty string or 0.
    const EffectFile *file = e->currentEffectFile();
    switch (role) {
    case NameRole: return e->name();
    case TypeRole: return e->type();
    // Widened to uint so the QVariant holds a number rather than an 8-bit character type.
    case TypeNumberRole: return uint(e->typeNumber());
    case IconFileRole: return file ? file->iconFile() : QString();
    case IconFileUrlRole: return e->iconFileUrl();
    case DescriptionRole: return descriptionInInterfaceLanguage(e);
    case DescriptionEngRole: return e->descriptionEng();
    case DescriptionRusRole: return e->descriptionRus();
    case DescriptionChsRole: return e->descriptionChs();
    case DevicesContainRole: return e->devicesContain();
    case CheckedRole: return e->checked();
    case LockedRole: return e->locked();
    // The counter roles give the same model-wide figure on every valid row.
    case CheckedEffectsCountRole: return checkedEffectsCount();
    case DependenciesFilesCountRole: return dependenciesFilesCount();
    case OtherFilesInFsCountOnlineRole: return m_otherFilesInFsCountOnline;
    case CheckedEffectsPageSizeRole: return checkedEffectsPageSize();
    case CheckedEffectsPageSizeOnlineRole: return checkedEffectsPageSizeOnline();
    case ForUploadEffectsCountOnlineRole: return forUploadEffectsCountOnline();
    case ForUploadEffectsPageSizeOnlineRole: return forUploadEffectsPageSizeOnline();
    case ForDeleteEffectsCountOnlineRole: return forDeleteEffectsCountOnline();
    case ForDeleteEffectsPageSizeOnlineRole: return forDeleteEffectsPageSizeOnline();
    case ForUpdateEffectsCountOnlineRole: return forUpdateEffectsCountOnline();
    case ForUpdateEffectsPageSizeDeltaOnlineRole: return forUpdateEffectsPageSizeDeltaOnline();
    case EffectPageSizeWithDependenciesRole: return pageSizeWithDependencies(file);
    case IsFromResourceRole: return e->isFromResource();
    case AvailableRole: return e->available();
    case FileNameInDeviceRole: return e->fileNameInDevice();
    case VersionInDeviceRole: return e->versionInDevice();
    case ByteSizeInDeviceRole: return e->byteSizeInDevice();
    case PageSizeInDeviceRole: return e->pageSizeInDevice();
    case VersionUpdateAvailableRole: return e->versionUpdateAvailable();
    case SmallSizeUpdateAvailableRole: return e->smallSizeUpdateAvailable();
    case SkipVersionUpdateRole: return e->skipVersionUpdate();
    case SkipSmallSizeUpdateRole: return e->skipSmallSizeUpdate();
    case CurrentEffectFileNumberRole: return e->currentEffectFileNumber();
    // Only the last path part is shown, so a file at a path such as dir/name.ext appears as
    // name.ext.
    case CurrentEffectFileNameRole: return file ? QFileInfo(file->fileName()).fileName() : QString();
    case CurrentEffectFileVersionRole: return file ? file->version() : QString();
    // 0u keeps both branches of the conditional unsigned, matching the file's page size.
    case CurrentEffectFilePageSizeRole: return file ? file->pageSize() : 0u;
    case ActionRole: return int(e->action());
    // DisplayRole depends on the column of the index and not only on the row.
    case DisplayRole: return displayValue(e, index.column());
    default: return {};
    }
}

QString EffectModel::descriptionInInterfaceLanguage(const Effect *effect) const
{
    // A translation is used only when it is not empty, so a ru_RU interface showing an effect
    // without Russian text falls back to the English description, as does any language other than
    // ru_RU and zh_CN.
    const QString &language = m_context.language;
    if (language == QLatin1String("ru_RU") && !effect->descriptionRus().isEmpty())
        return effect->descriptionRus();
    if (language == QLatin1String("zh_CN") && !effect->descriptionChs().isEmpty())
        return effect->descriptionChs();
    return effect->descriptionEng();
}

QVariant EffectModel::displayValue(const Effect *e, int column) const
{
    const EffectFile *file = e->currentEffectFile();
    // The state combines the effect's own flags with the mode and the two update checks of the
    // context, and it decides per field whether the pedal's value or the chosen file's value is
    // shown.
    const EffectShownValue::State shown = EffectShownValue::of(*e, m_context.normalMode,
                                                               m_context.checkNewerVersion,
                                                               m_context.checkSmallerSize);
    switch (column) {
    case EffectManager::SelectColumn: return e->checked();
    case EffectManager::LockColumn: return e->locked();
    case EffectManager::NameColumn: return e->name();
    case EffectManager::TypeColumn: return e->type();
    case EffectManager::VersionColumn:
        if (EffectShownValue::showsPedalValue(shown, EffectShownValue::Field::Version))
            return e->versionInDevice();
        // Without a chosen file the version column is empty and the size column shows 0.
        return file ? file->version() : QString();
    case EffectManager::PageSizeColumn:
        if (EffectShownValue::showsPedalValue(shown, EffectShownValue::Field::PageSize))
            return e->pageSizeInDevice();
        return file ? file->pageSize() : 0u;
    case EffectManager::DescriptionColumn: return descriptionInInterfaceLanguage(e);
    default: return {};
    }
}

// A dependency is added only while exactly one selected effect uses it. For example, a 10-page
// file with a 4-page dependency whose counter is 1 gives 14, and with a counter of 2 it gives 10.
// Names with no registered dependency file are skipped.
int EffectModel::pageSizeWithDependencies(const EffectFile *file) const
{
    if (!file)
        return 0;
    int pages = int(file->pageSize());
    for (const QString &name : file->dependenciesRef()) {
        const EffectDependencyFile *dependency = dependencyFile(name);
        if (dependency && dependency->usesCounter() == 1)
            pages += int(dependency->pageSize());
    }
    return pages;
}

QVariant EffectModel::headerData(int section, Qt::Orientation orientation, int) const
{
    // Vertical headers are not provided.
    if (orientation != Qt::Horizontal)
        return {};
    switch (section) {
    case EffectManager::SelectColumn: return tr("Select");
    case EffectManager::LockColumn: return tr("Lock");
    case EffectManager::NameColumn: return tr("Name");
    case EffectManager::TypeColumn: return tr("Type");
    case EffectManager::VersionColumn: return tr("Version");
    case EffectManager::PageSizeColumn: return tr("Size");
    case EffectManager::DescriptionColumn: return tr("Description");
    default: return {};
    }
}

Qt::ItemFlags EffectModel::flags(const QModelIndex &index) const
{
    // Every valid row reports only ItemIsEditable; an invalid index reports no flags.
    return isValidRow(index) ? Qt::ItemIsEditable : Qt::NoItemFlags;
}

bool EffectModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // A write to an invalid index changes nothing and returns false.
    if (!isValidRow(index))
        return false;
    Effect *e = m_effects.at(index.row());

    // Plain fields: store, report the single role.
    auto store = [&](auto current, auto next, auto setter) {
        // An equal value sends no signal and returns false. None of the fields written through
        // this lambda feeds shareOf, so the ledger needs no update for them.
        if (current == next)
            return false;
        (e->*setter)(next);
        emit dataChanged(index, index, {role});
        return true;
    };

    switch (role) {
    // Checking can also change the action in normal mode, so it goes through the bookkeeping
    // instead of store.
    case CheckedRole: return setChecked(index, value.toBool());
    case ActionRole: return setAction(index, value.toInt());
    case SkipVersionUpdateRole:
    case SkipSmallSizeUpdateRole: return setSkipUpdate(index, value.toBool(), role);
    // The value is cut to 8 bits, so a value of 300 is stored as 44.
    case TypeNumberRole: return store(e->typeNumber(), quint8(value.toUInt()), &Effect::setTypeNumber);
    case IconFileRole: return store(e->iconFile(), value.toString(), &Effect::setIconFile);
    case DescriptionEngRole: return store(e->descriptionEng(), value.toString(), &Effect::setDescriptionEng);
    case DescriptionRusRole: return store(e->descriptionRus(), value.toString(), &Effect::setDescriptionRus);
    case DescriptionChsRole: return store(e->descriptionChs(), value.toString(), &Effect::setDescriptionChs);
    case LockedRole: return store(e->locked(), value.toBool(), &Effect::setLocked);
    case AvailableRole:
        // Availability feeds the row's share and its dependency counts, so the change runs through
        // changeRow; the counter signals come from there, and dataChanged names only this role.
        if (e->available() == value.toBool())
            return false;
        changeRow(e, [&]() { e->setAvailable(value.toBool()); });
        emit dataChanged(index, index, {role});
        return true;
    case FileNameInDeviceRole: return store(e->fileNameInDevice(), value.toString(), &Effect::setFileNameInDevice);
    case VersionInDeviceRole: return store(e->versionInDevice(), value.toString(), &Effect::setVersionInDevice);
    case ByteSizeInDeviceRole: return store(e->byteSizeInDevice(), quint32(value.toUInt()), &Effect::setByteSizeInDevice);
    case PageSizeInDeviceRole:
        // The pedal's page size feeds the row's share, so it is changed through changeRow like
        // availability.
        if (e->pageSizeInDevice() == value.toUInt())
            return false;
        changeRow(e, [&]() { e->setPageSizeInDevice(value.toUInt()); });
        emit dataChanged(index, index, {role});
        return true;
    case VersionUpdateAvailableRole: return store(e->versionUpdateAvailable(), value.toBool(), &Effect::setVersionUpdateAvailable);
    case SmallSizeUpdateAvailableRole: return store(e->smallSizeUpdateAvailable(), value.toBool(), &Effect::setSmallSizeUpdateAvailable);
    case OtherFilesInFsCountOnlineRole:
    case CheckedEffectsPageSizeOnlineRole:
    case ForUploadEffectsCountOnlineRole:
    case ForUploadEffectsPageSizeOnlineRole:
    case ForDeleteEffectsCountOnlineRole:
    case ForDeleteEffectsPageSizeOnlineRole:
    case ForUpdateEffectsCountOnlineRole:
    // These are model-wide figures, so any valid row index sets them.
    case ForUpdateEffectsPageSizeDeltaOnlineRole: return setCounter(index, role, value);
    case CurrentEffectFileNumberRole: {
        bool ok = false;
        // A value that is not a number, or any number at or past the effect's file count (3 or
        // more for an effect with 3 files), is rejected, as is the file already chosen.
        const uint number = value.toUInt(&ok);
        // An index past the effect's files would leave it without a chosen file.
        if (!ok || number >= uint(e->effectFilesRef().size()) || number == e->currentEffectFileNumber())
            return false;
        // Changing the file changes the row's pages and which dependencies it uses, so the ledger
        // must move with it.
        changeRow(e, [&]() { e->setCurrentEffectFileNumber(number); });
        // All roles read from the chosen file are reported, because each of them may now differ.
        emit dataChanged(index, index, {CurrentEffectFileNumberRole, CurrentEffectFileNameRole, IconFileRole,
                                        CurrentEffectFileVersionRole, CurrentEffectFilePageSizeRole});
        return true;
    }
    default:
        return false;
    }
}

void EffectModel::appendEffect(Effect *effect)
{
    const int row = m_effects.size();
    // The new row's index is the old size: with 5 effects, the new one becomes row 5. The ledger
    // is not changed here; the row enters it at the next recount.
    beginInsertRows(QModelIndex(), row, row);
    m_effects.append(effect);
    endInsertRows();
}

Effect *EffectModel::effect(int row) const
{
    // A row out of range gives null.
    return row >= 0 && row < m_effects.size() ? m_effects.at(row) : nullptr;
}

void EffectModel::setDependencyFile(const QString &inDeviceFileName, EffectDependencyFile *file)
{
    // A second file under the same name replaces the first in the map.
    m_dependencyFiles.insert(inDeviceFileName, file);
}

EffectDependencyFile *EffectModel::dependencyFile(const QString &inDeviceFileName) const
{
    // An unknown name gives null, and callers skip it.
    return m_dependencyFiles.value(inDeviceFileName, nullptr);
}

void EffectModel::setCommonFile(const QString &inDeviceFileName, BaseFile *file)
{
    m_commonFiles.insert(inDeviceFileName, file);
}

BaseFile *EffectModel::commonFile(const QString &inDeviceFileName) const
{
    return m_commonFiles.value(inDeviceFileName, nullptr);
}

EffectFile *EffectModel::currentEffectFile(int row) const
{
    const Effect *e = effect(row);
    // An invalid row gives null.
    return e ? e->currentEffectFile() : nullptr;
}

bool EffectModel::isNewerVersion(const QString &libraryVersion, const QString &deviceVersion)
{
    // The arguments are swapped: the library version is newer exactly when the device version is
    // older.
    return EffectVersion::isOlder(deviceVersion, libraryVersion);
}

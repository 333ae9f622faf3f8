#include "EffectModel.h"

#include "AppGlobalVaribles.h"
#include "BaseFile.h"
#include "Effect.h"
#include "EffectDependencieFile.h"
#include "EffectFile.h"
#include "EffectManager.h"

#include <QFileInfo>

namespace {

template <typename T, typename Signal>
void assign(EffectModel *self, T &member, const T &value, Signal changed)
{
    if (member == value)
        return;
    member = value;
    emit(self->*changed)();
}

int pagesOf(const EffectFile *file)
{
    return file ? int(file->pageSize()) : 0;
}

// Version texts compare as the numbers left when their dots are removed.
bool versionNumber(const QString &version, qlonglong *number)
{
    bool ok = false;
    *number = QString(version).remove(QLatin1Char('.')).toLongLong(&ok, 10);
    return ok;
}

}

struct EffectModel::Counters
{
    qint64 values[12];
};

EffectModel::EffectModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

bool EffectModel::isValidRow(const QModelIndex &index) const
{
    return index.isValid() && index.model() == this && index.row() >= 0 && index.column() >= 0
           && index.row() < m_effects.size();
}

int EffectModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_effects.size();
}

int EffectModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : LastRole - FirstRole + 1;
}

QHash<int, QByteArray> EffectModel::roleNames() const
{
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
    const EffectFile *file = e->currentEffectFile();
    switch (role) {
    case NameRole: return e->name();
    case TypeRole: return e->type();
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
    case CheckedEffectsCountRole: return m_checkedEffectsCount;
    case DependenciesFilesCountRole: return m_dependenciesFilesCount;
    case OtherFilesInFsCountOnlineRole: return m_otherFilesInFsCountOnline;
    case CheckedEffectsPageSizeRole: return m_checkedEffectsPageSize;
    case CheckedEffectsPageSizeOnlineRole: return m_checkedEffectsPageSizeOnline;
    case ForUploadEffectsCountOnlineRole: return m_forUploadEffectsCountOnline;
    case ForUploadEffectsPageSizeOnlineRole: return m_forUploadEffectsPageSizeOnline;
    case ForDeleteEffectsCountOnlineRole: return m_forDeleteEffectsCountOnline;
    case ForDeleteEffectsPageSizeOnlineRole: return m_forDeleteEffectsPageSizeOnline;
    case ForUpdateEffectsCountOnlineRole: return m_forUpdateEffectsCountOnline;
    case ForUpdateEffectsPageSizeDeltaOnlineRole: return m_forUpdateEffectsPageSizeDeltaOnline;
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
    case CurrentEffectFileNameRole: return file ? QFileInfo(file->fileName()).fileName() : QString();
    case CurrentEffectFileVersionRole: return file ? file->version() : QString();
    case CurrentEffectFilePageSizeRole: return file ? file->pageSize() : 0u;
    case ActionRole: return int(e->action());
    case DisplayRole: return displayValue(e, index.column());
    default: return {};
    }
}

QString EffectModel::descriptionInInterfaceLanguage(const Effect *effect) const
{
    const QString language = AppGlobalVaribles::instance()->translatorName();
    if (language == QLatin1String("ru_RU") && !effect->descriptionRus().isEmpty())
        return effect->descriptionRus();
    if (language == QLatin1String("zh_CN") && !effect->descriptionChs().isEmpty())
        return effect->descriptionChs();
    return effect->descriptionEng();
}

QVariant EffectModel::displayValue(const Effect *e, int column) const
{
    const EffectFile *file = e->currentEffectFile();
    const bool normalMode = AppGlobalVaribles::instance()->isNormalMode();
    const bool versionUpdatePending = e->versionUpdateAvailable() && !e->skipVersionUpdate();
    const bool sizeUpdatePending = e->smallSizeUpdateAvailable() && !e->skipSmallSizeUpdate();
    switch (column) {
    case EffectManager::SelectColumn: return e->checked();
    case EffectManager::LockColumn: return e->locked();
    case EffectManager::NameColumn: return e->name();
    case EffectManager::TypeColumn: return e->type();
    case EffectManager::VersionColumn:
        // A declined update keeps showing what the pedal holds.
        if (normalMode && e->versionUpdateAvailable() && e->skipVersionUpdate() && !sizeUpdatePending)
            return e->versionInDevice();
        return file ? file->version() : QString();
    case EffectManager::PageSizeColumn:
        if (normalMode && e->smallSizeUpdateAvailable() && e->skipSmallSizeUpdate() && !versionUpdatePending)
            return e->pageSizeInDevice();
        return file ? file->pageSize() : 0u;
    case EffectManager::DescriptionColumn: return descriptionInInterfaceLanguage(e);
    default: return {};
    }
}

int EffectModel::pageSizeWithDependencies(const EffectFile *file) const
{
    if (!file)
        return 0;
    int pages = pagesOf(file);
    for (const QString &name : file->dependenciesRef()) {
        const EffectDependencieFile *dependency = dependencyFile(name);
        if (dependency && dependency->usesCounter() == 1)
            pages += int(dependency->pageSize());
    }
    return pages;
}

QVariant EffectModel::headerData(int section, Qt::Orientation orientation, int) const
{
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
    return isValidRow(index) ? Qt::ItemIsEditable : Qt::NoItemFlags;
}

bool EffectModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!isValidRow(index))
        return false;
    Effect *e = m_effects.at(index.row());

    // Plain fields: store, report the single role.
    auto store = [&](auto current, auto next, auto setter) {
        if (current == next)
            return false;
        (e->*setter)(next);
        emit dataChanged(index, index, {role});
        return true;
    };

    switch (role) {
    case CheckedRole: return setChecked(index, value.toBool());
    case ActionRole: return setAction(index, value.toInt());
    case SkipVersionUpdateRole:
    case SkipSmallSizeUpdateRole: return setSkipUpdate(index, value.toBool(), role);
    case TypeNumberRole: return store(e->typeNumber(), quint8(value.toUInt()), &Effect::setTypeNumber);
    case IconFileRole: return store(e->iconFile(), value.toString(), &Effect::setIconFile);
    case DescriptionEngRole: return store(e->descriptionEng(), value.toString(), &Effect::setDescriptionEng);
    case DescriptionRusRole: return store(e->descriptionRus(), value.toString(), &Effect::setDescriptionRus);
    case DescriptionChsRole: return store(e->descriptionChs(), value.toString(), &Effect::setDescriptionChs);
    case LockedRole: return store(e->locked(), value.toBool(), &Effect::setLocked);
    case AvailableRole: return store(e->available(), value.toBool(), &Effect::setAvailable);
    case FileNameInDeviceRole: return store(e->fileNameInDevice(), value.toString(), &Effect::setFileNameInDevice);
    case VersionInDeviceRole: return store(e->versionInDevice(), value.toString(), &Effect::setVersionInDevice);
    case ByteSizeInDeviceRole: return store(e->byteSizeInDevice(), quint32(value.toUInt()), &Effect::setByteSizeInDevice);
    case PageSizeInDeviceRole: return store(e->pageSizeInDevice(), quint32(value.toUInt()), &Effect::setPageSizeInDevice);
    case VersionUpdateAvailableRole: return store(e->versionUpdateAvailable(), value.toBool(), &Effect::setVersionUpdateAvailable);
    case SmallSizeUpdateAvailableRole: return store(e->smallSizeUpdateAvailable(), value.toBool(), &Effect::setSmallSizeUpdateAvailable);
    case OtherFilesInFsCountOnlineRole:
    case CheckedEffectsPageSizeOnlineRole:
    case ForUploadEffectsCountOnlineRole:
    case ForUploadEffectsPageSizeOnlineRole:
    case ForDeleteEffectsCountOnlineRole:
    case ForDeleteEffectsPageSizeOnlineRole:
    case ForUpdateEffectsCountOnlineRole:
    case ForUpdateEffectsPageSizeDeltaOnlineRole: return setCounter(index, role, value);
    case CurrentEffectFileNumberRole: {
        bool ok = false;
        const uint number = value.toUInt(&ok);
        // An index past the effect's files would leave it without a chosen file.
        if (!ok || number >= uint(e->effectFilesRef().size()) || number == e->currentEffectFileNumber())
            return false;
        e->setCurrentEffectFileNumber(number);
        emit dataChanged(index, index, {CurrentEffectFileNumberRole, CurrentEffectFileNameRole, IconFileRole,
                                        CurrentEffectFileVersionRole, CurrentEffectFilePageSizeRole});
        return true;
    }
    default:
        return false;
    }
}

bool EffectModel::setCounter(const QModelIndex &index, int role, const QVariant &value)
{
    int *member = nullptr;
    void (EffectModel::*changed)() = nullptr;
    switch (role) {
    case OtherFilesInFsCountOnlineRole: {
        const uint next = value.toUInt();
        if (next == m_otherFilesInFsCountOnline)
            return false;
        m_otherFilesInFsCountOnline = next;
        emit otherFilesInFsCountOnlineChanged();
        emit dataChanged(index, index, {role});
        return true;
    }
    case CheckedEffectsPageSizeOnlineRole: member = &m_checkedEffectsPageSizeOnline; changed = &EffectModel::checkedEffectsPageSizeOnlineChanged; break;
    case ForUploadEffectsCountOnlineRole: member = &m_forUploadEffectsCountOnline; changed = &EffectModel::forUploadEffectsCountOnlineChanged; break;
    case ForUploadEffectsPageSizeOnlineRole: member = &m_forUploadEffectsPageSizeOnline; changed = &EffectModel::forUploadEffectsPageSizeOnlineChanged; break;
    case ForDeleteEffectsCountOnlineRole: member = &m_forDeleteEffectsCountOnline; changed = &EffectModel::forDeleteEffectsCountOnlineChanged; break;
    case ForDeleteEffectsPageSizeOnlineRole: member = &m_forDeleteEffectsPageSizeOnline; changed = &EffectModel::forDeleteEffectsPageSizeOnlineChanged; break;
    case ForUpdateEffectsCountOnlineRole: member = &m_forUpdateEffectsCountOnline; changed = &EffectModel::forUpdateEffectsCountOnlineChanged; break;
    case ForUpdateEffectsPageSizeDeltaOnlineRole: member = &m_forUpdateEffectsPageSizeDeltaOnline; changed = &EffectModel::forUpdateEffectsPageSizeDeltaOnlineChanged; break;
    default: return false;
    }
    const int next = value.toInt();
    if (*member == next)
        return false;
    *member = next;
    emit(this->*changed)();
    emit dataChanged(index, index, {role});
    return true;
}

void EffectModel::countDependencies(const EffectFile *file, int sign, bool normalMode)
{
    if (!file)
        return;
    for (const QString &name : file->dependenciesRef()) {
        EffectDependencieFile *dependency = dependencyFile(name);
        if (!dependency)
            continue;
        const int pages = int(dependency->pageSize());
        if (sign > 0) {
            dependency->setUsesCounter(dependency->usesCounter() + 1);
            if (dependency->usesCounter() != 1)
                continue;
            m_dependenciesFilesCount += 1;
        } else {
            if (dependency->usesCounter() == 0)
                continue;
            dependency->setUsesCounter(dependency->usesCounter() - 1);
            if (dependency->usesCounter() != 0)
                continue;
            m_dependenciesFilesCount -= 1;
        }
        // The first user brings the file onto the pedal, the last one takes it off.
        m_checkedEffectsPageSize += sign * pages;
        if (normalMode)
            m_checkedEffectsPageSizeOnline += sign * pages;
    }
}

bool EffectModel::setChecked(const QModelIndex &index, bool checked)
{
    Effect *e = m_effects.at(index.row());
    if (e->checked() == checked)
        return false;
    // An effect the selected pedal cannot take is never selected.
    if (!e->available())
        return true;

    e->setChecked(checked);
    const EffectFile *file = e->currentEffectFile();
    const int pages = pagesOf(file);
    const int inDevice = int(e->pageSizeInDevice());
    const bool normalMode = AppGlobalVaribles::instance()->isNormalMode();
    const int sign = checked ? 1 : -1;

    m_checkedEffectsCount += sign;
    emit checkedEffectsCountChanged();
    m_checkedEffectsPageSize += sign * pages;
    countDependencies(file, sign, normalMode);

    if (normalMode) {
        const Effect::Action action = e->action();
        if (checked && action == Effect::DeleteAction) {
            const bool updatePending = (e->versionUpdateAvailable() && !e->skipVersionUpdate())
                                       || (e->smallSizeUpdateAvailable() && !e->skipSmallSizeUpdate());
            if (updatePending) {
                e->setAction(Effect::UpdateAction);
                m_checkedEffectsPageSizeOnline += pages;
                m_forUpdateEffectsCountOnline += 1;
                m_forUpdateEffectsPageSizeDeltaOnline += inDevice - pages;
            } else {
                e->setAction(Effect::NoneAction);
                m_checkedEffectsPageSizeOnline += inDevice;
            }
            m_forDeleteEffectsCountOnline -= 1;
            m_forDeleteEffectsPageSizeOnline -= inDevice;
        } else if (checked && action == Effect::NoneAction) {
            e->setAction(Effect::UploadAction);
            m_checkedEffectsPageSizeOnline += pages;
            m_forUploadEffectsPageSizeOnline += pages;
            m_forUploadEffectsCountOnline += 1;
        } else if (!checked && action == Effect::UpdateAction) {
            e->setAction(Effect::DeleteAction);
            m_checkedEffectsPageSizeOnline -= pages;
            m_forUpdateEffectsCountOnline -= 1;
            m_forUpdateEffectsPageSizeDeltaOnline += pages - inDevice;
            m_forDeleteEffectsCountOnline += 1;
            m_forDeleteEffectsPageSizeOnline += inDevice;
        } else if (!checked && action == Effect::UploadAction) {
            e->setAction(Effect::NoneAction);
            m_checkedEffectsPageSizeOnline -= pages;
            m_forUploadEffectsPageSizeOnline -= pages;
            m_forUploadEffectsCountOnline -= 1;
        } else if (!checked && action == Effect::NoneAction) {
            e->setAction(Effect::DeleteAction);
            m_checkedEffectsPageSizeOnline -= inDevice;
            m_forDeleteEffectsCountOnline += 1;
            m_forDeleteEffectsPageSizeOnline += inDevice;
        }
    }

    emit dataChanged(index, index,
                     {CheckedRole, ActionRole, CheckedEffectsPageSizeRole, OtherFilesInFsCountOnlineRole,
                      CheckedEffectsPageSizeOnlineRole, ForUploadEffectsCountOnlineRole,
                      ForUploadEffectsPageSizeOnlineRole, ForDeleteEffectsCountOnlineRole,
                      ForDeleteEffectsPageSizeOnlineRole, ForUpdateEffectsCountOnlineRole,
                      ForUpdateEffectsPageSizeDeltaOnlineRole});
    return true;
}

bool EffectModel::setAction(const QModelIndex &index, int value)
{
    if (value < Effect::UndefinedAction || value > Effect::DeleteAction)
        return false;
    Effect *e = m_effects.at(index.row());
    const auto from = e->action();
    const auto to = static_cast<Effect::Action>(value);
    if (from == to)
        return false;

    const int pages = pagesOf(e->currentEffectFile());
    const int inDevice = int(e->pageSizeInDevice());
    if (from == Effect::UndefinedAction && to == Effect::NoneAction) {
        if (e->checked())
            m_checkedEffectsPageSizeOnline += inDevice;
    } else if (from == Effect::UndefinedAction && to == Effect::UpdateAction) {
        m_checkedEffectsPageSizeOnline += pages;
        m_forUpdateEffectsCountOnline += 1;
        m_forUpdateEffectsPageSizeDeltaOnline += inDevice - pages;
    } else if (from == Effect::UploadAction && to == Effect::NoneAction) {
        // Written: the pedal now holds the file, its pages stay counted.
        m_forUploadEffectsCountOnline -= 1;
        m_forUploadEffectsPageSizeOnline -= pages;
    } else if (from == Effect::NoneAction && to == Effect::UpdateAction) {
        m_checkedEffectsPageSizeOnline += pages - inDevice;
        m_forUpdateEffectsCountOnline += 1;
        m_forUpdateEffectsPageSizeDeltaOnline += inDevice - pages;
    } else if (from == Effect::DeleteAction && to == Effect::NoneAction) {
        m_forDeleteEffectsCountOnline -= 1;
        m_forDeleteEffectsPageSizeOnline -= inDevice;
    } else if (from == Effect::UpdateAction && to == Effect::NoneAction) {
        m_forUpdateEffectsCountOnline -= 1;
        m_forUpdateEffectsPageSizeDeltaOnline += pages - inDevice;
        e->setVersionUpdateAvailable(false);
        e->setSmallSizeUpdateAvailable(false);
    }
    e->setAction(to);
    emit dataChanged(index, index, {ActionRole, VersionUpdateAvailableRole, SmallSizeUpdateAvailableRole});
    return true;
}

bool EffectModel::setSkipUpdate(const QModelIndex &index, bool skip, int role)
{
    Effect *e = m_effects.at(index.row());
    const bool isVersion = role == SkipVersionUpdateRole;
    if ((isVersion ? e->skipVersionUpdate() : e->skipSmallSizeUpdate()) == skip)
        return false;
    if (isVersion)
        e->setSkipVersionUpdate(skip);
    else
        e->setSkipSmallSizeUpdate(skip);

    const int pages = pagesOf(e->currentEffectFile());
    const int inDevice = int(e->pageSizeInDevice());
    const bool otherPending = isVersion ? e->smallSizeUpdateAvailable() && !e->skipSmallSizeUpdate()
                                        : e->versionUpdateAvailable() && !e->skipVersionUpdate();
    const bool thisAvailable = isVersion ? e->versionUpdateAvailable() : e->smallSizeUpdateAvailable();
    if (skip && !otherPending && e->action() == Effect::UpdateAction) {
        e->setAction(Effect::NoneAction);
        m_checkedEffectsPageSizeOnline += inDevice - pages;
        m_forUpdateEffectsCountOnline -= 1;
        m_forUpdateEffectsPageSizeDeltaOnline += pages - inDevice;
    } else if (!skip && thisAvailable && e->checked() && e->action() == Effect::NoneAction) {
        // Only a kept effect on the pedal turns into an update; an upload or a
        // deletion keeps its plan even when stale update flags are left on it.
        e->setAction(Effect::UpdateAction);
        m_checkedEffectsPageSizeOnline += pages - inDevice;
        m_forUpdateEffectsCountOnline += 1;
        m_forUpdateEffectsPageSizeDeltaOnline += inDevice - pages;
    }
    emit dataChanged(index, index, {role, ActionRole});
    return true;
}

void EffectModel::appendEffect(Effect *effect)
{
    const int row = m_effects.size();
    beginInsertRows(QModelIndex(), row, row);
    m_effects.append(effect);
    endInsertRows();
}

Effect *EffectModel::effect(int row) const
{
    return row >= 0 && row < m_effects.size() ? m_effects.at(row) : nullptr;
}

void EffectModel::setDependencyFile(const QString &inDeviceFileName, EffectDependencieFile *file)
{
    m_dependencyFiles.insert(inDeviceFileName, file);
}

EffectDependencieFile *EffectModel::dependencyFile(const QString &inDeviceFileName) const
{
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
    return e ? e->currentEffectFile() : nullptr;
}

bool EffectModel::isNewerVersion(const QString &libraryVersion, const QString &deviceVersion)
{
    qlonglong library = 0;
    qlonglong device = 0;
    return versionNumber(libraryVersion, &library) && versionNumber(deviceVersion, &device) && library > device;
}

void EffectModel::chooseEffectFile(int row)
{
    const AppGlobalVaribles *globals = AppGlobalVaribles::instance();
    const int device = globals->currentDeviceIndex();
    const bool preferShrinked = globals->writeShrinkedEffects();
    Effect *e = m_effects.at(row);
    const QVector<EffectFile *> &files = e->effectFilesRef();

    int bestShrinked = -1;
    int bestFull = -1;
    int shrinkedRank = 0;
    int fullRank = 0;
    for (int i = 0; i < files.size(); ++i) {
        const auto &devices = files.at(i)->supportedDevicesRef();
        const auto entry = devices.constFind(device);
        if (entry == devices.constEnd())
            continue;
        const int rank = entry.value();
        // Only a strictly better rank wins: the catalogues list newer versions first.
        if (files.at(i)->shrinked()) {
            if (bestShrinked < 0 || rank < shrinkedRank) {
                bestShrinked = i;
                shrinkedRank = rank;
            }
        } else if (bestFull < 0 || rank < fullRank) {
            bestFull = i;
            fullRank = rank;
        }
    }
    const int chosen = preferShrinked && bestShrinked >= 0 ? bestShrinked : bestFull;

    const QModelIndex idx = index(row);
    const EffectFile *file = chosen >= 0 ? files.at(chosen) : nullptr;
    const auto special = [](const QString &fileValue, const QString &defaultValue) {
        return fileValue.isEmpty() ? defaultValue : fileValue;
    };
    const quint8 typeNumber = file && file->typeNumber() != EffectFile::NoTypeNumber ? file->typeNumber()
                                                                                       : e->defaultTypeNumber();
    setData(idx, uint(typeNumber), TypeNumberRole);
    setData(idx, file ? special(file->descriptionEng(), e->defaultDescriptionEng()) : e->defaultDescriptionEng(), DescriptionEngRole);
    setData(idx, file ? special(file->descriptionRus(), e->defaultDescriptionRus()) : e->defaultDescriptionRus(), DescriptionRusRole);
    setData(idx, file ? special(file->descriptionChs(), e->defaultDescriptionChs()) : e->defaultDescriptionChs(), DescriptionChsRole);
    setData(idx, file != nullptr, AvailableRole);
    setData(idx, uint(chosen >= 0 ? chosen : 0), CurrentEffectFileNumberRole);
}

EffectModel::Counters EffectModel::counters() const
{
    return {{m_allEffectsCount, m_checkedEffectsCount, m_dependenciesFilesCount, m_otherFilesInFsCountOnline,
             m_checkedEffectsPageSize, m_checkedEffectsPageSizeOnline, m_forUploadEffectsCountOnline,
             m_forUploadEffectsPageSizeOnline, m_forDeleteEffectsCountOnline, m_forDeleteEffectsPageSizeOnline,
             m_forUpdateEffectsCountOnline, m_forUpdateEffectsPageSizeDeltaOnline}};
}

void EffectModel::notifyChangedCounters(const Counters &before)
{
    static void (EffectModel::*const signalOf[12])() = {
        &EffectModel::allEffectsCountChanged, &EffectModel::checkedEffectsCountChanged,
        &EffectModel::dependenciesFilesCountChanged, &EffectModel::otherFilesInFsCountOnlineChanged,
        &EffectModel::checkedEffectsPageSizeChanged, &EffectModel::checkedEffectsPageSizeOnlineChanged,
        &EffectModel::forUploadEffectsCountOnlineChanged, &EffectModel::forUploadEffectsPageSizeOnlineChanged,
        &EffectModel::forDeleteEffectsCountOnlineChanged, &EffectModel::forDeleteEffectsPageSizeOnlineChanged,
        &EffectModel::forUpdateEffectsCountOnlineChanged, &EffectModel::forUpdateEffectsPageSizeDeltaOnlineChanged};
    const Counters after = counters();
    for (int i = 0; i < 12; ++i) {
        // The checked count signalled each step itself.
        if (i != 1 && after.values[i] != before.values[i])
            emit(this->*signalOf[i])();
    }
}

void EffectModel::recount()
{
    const AppGlobalVaribles *globals = AppGlobalVaribles::instance();
    const bool normalMode = globals->isNormalMode();
    const bool checkNewer = globals->checkForNewerVersionOfEffects();
    const bool checkSmaller = globals->checkForSmallerSizeEffects();
    const Counters before = counters();

    m_checkedEffectsCount = 0;
    m_dependenciesFilesCount = 0;
    m_checkedEffectsPageSize = 0;
    m_checkedEffectsPageSizeOnline = 0;
    m_forUploadEffectsCountOnline = 0;
    m_forUploadEffectsPageSizeOnline = 0;
    m_forDeleteEffectsCountOnline = 0;
    m_forDeleteEffectsPageSizeOnline = 0;
    m_forUpdateEffectsCountOnline = 0;
    m_forUpdateEffectsPageSizeDeltaOnline = 0;
    for (EffectDependencieFile *dependency : qAsConst(m_dependencyFiles))
        dependency->setUsesCounter(0);

    for (int row = 0; row < m_effects.size(); ++row) {
        chooseEffectFile(row);
        Effect *e = m_effects.at(row);
        const EffectFile *file = e->currentEffectFile();
        const int pages = pagesOf(file);
        const int inDevice = int(e->pageSizeInDevice());
        const bool selected = e->checked() && e->available();

        if (selected) {
            m_checkedEffectsCount += 1;
            emit checkedEffectsCountChanged();
            m_checkedEffectsPageSize += pages;
            countDependencies(file, 1, normalMode);
        }

        if (normalMode) {
            switch (e->action()) {
            case Effect::UploadAction:
                if (selected) {
                    m_forUploadEffectsCountOnline += 1;
                    m_forUploadEffectsPageSizeOnline += pages;
                    m_checkedEffectsPageSizeOnline += pages;
                }
                break;
            case Effect::DeleteAction:
                if (!e->checked() && e->available()) {
                    m_forDeleteEffectsCountOnline += 1;
                    m_forDeleteEffectsPageSizeOnline += inDevice;
                }
                break;
            case Effect::NoneAction:
            case Effect::UpdateAction: {
                Effect::Action action = Effect::NoneAction;
                if (selected) {
                    const bool newer = checkNewer && file && isNewerVersion(file->version(), e->versionInDevice());
                    const bool smaller = checkSmaller && pages < inDevice;
                    e->setVersionUpdateAvailable(newer);
                    e->setSmallSizeUpdateAvailable(smaller);
                    if ((newer && !e->skipVersionUpdate()) || (smaller && !e->skipSmallSizeUpdate()))
                        action = Effect::UpdateAction;
                }
                e->setAction(action);
                if (action == Effect::UpdateAction) {
                    m_forUpdateEffectsCountOnline += 1;
                    m_forUpdateEffectsPageSizeDeltaOnline += inDevice - pages;
                    m_checkedEffectsPageSizeOnline += pages;
                } else if (e->checked()) {
                    m_checkedEffectsPageSizeOnline += inDevice;
                }
                break;
            }
            case Effect::UndefinedAction:
                break;
            }
        }
        const QModelIndex idx = index(row);
        emit dataChanged(idx, idx, {ActionRole, VersionUpdateAvailableRole, SmallSizeUpdateAvailableRole});
    }
    notifyChangedCounters(before);
}

void EffectModel::setAllEffectsCount(int v) { assign(this, m_allEffectsCount, v, &EffectModel::allEffectsCountChanged); }
void EffectModel::setCheckedEffectsCount(int v) { assign(this, m_checkedEffectsCount, v, &EffectModel::checkedEffectsCountChanged); }
void EffectModel::setDependenciesFilesCount(uint v) { assign(this, m_dependenciesFilesCount, v, &EffectModel::dependenciesFilesCountChanged); }
void EffectModel::setOtherFilesInFsCountOnline(uint v) { assign(this, m_otherFilesInFsCountOnline, v, &EffectModel::otherFilesInFsCountOnlineChanged); }
void EffectModel::setCheckedEffectsPageSize(int v) { assign(this, m_checkedEffectsPageSize, v, &EffectModel::checkedEffectsPageSizeChanged); }
void EffectModel::setCheckedEffectsPageSizeOnline(int v) { assign(this, m_checkedEffectsPageSizeOnline, v, &EffectModel::checkedEffectsPageSizeOnlineChanged); }
void EffectModel::setForUploadEffectsCountOnline(int v) { assign(this, m_forUploadEffectsCountOnline, v, &EffectModel::forUploadEffectsCountOnlineChanged); }
void EffectModel::setForUploadEffectsPageSizeOnline(int v) { assign(this, m_forUploadEffectsPageSizeOnline, v, &EffectModel::forUploadEffectsPageSizeOnlineChanged); }
void EffectModel::setForDeleteEffectsCountOnline(int v) { assign(this, m_forDeleteEffectsCountOnline, v, &EffectModel::forDeleteEffectsCountOnlineChanged); }
void EffectModel::setForDeleteEffectsPageSizeOnline(int v) { assign(this, m_forDeleteEffectsPageSizeOnline, v, &EffectModel::forDeleteEffectsPageSizeOnlineChanged); }
void EffectModel::setForUpdateEffectsCountOnline(int v) { assign(this, m_forUpdateEffectsCountOnline, v, &EffectModel::forUpdateEffectsCountOnlineChanged); }
void EffectModel::setForUpdateEffectsPageSizeDeltaOnline(int v) { assign(this, m_forUpdateEffectsPageSizeDeltaOnline, v, &EffectModel::forUpdateEffectsPageSizeDeltaOnlineChanged); }

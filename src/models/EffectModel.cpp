#include "models/EffectModel.h"

#include "app/AppGlobalVaribles.h"
#include "library/BaseFile.h"
#include "library/Effect.h"
#include "library/EffectDependencieFile.h"
#include "library/EffectFile.h"
#include "library/EffectVersion.h"
#include "models/EffectManager.h"
#include "models/EffectShownValue.h"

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
    const AppGlobalVaribles *globals = AppGlobalVaribles::instance();
    const EffectShownValue::State shown = EffectShownValue::of(*e, globals->isNormalMode(),
                                                               globals->checkForNewerVersionOfEffects(),
                                                               globals->checkForSmallerSizeEffects());
    switch (column) {
    case EffectManager::SelectColumn: return e->checked();
    case EffectManager::LockColumn: return e->locked();
    case EffectManager::NameColumn: return e->name();
    case EffectManager::TypeColumn: return e->type();
    case EffectManager::VersionColumn:
        if (EffectShownValue::showsPedalValue(shown, EffectShownValue::Field::Version))
            return e->versionInDevice();
        return file ? file->version() : QString();
    case EffectManager::PageSizeColumn:
        if (EffectShownValue::showsPedalValue(shown, EffectShownValue::Field::PageSize))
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
    case AvailableRole:
        if (e->available() == value.toBool())
            return false;
        changeRow(e, [&]() { e->setAvailable(value.toBool()); });
        emit dataChanged(index, index, {role});
        return true;
    case FileNameInDeviceRole: return store(e->fileNameInDevice(), value.toString(), &Effect::setFileNameInDevice);
    case VersionInDeviceRole: return store(e->versionInDevice(), value.toString(), &Effect::setVersionInDevice);
    case ByteSizeInDeviceRole: return store(e->byteSizeInDevice(), quint32(value.toUInt()), &Effect::setByteSizeInDevice);
    case PageSizeInDeviceRole:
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
    case ForUpdateEffectsPageSizeDeltaOnlineRole: return setCounter(index, role, value);
    case CurrentEffectFileNumberRole: {
        bool ok = false;
        const uint number = value.toUInt(&ok);
        // An index past the effect's files would leave it without a chosen file.
        if (!ok || number >= uint(e->effectFilesRef().size()) || number == e->currentEffectFileNumber())
            return false;
        changeRow(e, [&]() { e->setCurrentEffectFileNumber(number); });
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

struct EffectModel::RowShare
{
    int checkedCount = 0;
    int checkedPages = 0;
    int online = 0;
    int uploadCount = 0;
    int uploadPages = 0;
    int deleteCount = 0;
    int deletePages = 0;
    int updateCount = 0;
    int updateDelta = 0;
};

EffectModel::RowShare EffectModel::shareOf(const Effect *e, bool normalMode) const
{
    RowShare share;
    const int pages = pagesOf(e->currentEffectFile());
    const int inDevice = int(e->pageSizeInDevice());
    const bool selected = e->checked() && e->available();
    if (selected) {
        share.checkedCount = 1;
        share.checkedPages = pages;
    }
    if (!normalMode)
        return share;
    switch (e->action()) {
    case Effect::UploadAction:
        if (selected) {
            share.online = pages;
            share.uploadCount = 1;
            share.uploadPages = pages;
        }
        break;
    case Effect::DeleteAction:
        if (!e->checked() && e->available()) {
            share.deleteCount = 1;
            share.deletePages = inDevice;
        }
        break;
    case Effect::UpdateAction:
        share.online = pages;
        share.updateCount = 1;
        share.updateDelta = inDevice - pages;
        break;
    case Effect::NoneAction:
        if (e->checked())
            share.online = inDevice;
        break;
    case Effect::UndefinedAction:
        break;
    }
    return share;
}

void EffectModel::addShare(const RowShare &share, int sign)
{
    m_checkedEffectsCount += sign * share.checkedCount;
    m_checkedEffectsPageSize += sign * share.checkedPages;
    m_checkedEffectsPageSizeOnline += sign * share.online;
    m_forUploadEffectsCountOnline += sign * share.uploadCount;
    m_forUploadEffectsPageSizeOnline += sign * share.uploadPages;
    m_forDeleteEffectsCountOnline += sign * share.deleteCount;
    m_forDeleteEffectsPageSizeOnline += sign * share.deletePages;
    m_forUpdateEffectsCountOnline += sign * share.updateCount;
    m_forUpdateEffectsPageSizeDeltaOnline += sign * share.updateDelta;
}

template <typename Change>
void EffectModel::changeRow(Effect *e, Change change)
{
    const bool normalMode = AppGlobalVaribles::instance()->isNormalMode();
    const Counters counts = counters();
    const RowShare before = shareOf(e, normalMode);
    const EffectFile *oldFile = e->currentEffectFile();
    const bool wasSelected = e->checked() && e->available();

    change();

    const RowShare after = shareOf(e, normalMode);
    const EffectFile *newFile = e->currentEffectFile();
    const bool isSelected = e->checked() && e->available();
    if (wasSelected != isSelected || oldFile != newFile) {
        if (wasSelected)
            countDependencies(oldFile, -1, normalMode);
        if (isSelected)
            countDependencies(newFile, 1, normalMode);
    }
    addShare(before, -1);
    addShare(after, 1);
    // Bindings on the counters (the memory gauge, "Selected") follow every edit.
    notifyChangedCounters(counts);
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

    const bool normalMode = AppGlobalVaribles::instance()->isNormalMode();
    changeRow(e, [&]() {
        e->setChecked(checked);
        if (!normalMode)
            return;
        const Effect::Action action = e->action();
        if (checked && action == Effect::DeleteAction) {
            // Back on the list: kept as it is, or replaced when an update is wanted.
            const bool updatePending = (e->versionUpdateAvailable() && !e->skipVersionUpdate())
                                       || (e->smallSizeUpdateAvailable() && !e->skipSmallSizeUpdate());
            e->setAction(updatePending ? Effect::UpdateAction : Effect::NoneAction);
        } else if (checked && action == Effect::NoneAction) {
            e->setAction(Effect::UploadAction);
        } else if (!checked && (action == Effect::UpdateAction || action == Effect::NoneAction)) {
            e->setAction(Effect::DeleteAction);
        } else if (!checked && action == Effect::UploadAction) {
            e->setAction(Effect::NoneAction);
        }
    });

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
    const auto to = static_cast<Effect::Action>(value);
    if (e->action() == to)
        return false;

    changeRow(e, [&]() {
        // A finished update leaves nothing to update.
        if (e->action() == Effect::UpdateAction && to == Effect::NoneAction) {
            e->setVersionUpdateAvailable(false);
            e->setSmallSizeUpdateAvailable(false);
        }
        e->setAction(to);
    });
    emit dataChanged(index, index, {ActionRole, VersionUpdateAvailableRole, SmallSizeUpdateAvailableRole});
    return true;
}

bool EffectModel::setSkipUpdate(const QModelIndex &index, bool skip, int role)
{
    Effect *e = m_effects.at(index.row());
    const bool isVersion = role == SkipVersionUpdateRole;
    if ((isVersion ? e->skipVersionUpdate() : e->skipSmallSizeUpdate()) == skip)
        return false;

    changeRow(e, [&]() {
        if (isVersion)
            e->setSkipVersionUpdate(skip);
        else
            e->setSkipSmallSizeUpdate(skip);
        const bool otherPending = isVersion ? e->smallSizeUpdateAvailable() && !e->skipSmallSizeUpdate()
                                            : e->versionUpdateAvailable() && !e->skipVersionUpdate();
        const bool thisAvailable = isVersion ? e->versionUpdateAvailable() : e->smallSizeUpdateAvailable();
        if (skip && !otherPending && e->action() == Effect::UpdateAction) {
            e->setAction(Effect::NoneAction);
        } else if (!skip && thisAvailable && e->checked() && e->action() == Effect::NoneAction) {
            // Only a kept effect on the pedal turns into an update; an upload or a
            // deletion keeps its plan even when stale update flags are left on it.
            e->setAction(Effect::UpdateAction);
        }
    });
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
    return EffectVersion::isOlder(deviceVersion, libraryVersion);
}

int EffectModel::chooseEffectFile(const Effect *e) const
{
    const AppGlobalVaribles *globals = AppGlobalVaribles::instance();
    const int device = globals->currentDeviceIndex();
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
    return globals->writeShrinkedEffects() && bestShrinked >= 0 ? bestShrinked : bestFull;
}

void EffectModel::applyEffectFile(int row, int chosen)
{
    // Runs inside recount, which recomputes the counters itself: the fields are
    // stored directly and each change is reported as setData would report it.
    Effect *e = m_effects.at(row);
    const EffectFile *file = chosen >= 0 ? e->effectFilesRef().at(chosen) : nullptr;
    const auto special = [file](QString (EffectFile::*value)() const, const QString &defaultValue) {
        return file && !(file->*value)().isEmpty() ? (file->*value)() : defaultValue;
    };
    const quint8 typeNumber = file && file->typeNumber() != EffectFile::NoTypeNumber ? file->typeNumber()
                                                                                       : e->defaultTypeNumber();
    const QString eng = special(&EffectFile::descriptionEng, e->defaultDescriptionEng());
    const QString rus = special(&EffectFile::descriptionRus, e->defaultDescriptionRus());
    const QString chs = special(&EffectFile::descriptionChs, e->defaultDescriptionChs());
    const quint32 number = chosen >= 0 ? quint32(chosen) : 0;

    const QModelIndex idx = index(row);
    const auto update = [&](bool changed, auto apply, QVector<int> roles) {
        if (!changed)
            return;
        apply();
        emit dataChanged(idx, idx, roles);
    };
    update(e->typeNumber() != typeNumber, [&] { e->setTypeNumber(typeNumber); }, {TypeNumberRole});
    update(e->descriptionEng() != eng, [&] { e->setDescriptionEng(eng); }, {DescriptionEngRole});
    update(e->descriptionRus() != rus, [&] { e->setDescriptionRus(rus); }, {DescriptionRusRole});
    update(e->descriptionChs() != chs, [&] { e->setDescriptionChs(chs); }, {DescriptionChsRole});
    update(e->available() != (file != nullptr), [&] { e->setAvailable(file != nullptr); }, {AvailableRole});
    update(e->currentEffectFileNumber() != number, [&] { e->setCurrentEffectFileNumber(number); },
           {CurrentEffectFileNumberRole, CurrentEffectFileNameRole, IconFileRole, CurrentEffectFileVersionRole,
            CurrentEffectFilePageSizeRole});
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
        if (after.values[i] != before.values[i])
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
        applyEffectFile(row, chooseEffectFile(m_effects.at(row)));
        Effect *e = m_effects.at(row);
        const EffectFile *file = e->currentEffectFile();
        const bool selected = e->checked() && e->available();

        // Kept and updated effects are classified anew against the chosen file.
        if (normalMode && (e->action() == Effect::NoneAction || e->action() == Effect::UpdateAction)) {
            Effect::Action action = Effect::NoneAction;
            if (selected) {
                const bool newer = checkNewer && file && isNewerVersion(file->version(), e->versionInDevice());
                const bool smaller = checkSmaller && pagesOf(file) < int(e->pageSizeInDevice());
                e->setVersionUpdateAvailable(newer);
                e->setSmallSizeUpdateAvailable(smaller);
                if ((newer && !e->skipVersionUpdate()) || (smaller && !e->skipSmallSizeUpdate()))
                    action = Effect::UpdateAction;
            }
            e->setAction(action);
        }

        addShare(shareOf(e, normalMode), 1);
        if (selected)
            countDependencies(file, 1, normalMode);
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
void EffectModel::setEffectListRewriteNeeded(bool v) { assign(this, m_effectListRewriteNeeded, v, &EffectModel::effectListRewriteNeededChanged); }

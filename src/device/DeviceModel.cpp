/*
 * Holds the catalogue's Device records as a flat Qt list model, whose rows follow the order in
 * which append received them. Views read each field through a named role from roleNames. data maps
 * each role to the matching Device getter. The model owns its records and deletes them in its
 * destructor, so callers must not free them. Connection changes are not observed on their own;
 * DeviceManager has to call notifyConnectionChanged so that views fetch the connection state
 * again.
 */
#include "device/DeviceModel.h"

#include "device/Device.h"

DeviceModel::DeviceModel(QObject *parent) : QAbstractListModel(parent) {}

DeviceModel::~DeviceModel()
{
    // Every appended record is deleted here, so a pointer obtained from device() must not outlive
    // the model.
    qDeleteAll(m_devices);
}

int DeviceModel::rowCount(const QModelIndex &parent) const
{
    // A list has rows only under the root; rows under a row would make views recurse.
    return parent.isValid() ? 0 : m_devices.size();
}

QVariant DeviceModel::data(const QModelIndex &index, int role) const
{
    // Out-of-range or invalid indexes give an empty QVariant instead of reading past the list.
    if (index.row() < 0 || index.column() < 0 || index.row() >= m_devices.size())
        return {};
    const Device *d = m_devices.at(index.row());
    switch (role) {
    case NameRole: return d->name();
    case NumberRole: return d->number();
    case EffectGenerationRole: return d->effectGeneration();
    case IdRole: return d->id();
    case SubIdRole: return d->subId();
    case IconRole: return d->icon();
    case IconFirmwareChangeRole: return d->iconFirmwareChange();
    case IconFactoryResetRole: return d->iconFactoryReset();
    case ReadInstalledEffectsSupportRole: return d->readInstalledEffectsSupport();
    case NormalModeWriteEffectsSupportRole: return d->normalModeWriteEffectsSupport();
    case FirmwareUpdateModeWriteEffectsSupportRole: return d->firmwareUpdateModeWriteEffectsSupport();
    case FirmwareChangeSupportRole: return d->firmwareChangeSupport();
    case IsDrumsSupportRole: return d->isDrumsSupport();
    case DrumsetRole: return d->drumset();
    case NumberPatchesRole: return d->numberPatches();
    case NumberEffectsInPatchRole: return d->numberEffectsInPatch();
    case MetadataPagesNumberRole: return d->metadataPagesNumber();
    case MetadataFilesCountRole: return d->metadataFilesCount();
    case MaxFilesInFsRole: return d->maxFilesInFs();
    case StartingAddressFilesInFsRole: return d->startingAddressFilesInFs();
    case IsConnectedRole: return d->isConnected();
    case IsNormalModeRole: return d->isNormalMode();
    case FwBootFileRole: return d->fwBootFile();
    case FwBootPageSizeRole: return d->fwBootPageSize();
    case FwBootOffsetRole: return d->fwBootOffset();
    case FwMainFileRole: return d->fwMainFile();
    case FwMainPageSizeRole: return d->fwMainPageSize();
    case FwMainOffsetRole: return d->fwMainOffset();
    case FwMainInfoFileRole: return d->fwMainInfoFile();
    case FwMainInfoPageSizeRole: return d->fwMainInfoPageSize();
    case FwMainInfoOffsetRole: return d->fwMainInfoOffset();
    case FwPresetFileRole: return d->fwPresetFile();
    case FwPresetPageSizeRole: return d->fwPresetPageSize();
    case FwPresetOffsetRole: return d->fwPresetOffset();
    case FwFsFileRole: return d->fwFsFile();
    case FwFsPageSizeRole: return d->fwFsPageSize();
    case FwFsOffsetRole: return d->fwFsOffset();
    default: return {}; // includes the three fs roles that carry no value
    }
}

QHash<int, QByteArray> DeviceModel::roleNames() const
{
    // These names are the ones QML delegates use. FsAddressRole, FsByteSizeRole and FsPageSizeRole
    // are listed, but data returns nothing for them.
    return {
        {NameRole, "name"},
        {NumberRole, "number"},
        {EffectGenerationRole, "effectGeneration"},
        {IdRole, "id"},
        {SubIdRole, "subId"},
        {IconRole, "icon"},
        {IconFirmwareChangeRole, "iconFirmwareChange"},
        {IconFactoryResetRole, "iconFactoryReset"},
        {ReadInstalledEffectsSupportRole, "readInstalledEffectsSupport"},
        {NormalModeWriteEffectsSupportRole, "normalModeWriteEffectsSupport"},
        {FirmwareUpdateModeWriteEffectsSupportRole, "firmwareUpdateModeWriteEffectsSupport"},
        {FirmwareChangeSupportRole, "firmwareChangeSupport"},
        {FsAddressRole, "fsAddress"},
        {FsByteSizeRole, "fsByteSize"},
        {FsPageSizeRole, "fsPageSize"},
        {IsDrumsSupportRole, "isDrumsSupport"},
        {DrumsetRole, "drumset"},
        {NumberPatchesRole, "numberPatches"},
        {NumberEffectsInPatchRole, "numberEffectsInPatch"},
        {MetadataPagesNumberRole, "metadataPagesNumber"},
        {MetadataFilesCountRole, "metadataFilesCount"},
        {MaxFilesInFsRole, "maxFilesInFs"},
        {StartingAddressFilesInFsRole, "startingAddressFilesInFs"},
        {IsConnectedRole, "isConnected"},
        {IsNormalModeRole, "isNormalMode"},
        {FwBootFileRole, "fwBootFile"},
        {FwBootPageSizeRole, "fwBootPageSize"},
        {FwBootOffsetRole, "fwBootOffset"},
        {FwMainFileRole, "fwMainFile"},
        {FwMainPageSizeRole, "fwMainPageSize"},
        {FwMainOffsetRole, "fwMainOffset"},
        {FwMainInfoFileRole, "fwMainInfoFile"},
        {FwMainInfoPageSizeRole, "fwMainInfoPageSize"},
        {FwMainInfoOffsetRole, "fwMainInfoOffset"},
        {FwPresetFileRole, "fwPresetFile"},
        {FwPresetPageSizeRole, "fwPresetPageSize"},
        {FwPresetOffsetRole, "fwPresetOffset"},
        {FwFsFileRole, "fwFsFile"},
        {FwFsPageSizeRole, "fwFsPageSize"},
        {FwFsOffsetRole, "fwFsOffset"},
    };
}

void DeviceModel::append(Device *device)
{
    const int row = m_devices.size();
    // The begin/end pair brackets the change so attached views learn of exactly one new row at the
    // end.
    beginInsertRows(QModelIndex(), row, row);
    m_devices.append(device);
    endInsertRows();
}

Device *DeviceModel::device(int row) const
{
    // Any row outside 0..size-1, including UnknownDevice's value, gives nullptr.
    return row >= 0 && row < m_devices.size() ? m_devices.at(row) : nullptr;
}

void DeviceModel::notifyConnectionChanged(int first, int last)
{
    // Bad or reversed ranges are ignored rather than emitted, since dataChanged with invalid
    // indexes would mislead views.
    if (first < 0 || last >= m_devices.size() || first > last)
        return;
    // Naming only IsConnectedRole lets views refresh that one value instead of every role of the
    // rows.
    emit dataChanged(index(first), index(last), {IsConnectedRole});
}

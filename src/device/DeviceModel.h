#pragma once

#include <QAbstractListModel>
#include <QVector>

class Device;

// The pedal models of the catalogue, one row per record in catalogue order, so a
// model's number is its row. Read-only; owns its records.
class DeviceModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Roles {
        NameRole = Qt::UserRole + 1, // 257
        NumberRole,
        EffectGenerationRole,
        IdRole,
        SubIdRole,
        IconRole,
        IconFirmwareChangeRole,
        IconFactoryResetRole,
        ReadInstalledEffectsSupportRole,
        NormalModeWriteEffectsSupportRole,
        FirmwareUpdateModeWriteEffectsSupportRole,
        FirmwareChangeSupportRole,
        FsAddressRole, // named for QML, carries no value
        FsByteSizeRole, // named for QML, carries no value
        FsPageSizeRole, // named for QML, carries no value
        IsDrumsSupportRole,
        DrumsetRole,
        NumberPatchesRole,
        NumberEffectsInPatchRole,
        MetadataPagesNumberRole,
        MetadataFilesCountRole,
        MaxFilesInFsRole,
        StartingAddressFilesInFsRole,
        IsConnectedRole, // 280
        IsNormalModeRole,
        FwBootFileRole,
        FwBootPageSizeRole,
        FwBootOffsetRole,
        FwMainFileRole,
        FwMainPageSizeRole,
        FwMainOffsetRole,
        FwMainInfoFileRole,
        FwMainInfoPageSizeRole,
        FwMainInfoOffsetRole,
        FwPresetFileRole,
        FwPresetPageSizeRole,
        FwPresetOffsetRole,
        FwFsFileRole,
        FwFsPageSizeRole,
        FwFsOffsetRole // 296
    };
    Q_ENUM(Roles)

    explicit DeviceModel(QObject *parent = nullptr);
    ~DeviceModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Takes ownership of the record and appends it as the last row.
    void append(Device *device);
    // The record of a row, or nullptr for a row that does not exist.
    Device *device(int row) const;
    int count() const { return m_devices.size(); }
    const QVector<Device *> &devices() const { return m_devices; }

    // Tells views that the connection flag of rows first..last changed.
    void notifyConnectionChanged(int first, int last);

private:
    QVector<Device *> m_devices;
};

#pragma once

#include "device/DeviceModel.h"
#include "device/PedalPorts.h"
#include "device/PedalSelection.h"

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QString>

class Device;
class DrumManager;

// The catalogue of pedal models as the program and the user interface see it:
// the records in a list model, which models are connected, the current model's
// values, the file-system page budget for effects and the model-family tests.
class DeviceManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(DeviceModel *deviceModel READ deviceModel NOTIFY deviceModelChanged)
    Q_PROPERTY(quint32 currentFsPageSize READ currentFsPageSize NOTIFY currentFsPageSizeChanged)
    Q_PROPERTY(quint32 currentFsPageSizeOnline READ currentFsPageSizeOnline NOTIFY currentFsPageSizeOnlineChanged)
    Q_PROPERTY(quint8 currentDeviceId READ currentDeviceId NOTIFY currentDeviceIdChanged)
    Q_PROPERTY(quint8 currentDeviceSubId READ currentDeviceSubId NOTIFY currentDeviceSubIdChanged)
    Q_PROPERTY(QString currentDeviceName READ currentDeviceName NOTIFY currentDeviceNameChanged)
    Q_PROPERTY(QString currentDeviceIcon READ currentDeviceIcon NOTIFY currentDeviceIconChanged)
    Q_PROPERTY(QString currentDeviceIconFirmwareChange READ currentDeviceIconFirmwareChange NOTIFY currentDeviceIconFirmwareChangeChanged)
    Q_PROPERTY(QString currentDeviceIconFactoryReset READ currentDeviceIconFactoryReset NOTIFY currentDeviceIconFactoryResetChanged)
    Q_PROPERTY(bool currentDeviceReadInstalledEffectsSupport READ currentDeviceReadInstalledEffectsSupport NOTIFY currentDeviceReadInstalledEffectsSupportChanged)
    Q_PROPERTY(bool currentDeviceNormalModeWriteEffectsSupport READ currentDeviceNormalModeWriteEffectsSupport NOTIFY currentDeviceNormalModeWriteEffectsSupportChanged)
    Q_PROPERTY(bool currentDeviceFirmwareUpdateModeWriteEffectsSupport READ currentDeviceFirmwareUpdateModeWriteEffectsSupport NOTIFY currentDeviceFirmwareUpdateModeWriteEffectsSupportChanged)
    Q_PROPERTY(bool currentDeviceFirmwareChangeSupport READ currentDeviceFirmwareChangeSupport NOTIFY currentDeviceFirmwareChangeSupportChanged)
    Q_PROPERTY(quint8 currentDeviceEffectGeneration READ currentDeviceEffectGeneration NOTIFY currentDeviceEffectGenerationChanged)
    Q_PROPERTY(bool currentDeviceIsConnected READ currentDeviceIsConnected)
    Q_PROPERTY(bool currentDeviceIsInNormalMode READ currentDeviceIsInNormalMode)
    Q_PROPERTY(quint32 currentDeviceMetadataFilesCount READ currentDeviceMetadataFilesCount NOTIFY currentDeviceMetadataFilesCountChanged)
    Q_PROPERTY(quint32 currentDeviceMaxFilesInFs READ currentDeviceMaxFilesInFs NOTIFY currentDeviceMaxFilesInFsChanged)
    Q_PROPERTY(QString currentDeviceDrumsetName READ currentDeviceDrumsetName NOTIFY currentDeviceDrumsetNameChanged)
    // The port of the pedal the operations talk to (the one the device search chose); empty when none was found.
    Q_PROPERTY(QString currentDevicePortName READ currentDevicePortName NOTIFY currentDevicePortNameChanged)

public:
    enum DeviceNumber {
        MS_50G = 0,
        MS_60B,
        MS_70CDR,
        G1on,
        G1Xon,
        B1on,
        B1Xon,
        G1on_AK,
        G1Xon_K,
        G1_Four, // 9
        G1X_Four,
        B1_Four,
        B1X_Four,
        A1_Four,
        A1X_Four,
        G3n,
        G3Xn,
        B3n,
        G5n, // 18
        MS_50G_Plus,
        MS_60B_Plus,
        MS_70CDR_Plus,
        MS_200D_Plus, // 22
        DeviceCount,
        UnknownDevice
    };
    Q_ENUM(DeviceNumber)

    enum MessageType { Warning = 0, Error = 1 };
    Q_ENUM(MessageType)

    static DeviceManager *instance();

    // A manager over the catalogue at cataloguePath, taking drum-set sizes from
    // drums (the process-wide drum catalogue when null) and following selection
    // (the program's when null).
    explicit DeviceManager(const QString &cataloguePath = defaultCataloguePath(),
                           DrumManager *drums = nullptr, PedalSelection *selection = nullptr,
                           QObject *parent = nullptr);
    static QString defaultCataloguePath();

    // Display name to model number: every model, the first-generation ones, the second-generation ones.
    static const QHash<QString, int> &modelNumberByName();
    static const QHash<QString, int> &gen1ModelNumberByName();
    static const QHash<QString, int> &gen2ModelNumberByName();

    DeviceModel *deviceModel() { return &m_deviceModel; }

    // The record of a model, or nullptr for a number without a catalogue record.
    Device *device(int number) const;
    // The selection this manager follows.
    PedalSelection *selection() const { return m_selection; }
    // The record of the selected model, or nullptr.
    Device *currentDevice() const;
    // The current model's number; UnknownDevice when there is none.
    DeviceNumber currentDeviceNumber() const;
    // Model whose identity reply carries id (and, for second-generation models, subId).
    DeviceNumber deviceNumberFromIdentity(quint8 id, quint8 subId) const;
    // Effect generation of the catalogue record of a model; 0 when it has no record.
    quint8 effectGenerationOf(int number) const;

    quint32 currentFsPageSize() const { return m_currentFsPageSize; }
    quint32 currentFsPageSizeOnline() const { return m_currentFsPageSizeOnline; }
    // The effect pages a connected pedal reports (free plus used).
    void setCurrentFsPageSizeOnline(quint32 pages);

    quint8 currentDeviceId() const;
    quint8 currentDeviceSubId() const;
    QString currentDeviceName() const;
    QString currentDeviceIcon() const;
    QString currentDeviceIconFirmwareChange() const;
    QString currentDeviceIconFactoryReset() const;
    bool currentDeviceReadInstalledEffectsSupport() const;
    bool currentDeviceNormalModeWriteEffectsSupport() const;
    bool currentDeviceFirmwareUpdateModeWriteEffectsSupport() const;
    bool currentDeviceFirmwareChangeSupport() const;
    quint8 currentDeviceEffectGeneration() const;
    bool currentDeviceIsConnected() const;
    bool currentDeviceIsInNormalMode() const;
    quint32 currentDeviceMetadataFilesCount() const;
    quint32 currentDeviceMaxFilesInFs() const;
    QString currentDeviceDrumsetName() const;
    QString currentDevicePortName() const;

    // The ports of the unit of a model that the device search chose (the first one
    // it found, kept while it stays connected); empty when the search saw none.
    // Safe to call from any thread: the pedal operations read it on their own.
    PedalPorts devicePorts(int number) const;
    void setDevicePorts(DeviceManager::DeviceNumber number, const PedalPorts &ports);

    Q_INVOKABLE bool isMsDevice(DeviceNumber number) const;
    Q_INVOKABLE bool isBGXonDevice(DeviceNumber number) const;
    Q_INVOKABLE bool isBGonDevice(DeviceNumber number) const;
    Q_INVOKABLE bool isFourDevice(DeviceNumber number) const;
    Q_INVOKABLE bool isGBA_FourDevice(DeviceNumber number) const;
    Q_INVOKABLE bool isGBAX_FourDevice(DeviceNumber number) const;
    Q_INVOKABLE bool isBBX_FourDevice(DeviceNumber number) const;
    Q_INVOKABLE bool isGB3nDevice(DeviceNumber number) const;
    Q_INVOKABLE bool isG5nDevice(DeviceNumber number) const;
    Q_INVOKABLE bool isMsPlusDevice(DeviceNumber number) const;

public slots:
    void deviceConnected(DeviceManager::DeviceNumber number);
    void deviceDisconnected(DeviceManager::DeviceNumber number);
    void resetAllDevices();
    void midiErrorDeviceSearch(DeviceManager::MessageType type, const QString &text);

signals:
    void deviceModelChanged();
    void currentFsPageSizeChanged();
    void currentFsPageSizeOnlineChanged();
    void currentDeviceIdChanged();
    void currentDeviceSubIdChanged();
    void currentDeviceNameChanged();
    void currentDeviceIconChanged();
    void currentDeviceIconFirmwareChangeChanged();
    void currentDeviceIconFactoryResetChanged();
    void currentDeviceReadInstalledEffectsSupportChanged();
    void currentDeviceNormalModeWriteEffectsSupportChanged();
    void currentDeviceFirmwareUpdateModeWriteEffectsSupportChanged();
    void currentDeviceFirmwareChangeSupportChanged();
    void currentDeviceEffectGenerationChanged();
    void currentDeviceMetadataFilesCountChanged();
    void currentDeviceMaxFilesInFsChanged();
    void currentDeviceDrumsetNameChanged();
    void currentDevicePortNameChanged();

    // A model was connected; the model selector switches to it.
    void deviceListChanged(DeviceManager::DeviceNumber deviceNumber);
    void midiError(DeviceManager::MessageType type, const QString &text);

private:
    void currentDeviceChanged();
    void updateCurrentFsPageSize();

    DeviceModel m_deviceModel;
    DrumManager *m_drums = nullptr;
    PedalSelection *m_selection = nullptr;
    quint32 m_currentFsPageSize = 0;
    quint32 m_currentFsPageSizeOnline = 0;
    mutable QMutex m_portsMutex;
    QHash<int, PedalPorts> m_devicePorts;
};

#pragma once

#include "Device.h"

#include <QObject>
#include <QVector>

// Placeholder interface; the device catalogue fills this class in.
class DeviceManager : public QObject
{
    Q_OBJECT
public:
    enum DeviceNumber {
        MS_50G = 0, MS_60B, MS_70CDR, G1on, G1Xon, B1on, B1Xon, G1on_AK, G1Xon_K,
        G1_Four, G1X_Four, B1_Four, B1X_Four, A1_Four, A1X_Four, G3n, G3Xn, B3n, G5n,
        MS_50G_Plus, MS_60B_Plus, MS_70CDR_Plus, MS_200D_Plus, DeviceCount, UnknownDevice
    };
    Q_ENUM(DeviceNumber)

    static DeviceManager *instance();
    DeviceManager();
    // Effect generation of the catalogue record of a model; 0 when it has no record.
    quint8 effectGenerationOf(int number) const;
    Device *device(int number) const;
    DeviceNumber deviceNumberFromIdentity(quint8 id, quint8 subId) const;
    quint8 currentDeviceId() const;
    Q_INVOKABLE bool isMsPlusDevice(DeviceNumber number) const { return number >= 19 && number <= 22; }

public slots:
    void deviceConnected(DeviceManager::DeviceNumber number);
    void deviceDisconnected(DeviceManager::DeviceNumber number);

private:
    QVector<Device *> m_devices;
};

#include "DeviceManager.h"

#include "AppGlobalVaribles.h"

DeviceManager *DeviceManager::instance()
{
    static DeviceManager *const object = new DeviceManager();
    return object;
}

DeviceManager::DeviceManager()
{
    qRegisterMetaType<DeviceManager::DeviceNumber>();
    const struct { const char *name; quint8 gen, id, subId; } rows[] = {
        {"MS-50G", 1, 0x58, 0}, {"MS-60B", 1, 0x5F, 0}, {"MS-70CDR", 1, 0x61, 0}, {"G1on", 1, 0x63, 0},
        {"G1Xon", 1, 0x64, 0}, {"B1on", 1, 0x65, 0}, {"B1Xon", 1, 0x66, 0}, {"G1on-AK", 1, 0x71, 0},
        {"G1Xon-K", 1, 0x73, 0}, {"G1 Four", 2, 0x6E, 12}, {"G1X Four", 2, 0x6E, 13}, {"B1 Four", 2, 0x6E, 14},
        {"B1X Four", 2, 0x6E, 15}, {"A1 Four", 2, 0x6E, 17}, {"A1X Four", 2, 0x6E, 18}, {"G3n", 2, 0x6E, 2},
        {"G3Xn", 2, 0x6E, 3}, {"B3n", 2, 0x6E, 4}, {"G5n", 2, 0x6E, 0}};
    quint8 n = 0;
    for (const auto &r : rows)
        m_devices.append(new Device(QString::fromLatin1(r.name), n++, r.gen, r.id, r.subId));
}

quint8 DeviceManager::effectGenerationOf(int number) const
{
    const Device *d = device(number);
    return d ? d->effectGeneration() : 0;
}

Device *DeviceManager::device(int number) const
{
    return number >= 0 && number < m_devices.size() ? m_devices.at(number) : nullptr;
}

DeviceManager::DeviceNumber DeviceManager::deviceNumberFromIdentity(quint8 id, quint8 subId) const
{
    for (const Device *d : m_devices)
        if (d->id() == id && (d->effectGeneration() == 1 || d->subId() == subId))
            return DeviceNumber(d->number());
    return UnknownDevice;
}

quint8 DeviceManager::currentDeviceId() const
{
    const Device *d = device(AppGlobalVaribles::instance()->currentDeviceIndex());
    return d ? d->id() : 0;
}

void DeviceManager::deviceConnected(DeviceManager::DeviceNumber number)
{
    if (Device *d = device(number))
        d->setIsConnected(true);
}

void DeviceManager::deviceDisconnected(DeviceManager::DeviceNumber number)
{
    if (Device *d = device(number))
        d->setIsConnected(false);
}

#include "DeviceManager.h"

DeviceManager *DeviceManager::instance()
{
    static DeviceManager *const object = new DeviceManager();
    return object;
}

quint8 DeviceManager::effectGenerationOf(int number) const
{
    return number >= 0 && number <= 8 ? 1 : (number >= 9 && number <= 18 ? 2 : 0);
}

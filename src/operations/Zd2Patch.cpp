#include "operations/Zd2Patch.h"

#include "library/EffectFileBytes.h"

#include <algorithm>
#include <initializer_list>

namespace Zd2Patch {

Family familyOf(DeviceManager::DeviceNumber number, const DeviceManager &devices)
{
    if (devices.isFourDevice(number))
        return Family::Four;
    if (devices.isGB3nDevice(number) || devices.isG5nDevice(number))
        return Family::GB3nOrG5n;
    return Family::Other;
}

void setTypeNumber(QByteArray &data, quint8 typeNumber)
{
    if (data.size() <= typeNumberOffset)
        data.append(QByteArray(typeNumberOffset + 1 - data.size(), '\0'));
    data[typeNumberOffset] = char(typeNumber);
}

void replaceIndex(QByteArray &data, Family family, bool normalMode)
{
    const int offset = normalMode ? 0x0C : 18;
    if (family == Family::Other || data.size() < offset + 4)
        return;
    const quint32 value = EffectFileBytes::u32At(data, offset);
    const std::initializer_list<quint32> replaced =
        family == Family::Four ? std::initializer_list<quint32>{144, 8, 5, 4, 1}
                               : std::initializer_list<quint32>{144, 8, 2, 4, 6};
    if (std::find(replaced.begin(), replaced.end(), value) == replaced.end())
        return;
    EffectFileBytes::putUint(data, offset, 7, 4);
}

}

/*
 * Decides which byte patches an effect file gets before it goes to a pedal, and makes them.
 * forEffect builds a Patches value from the effect's origin and the options. apply then writes
 * byte 60 and byte 95 when they are set, and last rewrites the 32-bit index. setByte lengthens the
 * file where needed, but replaceIndex leaves a file that is too short untouched.
 */
#include "operations/Zd2Patch.h"

#include "library/Effect.h"
#include "library/EffectFileBytes.h"

#include <algorithm>
#include <initializer_list>

namespace Zd2Patch {

namespace {
// Pads with zero bytes until OFFSET is in range: setting offset 12 of a 10-byte file appends 3
// zeros (size 13), then writes byte 12.
void setByte(QByteArray &data, int offset, quint8 value)
{
    if (data.size() <= offset)
        data.append(QByteArray(offset + 1 - data.size(), '\0'));
    data[offset] = char(value);
}
}

// First-generation pedals get empty patches. Built-in effects always get the type number, and
// folder effects only when an option asks for it. The index patch is skipped when the type number
// is 0. msTypeByte60 is never set here.
Patches forEffect(const Effect &effect, bool secondGeneration, Family family, quint8 catalogueTypeNumber,
                  const Options &options)
{
    Patches patches;
    if (!secondGeneration)
        return patches;
    if (effect.isFromResource() || options.replaceTypeNumber)
        patches.typeNumberByte95 = catalogueTypeNumber;
    if ((effect.isFromResource() || options.replaceIndex) && effect.typeNumber() != 0)
        patches.indexFamily = family;
    return patches;
}

void apply(QByteArray &data, const Patches &patches, bool normalMode)
{
    if (patches.msTypeByte60)
        setByte(data, msTypeOffset, *patches.msTypeByte60);
    if (patches.typeNumberByte95)
        setTypeNumber(data, *patches.typeNumberByte95);
    // Called every time; replaceIndex returns at once for Family::Other.
    replaceIndex(data, patches.indexFamily, normalMode);
}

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
    setByte(data, typeNumberOffset, typeNumber);
}

void replaceIndex(QByteArray &data, Family family, bool normalMode)
{
    const int offset = normalMode ? 0x0C : 18;
    // A file shorter than offset + 4 is never lengthened here: a 15-byte file in normal mode
    // (needs 16) keeps its bytes.
    if (family == Family::Other || data.size() < offset + 4)
        return;
    const quint32 value = EffectFileBytes::u32At(data, offset);
    const std::initializer_list<quint32> replaced =
        family == Family::Four ? std::initializer_list<quint32>{144, 8, 5, 4, 1}
                               : std::initializer_list<quint32>{144, 8, 2, 4, 6};
    // Only the listed values become 7; any other value, 7 included, stays as it is.
    if (std::find(replaced.begin(), replaced.end(), value) == replaced.end())
        return;
    EffectFileBytes::putUint(data, offset, 7, 4);
}

}

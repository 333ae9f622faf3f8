#pragma once

#include "device/DeviceManager.h"

#include <QByteArray>

// The changes made to a ZD2 file's bytes just before it is written to a
// second-generation pedal.
namespace Zd2Patch {

// Byte of the file holding the effect's type number.
constexpr int typeNumberOffset = 95;

enum class Family { Other, Four, GB3nOrG5n };

// The family whose index values are replaced (Other: none are).
Family familyOf(DeviceManager::DeviceNumber number, const DeviceManager &devices);

// Sets the type-number byte, lengthening a file too short to hold it.
void setTypeNumber(QByteArray &data, quint8 typeNumber);
// The 32-bit little-endian index at 0x0C (normal mode) or 18 (update mode):
// the values a family's pedals do not accept become 7.
void replaceIndex(QByteArray &data, Family family, bool normalMode);

}

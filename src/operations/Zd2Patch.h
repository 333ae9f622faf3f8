#pragma once

#include "device/DeviceManager.h"
#include "library/Zd2Parser.h"
#include "library/ZdlParser.h"

#include <QByteArray>

#include <optional>

class Effect;

// The changes made to an effect file's bytes just before it is written to a pedal,
// the same for a normal-mode write and for a file-system image: which ones an effect
// gets (forEffect) and how they are made (apply).
namespace Zd2Patch {

// Byte of the file holding the effect's type number.
constexpr int typeNumberOffset = Zd2Parser::typeNumberOffset;
// Byte of an MS pedal's file holding the group number it is filed under.
constexpr int msTypeOffset = ZdlParser::typeNumberOffset;

enum class Family { Other, Four, GB3nOrG5n };

struct Patches
{
    // An MS pedal files some types under other group numbers; byte 60 follows.
    std::optional<quint8> msTypeByte60;
    // The type number of a second-generation effect (byte 95).
    std::optional<quint8> typeNumberByte95;
    // Family whose index values are replaced by 7 (Other: none).
    Family indexFamily = Family::Other;
};

// The settings "main/replaceTypeNumberZd2" and "main/replace0xCIndexZd2": the
// patches for effects from folders too (built-in effects always get them).
struct Options
{
    bool replaceTypeNumber = false;
    bool replaceIndex = false;
};

// The ZD2 patches of EFFECT for a pedal of the second generation (none for the first):
// CATALOGUETYPENUMBER is the built-in number of the effect's type, FAMILY the pedal's.
Patches forEffect(const Effect &effect, bool secondGeneration, Family family, quint8 catalogueTypeNumber,
                  const Options &options);

// Makes the changes of PATCHES, lengthening a file too short to hold a byte; the
// index is the one of a normal-mode write (0x0C) or of update mode (18).
void apply(QByteArray &data, const Patches &patches, bool normalMode);

// The family whose index values are replaced (Other: none are).
Family familyOf(DeviceManager::DeviceNumber number, const DeviceManager &devices);

// Sets the type-number byte, lengthening a file too short to hold it.
void setTypeNumber(QByteArray &data, quint8 typeNumber);
// The 32-bit little-endian index at 0x0C (normal mode) or 18 (update mode):
// the values a family's pedals do not accept become 7.
void replaceIndex(QByteArray &data, Family family, bool normalMode);

}

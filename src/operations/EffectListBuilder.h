#pragma once

#include "midi/EffectListRecords.h"
#include "midi/ImportFindings.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVector>

class Effect;
class EffectModel;

// Builds the pedal's effect list FLST_SEQ.ZT2: 327 records of 26 bytes, the
// bypass group first (left zero on MS Plus pedals), then one group per type
// number in ascending order, effects in the order given, then the records of the
// pedal's own entries kept for files the library does not know (copied as they
// were, into the group of their type number). Every record is in use: the list
// names only files that are on the pedal (or will be, once written).
namespace EffectListBuilder {

// The record layout is the one the import reads (EffectListRecords); the list
// as written has a fixed number of records and four-character versions.
using EffectListRecords::groupKeyOffset;
using EffectListRecords::idOffset;
using EffectListRecords::inUseOffset;
using EffectListRecords::recordSize;
using EffectListRecords::versionOffset;
constexpr int recordCount = 327;
constexpr int versionLength = 4;

struct Options
{
    const QHash<QString, quint8> *typeNumberByTypeName = nullptr;
    // "main/replaceTypeNumberZd2": built-in numbering for effects from folders too.
    bool replaceTypeNumber = false;
    bool msPlus = false;
    // Name and version of the file the pedal holds for an effect (its
    // fileNameInDevice and versionInDevice) where known, instead of the chosen file's.
    bool namesOnPedal = false;
    // Effects the write puts on the pedal anew: named by their chosen file all the same.
    QVector<const Effect *> writtenAnew;
    // Entries of the pedal's list for files kept on it that the library does not know.
    QVector<ImportFindings::ForeignEntry> foreignEntries;
};

// The type number an effect is filed under (and written into its ZD2 file).
quint8 groupKey(const Effect *effect, const Options &options);
// Whether the list of these effects (and the foreign entries) fits the file's records (a record that does
// not fit would be left out, and with it the effect from the pedal's list).
bool fits(const QVector<const Effect *> &effects, const Options &options);
// The list of the given effects.
QByteArray build(const QVector<const Effect *> &effects, const Options &options);
// The list of the checked effects of the model that the selected pedal can take.
QByteArray build(const EffectModel *model, const Options &options);

}

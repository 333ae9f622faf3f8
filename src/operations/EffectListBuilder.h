#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

class Effect;
class EffectModel;

// Builds the pedal's effect list FLST_SEQ.ZT2 from the checked effects of a
// model: 327 records of 26 bytes, the bypass group first (left zero on MS Plus
// pedals), then one group per type number in ascending order, effects in row order.
namespace EffectListBuilder {

constexpr int recordSize = 26;
constexpr int recordCount = 327;
constexpr int versionOffset = 13;
constexpr int versionLength = 4;
constexpr int inUseOffset = 18;
constexpr int idOffset = 19;
constexpr int groupKeyOffset = 4;

struct Options
{
    const QHash<QString, quint8> *typeNumberByTypeName = nullptr;
    // "main/replaceTypeNumberZd2": built-in numbering for effects from folders too.
    bool replaceTypeNumber = false;
    bool msPlus = false;
};

// The type number an effect is filed under (and written into its ZD2 file).
quint8 groupKey(const Effect *effect, const Options &options);
QByteArray build(const EffectModel *model, const Options &options);

}

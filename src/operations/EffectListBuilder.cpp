/*
 * Lays out the effect list as a zero-filled array of fixed-size records. It starts with three
 * records for the bypass group, which stay zero on MS Plus. Then, for each group key in ascending
 * QMap order, it writes an opening marker, the effect records, the kept foreign records and a
 * closing marker. fits() counts the same records in advance, so build() can check that none will
 * be dropped.
 */
#include "operations/EffectListBuilder.h"

#include "library/Effect.h"
#include "library/EffectFile.h"
#include "library/EffectFileBytes.h"
#include "library/PedalFileName.h"
#include "models/EffectModel.h"

#include <QMap>
#include <QVector>

namespace EffectListBuilder {

namespace {

// Writes a record at the given index; records past the end of the file are dropped.
char *record(QByteArray &list, int index)
{
    // Returns null for indexes at or past recordCount; callers then skip the write, but their
    // index still advances.
    return index < recordCount ? list.data() + index * recordSize : nullptr;
}

void putText(char *at, const QByteArray &text, int length)
{
    // Copies at most LENGTH bytes with no terminator; the zero fill of the list supplies the
    // padding.
    std::copy(text.begin(), text.begin() + std::min(text.size(), length), at);
}

void putMarker(QByteArray &list, int index, const char *name, quint8 key)
{
    if (char *r = record(list, index)) {
        putText(r, name, 3);
        r[groupKeyOffset] = char(key);
    }
}

}

quint8 groupKey(const Effect *effect, const Options &options)
{
    // Built-in effects, or all effects when the option is on, take the number for their type name
    // from the table, or 0 when the name is absent or there is no table; any other effect keeps
    // its own type number.
    if (effect->isFromResource() || options.replaceTypeNumber)
        return options.typeNumberByTypeName ? options.typeNumberByTypeName->value(effect->type(), 0) : 0;
    return effect->typeNumber();
}

bool fits(const QVector<const Effect *> &effects, const Options &options)
{
    QMap<quint8, int> groups;
    for (const Effect *effect : effects)
        groups[groupKey(effect, options)] += 1;
    for (const ImportFindings::ForeignEntry &entry : options.foreignEntries)
        groups[entry.groupKey] += 1;
    // Three records for the bypass group plus two markers per group: for example, groups of 5 and
    // 3 effects need 3 + 7 + 5 = 15 records.
    int records = 3;
    for (int count : groups)
        records += count + 2;
    return records <= recordCount;
}

QByteArray build(const QVector<const Effect *> &effects, const Options &options)
{
    QByteArray list(recordSize * recordCount, '\0');
    int next = 0;
    if (!options.msPlus) {
        putMarker(list, next++, ">>>", 0);
        char *bypass = record(list, next++);
        putText(bypass, PedalFileName::bypassEntry, PedalFileName::maxLength);
        bypass[inUseOffset] = 1;
        putMarker(list, next++, "<<<", 0);
    } else {
        next = 3;
    }

    QMap<quint8, QVector<const Effect *>> groups;
    for (const Effect *effect : effects)
        groups[groupKey(effect, options)].append(effect);
    QMap<quint8, QVector<QByteArray>> foreign;
    for (const ImportFindings::ForeignEntry &entry : options.foreignEntries) {
        // Creates the group even when no listed effect has this key, so foreign entries still get
        // their markers.
        groups[entry.groupKey];
        foreign[entry.groupKey].append(entry.record);
    }
    for (auto group = groups.cbegin(); group != groups.cend(); ++group) {
        putMarker(list, next++, ">>>", group.key());
        for (const Effect *effect : group.value()) {
            char *r = record(list, next++);
            const EffectFile *file = effect->currentEffectFile();
            if (!r || !file)
                continue;
            // The pedal's own name is used only when it is known and the effect is not being
            // written anew.
            const bool onPedal = options.namesOnPedal && !effect->fileNameInDevice().isEmpty()
                                 && !options.writtenAnew.contains(effect);
            const QString name = onPedal ? effect->fileNameInDevice() : file->inDeviceFileName();
            const QString version = onPedal && !effect->versionInDevice().isEmpty() ? effect->versionInDevice()
                                                                                     : file->version();
            putText(r, name.toLatin1(), PedalFileName::maxLength);
            putText(r + versionOffset, version.toLatin1(), versionLength);
            r[inUseOffset] = 1;
            // The effect index goes into the id field at idOffset within this record, counted from
            // the start of the whole list, 4 bytes wide.
            EffectFileBytes::putUint(list, qint64(r - list.constData()) + idOffset, file->effectIndex(), 4);
        }
        for (const QByteArray &kept : foreign.value(group.key())) {
            if (char *r = record(list, next++))
                std::copy(kept.begin(), kept.begin() + std::min(kept.size(), recordSize), r);
        }
        putMarker(list, next++, "<<<", group.key());
    }
    return list;
}

QByteArray build(const EffectModel *model, const Options &options)
{
    QVector<const Effect *> selected;
    for (const Effect *effect : model->effects())
        if (effect->checked() && effect->available())
            selected.append(effect);
    return build(selected, options);
}

}

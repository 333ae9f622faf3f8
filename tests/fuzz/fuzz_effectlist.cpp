// Any bytes as the pedal's effect list FLST_SEQ.ZT2: the check never reads past the
// data, never trusts a list whose size differs from the announced one, and every
// entry it hands out is a printable name from a whole record.
#include "midi/EffectListRecords.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char *>(bytes), int(size));
    const EffectListRecords::List list = EffectListRecords::parse(data, qint64(size));
    const int records = int(size) / EffectListRecords::recordSize;
    if (list.entries.size() > records || list.groups > records)
        __builtin_trap();
    for (const EffectListRecords::Entry &entry : list.entries) {
        if (entry.record < 0 || entry.record >= records || entry.name.isEmpty()
            || entry.name.size() >= EffectListRecords::nameFieldLength
            || entry.version.size() >= EffectListRecords::versionFieldLength)
            __builtin_trap();
        for (const QChar c : entry.name + entry.version)
            if (c.unicode() < 0x20 || c.unicode() > 0x7E)
                __builtin_trap();
    }
    if (size == 0 && list.trusted())
        __builtin_trap();
    if (EffectListRecords::parse(data, qint64(size) + 1).trusted())
        __builtin_trap();
    return 0;
}

/*
 * Checks a current-patch reply in order: length, fixed header and trailer, seven-bit content, then
 * the size of the unpacked body. It returns either the body or the first problem found. slotValue
 * reads one effect slot from a body that parse accepted.
 */
#include "midi/PatchReply.h"

#include "library/EffectFileBytes.h"

namespace PatchReply {

Patch parse(const MidiMessage &reply, unsigned char modelByte, int minimumBodyBytes)
{
    Patch patch;
    const std::size_t size = reply.size();
    // The shortest acceptable reply is 5 header bytes, 2 trailer bytes and one packed byte, so 8
    // bytes. A 7-byte reply is refused here, before any index is read.
    if (size < std::size_t(headerBytes + trailerBytes + 1)) {
        patch.problem = QStringLiteral("%1 bytes are too short for a patch").arg(size);
        return patch;
    }
    if (reply[0] != 0xF0 || reply[1] != 0x52 || reply[2] != 0x00 || reply[3] != modelByte
        || reply[4] != patchDataCommand || reply[size - 1] != 0xF7) {
        patch.problem = QStringLiteral("not a patch message of this pedal: ") + MidiEncoding::hexSpaced(reply);
        return patch;
    }
    for (std::size_t i = 1; i + 1 < size; ++i) {
        if (reply[i] >= 0x80) {
            patch.problem = QStringLiteral("byte %1 is not a data byte").arg(i);
            return patch;
        }
    }
    const QByteArray body = MidiEncoding::unpack7(reply.data() + headerBytes, size - headerBytes - trailerBytes);
    // The isEmpty test refuses an empty body even when minimumBodyBytes is 0 or less.
    if (body.size() < minimumBodyBytes || body.isEmpty()) {
        patch.problem = QStringLiteral("the patch holds %1 bytes, %2 needed").arg(body.size()).arg(minimumBodyBytes);
        return patch;
    }
    patch.valid = true;
    patch.body = body;
    return patch;
}

quint32 slotValue(const QByteArray &body, int slot)
{
    // Slot 2 starts at byte 2 × 18 = 36.
    return EffectFileBytes::u32At(body, slot * slotBytes);
}

}

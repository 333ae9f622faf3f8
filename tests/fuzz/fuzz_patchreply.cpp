// Any bytes as a first-generation pedal's answer to the current-patch request: a
// reply is accepted only with this pedal's header and end byte, 7-bit data and
// enough slots, and the slots it then offers lie inside the body.
#include "midi/PatchReply.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte chooses how many probe slots the body must hold.
    const int slots = bytes[0] % 8;
    const MidiMessage reply(bytes + 1, bytes + size);
    const PatchReply::Patch patch = PatchReply::parse(reply, 0x58, slots * PatchReply::slotBytes);
    if (!patch.valid) {
        if (!patch.body.isEmpty() || patch.problem.isEmpty())
            __builtin_trap();
        return 0;
    }
    if (reply.size() < 8 || reply.front() != 0xF0 || reply.back() != 0xF7 || reply[3] != 0x58
        || patch.body.size() < slots * PatchReply::slotBytes || patch.body.isEmpty())
        __builtin_trap();
    quint32 sum = 0;
    for (int slot = 0; slot < slots; ++slot)
        sum += PatchReply::slotValue(patch.body, slot);
    return int(sum & 0);
}

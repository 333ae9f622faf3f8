/*
 * Marks the simulated pedal's identity reply with a tag text and recognises it. appendTag adds the
 * tag at the end of a reply, and isSimulator looks for it just before the closing F7.
 */
#include "midi/SimulatorIdentity.h"

#include <algorithm>

namespace SimulatorIdentity {

QByteArray tag()
{
    return QByteArrayLiteral("-SIMULATED");
}

void appendTag(MidiMessage &identityReply)
{
    const QByteArray text = tag();
    identityReply.insert(identityReply.end(), text.begin(), text.end());
}

bool isSimulator(const MidiMessage &identityReply)
{
    const QByteArray text = tag();
    const std::size_t size = identityReply.size();
    // The reply must hold six header bytes, the tag and F7. Byte 2 is never checked, so any value
    // passes there.
    if (size < 6 + std::size_t(text.size()) + 1 || identityReply[0] != 0xF0 || identityReply[1] != 0x7E
        || identityReply[3] != 0x06 || identityReply[4] != 0x02 || identityReply[5] != 0x52 || identityReply.back() != 0xF7)
        return false;
    // Compares the tag with the bytes that end just before the final F7.
    return std::equal(text.begin(), text.end(), identityReply.end() - 1 - text.size());
}

}

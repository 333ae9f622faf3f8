/*
 * Checks the header bytes and the final byte of an identity reply, then copies the four version
 * bytes.
 */
#include "midi/IdentityReply.h"

namespace {
constexpr std::size_t versionOffset = 10;
constexpr std::size_t versionLength = 4;
}

QString IdentityReply::firmwareVersion(const MidiMessage &reply)
{
    // Byte 2 is not checked; a length of at least 15 keeps bytes 10 to 13 before the final F7.
    if (reply.size() < versionOffset + versionLength + 1 || reply[0] != 0xF0 || reply[1] != 0x7E || reply[3] != 0x06
        || reply[4] != 0x02 || reply[5] != 0x52 || reply.back() != 0xF7)
        return {};
    QString version;
    for (std::size_t i = versionOffset; i < versionOffset + versionLength; ++i) {
        // A single unprintable byte empties the whole result.
        if (reply[i] < 0x20 || reply[i] > 0x7E)
            return {};
        version += QLatin1Char(char(reply[i]));
    }
    return version;
}

#include "midi/IdentityReply.h"

namespace IdentityReply {

QString firmwareVersion(const MidiMessage &reply)
{
    constexpr std::size_t offset = 10;
    constexpr std::size_t length = 4;
    if (reply.size() < offset + length + 1)
        return QString();
    QString version;
    for (std::size_t i = offset; i < offset + length; ++i) {
        const unsigned char c = reply[i];
        if (c < 0x20 || c > 0x7E)
            return QString();
        version.append(QChar(c));
    }
    return version;
}

}

#pragma once

#include "midi/MidiEncoding.h"

#include <QString>

// What a pedal's identity reply (F0 7E 00 06 02 52 <id> 00 <sub-id> 00 <version> ... F7)
// says besides its model.
namespace IdentityReply {
// The four-character firmware version (e.g. "1.21"); empty when the reply is too short
// or the bytes there are not printable.
QString firmwareVersion(const MidiMessage &reply);
}

#pragma once

#include "midi/MidiEncoding.h"

#include <QString>

// What a pedal's identity reply (F0 7E id 06 02 52 model 00 sub 00 v v v v ... F7)
// says besides its model.
namespace IdentityReply {

// The four-character firmware version ("1.10"); empty when the reply is not an
// identity reply of the pedal maker or is too short, or the version is not printable.
QString firmwareVersion(const MidiMessage &reply);

}

#pragma once

#include "midi/MidiEncoding.h"

#include <QByteArray>

// The simulated pedal tells itself apart from real hardware in its identity
// reply: after the four-character firmware version it sends the text
// "-SIMULATED" (real pedals end the reply right after the version). The
// program needs this to keep synthetic demo data away from real pedals.
namespace SimulatorIdentity {

QByteArray tag();
void appendTag(MidiMessage &identityReply);
// True for an identity reply (F0 7E .. 06 02 52 ...) that carries the tag before F7.
bool isSimulator(const MidiMessage &identityReply);

}

// Built only by the layering check: a file of the library folder that reaches up
// to the MIDI folder. The build must refuse it.
#include "midi/Midi.h"

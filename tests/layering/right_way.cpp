// Built only by the layering check: a file of the MIDI folder that uses the library
// folder below it. The build must accept it.
#include "library/EffectFileBytes.h"

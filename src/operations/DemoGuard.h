#pragma once

#include "midi/MidiEncoding.h"

#include <QByteArray>
#include <QString>

class EffectModel;

// Keeps the synthetic built-in demo library away from real pedals. Its files
// carry the demo marker; the simulated pedal says in its identity reply that it
// is one. Writing marked bytes to anything else, or tidying a real pedal's files
// against the demo library, could leave the pedal without its real effects.
namespace DemoGuard {

// The identity reply taken when the ports were opened comes from the simulated pedal.
bool isSimulator(const MidiMessage &identityReply);
// The model's built-in effects are the demo library (their files carry the marker).
bool builtInLibraryIsDemo(const EffectModel *model);
bool isDemoData(const QByteArray &data);
// Why a write was refused, translated.
QString refusalText();

}

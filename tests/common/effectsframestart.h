#pragma once
// The state a main-window test of the effects frame starts from: the settings the window
// reads at start-up, empty effect lists, and a G1 Four that the program finds and reads
// by itself on the in-memory MIDI bus.
#include "loopbackpedal.h"

#include <QSize>

class PedalFileSystem;
class QObject;
class QSettings;

namespace EffectsFrameStart {

// Clears STORE and writes what the window starts with: no update check, a G1 Four as the
// last pedal, no question at exit, the effects VIEW and a window of SIZE at (0, 30).
void writeSettings(QSettings *store, int view, QSize size = QSize(1280, 800));
// Selects the G1 Four, turns both checks of the effects' files back on (their defaults) and
// empties both effect lists, leaving them unedited.
void resetState();
// Plugs a G1 Four holding FS and waits until READPROGRESS (the frame's read window) has
// closed; false when it does not close.
bool plugG1Four(LoopbackPedal &pedal, const PedalFileSystem &fs, QObject *readProgress);
// Pulls off the pedal, if one is plugged, and waits until the program notices; false
// when it still counts as connected.
bool unplugAndWait(LoopbackPedal &pedal);

}

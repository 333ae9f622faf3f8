#pragma once

#include <QVector>

class PedalFileSystem;
class SimulatedPedal;

// What keeping a write's undo data adds to the write: the same typical writes carried
// out with and without the recording, at the fast speed, each from the same pedal.
// START: the pedal's files; ROWS: the library rows, the first INSTALLED on the pedal.
// Prints one line per write; false when a write failed.
bool benchUndoCost(SimulatedPedal &pedal, const PedalFileSystem &start, const QVector<int> &rows, int installed,
                   int repeats);

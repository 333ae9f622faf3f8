#pragma once

// Every protocol pause (the waiting rule's sleeps, the search period) goes
// through here. The program runs at real timing; tests may shorten all pauses
// at once with one scale factor.
namespace MidiTiming {

// Factor applied to every pause; 1.0 is real timing.
void setScale(double scale);
double scale();
// The given real-time duration in milliseconds after scaling (at least 1 ms when
// the real duration is positive).
int scaled(int milliseconds);
// Blocks the calling thread for the scaled duration.
void sleep(int milliseconds);
// Sum of all pauses asked for since the last reset, in scaled milliseconds: the
// time the protocol itself takes, against which the benchmarks measure.
long long pausedTotalMs();
void resetPausedTotal();

}

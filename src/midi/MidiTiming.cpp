/*
 * Scales every pause the MIDI code takes by one process-wide factor and keeps a running total of
 * the milliseconds actually slept. Atomics let the scale be set and the total be read from any
 * thread.
 */
#include "midi/MidiTiming.h"

#include <QThread>

#include <atomic>
#include <cmath>

namespace {
std::atomic<double> g_scale{1.0};
std::atomic<long long> g_paused{0};
}

namespace MidiTiming {

void setScale(double scale)
{
    // A zero or negative scale would remove every pause, so it falls back to 1.0.
    g_scale = scale > 0 ? scale : 1.0;
}

double scale()
{
    return g_scale;
}

int scaled(int milliseconds)
{
    if (milliseconds <= 0)
        return 0;
    // Any positive request waits at least 1 ms. For example, 10 ms at scale 0.01 gives lround(0.1)
    // = 0, which is raised to 1, while scale 0.5 gives 5.
    return std::max(1, int(std::lround(milliseconds * g_scale.load())));
}

void sleep(int milliseconds)
{
    const int duration = scaled(milliseconds);
    if (duration > 0) {
        // The total counts the scaled duration, not the requested one.
        g_paused += duration;
        QThread::msleep(ulong(duration));
    }
}

long long pausedTotalMs()
{
    return g_paused.load();
}

void resetPausedTotal()
{
    g_paused = 0;
}

}

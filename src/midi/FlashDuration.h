#pragma once

#include <QVector>

// How long a flash write in firmware-update mode takes, told to the user before it
// starts. Built from what the protocol waits: the pause after each erase request
// (Midi::eraseWaitMs), every 2048-byte block with its acknowledgement, and the
// pauses between the steps.
namespace FlashDuration {

// A block message (2048 bytes of data, about 2.4 kB on the wire) with the pedal's
// acknowledgement; a cautious figure for a pedal's USB-MIDI link.
constexpr int blockMs = 40;
// Opening the ports, the mode check and leaving update mode, with their pauses.
constexpr int frameMs = 800;
// The pauses after an erase and after the blocks of one range.
constexpr int pauseAfterRangeMs = 200;

// Seconds (rounded up, at least 1) to erase and write each of RANGES, given in bytes.
int seconds(const QVector<quint32> &ranges);

}

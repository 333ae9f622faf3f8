#pragma once

#include "midi/MidiEncoding.h"

#include <QString>

#include <functional>

class ReplyQueue;

// How fast a link waits for the pedal's replies.
// Fast takes each reply the moment it is queued; Compatible looks at the queue
// only after a fixed pause, as every version before did, for a pedal or a MIDI
// interface that needs the slower pace.
enum class TransferSpeed { Fast, Compatible };

namespace TransferSpeeds {
// The stored names: "Fast" and "Compatible".
QString name(TransferSpeed speed);
// Anything but "Compatible" is Fast, the default.
TransferSpeed fromName(const QString &name);
}

// The waiting rule of one link: the first message queued after a request is its
// reply; without one within the deadline the request counts as unanswered.
//
// Compatible sleeps the first pause, looks, and then sleeps and looks again, up
// to takes times (every sleep counts in MidiTiming's paused total). Fast blocks
// on the port layer until a message is queued, with the same deadline; it pauses
// for nothing.
//
// A time-out or a malformed reply while Fast sets the link to Compatible for the
// rest of the pedal operation (said in the debug log); the next operation
// starts at the chosen speed again.
class ReplyWait
{
public:
    // The speed the user chose; every operation starts at it. Fast by default.
    static void setChosenSpeed(TransferSpeed speed);
    static TransferSpeed chosenSpeed();
    // A new pedal operation (or device-search tick) begins: links that fell back
    // to Compatible in an earlier one run at the chosen speed again.
    static void beginOperation();

    ReplyWait(int takes, int pollMs);

    // Waits for the reply to the request just sent; false when none came in
    // time or when stopRequested() turned true (then at once).
    bool wait(ReplyQueue &queue, MidiMessage &reply, int firstPauseMs,
              const std::function<bool()> &stopRequested);
    // The reply in hand does not fit its request.
    void badReply();

    // The speed this link waits at now.
    TransferSpeed speed() const;
    // How often the queue was looked at in Compatible's pace, and how many
    // waits were served by the wake-up (both since the link was made).
    int pacedLooks() const { return m_pacedLooks; }
    int wokenWaits() const { return m_wokenWaits; }

private:
    bool waitPaced(ReplyQueue &queue, MidiMessage &reply, int firstPauseMs,
                   const std::function<bool()> &stopRequested);
    bool waitWoken(ReplyQueue &queue, MidiMessage &reply, int firstPauseMs,
                   const std::function<bool()> &stopRequested);
    void fallBack(const QString &why);

    int m_takes;
    int m_pollMs;
    // The operation in which this link fell back to Compatible; -1: none.
    int m_fellBackIn = -1;
    int m_pacedLooks = 0;
    int m_wokenWaits = 0;
};

#pragma once

#include "midi/MidiEncoding.h"

#include <QString>

#include <optional>
#include <vector>

class SimulatedPedal;

// One group of pedal commands (identity and modes, file system, patches, flash).
class PedalCommandGroup
{
public:
    // Dispatcher key of the universal identity request (F0 7E ...); ZOOM
    // messages are keyed by their command byte (byte 4).
    static constexpr int universalKey = 0x100;
    // Dispatcher key of a MIDI Program Change on channel 1 (C0 n).
    static constexpr int programChangeKey = 0x101;

    virtual ~PedalCommandGroup() = default;
    // The keys this group answers.
    virtual std::vector<int> keys() const = 0;
    // Counter name of a message of this group.
    virtual QString commandName(const MidiMessage &message) const = 0;
    // The reply, or nothing when the pedal stays silent (not understood in this state).
    virtual std::optional<MidiMessage> handle(const MidiMessage &message, SimulatedPedal &pedal) = 0;
    // A request the pedal carries out without answering (last handled message).
    virtual bool tookWithoutReply() const { return false; }
    // Every message the pedal sends back, for requests answered by more than one.
    virtual std::vector<MidiMessage> handleAll(const MidiMessage &message, SimulatedPedal &pedal)
    {
        std::optional<MidiMessage> reply = handle(message, pedal);
        return reply ? std::vector<MidiMessage>{*reply} : std::vector<MidiMessage>{};
    }
};

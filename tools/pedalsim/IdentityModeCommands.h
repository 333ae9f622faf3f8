#pragma once

#include "PedalCommandGroup.h"

// The identity request, the mode query, PC mode on and off and leaving
// firmware-update mode.
class IdentityModeCommands : public PedalCommandGroup
{
public:
    std::vector<int> keys() const override;
    QString commandName(const MidiMessage &message) const override;
    std::optional<MidiMessage> handle(const MidiMessage &message, SimulatedPedal &pedal) override;

private:
    static MidiMessage identityReply(const SimulatedPedal &pedal);
};

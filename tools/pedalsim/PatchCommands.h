#pragma once

#include "PedalCommandGroup.h"

// The first-generation patch exchanges: editor mode on and off, the patch
// number request (answered by bank select MSB, LSB and a program change),
// program change, current patch request and patch data. Editor mode on, editor
// mode off, patch data and program change are carried out without a reply.
class PatchCommands : public PedalCommandGroup
{
public:
    std::vector<int> keys() const override;
    QString commandName(const MidiMessage &message) const override;
    std::optional<MidiMessage> handle(const MidiMessage &message, SimulatedPedal &pedal) override;
    std::vector<MidiMessage> handleAll(const MidiMessage &message, SimulatedPedal &pedal) override;
    bool tookWithoutReply() const override { return m_tookWithoutReply; }

private:
    bool m_tookWithoutReply = false;
};

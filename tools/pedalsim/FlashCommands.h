#pragma once

#include "PedalCommandGroup.h"

class PedalFlash;

// Erasing flash ranges and programming 2048-byte blocks, understood only in
// firmware-update mode. Every request is answered with the flash
// acknowledgement, or an error status when the range or the checksum is wrong.
class FlashCommands : public PedalCommandGroup
{
public:
    explicit FlashCommands(PedalFlash &flash) : m_flash(flash) {}

    std::vector<int> keys() const override;
    QString commandName(const MidiMessage &message) const override;
    std::optional<MidiMessage> handle(const MidiMessage &message, SimulatedPedal &pedal) override;

private:
    std::optional<MidiMessage> erase(const MidiMessage &message, SimulatedPedal &pedal);
    std::optional<MidiMessage> writeBlock(const MidiMessage &message, SimulatedPedal &pedal);

    PedalFlash &m_flash;
};

#pragma once

#include "DeviceManager.h"

#include <memory>

class LoopbackMidiBus;
class SimulatedPedal;

// A simulated G1 Four on the in-memory MIDI service, carrying a few effects of the
// built-in library and its effect list, for as long as this object lives. Every Midi
// object created meanwhile (the device search's too) talks to it.
class SimulatedPedalSetup
{
public:
    static constexpr DeviceManager::DeviceNumber model = DeviceManager::G1_Four;

    // Needs the data files mounted (the effects come from them).
    SimulatedPedalSetup();
    ~SimulatedPedalSetup();

private:
    std::shared_ptr<LoopbackMidiBus> m_bus;
    std::shared_ptr<SimulatedPedal> m_pedal;
};

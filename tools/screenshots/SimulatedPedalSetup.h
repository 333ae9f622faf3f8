#pragma once

#include "device/DeviceManager.h"

#include <QVector>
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

    // After the pedal was read: selects two effects it does not carry (to upload) and
    // unselects one it does (to delete), or (marked false) undoes that.
    void markSelection(bool marked);

private:
    // Rows of the effects the pedal carries and of two it does not.
    QVector<int> m_installed;
    QVector<int> m_notInstalled;
    std::shared_ptr<LoopbackMidiBus> m_bus;
    std::shared_ptr<SimulatedPedal> m_pedal;
};

#pragma once
// A simulated pedal behind the in-memory loopback port layer, for tests that run
// the program's pedal operations in-process. While the object lives every new
// Midi object talks to the loopback; plugging a pedal also selects its model
// and mode in the program, as the device search would.

#include "device/DeviceManager.h"
#include "LoopbackMidiBus.h"
#include "SimulatedPedal.h"

#include <memory>

class LoopbackPedal
{
public:
    LoopbackPedal();
    ~LoopbackPedal();
    LoopbackPedal(const LoopbackPedal &) = delete;
    LoopbackPedal &operator=(const LoopbackPedal &) = delete;

    // Plugs in a fresh pedal of the model (replacing the one plugged before).
    SimulatedPedal &plug(DeviceManager::DeviceNumber number, SimulatedPedal::Mode mode = SimulatedPedal::Mode::Normal);
    // Plugs in PEDAL as it is, telling the program nothing: its device search finds the
    // model and mode, as on a real USB plug.
    SimulatedPedal &plug(std::shared_ptr<SimulatedPedal> pedal);
    // Plugs the pedal pulled off before back in, with all it holds and counted.
    SimulatedPedal &plugAgain();
    // Pulls the pedal off and plugs in a fresh one of the same model and mode that
    // keeps only its files, as a user does with a pedal that stopped answering.
    SimulatedPedal &replug();
    // Pulls the pedal off; the next Midi object finds no pedal.
    void unplug();
    bool isPlugged() const { return m_handle >= 0; }

    SimulatedPedal &pedal() const { return *m_pedal; }
    SimulatedPedal *operator->() const { return m_pedal.get(); }
    LoopbackMidiBus &bus() const { return *m_bus; }
    int handle() const { return m_handle; }

private:
    std::shared_ptr<LoopbackMidiBus> m_bus;
    std::shared_ptr<SimulatedPedal> m_pedal;
    int m_handle = -1;
};

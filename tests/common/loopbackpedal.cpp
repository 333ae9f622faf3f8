/*
 * Owns one loopback bus, installed for the object's whole life, with at most one pedal plugged
 * into it at a time. Every plug variant unplugs first, so m_handle names a single plug or is -1.
 */
#include "loopbackpedal.h"

#include "app/AppGlobalVariables.h"
#include "PedalModels.h"

LoopbackPedal::LoopbackPedal() : m_bus(LoopbackMidiBus::create())
{
    m_bus->install();
}

LoopbackPedal::~LoopbackPedal()
{
    LoopbackMidiBus::uninstall();
}

SimulatedPedal &LoopbackPedal::plug(DeviceManager::DeviceNumber number, SimulatedPedal::Mode mode)
{
    unplug();
    // The program's device and mode are set as the device search would, before the pedal appears
    // on the bus.
    AppGlobalVariables::instance()->setCurrentDeviceIndex(int(number));
    AppGlobalVariables::instance()->setIsNormalMode(mode == SimulatedPedal::Mode::Normal);
    m_pedal = std::make_shared<SimulatedPedal>(*PedalModels::byNumber(int(number)), mode);
    m_handle = m_bus->plug(m_pedal);
    return *m_pedal;
}

SimulatedPedal &LoopbackPedal::plug(std::shared_ptr<SimulatedPedal> pedal)
{
    unplug();
    m_pedal = std::move(pedal);
    m_handle = m_bus->plug(m_pedal);
    return *m_pedal;
}

SimulatedPedal &LoopbackPedal::plugAgain()
{
    unplug();
    // Reuses the same pedal object, so its contents and counts carry over; a pedal must have been
    // plugged before.
    m_handle = m_bus->plug(m_pedal);
    return *m_pedal;
}

SimulatedPedal &LoopbackPedal::replug()
{
    // Only the files are copied out before unplugging; everything else about the old pedal is left
    // behind.
    const PedalFileSystem files = m_pedal->fileSystem();
    const int number = m_pedal->model().number;
    const SimulatedPedal::Mode mode = m_pedal->mode();
    unplug();
    m_pedal = std::make_shared<SimulatedPedal>(*PedalModels::byNumber(number), mode);
    m_pedal->setFileSystem(files);
    m_handle = m_bus->plug(m_pedal);
    return *m_pedal;
}

void LoopbackPedal::unplug()
{
    // A handle of -1 means nothing is plugged, so unplugging twice does nothing.
    if (m_handle >= 0)
        m_bus->unplug(m_handle);
    m_handle = -1;
}

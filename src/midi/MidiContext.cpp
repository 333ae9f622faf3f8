/*
 * Builds a context from a catalogue's current selection, copying the ports recorded for that
 * model. It also looks up model records and the selected model's byte, which is 0 without a
 * catalogue or record.
 */
#include "midi/MidiContext.h"

#include "device/Device.h"

MidiContext MidiContext::selectedIn(DeviceManager &catalogue)
{
    MidiContext context;
    context.catalogue = &catalogue;
    context.device = catalogue.currentDeviceNumber();
    context.ports = catalogue.devicePorts(context.device);
    return context;
}

Device *MidiContext::record(int number) const
{
    return catalogue ? catalogue->device(number) : nullptr;
}

unsigned char MidiContext::modelByte() const
{
    const Device *selected = selectedRecord();
    return selected ? selected->id() : 0;
}

#pragma once

#include "device/DeviceManager.h"
#include "device/PedalPorts.h"

class Device;

// What a Midi needs to know besides the pedal's replies, given by the operation
// that owns it: the catalogue of pedal models (names, identities, flash layout),
// the model the user selected and the ports the device search found it on.
struct MidiContext
{
    DeviceManager *catalogue = nullptr;
    DeviceManager::DeviceNumber device = DeviceManager::UnknownDevice;
    PedalPorts ports;

    // The model CATALOGUE has selected now, with its ports.
    static MidiContext selectedIn(DeviceManager &catalogue);

    // The catalogue's record of a model; null without a catalogue or record.
    Device *record(int number) const;
    Device *selectedRecord() const { return record(device); }
    // The byte of ZOOM messages that names the selected model (0 when none is).
    unsigned char modelByte() const;
    bool isMsPlus(DeviceManager::DeviceNumber number) const { return catalogue && catalogue->isMsPlusDevice(number); }
    bool isMs(DeviceManager::DeviceNumber number) const { return catalogue && catalogue->isMsDevice(number); }
};

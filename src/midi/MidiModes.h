#pragma once

#include "device/DeviceManager.h"
#include "device/PedalPorts.h"
#include "midi/Midi.h"
#include "midi/MidiCommandGroup.h"

#include <QString>
#include <functional>
#include <QVector>

// Which pedal is on a port pair and in which mode it runs: opening the selected
// pedal's ports, the identity and mode queries, program-change mode and the way
// out of firmware-update mode, and the device search's look at every pair
// (Midi's link, identification and mode operations).
class MidiModes : public MidiCommandGroup
{
    Q_DECLARE_TR_FUNCTIONS(Midi)
public:
    using MidiCommandGroup::MidiCommandGroup;

    QString openPorts(DeviceManager::DeviceNumber selected, const PedalPorts &preferred);
    bool checkModel(DeviceManager::DeviceNumber selected);
    DeviceManager::DeviceNumber identifyDevice(unsigned inputIndex, unsigned outputIndex);
    DeviceManager::DeviceNumber identifyDevice(const MidiExchange::PortPair &pair);
    QVector<Midi::FoundPedal> scanDevices();
    void setProbeGate(std::function<bool(const PedalPorts &)> gate) { m_probeGate = std::move(gate); }

    QString checkUpdateMode();
    QString checkNormalMode();
    QString getDeviceMode(int &mode);
    QString onPcMode();
    QString offPcMode();
    QString exitUpdateMode(Midi::ExitUpdateModeCaller caller);

private:
    // The model an identity reply names; UnknownDevice for any other message.
    DeviceManager::DeviceNumber modelOfIdentityReply(const MidiMessage &reply) const;
    static bool isIdentityReply(const MidiMessage &reply);

    // The model of the last pedal that answered checkModel with another model.
    QString m_otherModel;
    std::function<bool(const PedalPorts &)> m_probeGate;
    // What the last identifyDevice heard: the firmware version and the mode.
    QString m_identifiedFirmware;
    bool m_identifiedNormal = false;
};

#pragma once

#include "SimulatedPedal.h"

#include <QObject>
#include <QString>

#include <memory>

class RtMidiIn;
class RtMidiOut;

// Shows one simulated pedal to other programs as a pair of virtual MIDI ports
// through RtMidi's JACK service, named like the ports of a real pedal. Incoming
// messages are handed from the library's thread to the Qt thread of this object,
// answered there and sent back after the pedal's latency.
class JackPedalPorts : public QObject
{
    Q_OBJECT
public:
    JackPedalPorts(std::shared_ptr<SimulatedPedal> pedal, QObject *parent = nullptr);
    ~JackPedalPorts() override;

    // Creates the ports; false with errorText set when the MIDI service is not there.
    bool open(const QString &clientName, const QString &portName, QString *errorText);

private:
    static void received(double timeStamp, std::vector<unsigned char> *message, void *userData);
    void answer(const MidiMessage &message);
    void send(const std::vector<MidiMessage> &replies);

    std::shared_ptr<SimulatedPedal> m_pedal;
    std::unique_ptr<RtMidiIn> m_input;
    std::unique_ptr<RtMidiOut> m_output;
};

#pragma once

#include "midi/MidiPortLayer.h"

#include <rtmidi/RtMidi.h>

#include <memory>

// The port layer over the RtMidi library. RtMidi's default API gives up when its
// first compiled service cannot start, so the service is chosen here: the first
// one that starts, preferring one that shows a "ZOOM" port; when the service in
// use shows no such port, the others are looked at again. Incoming messages are
// queued here by the library's input callback, which wakes a waiting taker.
class RtMidiPortLayer : public MidiPortLayer
{
public:
    RtMidiPortLayer();
    ~RtMidiPortLayer() override;

    void lookForPedalPorts() override;

    unsigned inputPortCount() override;
    unsigned outputPortCount() override;
    QString inputPortName(unsigned index) override;
    QString outputPortName(unsigned index) override;

    void openInputPort(unsigned index, const QString &portName) override;
    void openOutputPort(unsigned index, const QString &portName) override;
    void closeInputPort() override;
    void closeOutputPort() override;
    bool isInputPortOpen() const override;
    bool isOutputPortOpen() const override;

    void sendMessage(const MidiMessage &message) override;
    bool takeMessage(MidiMessage &message) override;
    bool waitForMessage(MidiMessage &message, int timeoutMs) override;

    // The RtMidi name of the service in use ("jack", "alsa", ...); empty when none started.
    QString apiName() const;

private:
    struct Service;
    static std::unique_ptr<Service> startService(RtMidi::Api api);
    static void settle(const Service &service);
    static constexpr unsigned long jackSettleMs = 50;
    void ensureService();
    Service &service();

    std::unique_ptr<Service> m_service;
};

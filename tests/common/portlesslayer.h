#pragma once

#include "midi/MidiPortLayer.h"

// A port layer with no ports to list or open and nowhere to send: a test gives
// it only the input queue the waiting for replies looks at.
class PortlessLayer : public MidiPortLayer
{
public:
    unsigned inputPortCount() override { return 0; }
    unsigned outputPortCount() override { return 0; }
    QString inputPortName(unsigned) override { return {}; }
    QString outputPortName(unsigned) override { return {}; }
    void openInputPort(unsigned, const QString &) override {}
    void openOutputPort(unsigned, const QString &) override {}
    void closeInputPort() override {}
    void closeOutputPort() override {}
    bool isInputPortOpen() const override { return true; }
    bool isOutputPortOpen() const override { return true; }
    void sendMessage(const MidiMessage &) override {}
};

#pragma once

#include <QMetaType>
#include <QString>

// The two MIDI ports behind which one pedal sits, by name: the program's input
// (the pedal's output) and the program's output (the pedal's input).
struct PedalPorts
{
    QString input;
    QString output;

    bool isEmpty() const { return input.isEmpty() && output.isEmpty(); }
    bool operator==(const PedalPorts &other) const { return input == other.input && output == other.output; }
    bool operator!=(const PedalPorts &other) const { return !(*this == other); }
};

Q_DECLARE_METATYPE(PedalPorts)

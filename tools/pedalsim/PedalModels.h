#pragma once

#include <QString>
#include <QVector>

// The pedal models as the simulated pedal knows them: the bytes each model
// answers the identity request with and the names its USB-MIDI ports carry.
struct PedalModel
{
    int number = -1;        // the program's model number
    QString name;           // "G1X Four"
    unsigned char id = 0;   // model byte
    unsigned char subId = 0;
    QString version;        // firmware version text in the identity reply
    QString clientName;     // MIDI client name the pedal shows on Linux
};

namespace PedalModels {

const QVector<PedalModel> &all();
// The model of that name (case-insensitive) or number; nullptr when there is none.
const PedalModel *byName(const QString &name);
const PedalModel *byNumber(int number);
// The port name a real pedal shows: the client name followed by " MIDI 1".
QString portName(const PedalModel &model);

}

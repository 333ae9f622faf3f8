#pragma once

#include "PedalModels.h"

#include <QByteArray>
#include <QString>
#include <QVector>

// The effects a simulated pedal carries when it leaves the factory: effects of the
// program's built-in library, so that the program recognises them on the first
// import. They come from the built-in catalogue of the model's effect generation
// (compiled into the program's resources) and their bytes from the mounted data
// files.
namespace FactoryEffects {

struct Effect
{
    QString name;             // the effect's name in the library
    QString inDeviceFileName; // "COMP.ZD2"
    QString fileName;         // the library file, relative to the resource root
    QString version;
    quint32 id = 0;           // the effect identifier
    quint8 typeNumber = 0;    // group of the pedal's effect list
    QByteArray bytes;
};

// At most this many effects, one of each effect type in catalogue order.
constexpr int perPedal = 8;

// The factory effects of the model. For each effect the file is the one the
// program picks for the model with its default settings: the best-ranked
// size-reduced file, or the best-ranked full one when there is none. Effects whose
// name or identifier an earlier library effect already uses are passed over, as
// the program would attribute them to that earlier one. Empty when the built-in
// catalogue is not in the resources or offers nothing for the model (the MS Plus
// models). When the data files are not mounted, a file's bytes are a filler of the
// catalogued size, so names, identifiers and sizes stay the same.
QVector<Effect> of(const PedalModel &model);

// A common file of the second-generation library ("GUARDZDL.ZT2") with its bytes;
// empty when the catalogue does not name it.
QByteArray commonFile(const QString &inDeviceFileName);

}

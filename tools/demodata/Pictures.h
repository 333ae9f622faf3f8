#pragma once

#include <QByteArray>
#include <QString>

// PNG pictures of the demo library. They are drawn as dark lines and letters on a
// transparent ground, because the user interface tints effect pictures by their
// alpha channel.
namespace Pictures {

// An effect's picture: a pedal outline with the effect's name and knobs that vary
// with the name.
QByteArray effectPicture(const QString &name, const QString &typeName);
// A fallback picture showing a label instead of an effect name.
QByteArray placeholderPicture(const QString &label);

enum class PedalVariant { Plain, FirmwareChange, FactoryReset };
// The picture of a pedal family (the stem of "devices/icons/<stem>.png").
QByteArray pedalPicture(const QString &stem, PedalVariant variant);

}

#pragma once

#include "midi/Midi.h"

#include <functional>

// The course every flash tool takes around its operation: prepare, open the
// ports, make sure the pedal waits in firmware-update mode, run the operation,
// let the pedal leave update mode. The first step that fails gives the result;
// the ports stay open until the worker's Midi object goes.
namespace FlashWorkerFrame {

using Progress = std::function<void(const QString &message, float completionPercent)>;
using Operation = std::function<QString()>;

QString run(Midi &midi, const QString &preparationText, const Progress &progress, const Operation &operation,
            Midi::ExitUpdateModeCaller exitVariant);

}

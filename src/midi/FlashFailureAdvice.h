#pragma once

#include "midi/Midi.h"

#include <QCoreApplication>
#include <QString>

// What a flash operation that broke off has left on the pedal and what the user
// does next, by the operation and the step it failed in. Every step of these
// tables comes after the pedal was first changed: before that the failure text
// alone stands (nothing was sent that changes the pedal).
class FlashFailureAdvice
{
    Q_DECLARE_TR_FUNCTIONS(FlashFailureAdvice)
public:
    using Operation = Midi::ExitUpdateModeCaller;
    enum class Stage {
        Erasing,          // an erase was sent: the area may be partly erased
        Writing,          // blocks were being written: the area is partly written
        LeavingUpdateMode // everything was written; the pedal did not confirm leaving update mode
    };

    // One plain sentence (or two) for the user.
    static QString advice(Operation operation, Stage stage);
    // FAILURE on its first line, the advice on the next.
    static QString withAdvice(const QString &failure, Operation operation, Stage stage);
};

/*
 * Runs the steps in a fixed order with short sleeps between them, and returns the first result
 * that is not Midi::ok. Failures of the port opening, the mode check and the operation are
 * returned as they are; only a failed exit from update mode gets advice added.
 */
#include "midi/FlashWorkerFrame.h"

#include "midi/FlashFailureAdvice.h"
#include "midi/MidiTiming.h"
#include "midi/SimulatorIdentity.h"

namespace FlashWorkerFrame {

QString run(Midi &midi, const QString &preparationText, const Progress &progress, const Operation &operation,
            Midi::ExitUpdateModeCaller exitVariant)
{
    progress(preparationText, 0.0f);
    MidiTiming::sleep(200);
    QString result = midi.openPorts();
    if (result != Midi::ok)
        return result;
    // The identity reply of the port check tells the simulated pedal from real hardware.
    midi.setDemoDataAllowed(SimulatorIdentity::isSimulator(midi.inMessage()));
    MidiTiming::sleep(100);
    result = midi.checkUpdateMode();
    if (result != Midi::ok)
        return result;
    MidiTiming::sleep(100);
    result = operation();
    if (result != Midi::ok)
        return result;
    MidiTiming::sleep(100);
    result = midi.exitUpdateMode(exitVariant);
    if (result != Midi::ok)
        return FlashFailureAdvice::withAdvice(result, exitVariant, FlashFailureAdvice::Stage::LeavingUpdateMode);
    MidiTiming::sleep(100);
    // Here the result is Midi::ok.
    return result;
}

}

/*
 * Picks a fixed, translated sentence by operation and stage using nested switches; withAdvice puts
 * it under the failure text.
 */
#include "midi/FlashFailureAdvice.h"

QString FlashFailureAdvice::advice(Operation operation, Stage stage)
{
    // Every inner switch covers all three stages; the breaks and the empty result at the end are
    // reached only for a value outside the enumerations.
    switch (operation) {
    case Operation::EffectsWrite:
        switch (stage) {
        case Stage::Erasing:
            return tr("The pedal's effect memory may be partly erased. Keep the pedal in update mode (do not switch "
                      "it off) and press Write again.");
        case Stage::Writing:
            return tr("The pedal's effect memory is only partly written. Keep the pedal in update mode (do not "
                      "switch it off) and press Write again.");
        case Stage::LeavingUpdateMode:
            return tr("The effects were written, but the pedal did not confirm leaving update mode: switch it off "
                      "and on again.");
        }
        break;
    case Operation::FirmwareChange:
        switch (stage) {
        case Stage::Erasing:
            return tr("The pedal's firmware may be partly erased. Keep the pedal in update mode (do not switch it "
                      "off) and repeat the firmware change; if it was switched off, restart it in update mode and "
                      "repeat the firmware change.");
        case Stage::Writing:
            return tr("The pedal's firmware is only partly written. Keep the pedal in update mode (do not switch it "
                      "off) and repeat the firmware change; if it was switched off, restart it in update mode and "
                      "repeat the firmware change.");
        case Stage::LeavingUpdateMode:
            // Only the firmware change also asks for a reset to factory settings.
            return tr("The new firmware was written, but the pedal did not confirm leaving update mode: switch it "
                      "off and on again, then reset it to its factory settings.");
        }
        break;
    // The two image writes share their text; erasing and writing give the same advice because
    // either one leaves the flash partly written.
    case Operation::FsImage:
    case Operation::FwImage:
        switch (stage) {
        case Stage::Erasing:
        case Stage::Writing:
            return tr("The flash is only partly written. Keep the pedal in update mode (do not switch it off) and "
                      "repeat the write.");
        case Stage::LeavingUpdateMode:
            return tr("The image was written, but the pedal did not confirm leaving update mode: switch it off and "
                      "on again.");
        }
        break;
    }
    return QString();
}

QString FlashFailureAdvice::withAdvice(const QString &failure, Operation operation, Stage stage)
{
    // When the advice is empty, the result still ends with a newline.
    return failure + QLatin1Char('\n') + advice(operation, stage);
}

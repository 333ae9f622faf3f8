// The write for a pedal in firmware-update mode: a whole file-system image.
#include "EffectsWriter.h"

QString EffectsWriter::writeInUpdateMode()
{
    return tr("Writing effects in firmware update mode is not available yet; restart the device in normal mode");
}

/*
 * Answers two questions, whether the pedal is the simulator and whether the built-in library is
 * the demo, by passing the identity reply or file bytes to the marker and identity checks, and
 * supplies the translated refusal message.
 */
#include "operations/DemoGuard.h"

#include "library/DemoMarker.h"
#include "library/Effect.h"
#include "library/EffectFile.h"
#include "models/EffectModel.h"
#include "midi/SimulatorIdentity.h"

#include <QCoreApplication>
#include <QFile>

namespace DemoGuard {

bool isSimulator(const MidiMessage &identityReply)
{
    return SimulatorIdentity::isSimulator(identityReply);
}

bool builtInLibraryIsDemo(const EffectModel *model)
{
    // The built-in library is made in one piece: its first readable file tells.
    for (const Effect *effect : model->effects()) {
        // Effects loaded from folders are skipped, since only resource-backed effects belong to
        // the built-in library.
        if (!effect->isFromResource())
            continue;
        for (const EffectFile *file : effect->effectFilesRef()) {
            QFile source(QStringLiteral(":/") + file->fileName());
            if (source.open(QIODevice::ReadOnly))
                return isDemoData(source.readAll());
        }
    }
    // No built-in effect has a readable file, so the library counts as not being the demo.
    return false;
}

bool isDemoData(const QByteArray &data)
{
    return DemoMarker::contains(data);
}

QString refusalText()
{
    return QCoreApplication::translate(
        "EffectsWriter",
        "These effects come from the built-in demonstration library. Its files are synthetic and could leave a "
        "real pedal unusable, so they are only written to the simulated pedal. Nothing was sent to the device.");
}

}

/*
 * Chooses, for one device number, which of an effect's files to use and works out what the effect
 * shows with it. indexFor scans the files once and keeps the lowest-ranked shrinked file and the
 * lowest-ranked full file that the device supports. shownWith then takes that index and falls back
 * to the effect's defaults wherever the file lacks a value.
 */
#include "models/EffectFileChoice.h"

#include "library/Effect.h"
#include "library/EffectFile.h"

EffectFileChoice::EffectFileChoice(int deviceNumber, bool preferShrinked)
    : m_deviceNumber(deviceNumber), m_preferShrinked(preferShrinked)
{
}

int EffectFileChoice::indexFor(const QVector<EffectFile *> &files) const
{
    int bestShrinked = -1;
    int bestFull = -1;
    int shrinkedRank = 0;
    int fullRank = 0;
    for (int i = 0; i < files.size(); ++i) {
        const auto &devices = files.at(i)->supportedDevicesRef();
        const auto entry = devices.constFind(m_deviceNumber);
        if (entry == devices.constEnd())
            continue;
        // The rank is the value stored for this device number in the file's supported devices, and
        // a lower rank wins. For example, full files ranked 2, 1, 1 choose index 1.
        const int rank = entry.value();
        // Only a strictly better rank wins: the catalogues list newer versions first.
        if (files.at(i)->shrinked()) {
            if (bestShrinked < 0 || rank < shrinkedRank) {
                bestShrinked = i;
                shrinkedRank = rank;
            }
        } else if (bestFull < 0 || rank < fullRank) {
            bestFull = i;
            fullRank = rank;
        }
    }
    // When shrinked files are preferred but none is supported, the full file is chosen; the result
    // is -1 when neither kind is supported.
    return m_preferShrinked && bestShrinked >= 0 ? bestShrinked : bestFull;
}

EffectFileChoice::Shown EffectFileChoice::shownWith(const Effect &effect, int chosen)
{
    // An index out of range, including -1, counts as no file.
    const EffectFile *file = chosen >= 0 && chosen < effect.effectFilesRef().size()
                                 ? effect.effectFilesRef().at(chosen)
                                 : nullptr;
    const auto special = [file](QString (EffectFile::*value)() const, const QString &defaultValue) {
        return file && !(file->*value)().isEmpty() ? (file->*value)() : defaultValue;
    };
    Shown shown;
    // NoTypeNumber means the file has no type number of its own.
    shown.typeNumber = file && file->typeNumber() != EffectFile::NoTypeNumber ? file->typeNumber()
                                                                              : effect.defaultTypeNumber();
    shown.descriptionEng = special(&EffectFile::descriptionEng, effect.defaultDescriptionEng());
    shown.descriptionRus = special(&EffectFile::descriptionRus, effect.defaultDescriptionRus());
    shown.descriptionChs = special(&EffectFile::descriptionChs, effect.defaultDescriptionChs());
    shown.available = file != nullptr;
    shown.fileNumber = file ? quint32(chosen) : 0;
    return shown;
}

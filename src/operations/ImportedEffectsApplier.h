#pragma once

#include "midi/ImportedEffects.h"

class EffectModel;

// Changes an effect model from what an import read from the pedal, on the
// model's own thread. Pure apart from the model: every input is passed in.
namespace ImportedEffectsApplier {

// Which update offers the user wants shown for effects the pedal carries.
struct UpdateChecks
{
    bool newerVersion = false;
    bool smallerSize = false;
};

// The look-up tables an import needs, taken from MODEL (its current files) and
// the library's identifier and file-name tables.
LibraryLookup lookupOf(const EffectModel &model, const QHash<quint32, int> &rowOfEffectId,
                       const QHash<QString, int> &rowOfFileName);

// Marks in MODEL the effects the pedal carries, as an import that ended found
// them. Does nothing for an import that did not end, or when the model's rows
// are not those the import was given (ROWS, the row count at its start).
void apply(EffectModel &model, int rows, const ImportedEffects &imported, const UpdateChecks &checks);

}

#pragma once

#include "midi/ImportedEffects.h"
#include "midi/MidiCommandGroup.h"

class MidiFileSystem;

// Reading which library effects a pedal carries: by its effect list and file
// list (second generation) or by patch probes (first generation). What it reads
// is returned as a value; it changes no model (Midi's import operations).
class MidiInstalledEffects : public MidiCommandGroup
{
    Q_DECLARE_TR_FUNCTIONS(Midi)
public:
    MidiInstalledEffects(Midi &midi, MidiExchange &core, MidiFileSystem &fileSystem);

    QString importGen1(const LibraryLookup &library, ImportedEffects &imported);
    QString importGen2(const LibraryLookup &library, ImportedEffects &imported);
    QString readCurrentPatch(int &patchNumber, MidiMessage &savedPatch);
    void restorePatch(int patchNumber, const MidiMessage &savedPatch);

    // When false, the generation-2 import deletes nothing on its own.
    void setDeletesAllowed(bool allowed) { m_deletesAllowed = allowed; }

private:
    MidiFileSystem &m_fileSystem;
    bool m_deletesAllowed = true;
};

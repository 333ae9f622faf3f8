#pragma once

class PedalFlash;
class PedalFileSystem;
struct PedalModel;
struct PedalPatchStore;

// The link between the simulated pedal's flash and the file system it runs
// with: the files live in the flash's file-system area as an image (header,
// directory, page chains), which the pedal reads when it starts normally.
namespace FlashFileSystem {

// Writes the files of a second-generation pedal into the file-system area.
void store(PedalFlash &flash, const PedalModel &model, const PedalFileSystem &fileSystem);

// Takes the files from the file-system area: a second-generation pedal runs
// with exactly those files; a first-generation pedal carries the effects its
// effect list names. False (nothing changed) when the area holds no sound image.
bool restore(const PedalFlash &flash, PedalFileSystem &fileSystem, PedalPatchStore &patchStore);

}

#pragma once

#include "device/DeviceManager.h"
#include "midi/ImportFindings.h"
#include "operations/UndoRecording.h"
#include "operations/Zd2Patch.h"

#include <QHash>
#include <QString>

#include <optional>

// What a write of the effect model needs to know besides the model: the pedal
// model and mode, the user's write options and what the last import found.
// Gathered once by the owner of the write (ThreadManager) when the user presses
// Write, and handed down as a value, so that no step of the write looks it up.
struct WriteContext
{
    // The pedal runs normally (file by file) rather than in firmware-update mode (whole image).
    bool normalMode = true;
    DeviceManager::DeviceNumber deviceNumber = DeviceManager::DeviceNumber(0);
    // Generation of the selected pedal model's effects (1: ZDL, 2: ZD2).
    quint8 pedalGeneration = 0;
    // Generation of the library the model shows.
    quint8 libraryGeneration = 0;
    bool msPlus = false;
    // Second-generation pedals of this family take only some index values at 0x0C.
    Zd2Patch::Family zd2Family = Zd2Patch::Family::Other;
    // The type number each effect type is filed under in the built-in library.
    QHash<QString, quint8> typeNumberByTypeName;

    // Write options the user sets.
    bool writeDrums = false;
    bool replaceTypeNumberZd2 = false;
    bool replace0xCIndexZd2 = false;

    // Where a normal-mode write of a generation-2 pedal keeps what it removes (off when empty).
    UndoRecording undo;

    // What the last import of this pedal found; none when no import ended.
    std::optional<ImportFindings> lastImport;
};

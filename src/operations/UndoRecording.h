#pragma once

#include "operations/UndoStore.h"

#include <QString>

// Where and how a normal-mode write keeps what it removes from the pedal, handed
// down with the write as a value. An empty root: the write keeps nothing.
struct UndoRecording
{
    QString root;
    // The pedal model's name, as the folders are filed.
    QString model;
    // How many undo folders of the model stay after a write.
    int kept = UndoStore::defaultKept;

    bool enabled() const { return !root.isEmpty() && !model.isEmpty(); }
};

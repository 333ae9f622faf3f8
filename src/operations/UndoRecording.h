#pragma once

#include "operations/UndoStore.h"

#include <QByteArray>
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
    // The pedal's effect list as this program last read it whole or wrote and read back,
    // with nothing else sent to the pedal since; empty when not known: it is read then.
    // (Reading costs more than writing: the list would be most of a small write's undo cost.)
    QByteArray knownList;

    bool enabled() const { return !root.isEmpty() && !model.isEmpty(); }
};

#pragma once

#include "midi/ImportFindings.h"

#include <QHash>
#include <QMetaType>
#include <QString>
#include <QVector>

// What the import needs to know of the library, taken from the effect model on
// its own thread before the import starts: the row of each effect identifier and
// of each file name the pedal uses, and the identifier of each row's current file
// (0 where a row has none for the pedal's model).
struct LibraryLookup
{
    QHash<quint32, int> rowOfEffectId;
    QHash<QString, int> rowOfFileName;
    QVector<quint32> effectIdOfRow;
};

// Everything an import read from the pedal, as a value: the worker fills it and
// the effect model is changed from it on the model's own thread.
struct ImportedEffects
{
    // A library effect the pedal carries (second generation).
    struct Found
    {
        int row = -1;
        QString fileName;
        // The version the pedal's list gives for it; empty where the list could not be trusted.
        QString version;
        quint32 pages = 0;
    };

    int generation = 2;
    // The pedal was reached and its effects were being read: what the model held
    // about the pedal no longer holds, ended or not (second generation only).
    bool begun = false;
    // The pedal was read whole: the findings below are what it carries.
    bool ended = false;
    QVector<Found> found;
    // First generation: one flag per row of the library, true where the pedal carries it.
    QVector<bool> installedRows;
    // Files on the pedal that are not library effects, and the pages left for the library's effects.
    uint otherFiles = 0;
    quint32 freePages = 0;
    ImportFindings findings;
};

Q_DECLARE_METATYPE(ImportedEffects)

#pragma once

#include "operations/NormalWritePlan.h"
#include "operations/PedalFilesSync.h"

#include <QString>
#include <QVariantMap>

// A restore worked out and shown to the user, waiting for the answer: what it
// changes and the write that carries it out (with the backup's bytes in it).
struct PreparedRestore
{
    QString folder;
    // The pedal model it was worked out for (the backup's and the connected one's).
    QString model;
    PedalFilesSync::Changes changes;
    NormalWritePlan plan;

    // What the user is asked about: one or two plain sentences.
    static QString summary(const PedalFilesSync::Changes &changes);
    // added, replaced, deleted, unchanged, listChanged, summary.
    QVariantMap toVariantMap() const;
};

#pragma once

#include "operations/UndoRecording.h"
#include "operations/WriteContext.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class Effect;
class EffectFile;
class EffectModel;

// A normal-mode write worked out in full before the pedal is contacted: which
// files go, which come with the very bytes that are sent, and the effect lists
// written around them. Built on the interface thread from the model and the
// write context, checked there, then carried out step by step by EffectsWriter,
// which reports each finished step back (the model applies those reports).
struct NormalWritePlan
{
    // A file deleted from the pedal.
    struct Deletion
    {
        int row = -1;
        QString effectName;
        QString pedalName;
        // The effect leaves the pedal: its deletion is its whole step (a file that is
        // replaced is deleted first and counts as done once written again).
        bool endsEffect = false;
    };
    // A file written to the pedal, with what the model records once it is there.
    struct Upload
    {
        int row = -1;
        QString effectName;
        QString pedalName;
        QByteArray bytes;
        quint32 pageSize = 0;
        quint32 byteSize = 0;
        QString version;
    };

    // Why nothing may be written; empty when the plan can be carried out.
    QString error;

    // In this order: the list without the effects deleted or replaced (only when
    // something is deleted; listBefore takes its place when it fails), the
    // deletions, the uploads, then the final list naming every file the pedal holds.
    QByteArray listWithoutDeletions;
    QByteArray listBefore;
    QVector<Deletion> deletions;
    QVector<Upload> uploads;
    QByteArray finalList;

    // Effect files on the pedal the library does not know (as the last import
    // found them): a write never deletes one of them.
    QStringList keptFiles;
    // Names of the pedal's own list entries that every list written keeps.
    QStringList keptListEntries;
    // Checked effects the pedal model cannot take: never written.
    QStringList leftOut;
    // MS Plus pedals are not asked for their mode.
    bool msPlus = false;
    // Some bytes that would go to the pedal are the built-in demo library's.
    bool carriesDemoData = false;
    // Where the write keeps the files it deletes or replaces and the effect list
    // as they were, before it changes anything (off when its root is empty).
    UndoRecording undo;

    // Bytes of an effect's chosen file; false when they cannot be read.
    using ByteSource = std::function<bool(const Effect &effect, const EffectFile &file, QByteArray *bytes)>;
    // Reads ":/" + the file name for built-in effects, the file on disk otherwise.
    static bool readEffectFile(const Effect &effect, const EffectFile &file, QByteArray *bytes);

    // The plan for the model's actions on the pedal the context describes.
    static NormalWritePlan build(const EffectModel &model, const WriteContext &context,
                                 const ByteSource &read = readEffectFile);
    // Bytes of an effect's file as they go to a pedal in normal mode.
    static QByteArray patched(QByteArray bytes, const Effect &effect, const WriteContext &context);
};

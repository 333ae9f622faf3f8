#pragma once

#include "operations/NormalWritePlan.h"

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

// How a pedal's files are made those of a target (a backup, or the files a write
// changed as they were before it): which files go, which are written anew or in
// place of different ones, and the effect list last. The result is a normal-mode
// write plan, carried out by the same writer as every write, with the same care
// for the effect list (first a list without the files that go, the new list
// last). Pure: the caller reads the pedal and the folder.
namespace PedalFilesSync {

// The pedal as read just before: every file's size, and the bytes of those read.
struct Pedal
{
    QMap<QString, qint64> sizes;
    QHash<QString, QByteArray> bytes;
};

struct Target
{
    // Names that must hold these bytes afterwards (the effect list among them).
    QHash<QString, QByteArray> files;
    // Names that must not be on the pedal afterwards.
    QStringList absent;
    // Every other file goes too (a restore makes the pedal hold exactly the target).
    bool othersAbsent = false;
};

// What carrying out the target changes, by pedal name, each list sorted.
struct Changes
{
    QStringList added;    // written, not on the pedal before
    QStringList replaced; // written in place of different bytes (or bytes not read)
    QStringList deleted;
    int unchanged = 0;    // files the target names that already hold its bytes
    bool listChanged = false;

    bool any() const { return listChanged || !added.isEmpty() || !replaced.isEmpty() || !deleted.isEmpty(); }
};

// Files the pedal keeps for itself (see PedalFileName::isPedalOwnedName) are never
// deleted by a sync, only written when the target holds them.
Changes compare(const Pedal &pedal, const Target &target);

// The write that makes the pedal hold the target. Its error is set when the target
// holds no effect list or the pedal's current list was listed but not read (the list
// written before the deletions is the current one without them; one naming nothing
// when the pedal holds no list at all).
NormalWritePlan plan(const Pedal &pedal, const Target &target);

// LIST without the records that name any of NAMES, the later records moved up
// and zero records added at the end, so the list keeps its size and groups.
QByteArray listWithout(const QByteArray &list, const QStringList &names);

}

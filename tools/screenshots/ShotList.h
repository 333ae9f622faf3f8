#pragma once

#include <QList>
#include <QSize>
#include <QString>

// One picture: which frame, in which theme, view and language, after what the user did.
struct Shot
{
    enum Action {
        None,
        WriteProgress, // the double progress window of a normal-mode write
        PedalFiles,    // experimental frame: port opened, FS size, file list and file info read
        IconRead,      // custom effects: the first effect's icon read into the grid
        KeptFiles,     // the question about effect files the library does not know
        Marks,         // two effects more selected (to upload) and an installed one unselected (to delete)
        UpdateModeQuestion, // the question before an update-mode write replaces the pedal's effects
    };

    QString file;
    int frame = 0;   // side tool bar index: 0 effects ... 5 about
    int theme = 1;   // 0 light, 1 dark
    int view = 0;    // effects frame: 0 grouped, 1 flow, 2 table
    bool russian = false;
    Action action = None;
    QSize size;      // the window's size; empty for the size the tool is given
};

namespace ShotList {
// Every picture the tool renders; the experimental and custom-effects frames only
// where the build shows them.
QList<Shot> all(bool debugBuild, bool testBuild);
}

#pragma once

#include <QString>

// What the effect table needs to know of the world around it: the pedal model the
// files are chosen for, whether that pedal is connected in normal mode, the write
// options and the interface's language. Its owner gives it and keeps it current.
struct SelectionContext
{
    int deviceNumber = 0;
    bool normalMode = false;
    bool preferShrinked = true;
    bool checkNewerVersion = true;
    bool checkSmallerSize = true;
    QString language;

    bool operator==(const SelectionContext &o) const
    {
        return deviceNumber == o.deviceNumber && normalMode == o.normalMode && preferShrinked == o.preferShrinked
               && checkNewerVersion == o.checkNewerVersion && checkSmallerSize == o.checkSmallerSize
               && language == o.language;
    }
    bool operator!=(const SelectionContext &o) const { return !(*this == o); }
};

#pragma once

#include <QString>

// The one rule for file names that go to the pedal. The pedal keeps its files
// under short names of the form NAME.EXT: one to eight characters, optionally a
// dot and one to three more, twelve characters at most, each a printable 7-bit
// character that a short file name may hold. Only such names may enter a SysEx
// request (a byte of 0x80 or more would break the message). Pure, QtCore only.
namespace PedalFileName {

constexpr int maxLength = 12;
constexpr int maxStemLength = 8;
constexpr int maxSuffixLength = 3;

// The pedal's own files that the program reads or writes by name.
constexpr char effectListZt2[] = "FLST_SEQ.ZT2"; // effect list of the second generation
constexpr char effectListZdt[] = "FLST_SEQ.ZDT"; // effect list of the first generation
constexpr char guardFile[] = "GUARDZDL.ZT2";
// Entries of the effect list that stand for the pedal's built-in effects, not for a file.
constexpr char bypassEntry[] = "BYPASS.ZD2";
constexpr char blankEntry[] = "BLANK.ZD2";

// Empty when the name may be sent to the pedal, otherwise one sentence saying why not.
QString check(const QString &name);
bool isValid(const QString &name);

// Files the pedal itself keeps beside the effects (its effect lists, the guard
// file, the output equaliser files, the shared effect files): no effect may take
// one of these names. Compared without regard to case.
bool isPedalOwnedName(const QString &name);

}

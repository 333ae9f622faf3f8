#pragma once
// Puts effects of the built-in library onto a simulated pedal, as if a user
// had installed them, and reads back what the pedal holds.

#include "PedalFileSystem.h"

#include <QByteArray>
#include <QString>
#include <QVector>

class Effect;
class EffectFile;

namespace LibraryOnPedal {

// The bytes of an effect's chosen file from the mounted data files.
QByteArray fileBytes(const Effect *effect);
// Rows of the current model whose effect the selected pedal can take, in order.
QVector<int> availableRows(int count, int first = 0);
// An entry of the pedal's effect list for the chosen file of a row.
PedalFileSystem::ListedEffect listed(int row, bool inUse = true);
// Adds the chosen file of each row (under its in-device name) to fs.
void putFiles(PedalFileSystem &fs, const QVector<int> &rows);
// The pedal's effect list naming the chosen files of the rows, all in use.
QByteArray effectListOf(const QVector<int> &rows);
// A file system of the model's size as a user leaves it after installing the
// rows: their files, an effect list naming them and a small GUARDZDL.ZT2.
PedalFileSystem pedalWith(int modelNumber, const QVector<int> &rows);
// The rows whose effect is checked, in order.
QVector<int> checkedRows();

}

#pragma once

#include <QDateTime>
#include <QString>

// Where a backup of a pedal goes on disk: never over what a folder already holds.
namespace BackupFolder {

// FOLDER as a local path: a file URL is turned into its path, anything else is taken as one.
QString localPath(const QString &folder);

// Empty when a backup can go into CHOSEN (an existing folder, or one that can be made
// because the nearest existing path above it is a folder); otherwise why not, one sentence.
QString unusable(const QString &chosen);

// True when PATH does not exist or holds nothing at all (hidden entries count).
bool isEmptyOrMissing(const QString &path);

// CHOSEN when it is empty or missing; otherwise a new subfolder of it named
// "<model> <yyyy-MM-dd HH-mm-ss>" (with " (2)", " (3)"... when that name is taken).
QString target(const QString &chosen, const QString &model, const QDateTime &now);

// Removes what a save that broke off left in FOLDER, which held nothing before:
// the files of NAMES and the manifest, then FOLDER itself when this backup made it.
void removeUnfinished(const QString &folder, const QStringList &names, bool madeFolder);

}

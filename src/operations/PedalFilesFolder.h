#pragma once

#include "operations/PedalFilesManifest.h"

#include <QByteArray>
#include <QHash>
#include <QString>

// A folder of a pedal's files on disk: each stored file under its pedal name,
// and the manifest, written last, so that a folder without one was cut short.
// Both ways check everything before they act: save refuses bytes the manifest
// does not describe, load refuses a folder whose files are not exactly those
// the manifest describes.
namespace PedalFilesFolder {

// The stored files' bytes by the names the manifest gives.
using Files = QHash<QString, QByteArray>;

// Creates FOLDER (and its parents) and writes every stored file of MANIFEST from
// FILES, then the manifest. Empty on success, otherwise one sentence.
QString save(const QString &folder, const PedalFilesManifest &manifest, const Files &files);

// Reads FOLDER's manifest and every file it stores, each checked against its
// size and SHA-256. Empty on success, otherwise one sentence saying what is
// wrong and that nothing was sent.
QString load(const QString &folder, PedalFilesManifest *manifest, Files *files);

// The manifest entry for BYTES stored under NAME.
PedalFilesManifest::File entry(const QString &name, const QByteArray &bytes,
                               PedalFilesManifest::Change change = PedalFilesManifest::Change::Kept);

}

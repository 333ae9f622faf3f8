#pragma once

#include <QString>

// Path helpers for the file dialogs of the effects frame. They never fail:
// an unusable input gives an empty text, false or the default folder.
namespace LibraryPaths {

// The name after the last "/" up to the first "." after it.
QString fileNameFromFullPath(const QString &filePath);
// The local path of a "file" URL; empty for any other text.
QString fullFileNameFromUrl(const QString &url);
// Whether the file or folder named by a file URL exists.
bool fileExists(const QString &url);
// A URL of an existing folder to start a file dialog in: the folder itself, the
// folder holding a file, or else the program's documents folder (created if need be).
QString existingFolderUrl(const QString &filePath);
// <documents>/Stompvault.
QString documentsFolder();

}

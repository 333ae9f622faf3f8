#pragma once

#include <QString>

// Every key of the settings store that the program's C++ reads or writes. The
// interface reads and writes the "main" keys through AppSettings under the same
// names; the stored strings must stay exactly as they are, or users lose their settings.
namespace SettingsKeys {

constexpr char enableDebugLog[] = "main/enableDebugLog";
constexpr char enableDeveloperFunctions[] = "main/enableDeveloperFunctions";
constexpr char writeDrums[] = "main/writeDrums";
constexpr char skipUpdateBuildNumber[] = "main/skipUpdateBuildNumber";
constexpr char readEffectsZdlFromFolder[] = "main/readEffectsZdlFromFolder";
constexpr char readEffectsZd2FromFolder[] = "main/readEffectsZd2FromFolder";
constexpr char effectsZdlFolderPath[] = "main/effectsZdlFolderPath";
constexpr char effectsZd2FolderPath[] = "main/effectsZd2FolderPath";
constexpr char effectsZdlPreferLoadFromFolder[] = "main/effectsZdlPreferLoadFromFolder";
constexpr char effectsZd2PreferLoadFromFolder[] = "main/effectsZd2PreferLoadFromFolder";
constexpr char replaceTypeNumberZd2[] = "main/replaceTypeNumberZd2";
constexpr char replace0xCIndexZd2[] = "main/replace0xCIndexZd2";
// How many undo folders of each pedal model stay after a write.
constexpr char undoFoldersKept[] = "main/undoFoldersKept";
// Configuration of the update server (no page of the interface shows them).
constexpr char updateServer[] = "update/server";
constexpr char updateUserName[] = "update/userName";
constexpr char updatePassword[] = "update/password";

inline QString key(const char *name) { return QString::fromLatin1(name); }

// The keys that exist once per effect generation (1: ZDL files, 2: ZD2 files).
inline QString readEffectsFromFolder(int generation)
{
    return key(generation == 1 ? readEffectsZdlFromFolder : readEffectsZd2FromFolder);
}
inline QString effectsFolderPath(int generation)
{
    return key(generation == 1 ? effectsZdlFolderPath : effectsZd2FolderPath);
}
inline QString effectsPreferLoadFromFolder(int generation)
{
    return key(generation == 1 ? effectsZdlPreferLoadFromFolder : effectsZd2PreferLoadFromFolder);
}

}

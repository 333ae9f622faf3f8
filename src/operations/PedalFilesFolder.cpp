/*
 * Saves and loads a pedal's files as a folder holding the files and a manifest.json describing
 * each. save first checks every stored entry's bytes against its SHA-256, then removes any old
 * manifest. It writes each stored file through QSaveFile and writes the manifest last, so a folder
 * without one is incomplete. load reads the manifest, then checks that each stored file is a plain
 * file with the given size and checksum. It fills its outputs only when every file passes.
 */
#include "operations/PedalFilesFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// No manifest of ours is anywhere near this long.
constexpr qint64 maxManifestBytes = 1024 * 1024;
// No pedal file is anywhere near this long (the largest flash holds a few megabytes).
constexpr qint64 maxFileBytes = 64 * 1024 * 1024;

QString tr(const char *text)
{
    return QCoreApplication::translate("PedalFilesFolder", text);
}

// QSaveFile writes to a temporary file and replaces PATH only on commit, so a failed write leaves
// an existing file as it was. The sentence carries the file's error string.
QString writeWhole(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return tr("Could not write %1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
    return {};
}

}

PedalFilesManifest::File PedalFilesFolder::entry(const QString &name, const QByteArray &bytes,
                                                 PedalFilesManifest::Change change)
{
    PedalFilesManifest::File file;
    file.name = name;
    file.size = bytes.size();
    // The lowercase hex SHA-256 that save and load compare against.
    file.sha256 = PedalFilesManifest::sha256Hex(bytes);
    file.change = change;
    return file;
}

QString PedalFilesFolder::save(const QString &folder, const PedalFilesManifest &manifest, const Files &files)
{
    // Every stored entry is checked before the folder is touched, so a mismatch writes nothing.
    // Entries that are not stored need no bytes.
    for (const PedalFilesManifest::File &file : manifest.files) {
        if (!file.stored())
            continue;
        const auto bytes = files.constFind(file.name);
        if (bytes == files.constEnd() || PedalFilesManifest::sha256Hex(*bytes) != file.sha256)
            return tr("The copy of %1 to be saved does not match its description; nothing was saved.").arg(file.name);
    }
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        return tr("Could not create the folder %1.").arg(QDir::toNativeSeparators(folder));
    QDir dir(folder);
    // A manifest left from an earlier save would describe files this one replaces.
    if (dir.exists(QLatin1String(PedalFilesManifest::fileName)) && !dir.remove(QLatin1String(PedalFilesManifest::fileName)))
        return tr("Could not replace the manifest in %1.").arg(QDir::toNativeSeparators(folder));
    // Files are written in manifest order. A failure here leaves the earlier files written and no
    // manifest, which marks the folder as cut short.
    for (const PedalFilesManifest::File &file : manifest.files) {
        if (!file.stored())
            continue;
        const QString error = writeWhole(dir.filePath(file.name), files.value(file.name));
        if (!error.isEmpty())
            return error;
    }
    // Written last: its presence is what marks the folder as complete.
    return writeWhole(dir.filePath(QLatin1String(PedalFilesManifest::fileName)), manifest.toJson());
}

QString PedalFilesFolder::load(const QString &folder, PedalFilesManifest *manifest, Files *files)
{
    const QDir dir(folder);
    const QString shown = QDir::toNativeSeparators(folder);
    QFile manifestFile(dir.filePath(QLatin1String(PedalFilesManifest::fileName)));
    if (!manifestFile.exists())
        return tr("%1 holds no manifest.json, so it is not a complete backup; nothing was sent to the pedal.").arg(shown);
    // A manifest over 1 MiB is refused before it is read.
    if (!manifestFile.open(QIODevice::ReadOnly) || manifestFile.size() > maxManifestBytes)
        return tr("The manifest in %1 cannot be read; nothing was sent to the pedal.").arg(shown);
    PedalFilesManifest read;
    const QString manifestError = PedalFilesManifest::fromJson(manifestFile.readAll(), &read);
    if (!manifestError.isEmpty())
        return tr("%1 Nothing was sent to the pedal.").arg(manifestError);

    Files readFiles;
    // Entries that are not stored need no file in the folder.
    for (const PedalFilesManifest::File &file : read.files) {
        if (!file.stored())
            continue;
        // file.name has passed PedalFileName::check in fromJson.
        QFile stored(dir.filePath(file.name));
        const QFileInfo info(stored);
        // Only plain files in the folder itself (a link could point anywhere).
        if (!info.exists() || info.isSymLink() || !info.isFile())
            return tr("The file %1 named in the manifest is missing from %2; nothing was sent to the pedal.")
                .arg(file.name, shown);
        // The size on disk is checked before reading, so a file of the wrong size or over 64 MiB
        // is never read into memory. The bytes read are then checked again for size and checksum.
        if (info.size() != file.size || info.size() > maxFileBytes)
            return tr("The file %1 in %2 does not have the size the manifest gives; nothing was sent to the pedal.")
                .arg(file.name, shown);
        if (!stored.open(QIODevice::ReadOnly))
            return tr("The file %1 in %2 cannot be read; nothing was sent to the pedal.").arg(file.name, shown);
        const QByteArray bytes = stored.readAll();
        if (bytes.size() != file.size || PedalFilesManifest::sha256Hex(bytes) != file.sha256)
            return tr("The file %1 in %2 does not match its checksum in the manifest; nothing was sent to the pedal.")
                .arg(file.name, shown);
        // Files are collected apart and the outputs are assigned only after the loop, so a failed
        // load leaves them untouched.
        readFiles.insert(file.name, bytes);
    }
    *manifest = read;
    *files = readFiles;
    return {};
}

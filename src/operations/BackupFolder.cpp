/*
 * Chooses where a pedal backup is written and clears up after one that stops part-way. unusable
 * returns a message for a folder that cannot hold a backup, or an empty string when it can. target
 * uses the chosen folder itself when it is empty or missing, and otherwise a new subfolder named
 * after the model and the time. removeUnfinished deletes the manifest and the listed files, and
 * the folder too when it was made for this backup.
 */
#include "operations/BackupFolder.h"

#include "operations/PedalFilesManifest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

QString BackupFolder::localPath(const QString &folder)
{
    // A file: URL of any letter case becomes a local path; anything else is taken as a path
    // already.
    if (folder.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return QUrl(folder).toLocalFile();
    return folder;
}

QString BackupFolder::unusable(const QString &chosen)
{
    const QString shown = QDir::toNativeSeparators(chosen);
    if (chosen.isEmpty())
        return QCoreApplication::translate("BackupFolder", "No folder was chosen for the backup, so nothing was read.");
    QFileInfo info(chosen);
    if (info.exists() && !info.isDir())
        return QCoreApplication::translate("BackupFolder", "%1 is a file, not a folder; choose a folder for the backup.")
            .arg(shown);
    // The nearest path above that exists must be a folder for the new ones to be made in it.
    QString path = QDir::cleanPath(info.absoluteFilePath());
    // Climbs parent by parent until a path exists or the root is reached, whose parent is itself;
    // e.g. for /a/b/c where only /a exists, it stops at /a.
    while (!QFileInfo::exists(path) && QFileInfo(path).dir().absolutePath() != path)
        path = QFileInfo(path).dir().absolutePath();
    if (!QFileInfo(path).isDir())
        return QCoreApplication::translate("BackupFolder", "The folder %1 cannot be made, because %2 is a file; choose "
                                                           "another folder for the backup.")
            .arg(shown, QDir::toNativeSeparators(path));
    return {};
}

bool BackupFolder::isEmptyOrMissing(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return true;
    // A path that exists but is a file counts as neither; hidden and system entries count as
    // content.
    return info.isDir()
        && QDir(path).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

QString BackupFolder::target(const QString &chosen, const QString &model, const QDateTime &now)
{
    if (isEmptyOrMissing(chosen))
        return chosen;
    QString safeModel = model;
    // A model name never holds these, but a folder name must not.
    for (const QChar c : {QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char(':')})
        safeModel.replace(c, QLatin1Char('-'));
    const QString base = safeModel + QLatin1Char(' ') + now.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    const QDir dir(chosen);
    QString name = base;
    // The first name tried is base itself, then base (2), base (3) and so on, until one is free.
    for (int n = 2; QFileInfo::exists(dir.filePath(name)); ++n)
        name = base + QStringLiteral(" (%1)").arg(n);
    return dir.filePath(name);
}

void BackupFolder::removeUnfinished(const QString &folder, const QStringList &names, bool madeFolder)
{
    QDir dir(folder);
    dir.remove(QLatin1String(PedalFilesManifest::fileName));
    for (const QString &name : names)
        dir.remove(name);
    // rmdir removes only an empty folder, so any file not among names keeps the folder in place.
    if (madeFolder)
        QDir().rmdir(folder);
}

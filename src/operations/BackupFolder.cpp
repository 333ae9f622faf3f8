#include "operations/BackupFolder.h"

#include "operations/PedalFilesManifest.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

QString BackupFolder::localPath(const QString &folder)
{
    if (folder.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return QUrl(folder).toLocalFile();
    return folder;
}

bool BackupFolder::isEmptyOrMissing(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return true;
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
    if (madeFolder)
        QDir().rmdir(folder);
}

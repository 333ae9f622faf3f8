/*
 * Converts between file URLs, local paths and bare file names, and picks a folder for a file
 * dialog to open in.
 */
#include "library/LibraryPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace LibraryPaths {

QString fileNameFromFullPath(const QString &filePath)
{
    // With no slash, lastIndexOf gives -1, so the whole text is used; "a/b.tar.gz" gives "b".
    const QString name = filePath.mid(filePath.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString fullFileNameFromUrl(const QString &url)
{
    const QUrl parsed(url);
    if (parsed.scheme() != QLatin1String("file"))
        return {};
    return parsed.toLocalFile();
}

bool fileExists(const QString &url)
{
    const QString path = fullFileNameFromUrl(url);
    return !path.isEmpty() && QFileInfo::exists(path);
}

QString documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Stompvault");
}

QString existingFolderUrl(const QString &filePath)
{
    QString path = filePath;
    path.remove(QStringLiteral("file:///"));
    // What is left of a file URL is resolved from the root of the file system.
    if (!path.isEmpty() && QDir::isRelativePath(path))
        path.prepend(QLatin1Char('/'));

    const QFileInfo info(path);
    QString folder = path;
    // An existing file gives its folder; a path that does not exist falls through to the documents
    // folder.
    if (!path.isEmpty() && info.exists() && !info.isDir())
        folder = info.absolutePath();
    if (!path.isEmpty() && QFileInfo(folder).isDir())
        return QUrl::fromLocalFile(QFileInfo(folder).absoluteFilePath()).toString();

    const QString documents = documentsFolder();
    QDir().mkdir(documents);
    return QUrl::fromLocalFile(documents).toString();
}

}

/*
 * Saves an effect's files into a folder tree. It first indexes every file in the tree by its
 * upper-case name, then looks in the folders that already hold the effect file's name for an
 * identical copy. If none matches, the files go into the top folder, provided none of their names
 * is taken there by other bytes; otherwise they go into the aside subfolder, which is made once
 * and reused. The index grows with each write, so saving the same files again in the same run
 * finds them.
 */
#include "operations/EffectFolderSaver.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

EffectFolderSaver::EffectFolderSaver(const QString &folder, const QString &asideName)
    : m_folder(folder), m_asideName(asideName)
{
    // Links to folders are not followed, so a link back up the tree cannot make the walk endless.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        // Keyed by upper case so that lookups in save() ignore case; a name found in several
        // folders lists each of those folders.
        m_foldersByName[it.fileName().toUpper()].append(it.fileInfo().absolutePath());
    }
}

EffectFolderSaver::Result EffectFolderSaver::save(const QVector<File> &files, const File &sideFile)
{
    Result result;
    if (files.isEmpty())
        return result;
    // Only folders holding the effect file's name are candidates, and a candidate counts only if
    // it holds every file of FILES with the same bytes; the side file is not checked here.
    for (const QString &path : m_foldersByName.value(files.first().name.toUpper())) {
        if (holdsAll(QDir(path), files)) {
            result.outcome = Outcome::AlreadyThere;
            result.folder = path;
            return result;
        }
    }
    QDir target = m_folder;
    result.outcome = Outcome::Saved;
    // Absent files do not block the top folder; it is refused only when one of the files, or the
    // side file, exists there with other bytes.
    if (!takes(target, files, sideFile)) {
        const QString aside = makeAsideFolder();
        if (aside.isEmpty()) {
            result.outcome = Outcome::Failed;
            result.error = tr("The folder %1 could not be made.").arg(m_folder.filePath(m_asideName));
            return result;
        }
        target = QDir(aside);
        result.outcome = Outcome::SavedAside;
        if (!takes(target, files, sideFile)) {
            result.outcome = Outcome::Failed;
            result.error = tr("%1 could not be saved without replacing a file of the same name in %2.")
                               .arg(files.first().name, aside);
            return result;
        }
    }
    // Files the target already holds with equal bytes are left as they are, so only a failed write
    // can produce an error here.
    result.error = writeMissing(target, files, sideFile);
    if (!result.error.isEmpty())
        result.outcome = Outcome::Failed;
    result.folder = target.absolutePath();
    return result;
}

QString EffectFolderSaver::existingName(const QDir &dir, const QString &name) const
{
    if (QFileInfo::exists(dir.filePath(name)))
        return name;
    // Falls back to a case-insensitive scan of the listing, so "README.TXT" matches "readme.txt";
    // folders are listed too, and fitOf() then counts such a name as Different.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    return QString();
}

EffectFolderSaver::Fit EffectFolderSaver::fitOf(const QDir &dir, const File &file) const
{
    const QString name = existingName(dir, file.name);
    if (name.isEmpty())
        return Fit::Absent;
    const QFileInfo info(dir.filePath(name));
    if (!info.isFile() || info.size() != file.bytes.size())
        return Fit::Different;
    QFile existing(info.filePath());
    if (!existing.open(QIODevice::ReadOnly))
        return Fit::Different;
    return existing.readAll() == file.bytes ? Fit::Same : Fit::Different;
}

bool EffectFolderSaver::holdsAll(const QDir &dir, const QVector<File> &files) const
{
    for (const File &file : files)
        if (fitOf(dir, file) != Fit::Same)
            return false;
    return true;
}

bool EffectFolderSaver::takes(const QDir &dir, const QVector<File> &files, const File &sideFile) const
{
    for (const File &file : files)
        if (fitOf(dir, file) == Fit::Different)
            return false;
    // A description of the user's own beside the effect file would describe it wrongly.
    return fitOf(dir, sideFile) != Fit::Different;
}

QString EffectFolderSaver::writeMissing(const QDir &dir, const QVector<File> &files, const File &sideFile)
{
    QVector<File> all = files;
    all.append(sideFile);
    for (const File &file : qAsConst(all)) {
        if (!existingName(dir, file.name).isEmpty())
            continue;
        QSaveFile out(dir.filePath(file.name));
        if (!out.open(QIODevice::WriteOnly) || out.write(file.bytes) != file.bytes.size() || !out.commit())
            return tr("%1 could not be saved in %2: %3.").arg(file.name, dir.absolutePath(), out.errorString());
        // Recorded in the index so that a later save in this run can find these bytes and report
        // AlreadyThere.
        m_foldersByName[file.name.toUpper()].append(dir.absolutePath());
    }
    return QString();
}

QString EffectFolderSaver::makeAsideFolder()
{
    // The aside folder is made at most once per saver, and every later effect that needs it reuses
    // it.
    if (!m_aside.isEmpty())
        return m_aside;
    // A name already used (a copy made the same second) gets a number.
    QString name = m_asideName;
    // For example, with "Aside" and "Aside (2)" both taken, the loop stops at "Aside (3)".
    for (int n = 2; QFileInfo::exists(m_folder.filePath(name)); ++n)
        name = m_asideName + QStringLiteral(" (%1)").arg(n);
    if (!m_folder.mkdir(name))
        return QString();
    m_aside = QDir(m_folder.filePath(name)).absolutePath();
    return m_aside;
}

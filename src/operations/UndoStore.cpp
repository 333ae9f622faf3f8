/*
 * Maps each pedal model to a folder under a root, and names, lists, picks and prunes the undo
 * folders inside it. Folder names are the UTC time of a write to the millisecond, followed by "Z"
 * and an optional "_NN", so sorting the names in descending order gives newest first. folders()
 * makes that list, and latest(), newFolder() and prune() all work from it. Nothing here creates a
 * folder; only prune() removes any.
 */
#include "operations/UndoStore.h"

#include "library/LibraryPaths.h"
#include "operations/PedalFilesManifest.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

namespace {

const QString timeFormat = QStringLiteral("yyyy-MM-dd_HH-mm-ss-zzz");

const QRegularExpression &folderPattern()
{
    // The time, "Z" (UTC), and an optional two-digit suffix against collisions.
    static const QRegularExpression pattern(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}_\\d{2}-\\d{2}-\\d{2}-\\d{3}Z(_\\d{2})?$"));
    return pattern;
}

QString safeName(const QString &model)
{
    QString name = model.trimmed();
    // Any character outside the allowed set becomes an underscore, so "A/B" gives "A_B"; empty,
    // "." and ".." are replaced because they would name the root itself or its parent.
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9 +._-]")), QStringLiteral("_"));
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("pedal");
    return name;
}

}

UndoStore::UndoStore(const QString &root) : m_root(root) {}

QString UndoStore::defaultRoot()
{
    return QDir(LibraryPaths::documentsFolder()).filePath(QStringLiteral("undo"));
}

QString UndoStore::modelFolder(const QString &model) const
{
    return QDir(m_root).filePath(safeName(model));
}

bool UndoStore::isFolderName(const QString &name)
{
    return folderPattern().match(name).hasMatch();
}

QStringList UndoStore::folders(const QString &model) const
{
    const QDir dir(modelFolder(model));
    // The reversed name order is newest first, since the names are zero-padded times; symbolic
    // links and any names this store does not make are left out.
    QStringList names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name | QDir::Reversed);
    QStringList paths;
    for (const QString &name : names)
        if (isFolderName(name))
            paths << dir.filePath(name);
    return paths;
}

QString UndoStore::latest(const QString &model) const
{
    // A folder without a manifest was not saved to the end, so it is passed over for the next
    // older one.
    for (const QString &folder : folders(model))
        if (QDir(folder).exists(QLatin1String(PedalFilesManifest::fileName)))
            return folder;
    return {};
}

QString UndoStore::newFolder(const QString &model, const QDateTime &now) const
{
    const QDir dir(modelFolder(model));
    const QString base = now.toUTC().toString(timeFormat) + QLatin1Char('Z');
    QString name = base;
    // Tries "_01" up to "_99" and stops there, even when that name is taken too.
    for (int suffix = 1; dir.exists(name) && suffix < 100; ++suffix)
        name = base + QStringLiteral("_%1").arg(suffix, 2, 10, QLatin1Char('0'));
    // A newer name than any folder there, even when the clock went back.
    const QStringList existing = folders(model);
    if (!existing.isEmpty()) {
        const QString newest = QDir(existing.first()).dirName();
        // Example: the clock went back and the newest folder is "<T>Z_03": the new name becomes
        // "<T>Z_04"; a newest folder without a suffix gives "_01". The number is capped at 99.
        if (name <= newest) {
            const QString newestBase = newest.left(base.size());
            const int used = newest.size() > base.size() ? newest.mid(base.size() + 1).toInt() : 0;
            name = newestBase + QStringLiteral("_%1").arg(qMin(used + 1, 99), 2, 10, QLatin1Char('0'));
        }
    }
    return dir.filePath(name);
}

QString UndoStore::prune(const QString &model, int kept) const
{
    const QStringList all = folders(model);
    // At least one folder stays even when KEPT is zero or negative; removal stops at the first
    // failure, so older folders after it stay.
    for (int index = qMax(kept, 1); index < all.size(); ++index) {
        QDir folder(all.at(index));
        if (!folder.removeRecursively())
            return QCoreApplication::translate("UndoStore", "Could not remove the old undo folder %1.")
                .arg(QDir::toNativeSeparators(all.at(index)));
    }
    return {};
}

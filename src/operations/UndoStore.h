#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The undo folders on disk: ROOT/<model>/<date-time>/, one per write, each
// saved by PedalFilesFolder (files first, manifest last). Folder names are the
// UTC time of the write, so they sort by time; two writes in the same
// millisecond get a numbered suffix instead of sharing a folder. Pure file
// system work: the root is passed in (the program's is defaultRoot()).
class UndoStore
{
public:
    static constexpr int defaultKept = 10;

    explicit UndoStore(const QString &root);

    // <Documents>/Stompvault/undo.
    static QString defaultRoot();

    QString root() const { return m_root; }
    // ROOT/<model>, the model's name made safe as a folder name.
    QString modelFolder(const QString &model) const;
    // The model's undo folders (full paths), newest first; only names this store makes.
    QStringList folders(const QString &model) const;
    // The newest complete folder (one with a manifest); empty when there is none.
    QString latest(const QString &model) const;
    // A path for a new folder made at NOW that no folder of the model has; not created.
    QString newFolder(const QString &model, const QDateTime &now) const;
    // Removes all but the KEPT newest folders of the model (at least one stays).
    // Empty on success, otherwise which folder could not be removed.
    QString prune(const QString &model, int kept) const;

    // Whether NAME is a folder name this store makes.
    static bool isFolderName(const QString &name);

private:
    QString m_root;
};

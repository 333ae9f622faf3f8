#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

// Puts the files of one effect, as read from a pedal, into the user's effect
// folder without ever replacing a file that is there. An effect whose files the
// folder (or any of its subfolders) already holds with the same bytes is left
// alone; one whose names are taken by other bytes goes, whole, into a subfolder
// of its own (asideName, made when first needed), so that the effect file and its
// companions stay side by side. Each file is written to a temporary file and
// renamed into place, so no half-written file is ever left. Names are compared
// without regard to case, as the pedal and some file systems do.
class EffectFolderSaver
{
    Q_DECLARE_TR_FUNCTIONS(EffectFolderSaver)
public:
    struct File
    {
        QString name; // a checked pedal file name: no folders, no special characters
        QByteArray bytes;
    };
    enum class Outcome { Saved, AlreadyThere, SavedAside, Failed };
    struct Result
    {
        Outcome outcome = Outcome::Failed;
        QString folder; // where the effect's files are now
        QString error;  // when Failed: one sentence
    };

    // FOLDER: the user's effect folder, which exists. ASIDENAME: the name of the
    // subfolder for effects whose names the folder already uses for other bytes.
    EffectFolderSaver(const QString &folder, const QString &asideName);

    // FILES: the effect file first, then its companions. SIDEFILE: the description
    // written beside them where no file of its name is.
    Result save(const QVector<File> &files, const File &sideFile);

    // The subfolder, when an effect went there; empty otherwise.
    QString asideFolder() const { return m_aside; }

private:
    enum class Fit { Absent, Same, Different };
    Fit fitOf(const QDir &dir, const File &file) const;
    // The existing name in DIR that matches NAME without regard to case; empty when none.
    QString existingName(const QDir &dir, const QString &name) const;
    bool holdsAll(const QDir &dir, const QVector<File> &files) const;
    bool takes(const QDir &dir, const QVector<File> &files, const File &sideFile) const;
    // Writes the files DIR lacks; the error text, or empty.
    QString writeMissing(const QDir &dir, const QVector<File> &files, const File &sideFile);
    QString makeAsideFolder();

    QDir m_folder;
    QString m_asideName;
    QString m_aside;
    // Folders of the tree by the upper-case names of the files they hold.
    QHash<QString, QStringList> m_foldersByName;
};

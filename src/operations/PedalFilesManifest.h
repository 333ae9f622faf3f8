#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVector>

// What a folder of a pedal's files holds, as its "manifest.json" says: a backup
// of a whole pedal, or the files one write changed as they were before it (an
// undo folder). Every file the folder stores is named with its size and SHA-256,
// so that a folder that was changed or cut short is refused before anything of
// it goes to a pedal.
struct PedalFilesManifest
{
    static constexpr char fileName[] = "manifest.json";
    static constexpr char backupKind[] = "backup";
    static constexpr char undoKind[] = "undo";

    // What the recorded operation did (or was about to do) to the file.
    enum class Change {
        Kept,     // the file as it was; a backup's every file
        Added,    // not on the pedal before: undoing it deletes it (the folder stores no bytes)
        Deleted,  // stored as it was
        Replaced  // stored as it was
    };
    struct File
    {
        QString name;
        // Of the bytes the folder stores; of the bytes written for an added file.
        qint64 size = 0;
        QString sha256;
        Change change = Change::Kept;
        // Whether the folder holds the file's bytes (every change but Added).
        bool stored() const { return change != Change::Added; }
    };

    QString kind = QString::fromLatin1(backupKind);
    QString model;
    QString firmware;
    // Read from the simulated pedal: its files never go to another pedal.
    bool fromSimulator = false;
    QDateTime created;
    QVector<File> files;

    const File *find(const QString &name) const;

    QByteArray toJson() const;
    // Empty when JSON is a manifest this program can use (known kind and changes,
    // every name one the pedal may hold, no name twice); otherwise why not.
    static QString fromJson(const QByteArray &json, PedalFilesManifest *manifest);

    static QString sha256Hex(const QByteArray &bytes);
    static QString changeName(Change change);
};

#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QVector>

// What the generation-2 import found on the pedal besides the library effects
// it marked: whether the pedal's effect list could be trusted, list entries
// whose files are gone, and the effect files it left on the pedal because the
// program could not put them back itself (the user may delete them).
struct ImportFindings
{
    struct PedalFile
    {
        QString name;
        quint32 pages = 0;
    };
    // An in-use entry of the pedal's list for a kept file: the next lists name it
    // again with the same bytes, in the group of the same type number.
    struct ForeignEntry
    {
        QString name;
        QByteArray record;
        quint8 groupKey = 0;
    };

    bool listTrusted = true;
    // The pedal held no effect list at all (then the list is not trusted either).
    bool listMissing = false;
    // The pedal's effect list as the import read it, whole; empty when it was not read whole.
    QByteArray effectList;
    // Why the list was not trusted, for the debug log.
    QStringList listProblems;
    // In-use entries of the pedal's list that name a file the pedal does not hold.
    QStringList missingFiles;
    // Effect files kept on the pedal that the library does not know, in listing order.
    QVector<PedalFile> keptFiles;
    // The pedal's list entries for kept files, in list order. From a list that is
    // not trusted only its well-formed records count; a kept file without one is
    // not named by the lists the program writes (as it was not before).
    QVector<ForeignEntry> foreignEntries;

    // The pedal's list does not describe its files: the next write must write it anew.
    bool listNeedsRewrite() const { return !listTrusted || !missingFiles.isEmpty(); }

    quint32 keptPages() const
    {
        quint32 pages = 0;
        for (const PedalFile &file : keptFiles)
            pages += file.pages;
        return pages;
    }

    QStringList keptNames() const
    {
        QStringList names;
        for (const PedalFile &file : keptFiles)
            names << file.name;
        return names;
    }

    // For the user interface: "listTrusted", "listMissing", "missingFiles", "keptFiles"
    // (a list of maps with "name" and "pages"), "keptPages" and "listNeedsRewrite".
    QVariantMap toVariantMap() const
    {
        QVariantList files;
        for (const PedalFile &file : keptFiles)
            files.append(QVariantMap{{QStringLiteral("name"), file.name}, {QStringLiteral("pages"), file.pages}});
        return {{QStringLiteral("listTrusted"), listTrusted},
                {QStringLiteral("listMissing"), listMissing},
                {QStringLiteral("missingFiles"), missingFiles},
                {QStringLiteral("keptFiles"), files},
                {QStringLiteral("keptPages"), keptPages()},
                {QStringLiteral("listNeedsRewrite"), listNeedsRewrite()}};
    }
};

Q_DECLARE_METATYPE(ImportFindings)

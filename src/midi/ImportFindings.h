#pragma once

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

    bool listTrusted = true;
    // Why the list was not trusted, for the debug log.
    QStringList listProblems;
    // In-use entries of the pedal's list that name a file the pedal does not hold.
    QStringList missingFiles;
    // Effect files kept on the pedal that the library does not know, in listing order.
    QVector<PedalFile> keptFiles;

    // The pedal's list does not describe its files: the next write must write it anew.
    bool listNeedsRewrite() const { return !listTrusted || !missingFiles.isEmpty(); }

    quint32 keptPages() const
    {
        quint32 pages = 0;
        for (const PedalFile &file : keptFiles)
            pages += file.pages;
        return pages;
    }

    // For the user interface: "listTrusted", "missingFiles", "keptFiles" (a list of
    // maps with "name" and "pages"), "keptPages" and "listNeedsRewrite".
    QVariantMap toVariantMap() const
    {
        QVariantList files;
        for (const PedalFile &file : keptFiles)
            files.append(QVariantMap{{QStringLiteral("name"), file.name}, {QStringLiteral("pages"), file.pages}});
        return {{QStringLiteral("listTrusted"), listTrusted},
                {QStringLiteral("missingFiles"), missingFiles},
                {QStringLiteral("keptFiles"), files},
                {QStringLiteral("keptPages"), keptPages()},
                {QStringLiteral("listNeedsRewrite"), listNeedsRewrite()}};
    }
};

/*
 * Turns a comparison's changes into the sentences shown before a restore, and into a map holding
 * those changes and sentences. The local tr() translates in the "PreparedRestore" context.
 */
#include "operations/PreparedRestore.h"

#include <QCoreApplication>

namespace {
QString tr(const char *text)
{
    return QCoreApplication::translate("PreparedRestore", text);
}
}

QString PreparedRestore::summary(const PedalFilesSync::Changes &changes)
{
    if (!changes.any())
        return tr("The pedal already holds exactly the files of this backup; nothing needs to change.");
    // For example, with 2 deleted, 1 added and 0 replaced, this reads "Restoring will delete 2,
    // write 1 and replace 0 of the pedal's files".
    QString text = tr("Restoring will delete %1, write %2 and replace %3 of the pedal's files")
                       .arg(changes.deleted.size())
                       .arg(changes.added.size())
                       .arg(changes.replaced.size());
    if (changes.listChanged)
        text += tr(", and put back the backup's effect list");
    text += QLatin1Char('.');
    // The unchanged count leaves out the effect list, which only listChanged reports.
    text += QLatin1Char(' ') + tr("Already as in the backup: %1.").arg(changes.unchanged);
    return text;
}

QVariantMap PreparedRestore::toVariantMap() const
{
    return {{QStringLiteral("added"), changes.added},
            {QStringLiteral("replaced"), changes.replaced},
            {QStringLiteral("deleted"), changes.deleted},
            {QStringLiteral("unchanged"), changes.unchanged},
            {QStringLiteral("listChanged"), changes.listChanged},
            {QStringLiteral("summary"), summary(changes)}};
}

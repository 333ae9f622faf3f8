/*
 * Checks names before they are sent to the pedal and recognises the pedal's own files. check gives
 * the first rule that fails as a translated sentence, and isValid only tests whether that text is
 * empty.
 */
#include "library/PedalFileName.h"

#include <QCoreApplication>
#include <QStringList>

namespace PedalFileName {

namespace {

// Printable 7-bit characters that a short file name may hold; the dot only as the separator.
bool isNameCharacter(QChar c)
{
    const ushort u = c.unicode();
    // Rejects control characters, the space, DEL and everything from 0x80 up.
    if (u <= 0x20 || u >= 0x7F)
        return false;
    // The dot is on this list; check allows it separately, and only as the single separator.
    return !QStringLiteral("\"*+,./:;<=>?[\\]|").contains(c);
}

}

QString check(const QString &name)
{
    if (name.isEmpty())
        return QCoreApplication::translate("PedalFileName", "A file on the pedal needs a name.");
    if (name.size() > maxLength)
        return QCoreApplication::translate("PedalFileName", "The file name %1 is longer than the pedal's 12 characters.").arg(name);
    for (const QChar c : name) {
        if (c != QLatin1Char('.') && !isNameCharacter(c))
            return QCoreApplication::translate("PedalFileName", "The file name %1 holds a character the pedal cannot store "
                                                                 "(only letters, digits and simple signs without spaces).").arg(name);
    }
    const int dot = name.indexOf(QLatin1Char('.'));
    const int stem = dot < 0 ? name.size() : dot;
    const int suffix = dot < 0 ? 0 : name.size() - dot - 1;
    // A second dot anywhere fails through the count; ".ZDL" has an empty stem, "NAME." an empty
    // suffix and "ABCDEFGHI.Z" a nine-character stem.
    if (stem == 0 || stem > maxStemLength || (dot >= 0 && (suffix == 0 || suffix > maxSuffixLength))
        || name.count(QLatin1Char('.')) > 1)
        return QCoreApplication::translate("PedalFileName", "The file name %1 does not have the pedal's form NAME.EXT "
                  "(at most 8 characters, a dot and at most 3).").arg(name);
    return QString();
}

bool isValid(const QString &name)
{
    return check(name).isEmpty();
}

bool isPedalOwnedName(const QString &name)
{
    static const QStringList owned = {
        QString::fromLatin1(effectListZt2),
        QString::fromLatin1(effectListZdt),
        QString::fromLatin1(guardFile),
        QStringLiteral("B_OUT_EQ.BDL"), // output equalisers
        QStringLiteral("G_OUT_EQ.BDL"),
        QStringLiteral("CMN_DRV.ZDL"),  // code shared by several effects
        QStringLiteral("CMN_BASS.ZDL"),
    };
    // Spaces around the name are ignored here, though check does not ignore them.
    return owned.contains(name.trimmed(), Qt::CaseInsensitive);
}

}

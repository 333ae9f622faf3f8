/*
 * Holds the model lists and the small helpers shared by the two generation builders: name tests
 * and conversions, seeded version picking, hex formatting, page counting and type folder names.
 */
#include "LibraryHelpers.h"

#include "Library.h"

#include <algorithm>

namespace LibraryHelpers {

const QStringList gen1Models = {"MS-50G", "MS-60B", "MS-70CDR", "G1on", "G1Xon",
                                "B1on", "B1Xon", "G1on-AK", "G1Xon-K"};
const QStringList gen2Models = {"G1 Four", "G1X Four", "B1 Four", "B1X Four", "A1 Four",
                                "A1X Four", "G3n", "G3Xn", "B3n", "G5n"};
const QStringList fourModels = {"G1 Four", "G1X Four", "B1 Four", "B1X Four", "A1 Four", "A1X Four"};
const QStringList otherModels = {"G6", "G11", "H8", "R12", "R20", "B6", "G2 Four", "G2X Four"};
const QStringList otherGuitarModels = {"G6", "G11", "H8", "R12", "R20", "G2 Four", "G2X Four"};

bool isBassName(const QString &name)
{
    return name.startsWith(QLatin1String("Ba")) && !name.startsWith(QLatin1String("Bal"));
}

QString pictureName(const QString &name)
{
    QString result = name;
    return result.replace(QLatin1Char(' '), QLatin1Char('_'));
}

// k versions out of the ladder, newest first.
QStringList pickVersions(const QStringList &ladder, int k, Prng &prng)
{
    QVector<int> indexes;
    for (int i = 0; i < ladder.size(); ++i)
        indexes << i;
    // Shuffling all indexes and keeping the first k gives k distinct ladder positions when k is at
    // most the ladder size. Sorting descending turns the oldest-first ladder into newest first:
    // kept {1, 3} gives "1.20", "1.01" on the first-generation ladder.
    shuffle(indexes, prng);
    indexes.resize(k);
    std::sort(indexes.begin(), indexes.end(), std::greater<int>());
    QStringList result;
    for (int i : indexes)
        result << ladder.at(i);
    return result;
}

QString hex(quint32 value)
{
    // The value is zero-padded to eight digits, so 0x35 gives "0x00000035".
    return QStringLiteral("0x%1").arg(value, 8, 16, QLatin1Char('0'));
}

}

int pagesOf(int byteSize)
{
    // Ceiling division: 4090 bytes is one page, 4091 is two, and zero is none.
    return (byteSize + 4089) / 4090;
}

QString typeFolder(const QString &typeName)
{
    if (typeName == QLatin1String("Acoustic guitar"))
        return QStringLiteral("AG_Model");
    QString folder = typeName;
    return folder.replace(QLatin1Char(' '), QLatin1Char('_'));
}

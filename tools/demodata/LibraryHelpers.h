#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>
#include <utility>

#include "Prng.h"

// Pieces shared by the two generations' builders.
namespace LibraryHelpers {

extern const QStringList gen1Models;
extern const QStringList gen2Models;
extern const QStringList fourModels;
// Models that ship effects but that the program does not drive.
extern const QStringList otherModels;
extern const QStringList otherGuitarModels;

// Names of bass versions start with "Ba" ("Ba Boost", "BaFzSmile", "Bass OD").
bool isBassName(const QString &name);

// Derives a unique in-device stem of at most eight characters from an effect name.
class StemRegistry
{
public:
    explicit StemRegistry(bool blanksAsUnderscore) : m_underscore(blanksAsUnderscore) {}

    QString fromName(const QString &name)
    {
        QString stem;
        for (const QChar c : name.toUpper()) {
            if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
                stem += c;
            else if (c == QLatin1Char(' ') && m_underscore)
                stem += QLatin1Char('_');
        }
        return claim(stem.left(8));
    }

    QString claim(QString stem)
    {
        for (int n = 1; m_used.contains(stem); ++n)
            stem = stem.left(7) + QString::number(n % 10);
        m_used.insert(stem);
        return stem;
    }

private:
    bool m_underscore;
    QSet<QString> m_used;
};

// File name of an effect's picture: blanks become "_".
QString pictureName(const QString &name);

template <typename T>
void shuffle(QVector<T> &items, Prng &prng)
{
    for (int i = items.size() - 1; i > 0; --i)
        std::swap(items[i], items[prng.below(i + 1)]);
}

// k different versions out of the ladder, newest first.
QStringList pickVersions(const QStringList &ladder, int k, Prng &prng);

// "0x" and eight lower-case hexadecimal digits.
QString hex(quint32 value);

}

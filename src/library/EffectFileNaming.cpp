/*
 * Derives the names an effect file is shown and stored under from its file name, and formats index
 * numbers as hexadecimal text, working on text alone.
 */
#include "library/EffectFileNaming.h"

#include <QRegularExpression>
#include <QStringList>

namespace EffectFileNaming {

namespace {
constexpr int maxNameLength = 11;
constexpr int maxStemLength = 8;
}

QString displayName(const QString &fileName)
{
    // Everything before the first dot, so a name that starts with a dot gives an empty name.
    return fileName.section(QLatin1Char('.'), 0, 0).left(maxNameLength);
}

QString inDeviceFileName(const QString &fileName)
{
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    QString stem = dot < 0 ? fileName : fileName.left(dot);
    const QString extension = dot < 0 ? QString() : fileName.mid(dot + 1);

    // Version and shrinked-build suffixes, removed in this order.
    static const QRegularExpression suffixes[] = {
        QRegularExpression(QStringLiteral("-v\\d\\.\\d{2}")),
        QRegularExpression(QStringLiteral("-v\\d\\.\\d{2}_SH")),
        QRegularExpression(QStringLiteral("_\\d{3}")),
        QRegularExpression(QStringLiteral("-\\d\\.\\d{2}_SH")),
        QRegularExpression(QStringLiteral("-\\d\\.\\d{2}")),
    };
    // Each pattern removes every match anywhere in the stem, not only at its end;
    // "BASSDRV-1.10_SH" matches only the fourth pattern and becomes "BASSDRV".
    for (const QRegularExpression &suffix : suffixes)
        stem.remove(suffix);
    const int caret = stem.indexOf(QLatin1Char('^'));
    if (caret >= 0)
        stem.truncate(caret);
    stem.truncate(maxStemLength);

    QString name = stem.toUpper();
    if (dot >= 0)
        name += QLatin1Char('.') + extension.toUpper();
    return name;
}

QString hexText(quint32 value)
{
    // Zero-padded to eight digits: 255 gives "0x000000ff".
    return QStringLiteral("0x%1").arg(value, 8, 16, QLatin1Char('0'));
}

QString numberedName(const QString &name, int n)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot < 0 ? name : name.left(dot);
    const QString tail = QStringLiteral("~%1").arg(n);
    // The stem keeps 8 minus the tail's length: "~1" leaves 6 characters, "~10" leaves 5; the
    // extension follows with its dot and its case unchanged.
    return stem.left(qMax(0, maxStemLength - tail.size())) + tail + (dot < 0 ? QString() : name.mid(dot));
}

}

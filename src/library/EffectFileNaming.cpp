#include "EffectFileNaming.h"

#include <QRegularExpression>
#include <QStringList>

namespace EffectFileNaming {

namespace {
constexpr int maxNameLength = 11;
constexpr int maxStemLength = 8;
constexpr int maxExtensionLength = 3;
constexpr int maxPedalNameLength = 12;
}

QString displayName(const QString &fileName)
{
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
    return QStringLiteral("0x%1").arg(value, 8, 16, QLatin1Char('0'));
}

QString pedalNameProblem(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("the name is empty");
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return QStringLiteral("the name holds a character other than a printable 7-bit one (U+%1)")
                .arg(c.unicode(), 4, 16, QLatin1Char('0'));
    if (name.size() > maxPedalNameLength)
        return QStringLiteral("the name is longer than %1 characters").arg(maxPedalNameLength);
    const int dot = name.indexOf(QLatin1Char('.'));
    const int stemLength = dot < 0 ? name.size() : dot;
    const int extensionLength = dot < 0 ? 0 : name.size() - dot - 1;
    if (name.count(QLatin1Char('.')) > 1 || stemLength < 1 || stemLength > maxStemLength
        || (dot >= 0 && (extensionLength < 1 || extensionLength > maxExtensionLength)))
        return QStringLiteral("the name is not of the 8.3 form (up to 8 characters, a dot, up to 3 characters)");
    return QString();
}

bool isPedalOwnedName(const QString &name)
{
    static const QStringList owned{
        QStringLiteral("FLST_SEQ.ZT2"), QStringLiteral("FLST_SEQ.ZDT"), QStringLiteral("GUARDZDL.ZT2"),
        QStringLiteral("B_OUT_EQ.BDL"), QStringLiteral("G_OUT_EQ.BDL"), QStringLiteral("CMN_DRV.ZDL"),
        QStringLiteral("CMN_BASS.ZDL")};
    return owned.contains(name, Qt::CaseInsensitive);
}

QString numberedName(const QString &name, int n)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot < 0 ? name : name.left(dot);
    const QString tail = QStringLiteral("~%1").arg(n);
    return stem.left(qMax(0, maxStemLength - tail.size())) + tail + (dot < 0 ? QString() : name.mid(dot));
}

}

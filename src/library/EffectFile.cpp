/*
 * Builds EffectFile objects and formats effect indexes, for example 255 as 0x000000ff.
 */
#include "library/EffectFile.h"

EffectFile::EffectFile(QObject *parent)
    : BaseFile(parent)
{
}

QString EffectFile::hexText(quint32 effectIndex)
{
    return QStringLiteral("0x%1").arg(effectIndex, 8, 16, QLatin1Char('0'));
}

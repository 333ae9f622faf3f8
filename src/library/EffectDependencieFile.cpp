#include "library/EffectDependencieFile.h"

EffectDependencieFile::EffectDependencieFile(QObject *parent)
    : BaseFile(parent)
{
}

void EffectDependencieFile::setUsesCounter(quint32 usesCounter)
{
    if (m_usesCounter == usesCounter)
        return;
    m_usesCounter = usesCounter;
    emit usesCounterChanged();
}

/*
 * Constructs the BaseFile-derived dependency record and stores its use count through
 * Property::assign with usesCounterChanged.
 */
#include "library/EffectDependencieFile.h"

#include "base/PropertySetter.h"

EffectDependencieFile::EffectDependencieFile(QObject *parent)
    : BaseFile(parent)
{
}

void EffectDependencieFile::setUsesCounter(quint32 usesCounter)
{
    Property::assign(this, m_usesCounter, usesCounter, &EffectDependencieFile::usesCounterChanged);
}

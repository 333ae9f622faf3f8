/*
 * Constructs the BaseFile-derived shared-file record and stores its use count through
 * Property::assign with usesCounterChanged.
 */
#include "library/EffectDependencyFile.h"

#include "base/PropertySetter.h"

EffectDependencyFile::EffectDependencyFile(QObject *parent)
    : BaseFile(parent)
{
}

void EffectDependencyFile::setUsesCounter(quint32 usesCounter)
{
    Property::assign(this, m_usesCounter, usesCounter, &EffectDependencyFile::usesCounterChanged);
}

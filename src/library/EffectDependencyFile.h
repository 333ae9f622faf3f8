#pragma once

#include "library/BaseFile.h"

// A file that several effects need beside their own (for example "CMN_DRV.ZDL"),
// with the number of checked effects that use it.
class EffectDependencyFile : public BaseFile
{
    Q_OBJECT
public:
    explicit EffectDependencyFile(QObject *parent = nullptr);

    quint32 usesCounter() const { return m_usesCounter; }
    void setUsesCounter(quint32 usesCounter);

signals:
    void usesCounterChanged();

private:
    quint32 m_usesCounter = 0;
};

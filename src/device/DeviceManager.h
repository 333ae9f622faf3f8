#pragma once

#include <QObject>

// Placeholder interface; the device catalogue fills this class in.
class DeviceManager : public QObject
{
    Q_OBJECT
public:
    static DeviceManager *instance();
    // Effect generation of the catalogue record of a model; 0 when it has no record.
    quint8 effectGenerationOf(int number) const;
};

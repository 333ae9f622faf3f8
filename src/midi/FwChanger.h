#pragma once

#include "device/DeviceManager.h"
#include "midi/Midi.h"

#include <QObject>

// Changes the pedal's firmware to that of a related model, from the images the
// device catalogue names for that model.
class FwChanger : public QObject
{
    Q_OBJECT
public:
    explicit FwChanger(QObject *parent = nullptr);
    // The selected model and the catalogue, from the owner before the worker runs.
    void setContext(const MidiContext &context) { m_midi.setContext(context); }

public slots:
    void changeFirmware(DeviceManager::DeviceNumber targetDeviceNumber);

signals:
    void fwChangeProgress(QString message, float completionPercent);
    void fwChangeEnded(QString result);

private:
    const QString m_ok = Midi::ok;
    Midi m_midi;
};

#pragma once

#include "DeviceManager.h"
#include "Midi.h"

#include <QObject>

class QTimer;

// Notices pedals being plugged in and removed: every 1.5 s, on its own thread,
// identifies each "ZOOM" port pair, counts the units of each model and reports
// the models whose count went up or fell to zero.
class DeviceSearch : public QObject
{
    Q_OBJECT
public:
    DeviceSearch();

    // The timer period, in milliseconds of real time.
    static constexpr int interval = 1500;

public slots:
    void start();
    void stop();
    // One look at the ports (what the timer runs).
    void tick();

signals:
    void deviceConnected(DeviceManager::DeviceNumber deviceNumber);
    void deviceDisconected(DeviceManager::DeviceNumber deviceNumber);

private:
    Midi m_midi;
    QTimer *m_timer = nullptr;
    int m_previousCounts[DeviceManager::DeviceCount] = {};
    int m_currentCounts[DeviceManager::DeviceCount] = {};
};

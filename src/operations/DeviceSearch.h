#pragma once

#include "device/DeviceManager.h"
#include "device/PedalPortLock.h"
#include "midi/Midi.h"

#include <QHash>
#include <QObject>

#include <atomic>

class QTimer;

// Notices pedals being plugged in and removed: every 1.5 s, on its own thread,
// identifies each "ZOOM" port pair, counts the units of each model and reports
// the models whose count went up or fell to zero. For each model it chooses one
// unit, by its ports (the first found, kept while it stays connected): the one
// the pedal operations talk to.
//
// The search talks only to ports whose lock (PedalPortLocks) it holds: a port
// another program holds is left alone, and the lock of each chosen unit is kept
// until that unit goes or the search ends, so no other program talks to it meanwhile.
//
// A tick holds the pedal link (PedalLink) while its ports are open and is
// skipped while an operation holds it. When requestStop() is called (from any
// thread) or an operation waits for the link, a running tick ends after its
// current exchange, closes its ports and reports nothing, so the operation need
// not wait for a whole scan.
class DeviceSearch : public QObject
{
    Q_OBJECT
public:
    // LOCKFOLDER: where the port locks are kept (the user's runtime folder by default).
    explicit DeviceSearch(const QString &lockFolder = PedalPortLocks::defaultFolder());

    // The timer period, in milliseconds of real time.
    static constexpr int interval = 1500;

    // Thread-safe: no new tick starts and a running one ends early, until start().
    void requestStop();
    bool stopRequested() const { return m_stopRequested; }

public slots:
    void start();
    void stop();
    // One look at the ports (what the timer runs).
    void tick();

signals:
    void deviceConnected(DeviceManager::DeviceNumber deviceNumber);
    void deviceDisconected(DeviceManager::DeviceNumber deviceNumber);
    // The unit of a model that operations go to changed (empty ports: none left).
    void devicePortsChanged(DeviceManager::DeviceNumber deviceNumber, PedalPorts ports);

private:
    void chooseUnits(const QVector<Midi::FoundPedal> &found);

    Midi m_midi;
    QTimer *m_timer = nullptr;
    std::atomic<bool> m_stopRequested{false};
    // The scan in progress was cut short (search thread only).
    bool m_cutShort = false;
    int m_previousCounts[DeviceManager::DeviceCount] = {};
    int m_currentCounts[DeviceManager::DeviceCount] = {};
    QHash<int, PedalPorts> m_chosen;
    PedalPortLocks m_locks;
    // Keeps the locks of the chosen units only.
    void keepChosenLocks();
};

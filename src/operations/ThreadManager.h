#pragma once

#include <QObject>

class DeviceManager;
class DeviceSearch;
class QThread;

// The one door through which the user interface starts long work on the pedal:
// the device search on its own thread for the whole run, and each pedal
// operation as a worker on a thread of its own, waited for by the blocking
// invokables (see PedalOperation).
class ThreadManager : public QObject
{
    Q_OBJECT
public:
    static ThreadManager *instance();
    explicit ThreadManager(QObject *parent = nullptr);
    ~ThreadManager() override;

    // Starts (or restarts) the device search; never blocks.
    Q_INVOKABLE void startDeviceSearch();
    // Asks the device search to stop after the scan in progress; never blocks.
    Q_INVOKABLE void stopDeviceSearch();

signals:
    void startDeviceSearchThreadSignal();
    void stopDeviceSearchThreadSignal();

private:
    // Ends the search thread for good, after the scan in progress.
    void stopDeviceSearchThread();

    QThread *m_deviceSearchThread = nullptr;
    DeviceSearch *m_deviceSearch = nullptr;
    DeviceManager *m_deviceManager = nullptr;
};

#pragma once

#include <QObject>

class DeviceManager;
class DeviceSearch;
class EffectsReader;
class EffectsWriter;
class QThread;
class Updater;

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

    // Blocking: the normal-mode (or update-mode) write of the effect model to the pedal.
    Q_INVOKABLE QString writeEffects();
    // Blocking: marks in the effect model which effects the pedal carries.
    Q_INVOKABLE QString readInstalledEffects();

    // The update checker (see ThreadManagerUpdate.cpp); none of these blocks. A new check
    // discards an updater that still exists.
    Q_INVOKABLE void checkUpdate(bool isManualCheck);
    // Downloads the installer at AppGlobalVaribles.appUpdateUrl.
    Q_INVOKABLE void update();
    Q_INVOKABLE void cancelUpdate();
    Q_INVOKABLE void runSetup();
    // The current updater worker, if any.
    Updater *updater() const { return m_updater; }

signals:
    void startDeviceSearchThreadSignal();
    void stopDeviceSearchThreadSignal();

    void writeEffectsSignal();
    void writeEffectsEndedSignal();
    void writeProgressSignal(QString message, float completionPercent);
    void writeDoubleProgressSignal(QString messageTop, float completionPercentTop, QString messageBottom,
                                   float completionPercentBottom);
    void readEffectsSignal();
    void readEffectsEndedSignal();
    void readProgressSignal(QString message, float completionPercent);

    void startCheckUpdateSignal(bool isManualCheck);
    void checkingResultSignal(QString checkingResult, QString url);
    void startUpdateSignal(QString url);
    void cancelUpdateSignal();
    void endUpdateSignal(QString result);
    void runSetupSignal();
    void updateDownloadProgress(qlonglong bytesReceived, qlonglong bytesTotal);
    void updateError(QString errorMessage);

private:
    // Ends the search thread for good, after the scan in progress.
    void stopDeviceSearchThread();

    // Creates the updater and its thread, wired for every updater request, unless they exist.
    void ensureUpdater();
    // Deletes the updater, stops and deletes its thread.
    void releaseUpdater();

    QThread *m_deviceSearchThread = nullptr;
    DeviceSearch *m_deviceSearch = nullptr;
    DeviceManager *m_deviceManager = nullptr;
    QThread *m_effectsWriterThread = nullptr;
    EffectsWriter *m_effectsWriter = nullptr;
    QThread *m_updaterThread = nullptr;
    Updater *m_updater = nullptr;
    // Tells the current updater's reports from those of one already discarded.
    quint64 m_updaterSerial = 0;
    QThread *m_effectsReaderThread = nullptr;
    EffectsReader *m_effectsReader = nullptr;
};

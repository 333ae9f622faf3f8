#include "operations/ThreadManager.h"

#include "base/SettingsStore.h"
#include "device/DeviceManager.h"
#include "device/PedalSelection.h"
#include "models/LibraryOptions.h"
#include "operations/DeviceSearch.h"
#include "operations/OperationProgress.h"

#include <QCoreApplication>
#include <QThread>

ThreadManager *ThreadManager::instance()
{
    static ThreadManager *const object = [] {
        auto *manager = new ThreadManager();
        // The instance lives to the end of the process, but no scan may run while
        // the application object and the program's statics are torn down.
        qAddPostRoutine([] {
            instance()->stopDeviceSearchThread();
            instance()->releaseUpdater();
        });
        return manager;
    }();
    return object;
}

ThreadManager::ThreadManager(QObject *parent)
    : QObject(parent), m_deviceManager(DeviceManager::instance()), m_selection(PedalSelection::program()),
      m_libraryOptions(LibraryOptions::program()), m_settings(SettingsStore::program()),
      m_progress(new OperationProgress(this))
{
    qRegisterMetaType<DeviceManager::DeviceNumber>();
    // Workers report from their own threads: the reports reach the progress queued, in order.
    for (auto progressSignal : {&ThreadManager::readProgressSignal, &ThreadManager::writeProgressSignal,
                                &ThreadManager::fwChangeProgressSignal, &ThreadManager::writeFsProgressSignal,
                                &ThreadManager::writeFwProgressSignal})
        connect(this, progressSignal, m_progress, &OperationProgress::report);
    connect(this, &ThreadManager::writeDoubleProgressSignal, m_progress, &OperationProgress::reportSteps);
    // Whether the selected pedal has a write to undo follows the model and its mode.
    connect(m_selection, &PedalSelection::deviceIndexChanged, this, &ThreadManager::refreshUndoAvailable);
    connect(m_selection, &PedalSelection::normalModeChanged, this, &ThreadManager::refreshUndoAvailable);
    connect(m_deviceManager, &DeviceManager::currentDeviceNameChanged, this, &ThreadManager::refreshUndoAvailable);
    connect(m_deviceManager, &DeviceManager::deviceListChanged, this, &ThreadManager::refreshUndoAvailable);
    connect(m_deviceManager, &DeviceManager::currentDeviceEffectGenerationChanged, this,
            &ThreadManager::refreshUndoAvailable);
    // The pedal's list is known only for the pedal it was read from, as long as the program alone changed it.
    const auto forgetList = [this] { setKnownEffectList({}); };
    connect(m_selection, &PedalSelection::deviceIndexChanged, this, forgetList);
    connect(m_selection, &PedalSelection::normalModeChanged, this, forgetList);
    connect(m_deviceManager, &DeviceManager::deviceListChanged, this, forgetList);
    connect(m_deviceManager, &DeviceManager::currentDevicePortNameChanged, this, forgetList);
}

ThreadManager::~ThreadManager()
{
    stopDeviceSearchThread();
    releaseUpdater();
    releaseExperimentalLink();
}

void ThreadManager::stopDeviceSearchThread()
{
    if (!m_deviceSearchThread)
        return;
    if (m_deviceSearch)
        m_deviceSearch->deleteLater();
    m_deviceSearch = nullptr;
    m_deviceSearchThread->quit();
    m_deviceSearchThread->wait();
    delete m_deviceSearchThread;
    m_deviceSearchThread = nullptr;
}

void ThreadManager::startDeviceSearch()
{
    if (!m_deviceSearchThread)
        m_deviceSearchThread = new QThread();
    if (!m_deviceSearch) {
        m_deviceSearch = new DeviceSearch();
        connect(this, &ThreadManager::startDeviceSearchThreadSignal, m_deviceSearch, &DeviceSearch::start);
        connect(this, &ThreadManager::stopDeviceSearchThreadSignal, m_deviceSearch, &DeviceSearch::stop);
        connect(m_deviceSearch, &DeviceSearch::deviceConnected, m_deviceManager, &DeviceManager::deviceConnected,
                Qt::QueuedConnection);
        connect(m_deviceSearch, &DeviceSearch::deviceDisconected, m_deviceManager,
                &DeviceManager::deviceDisconnected, Qt::QueuedConnection);
        connect(m_deviceSearch, &DeviceSearch::devicePortsChanged, m_deviceManager, &DeviceManager::setDevicePorts,
                Qt::QueuedConnection);
        m_deviceSearch->moveToThread(m_deviceSearchThread);
    }
    m_deviceSearchThread->start();
    emit startDeviceSearchThreadSignal();
}

void ThreadManager::stopDeviceSearch()
{
    // Reaches a running tick at once (it ends after its current exchange); the
    // signal stops the timer once the tick is over. The operation that follows
    // waits for the pedal link, which the tick gives back when its ports are closed.
    if (m_deviceSearch)
        m_deviceSearch->requestStop();
    emit stopDeviceSearchThreadSignal();
}

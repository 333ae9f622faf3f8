// The update-checker part of ThreadManager: one Updater in a thread of its own per
// check or download, discarded as soon as it has reported its end.
#include "operations/ThreadManager.h"

#include "update/Updater.h"

#include <QThread>

void ThreadManager::ensureUpdater()
{
    // The thread is made here but not started; each caller starts it after this returns.
    if (!m_updaterThread)
        m_updaterThread = new QThread();
    // An updater that still exists, such as one left by a check that has not reported its end, is
    // reused as it is, so its connections are never made twice.
    if (m_updater)
        return;

    m_updater = new Updater(m_updaterConfigSource ? m_updaterConfigSource() : Updater::Config());
    // Each new updater gets a fresh serial, and releaseUpdater raises it again, so once an updater
    // is released its handlers all find current() false.
    const quint64 serial = ++m_updaterSerial;
    // The handlers run on this object's thread; reports of an updater already discarded
    // (still queued when a new check replaced it) are dropped.
    const auto current = [this, serial] { return serial == m_updaterSerial; };

    // These slots run on the updater's thread once it has been moved at the end of this method, so
    // each request reaches the updater as a queued call.
    connect(this, &ThreadManager::startCheckUpdateSignal, m_updater, &Updater::check);
    connect(this, &ThreadManager::startUpdateSignal, m_updater, &Updater::update);
    connect(this, &ThreadManager::cancelUpdateSignal, m_updater, &Updater::cancelUpdate);
    connect(this, &ThreadManager::runSetupSignal, m_updater, &Updater::runSetup);

    connect(m_updater, &Updater::checkError, this, [this, current](const QString &errorMessage) {
        if (current())
            emit checkErrorSignal(errorMessage);
    });
    connect(m_updater, &Updater::installerHashFound, this, [this, current](const QString &sha256) {
        if (current())
            emit installerHashFound(sha256);
    });
    connect(m_updater, &Updater::newVersionFound, this, [this, current](const QString &versionFull, int versionBuild) {
        if (current())
            emit newVersionFound(versionFull, versionBuild);
    });
    connect(m_updater, &Updater::releaseNotesFound, this, [this, current](const QString &notes) {
        if (current())
            emit releaseNotesFound(notes);
    });
    connect(m_updater, &Updater::checkingResultSignal, this,
            [this, current](const QString &checkingResult, const QString &url) {
                if (!current())
                    return;
                // The updater is released before the result is passed on, so a handler that then
                // calls update() gets a fresh updater and thread.
                releaseUpdater();
                emit checkingResultSignal(checkingResult, url);
            });
    connect(m_updater, &Updater::endUpdateSignal, this, [this, current](const QString &result) {
        if (!current())
            return;
        releaseUpdater();
        emit endUpdateSignal(result);
    });
    connect(m_updater, &Updater::updateError, this, [this, current](const QString &errorMessage) {
        if (!current())
            return;
        releaseUpdater();
        emit updateError(errorMessage);
    });
    // The end of a setup run is not passed on; it only releases the updater.
    connect(m_updater, &Updater::endRunSetupSignal, this, [this, current] {
        if (current())
            releaseUpdater();
    });
    connect(m_updater, &Updater::updateDownloadProgress, this,
            [this, current](qint64 bytesReceived, qint64 bytesTotal) {
                if (current())
                    emit updateDownloadProgress(bytesReceived, bytesTotal);
            });

    // Moved last, after every connection has been made from this object's thread.
    m_updater->moveToThread(m_updaterThread);
}

void ThreadManager::releaseUpdater()
{
    // Raised first, so reports already queued from the updater being discarded are dropped when
    // they arrive.
    ++m_updaterSerial;
    if (m_updater) {
        // Deleted in its own thread when that thread's loop ends below.
        m_updater->deleteLater();
        m_updater = nullptr;
    }
    if (m_updaterThread) {
        m_updaterThread->quit();
        // Blocks the calling thread until the updater thread's loop has returned.
        m_updaterThread->wait();
        m_updaterThread->deleteLater();
        m_updaterThread = nullptr;
    }
}

void ThreadManager::checkUpdate(bool isManualCheck)
{
    // A check always starts from a fresh updater: one still at work is discarded first, together
    // with its pending reports.
    releaseUpdater();
    ensureUpdater();
    m_updaterThread->start();
    emit startCheckUpdateSignal(isManualCheck);
}

void ThreadManager::update()
{
    // Unlike a check, an update or a setup run reuses the updater a check left behind, if there is
    // one; starting a thread that already runs does nothing.
    ensureUpdater();
    m_updaterThread->start();
    emit startUpdateSignal(m_updateUrl);
}

void ThreadManager::cancelUpdate()
{
    // With no updater, nothing is connected to this signal and the request goes nowhere.
    emit cancelUpdateSignal();
}

void ThreadManager::runSetup()
{
    ensureUpdater();
    m_updaterThread->start();
    emit runSetupSignal();
}

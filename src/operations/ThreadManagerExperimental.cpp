// The experimental file access of ThreadManager: one long-lived worker, each
// request a blocking call with a fixed time-out.
#include "operations/ThreadManager.h"

#include "midi/Experimental.h"
#include "operations/LocalWait.h"
#include "midi/PedalLink.h"
#include "operations/PedalOperation.h"

#include "midi/MidiContext.h"

#include <QCoreApplication>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <memory>

namespace {
const QString ok = QStringLiteral("ok");

QString timeoutText()
{
    return QCoreApplication::translate("ThreadManager", "Timeout expired");
}
}

// Returns an empty string when the worker object exists and its thread exists and is running.
// Otherwise it returns a text naming the first missing piece, checked in that order. The callers
// pass that text back as their result and do not contact the worker.
QString ThreadManager::experimentalUnavailable() const
{
    if (!m_experimental)
        return QStringLiteral("experimental is nullptr");
    if (!m_experimentalThread)
        return QStringLiteral("m_experimentalThread is nullptr");
    if (!m_experimentalThread->isRunning())
        return QStringLiteral("m_experimentalThread is not running");
    return QString();
}

// Blocks in a LocalWait until the worker's completion signal hands its result to the finisher, or
// until timeoutMs passes and the finisher is given the time-out text instead. start runs inside
// the wait, so the request is sent only once the completion signal is connected.
template <typename Result, typename Completed, typename Start>
Result ThreadManager::experimentalCall(const Result &preset, Completed completedSignal, int timeoutMs, Start start)
{
    LocalWait<Result> wait(preset, timeoutMs);
    const std::function<void(const Result &)> finish = wait.finisher();
    const QMetaObject::Connection connection =
        connect(m_experimental, completedSignal, this, [finish](const Result &result) { finish(result); });
    const Result result = wait.exec(start, [finish] { finish(Result(timeoutText())); });
    // Disconnected before returning, so a completion that arrives late cannot reach the finisher
    // of a wait that has already ended.
    disconnect(connection);
    return result;
}

// Works like experimentalCall, for requests that answer with a map. It does its own availability
// check, and both that failure and a time-out return the preset with only "result" replaced. The
// caller therefore always gets every key it preset, with defaults where nothing was read.
QVariantMap ThreadManager::experimentalMapCall(QVariantMap preset, void (Experimental::*completed)(QVariantMap),
                                               int timeoutMs, const std::function<void()> &start)
{
    const QString unavailable = experimentalUnavailable();
    if (!unavailable.isEmpty()) {
        preset.insert(QStringLiteral("result"), unavailable);
        return preset;
    }
    LocalWait<QVariantMap> wait(preset, timeoutMs);
    const std::function<void(const QVariantMap &)> finish = wait.finisher();
    const QMetaObject::Connection connection =
        connect(m_experimental, completed, this, [finish](const QVariantMap &result) { finish(result); });
    const QVariantMap result = wait.exec(start, [finish, preset] {
        QVariantMap timedOut = preset;
        timedOut.insert(QStringLiteral("result"), timeoutText());
        finish(timedOut);
    });
    disconnect(connection);
    return result;
}

QString ThreadManager::openMidiPortExperimental()
{
    // The pedal may change beyond what this program knows of its effect list.
    setKnownEffectList({});
    // Worker and thread are made only when neither exists. Each request signal is connected once
    // per worker, before the move, so later emits reach it across threads through its event loop.
    if (!m_experimental && !m_experimentalThread) {
        m_experimentalThread = new QThread();
        m_experimental = new Experimental();
        connect(this, &ThreadManager::openMidiPortExperimentalSignal, m_experimental, &Experimental::openMidiPort);
        connect(this, &ThreadManager::closeMidiPortExperimentalSignal, m_experimental, &Experimental::closeMidiPort);
        connect(this, &ThreadManager::getFsPageSizeExperimentalSignal, m_experimental, &Experimental::getFsPageSize);
        connect(this, &ThreadManager::getFileListExperimentalSignal, m_experimental, &Experimental::getFileList);
        connect(this, &ThreadManager::getFileInfoExperimentalSignal, m_experimental, &Experimental::getFileInfo);
        connect(this, &ThreadManager::downloadFileExperimentalSignal, m_experimental, &Experimental::downloadFile);
        connect(this, &ThreadManager::uploadFileExperimentalSignal, m_experimental, &Experimental::uploadFile);
        connect(this, &ThreadManager::deleteFileExperimentalSignal, m_experimental, &Experimental::deleteFile);
        m_experimental->moveToThread(m_experimentalThread);
        m_experimentalThread->start();
    }
    // Also catches the case where only one of the pair exists, which the block above does not
    // repair.
    const QString unavailable = experimentalUnavailable();
    if (!unavailable.isEmpty())
        return unavailable;
    // The ports stay open from here to closeMidiPortExperimental: the pedal link is held as long.
    if (!m_experimentalHoldsLink) {
        // The link is taken once and held until closeMidiPortExperimental. The flag stops a
        // repeated open from taking it twice. If the link is not free within the default wait, the
        // busy text is returned and no port is opened.
        if (!PedalLink::takeWhileEventsFlow(PedalOperation<Experimental>::defaultLinkWaitMs))
            return PedalOperation<Experimental>::busyText();
        m_experimentalHoldsLink = true;
    }
    // Queued before the open on the worker's thread: the model selected now.
    Experimental *worker = m_experimental;
    // The device context is read here on the caller's thread. The queued setContext is posted
    // before the open signal, so the worker has it when it opens the ports.
    const MidiContext context = MidiContext::selectedIn(*DeviceManager::instance());
    QMetaObject::invokeMethod(
        worker, [worker, context] { worker->setContext(context); }, Qt::QueuedConnection);
    const QString result = experimentalCall(ok, &Experimental::openMidiPortCompleted, 2000,
                                            [this] { emit openMidiPortExperimentalSignal(); });
    // A failed open gives the link back, so other pedal operations are not blocked by ports that
    // never opened.
    if (result != ok)
        releaseExperimentalLink();
    return result;
}

// Releases only while the flag says the link is held, so calling it again does nothing.
void ThreadManager::releaseExperimentalLink()
{
    if (!m_experimentalHoldsLink)
        return;
    m_experimentalHoldsLink = false;
    PedalLink::release();
}

QString ThreadManager::closeMidiPortExperimental()
{
    const QString unavailable = experimentalUnavailable();
    if (!unavailable.isEmpty())
        return unavailable;
    // A request still running (a pedal that never ends an answer) stops waiting
    // for the pedal at once; closing the ports needs no reply.
    m_experimentalThread->requestInterruption();
    const QString result = experimentalCall(ok, &Experimental::closeMidiPortCompleted, 2000,
                                            [this] { emit closeMidiPortExperimentalSignal(); });
    // Both pointers are cleared before the thread is stopped. experimentalUnavailable then reports
    // them missing, and the next open builds a fresh worker and thread.
    m_experimental->deleteLater();
    m_experimental = nullptr;
    QThread *thread = m_experimentalThread;
    m_experimentalThread = nullptr;
    thread->quit();
    // If the thread ends within the stop wait, it is deleted and the link is released here.
    if (thread->wait(ulong(PedalOperation<Experimental>::defaultStopWaitMs))) {
        delete thread;
        releaseExperimentalLink();
        return result;
    }
    // Left to end in the background; it gives the link back when it does.
    const bool heldLink = m_experimentalHoldsLink;
    m_experimentalHoldsLink = false;
    auto released = std::make_shared<std::atomic<bool>>(!heldLink);
    const auto releaseOnce = [released] {
        if (!released->exchange(true))
            PedalLink::release();
    };
    connect(thread, &QThread::finished, releaseOnce);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    // Covers a thread that finished before the connections were made, whose finished signal would
    // otherwise be missed.
    if (thread->isFinished()) {
        releaseOnce();
        thread->deleteLater();
    }
    return result;
}

QVariantMap ThreadManager::getFsPageSizeExperimental()
{
    // The -1 sizes are what the caller gets when nothing was read, whether the worker is
    // unavailable or the request times out.
    const QVariantMap preset{{QStringLiteral("result"), ok},
                             {QStringLiteral("message"), QString()},
                             {QStringLiteral("fsPageSize"), -1},
                             {QStringLiteral("freePageSize"), -1}};
    return experimentalMapCall(preset, &Experimental::getFsPageSizeExperimentalCompletedSignal, 2000,
                               [this] { emit getFsPageSizeExperimentalSignal(); });
}

QVariantMap ThreadManager::getFileListExperimental()
{
    const QVariantMap preset{{QStringLiteral("result"), ok},
                             {QStringLiteral("message"), QString()},
                             {QStringLiteral("fileList"), QStringList()},
                             {QStringLiteral("byteSizeList"), QStringList()},
                             {QStringLiteral("pageSizeList"), QStringList()}};
    // The file list gets 120000 ms, the longest wait of these requests; the other requests get
    // 2000 to 20000 ms.
    return experimentalMapCall(preset, &Experimental::getFileListExperimentalCompletedSignal, 120000,
                               [this] { emit getFileListExperimentalSignal(); });
}

QVariantMap ThreadManager::getFileInfoExperimental(QString fileName)
{
    const QVariantMap preset{{QStringLiteral("result"), ok},
                             {QStringLiteral("message"), QString()},
                             {QStringLiteral("fileExist"), false},
                             {QStringLiteral("byteSize"), -1},
                             {QStringLiteral("pageSize"), -1}};
    return experimentalMapCall(preset, &Experimental::getFileInfoExperimentalCompletedSignal, 2000,
                               [this, fileName] { emit getFileInfoExperimentalSignal(fileName); });
}

QString ThreadManager::downloadFileExperimental(QString fileName, QString folder)
{
    const QString unavailable = experimentalUnavailable();
    if (!unavailable.isEmpty())
        return unavailable;
    // The wait here is 10000 ms; an upload waits 20000 ms and a delete 2000 ms.
    return experimentalCall(ok, &Experimental::downloadFileExperimentalCompletedSignal, 10000,
                            [this, fileName, folder] { emit downloadFileExperimentalSignal(fileName, folder); });
}

QString ThreadManager::uploadFileExperimental(QString fileName)
{
    const QString unavailable = experimentalUnavailable();
    if (!unavailable.isEmpty())
        return unavailable;
    return experimentalCall(ok, &Experimental::uploadFileExperimentalCompletedSignal, 20000,
                            [this, fileName] { emit uploadFileExperimentalSignal(fileName); });
}

QString ThreadManager::deleteFileExperimental(QString fileName)
{
    const QString unavailable = experimentalUnavailable();
    if (!unavailable.isEmpty())
        return unavailable;
    return experimentalCall(ok, &Experimental::deleteFileExperimentalCompletedSignal, 2000,
                            [this, fileName] { emit deleteFileExperimentalSignal(fileName); });
}

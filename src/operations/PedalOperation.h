#pragma once

#include "operations/LocalWait.h"
#include "base/Logger.h"
#include "midi/PedalLink.h"
#include "midi/ReplyWait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QThread>
#include <QTimer>

#include <functional>

// One blocking pedal operation of ThreadManager: the worker and its thread are
// created for the call (when missing), the worker's slot is started by a queued
// signal, and the calling user-interface code waits in a local event loop for
// the worker's end signal. The time-out applies to the silence between two
// progress reports: every progress signal named with restartOn() starts it
// anew. On time-out the worker's end signal is emitted here with "Timeout
// expired" and the worker's thread is asked to stop (Midi then answers every
// wait at once, so the worker returns within one exchange).
//
// The operation holds the pedal link from before its worker starts until the
// worker's thread has ended, so it never talks to a pedal beside a tick of the
// device search or beside an earlier worker that is still winding down. Taking
// the link waits at most linkWaitMs; then the operation is refused unstarted.
//
// Afterwards the worker and thread are torn down. Every wait of the calling
// thread is bounded and keeps its event loop running: a worker that has not
// returned stopWaitMs after it was told to stop is left to end in the
// background; its thread and worker delete themselves when it does.
template <typename Worker>
class PedalOperation
{
public:
    using EndSignal = void (Worker::*)(QString);

    // How long an operation waits for the device search (or an earlier worker) to let go of the pedal.
    static constexpr int defaultLinkWaitMs = 5000;
    // How long the teardown waits for a worker to return once its end was reported.
    static constexpr int defaultStopWaitMs = 3000;

    PedalOperation(QObject *owner, QThread *&thread, Worker *&worker, EndSignal endSignal, int timeoutMs)
        : m_owner(owner), m_thread(thread), m_worker(worker), m_endSignal(endSignal),
          m_wait(QStringLiteral("ok"), timeoutMs)
    {
    }

    void setLinkWaitMs(int ms) { m_linkWaitMs = ms; }
    void setStopWaitMs(int ms) { m_stopWaitMs = ms; }

    // What the call returns when the pedal link could not be taken in time.
    static QString busyText()
    {
        return QCoreApplication::translate(
            "ThreadManager", "The pedal is still busy with an earlier task, so nothing was sent to it; wait a moment "
                             "and try again.");
    }

    // Creates the thread and the worker when they are missing. A new worker is
    // handed to wire(), which connects the owner's start signal to the worker's
    // slot and the worker's progress signals to the owner's, before the worker
    // moves to the thread.
    template <typename Wire>
    void prepare(Wire wire)
    {
        if (!m_thread)
            m_thread = new QThread();
        if (!m_worker) {
            m_worker = new Worker();
            wire(m_worker);
            m_worker->moveToThread(m_thread);
        }
    }

    // A worker signal that counts as progress.
    template <typename... Args>
    void restartOn(void (Worker::*progressSignal)(Args...))
    {
        const std::function<void()> restart = m_wait.restarter();
        m_connections << QObject::connect(m_worker, progressSignal, m_owner, [restart](Args...) { restart(); });
    }

    // Takes the pedal link, starts the thread, calls start (which emits the
    // owner's start signal), waits and tears down. Returns the worker's end text,
    // "Timeout expired" or busyText().
    QString run(const std::function<void()> &start)
    {
        if (!takeLink()) {
            Logger::instance()->log(QStringLiteral("operation refused: the pedal link is still held"));
            discardUnstarted();
            return busyText();
        }
        // Whatever pace an earlier operation fell back to, this one starts at the chosen speed.
        ReplyWait::beginOperation();
        // The worker's thread gives the link back when it really ends, however late.
        QObject::connect(m_thread, &QThread::finished, [] { PedalLink::release(); });

        const std::function<void(const QString &)> finish = m_wait.finisher();
        m_connections << QObject::connect(m_worker, m_endSignal, m_owner,
                                          [finish](const QString &result) { finish(result); });
        Worker *worker = m_worker;
        QThread *thread = m_thread;
        const EndSignal endSignal = m_endSignal;
        const QString result = m_wait.exec(
            [thread, &start] {
                thread->start();
                start();
            },
            [worker, thread, endSignal] {
                // Emitted from here; the worker's own end signal, should it come
                // later, is no longer listened to.
                (worker->*endSignal)(QCoreApplication::translate("ThreadManager", "Timeout expired"));
                thread->requestInterruption();
            });
        tearDown();
        return result;
    }

private:
    bool takeLink() const
    {
        if (PedalLink::tryTake())
            return true;
        Logger::instance()->log(QStringLiteral("waiting for the device search to let go of the pedal"));
        return PedalLink::takeWhileEventsFlow(m_linkWaitMs);
    }

    // A refused operation: its thread never ran, so both go at once.
    void discardUnstarted()
    {
        for (const QMetaObject::Connection &connection : qAsConst(m_connections))
            QObject::disconnect(connection);
        delete m_worker;
        m_worker = nullptr;
        delete m_thread;
        m_thread = nullptr;
    }

    void tearDown()
    {
        for (const QMetaObject::Connection &connection : qAsConst(m_connections))
            QObject::disconnect(connection);
        // Progress forwarding and every other link from the worker to the owner.
        QObject::disconnect(m_worker, nullptr, m_owner, nullptr);
        // Deleted on its own thread once the slot has returned (at the latest when the thread ends).
        m_worker->deleteLater();
        m_worker = nullptr;
        QThread *thread = m_thread;
        m_thread = nullptr;
        thread->quit();
        if (!waitForEnd(thread)) {
            Logger::instance()->log(QStringLiteral("the worker did not stop in time; it ends in the background"));
            thread->requestInterruption();
            QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
            // It may have ended between the wait and the line above.
            if (thread->isFinished())
                thread->deleteLater();
            return;
        }
        thread->deleteLater();
    }

    // Waits at most m_stopWaitMs for the thread to end, with events flowing.
    bool waitForEnd(QThread *thread) const
    {
        if (thread->wait(0))
            return true;
        QEventLoop loop;
        QTimer bound;
        bound.setSingleShot(true);
        QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
        QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
        bound.start(m_stopWaitMs);
        if (!thread->isFinished())
            loop.exec();
        // finished is emitted just before the thread really ends (the worker is
        // deleted in between): a short bounded wait covers that gap.
        return thread->isFinished() && thread->wait(ulong(m_stopWaitMs));
    }

    QObject *m_owner;
    QThread *&m_thread;
    Worker *&m_worker;
    EndSignal m_endSignal;
    LocalWait<QString> m_wait;
    QList<QMetaObject::Connection> m_connections;
    int m_linkWaitMs = defaultLinkWaitMs;
    int m_stopWaitMs = defaultStopWaitMs;
};

#pragma once

#include "LocalWait.h"

#include <QCoreApplication>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QThread>

#include <functional>

// One blocking pedal operation of ThreadManager: the worker and its thread are
// created for the call (when missing), the worker's slot is started by a queued
// signal, and the calling user-interface code waits in a local event loop for
// the worker's end signal. The time-out applies to the silence between two
// progress reports: every progress signal named with restartOn() starts it
// anew. On time-out the worker's end signal is emitted here with "Timeout
// expired". Afterwards the worker and thread are torn down, waiting for the
// worker's slot to return, before the result is handed back.
template <typename Worker>
class PedalOperation
{
public:
    using EndSignal = void (Worker::*)(QString);

    PedalOperation(QObject *owner, QThread *&thread, Worker *&worker, EndSignal endSignal, int timeoutMs)
        : m_owner(owner), m_thread(thread), m_worker(worker), m_endSignal(endSignal),
          m_wait(QStringLiteral("ok"), timeoutMs)
    {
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

    // Starts the thread, calls start (which emits the owner's start signal), waits
    // and tears down. Returns the worker's end text or "Timeout expired".
    QString run(const std::function<void()> &start)
    {
        const std::function<void(const QString &)> finish = m_wait.finisher();
        m_connections << QObject::connect(m_worker, m_endSignal, m_owner,
                                          [finish](const QString &result) { finish(result); });
        Worker *worker = m_worker;
        const EndSignal endSignal = m_endSignal;
        const QString result = m_wait.exec(
            [this, &start] {
                m_thread->start();
                start();
            },
            [worker, endSignal] {
                // Emitted from here; the worker's own end signal, should it come
                // later, is no longer listened to.
                (worker->*endSignal)(QCoreApplication::translate("ThreadManager", "Timeout expired"));
            });
        tearDown();
        return result;
    }

private:
    void tearDown()
    {
        for (const QMetaObject::Connection &connection : qAsConst(m_connections))
            QObject::disconnect(connection);
        // Progress forwarding and every other link from the worker to the owner.
        QObject::disconnect(m_worker, nullptr, m_owner, nullptr);
        m_worker->deleteLater();
        m_worker = nullptr;
        m_thread->quit();
        m_thread->wait();
        m_thread->deleteLater();
        m_thread = nullptr;
    }

    QObject *m_owner;
    QThread *&m_thread;
    Worker *&m_worker;
    EndSignal m_endSignal;
    LocalWait<QString> m_wait;
    QList<QMetaObject::Connection> m_connections;
};

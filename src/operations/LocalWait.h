#pragma once

#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

// The user-interface side of a blocking call: runs a local event loop (so the
// window keeps painting and progress keeps flowing) until a result is handed in
// or a single-shot timer runs out. The handlers it gives out stay safe to call
// after the wait has returned: a late result is then simply dropped.
template <typename Result>
class LocalWait
{
public:
    LocalWait(const Result &preset, int timeoutMs) : m_state(std::make_shared<State>())
    {
        m_state->result = preset;
        m_timeoutMs = timeoutMs;
    }

    // Stores a result and ends the wait.
    std::function<void(const Result &)> finisher() const
    {
        const std::shared_ptr<State> state = m_state;
        return [state](const Result &result) {
            if (state->done)
                return;
            state->result = result;
            state->done = true;
            if (state->loop)
                state->loop->quit();
        };
    }

    // Starts the time-out again from its full length.
    std::function<void()> restarter() const
    {
        const std::shared_ptr<State> state = m_state;
        return [state] {
            if (!state->done && state->timer)
                state->timer->start();
        };
    }

    // Calls start, then waits. When the timer runs out, onTimeout runs (it may hand
    // in a result through the finisher); the wait ends either way.
    Result exec(const std::function<void()> &start, const std::function<void()> &onTimeout)
    {
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        timer.setInterval(m_timeoutMs);
        m_state->loop = &loop;
        m_state->timer = &timer;
        QObject::connect(&timer, &QTimer::timeout, &loop, [this, &loop, onTimeout] {
            if (m_state->done)
                return;
            onTimeout();
            m_state->done = true;
            loop.quit();
        });
        start();
        if (!m_state->done) {
            timer.start();
            loop.exec();
        }
        m_state->loop = nullptr;
        m_state->timer = nullptr;
        m_state->done = true;
        return m_state->result;
    }

private:
    struct State
    {
        Result result;
        bool done = false;
        QPointer<QEventLoop> loop;
        QPointer<QTimer> timer;
    };
    std::shared_ptr<State> m_state;
    int m_timeoutMs = 0;
};

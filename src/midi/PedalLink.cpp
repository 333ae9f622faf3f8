/*
 * A process-wide semaphore holding one token decides who holds the pedal link. Callers waiting in
 * takeWhileEventsFlow are counted, so the holder can see that someone wants it.
 */
#include "midi/PedalLink.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QSemaphore>
#include <QTimer>

#include <atomic>

namespace {
std::atomic<int> waiting{0};

QSemaphore &token()
{
    static QSemaphore semaphore(1);
    return semaphore;
}
}

namespace PedalLink {

bool tryTake()
{
    return token().tryAcquire();
}

// The token is tried at once, then again every 10 ms inside a local event loop. The timeout is
// checked only at those polls, so a timeout of 0 still makes one more try after 10 ms.
bool takeWhileEventsFlow(int timeoutMs)
{
    if (tryTake())
        return true;
    ++waiting;
    QEventLoop loop;
    QTimer poll;
    QElapsedTimer clock;
    clock.start();
    bool taken = false;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        taken = tryTake();
        if (taken || clock.elapsed() >= timeoutMs)
            loop.quit();
    });
    poll.start(10);
    loop.exec();
    // The count drops whether or not the token was taken, so isWanted turns false once nobody
    // waits.
    --waiting;
    return taken;
}

bool isWanted()
{
    return waiting > 0;
}

void release()
{
    // A second release would let two holders in; the token never grows above one.
    if (token().available() == 0)
        token().release();
}

bool isTaken()
{
    return token().available() == 0;
}

}

#include "PedalLink.h"

#include <QSemaphore>

namespace {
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

bool take(int timeoutMs)
{
    return token().tryAcquire(1, timeoutMs);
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

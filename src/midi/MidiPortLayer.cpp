/*
 * Keeps one backend factory for the whole process behind a mutex, and builds each new port layer
 * from it, or an RtMidi layer when none is set. It also wraps backend error text in MidiPortError
 * and gives the polling form of waitForMessage that layers use unless they override it.
 */
#include "midi/MidiPortLayer.h"

#include "midi/RtMidiPortLayer.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QThread>

namespace {
QMutex factoryMutex;
MidiPortLayer::Factory &installedFactory()
{
    static MidiPortLayer::Factory factory;
    return factory;
}
}

MidiPortError::MidiPortError(const QString &message) : std::runtime_error(message.toStdString())
{
}

void MidiPortLayer::setFactory(Factory factory)
{
    QMutexLocker lock(&factoryMutex);
    // The old factory is swapped out under the lock, so create never reads a half-assigned
    // std::function.
    installedFactory() = std::move(factory);
}

std::unique_ptr<MidiPortLayer> MidiPortLayer::create()
{
    Factory factory;
    {
        QMutexLocker lock(&factoryMutex);
        // The factory is copied under the lock and called after the lock is released. A slow
        // factory therefore never holds the mutex, and a setFactory call made at the same time
        // cannot change the factory during the call.
        factory = installedFactory();
    }
    if (factory)
        return factory();
    return std::make_unique<RtMidiPortLayer>();
}

bool MidiPortLayer::waitForMessage(MidiMessage &message, int timeoutMs)
{
    // A negative timeout counts as zero. The queue is then checked exactly once before the
    // deadline has passed and false is returned.
    const QDeadlineTimer deadline(std::max(0, timeoutMs));
    for (;;) {
        if (takeMessage(message))
            return true;
        if (deadline.hasExpired())
            return false;
        // Polls once a millisecond, so a reply is seen at most about a millisecond after it is
        // queued.
        QThread::msleep(1);
    }
}

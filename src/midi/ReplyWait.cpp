/*
 * Implements a link's waiting rule over a ReplyQueue: wait chooses the paced or the woken wait
 * from speed(). speed() is Compatible when the user chose it or when this link fell back during
 * the current operation. The chosen speed and an operation counter are process-wide atomics. Each
 * link records the counter value at its fall-back, so beginOperation, by advancing the counter,
 * lifts every earlier fall-back without touching any link.
 */
#include "midi/ReplyWait.h"

#include "base/Logger.h"
#include "midi/MidiPortLayer.h"
#include "midi/MidiTiming.h"

#include <QDeadlineTimer>
#include <QThread>

#include <algorithm>
#include <atomic>

namespace {
std::atomic<TransferSpeed> g_chosen{TransferSpeed::Fast};
std::atomic<int> g_operation{0};

void log(const QString &message)
{
    Logger::instance()->log(message);
}
}

namespace TransferSpeeds {

QString name(TransferSpeed speed)
{
    return speed == TransferSpeed::Compatible ? QStringLiteral("Compatible") : QStringLiteral("Fast");
}

TransferSpeed fromName(const QString &name)
{
    return name == QLatin1String("Compatible") ? TransferSpeed::Compatible : TransferSpeed::Fast;
}

}

void ReplyWait::setChosenSpeed(TransferSpeed speed)
{
    g_chosen = speed;
}

TransferSpeed ReplyWait::chosenSpeed()
{
    return g_chosen;
}

void ReplyWait::beginOperation()
{
    ++g_operation;
}

ReplyWait::ReplyWait(int takes, int pollMs) : m_takes(takes), m_pollMs(pollMs)
{
}

TransferSpeed ReplyWait::speed() const
{
    // m_fellBackIn starts at -1 while the counter starts at 0 and only grows, so a fresh link
    // never matches.
    if (g_chosen == TransferSpeed::Compatible || m_fellBackIn == g_operation)
        return TransferSpeed::Compatible;
    return TransferSpeed::Fast;
}

bool ReplyWait::wait(ReplyQueue &queue, MidiMessage &reply, int firstPauseMs,
                     const std::function<bool()> &stopRequested)
{
    if (speed() == TransferSpeed::Compatible)
        return waitPaced(queue, reply, firstPauseMs, stopRequested);
    return waitWoken(queue, reply, firstPauseMs, stopRequested);
}

void ReplyWait::badReply()
{
    // A bad reply while already Compatible changes nothing.
    if (speed() == TransferSpeed::Fast)
        fallBack(QStringLiteral("a malformed reply"));
}

void ReplyWait::fallBack(const QString &why)
{
    m_fellBackIn = g_operation;
    log(QStringLiteral("Transfer speed: %1 while fast; the rest of this operation waits at the compatible pace")
            .arg(why));
}

bool ReplyWait::waitPaced(ReplyQueue &queue, MidiMessage &reply, int firstPauseMs,
                          const std::function<bool()> &stopRequested)
{
    reply.clear();
    for (int take = 0; take < m_takes; ++take) {
        if (stopRequested()) {
            log(QStringLiteral("stop requested: no more waiting for the pedal"));
            return false;
        }
        // Only the first look waits firstPauseMs; each later look waits m_pollMs. With takes 5,
        // first pause 100 and poll 20, the wait ends after up to 180 ms of sleeps.
        MidiTiming::sleep(take == 0 ? firstPauseMs : m_pollMs);
        ++m_pacedLooks;
        // A paced wait that runs out returns false without falling back, so the speed stays as it
        // is.
        try {
            if (queue.takeMessage(reply))
                return true;
        } catch (const MidiPortError &) {
            // A failing take counts as an empty queue; the wait simply runs out.
            reply.clear();
        }
    }
    return false;
}

bool ReplyWait::waitWoken(ReplyQueue &queue, MidiMessage &reply, int firstPauseMs,
                          const std::function<bool()> &stopRequested)
{
    reply.clear();
    ++m_wokenWaits;
    // The deadline of the paced wait; the stop is looked at once per pause of it.
    const int slice = MidiTiming::scaled(m_pollMs);
    // The same total as the paced wait, after scaling: takes 5, first pause 100 and poll 20 at
    // scale 1 give 100 + 4 × 20 = 180 ms.
    const QDeadlineTimer deadline(MidiTiming::scaled(firstPauseMs) + (m_takes - 1) * slice);
    for (;;) {
        if (stopRequested()) {
            log(QStringLiteral("stop requested: no more waiting for the pedal"));
            return false;
        }
        // Each blocking wait lasts at most one slice, so stopRequested is checked again at least
        // once per slice. When left reaches 0, one more pass makes a look that does not wait
        // before the loop ends.
        const int left = int(std::max<qint64>(0, deadline.remainingTime()));
        try {
            if (queue.waitForMessage(reply, std::min(slice, left)))
                return true;
        } catch (const MidiPortError &) {
            // A failing wait counts as an empty queue; it is not tried again at once.
            reply.clear();
            // The sleep keeps a failing port from spinning the loop, while still respecting the
            // deadline.
            QThread::msleep(ulong(std::min(slice, left)));
        }
        if (left == 0)
            break;
    }
    // Only the woken wait falls back on a time-out.
    fallBack(QStringLiteral("no reply in time"));
    return false;
}

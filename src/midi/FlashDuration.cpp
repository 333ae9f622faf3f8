/*
 * Adds the fixed frame time to each range's erase wait, block time and pause.
 */
#include "midi/FlashDuration.h"

#include "midi/Midi.h"

namespace FlashDuration {

int seconds(const QVector<quint32> &ranges)
{
    qint64 ms = frameMs;
    for (quint32 bytes : ranges) {
        // The erase covers whole pages; the blocks cover the bytes.
        const quint32 pages = quint32(FlashPages::flashPagesOf(bytes));
        // Rounds up to whole blocks: 5000 bytes make 3 blocks of 2048, which is 120 ms.
        const qint64 blocks = (qint64(bytes) + Midi::flashBlockSize - 1) / Midi::flashBlockSize;
        ms += Midi::eraseWaitMs(pages * quint32(Midi::flashPageSize)) + blocks * blockMs + pauseAfterRangeMs;
    }
    // Rounds up to whole seconds, with a minimum of 1.
    return int(qMax<qint64>(1, (ms + 999) / 1000));
}

}

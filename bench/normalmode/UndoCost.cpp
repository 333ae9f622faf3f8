/*
 * Measures what recording undo data adds to a normal-mode write against the simulated pedal.
 * benchUndoCost tries two changes: three additions, and three additions with one deletion. For
 * each it calls writeOnce repeatedly, alternating a run without an undo root and a run with one.
 * Each writeOnce resets the pedal to the same files, imports them, changes the checked rows of the
 * shared EffectManager model, builds a plan and runs the writer on the calling thread. The median
 * wall times of each change are printed together with the percentage difference.
 */
#include "UndoCost.h"

#include "PedalFileSystem.h"
#include "SimulatedPedal.h"
#include "midi/Midi.h"
#include "midi/ReplyWait.h"
#include "models/EffectManager.h"
#include "models/EffectModel.h"
#include "operations/EffectsWriter.h"
#include "operations/NormalWritePlan.h"
#include "operations/ThreadManager.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// The outcome of one writeOnce: the import's or the write's result, the write's wall time and the
// pedal's replies during the write.
struct Timed
{
    QString result;
    qint64 wallMs = 0;
    int replies = 0;
};

// One write of the change from START, with the recording or without it. The writer
// runs here, on the calling thread: both runs take the same path but for the recording.
Timed writeOnce(SimulatedPedal &pedal, const PedalFileSystem &start, const QVector<int> &deleted,
                const QVector<int> &added, const QString &undoRoot)
{
    ThreadManager *threads = ThreadManager::instance();
    EffectModel *model = EffectManager::instance()->effectModel();
    // Every run begins from the same pedal files, and reads them before the selection changes.
    pedal.setFileSystem(start);
    Timed timed;
    timed.result = threads->readInstalledEffects();
    // When the import fails, the run returns with wallMs and replies left at 0 and the import's
    // error as the result.
    if (timed.result != Midi::ok)
        return timed;
    for (int row : deleted)
        model->setData(model->index(row), false, EffectModel::CheckedRole);
    for (int row : added)
        model->setData(model->index(row), true, EffectModel::CheckedRole);
    NormalWritePlan plan = NormalWritePlan::build(*model, threads->writeContext());
    // The caller passes an empty root for the run without recording and the temporary directory's
    // path for the run with it.
    plan.undo.root = undoRoot;
    EffectsWriter writer;
    writer.setPlan(plan);
    // The lambda writes into the local timed, replacing the import's result with the write's.
    QObject::connect(&writer, &EffectsWriter::writeEnded, [&timed](const QString &result) { timed.result = result; });
    // The counters are reset after the import, so replies count only the write's round trips.
    pedal.resetCounters();
    QElapsedTimer clock;
    clock.start();
    writer.writeEffects();
    timed.wallMs = clock.elapsed();
    timed.replies = pedal.counters().replies;
    return timed;
}

// Sorts a copy and takes the upper middle value: {4,1,3,2} sorts to 1,2,3,4, and index 2 gives 3.
// An empty vector gives 0.
qint64 median(QVector<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

}

bool benchUndoCost(SimulatedPedal &pedal, const PedalFileSystem &start, const QVector<int> &rows, int installed,
                   int repeats)
{
    QTemporaryDir undoRoot;
    if (!undoRoot.isValid())
        return false;
    // Every write in this benchmark runs at the fast speed.
    ReplyWait::setChosenSpeed(TransferSpeed::Fast);
    struct Case
    {
        const char *name;
        int deletions;
    };
    bool ok = true;
    for (const Case &change : {Case{"write adding 3 effects", 0}, Case{"write adding 3, removing 1", 1}}) {
        // The deletions come from the first rows, which are installed. The additions are the three
        // rows that follow the installed ones. mid gives fewer rows if the list is short.
        const QVector<int> deleted = rows.mid(0, change.deletions);
        const QVector<int> added = rows.mid(installed, 3);
        QVector<qint64> without;
        QVector<qint64> with;
        int repliesWithout = 0;
        int repliesWith = 0;
        // Taken in turns, so that a change of load on the machine falls on both.
        for (int i = 0; i < repeats; ++i) {
            const Timed plain = writeOnce(pedal, start, deleted, added, QString());
            const Timed recorded = writeOnce(pedal, start, deleted, added, undoRoot.path());
            // A failed run is printed, but its time still goes into the medians. The loop goes on,
            // and the function returns false.
            for (const Timed &run : {plain, recorded})
                if (run.result != Midi::ok) {
                    std::fprintf(stderr, "%s failed: %s\n", change.name, qPrintable(run.result));
                    ok = false;
                }
            without << plain.wallMs;
            with << recorded.wallMs;
            // Only the last repeat's reply counts are printed.
            repliesWithout = plain.replies;
            repliesWith = recorded.replies;
        }
        const qint64 a = median(without);
        const qint64 b = median(with);
        // The difference is given relative to the run without recording: a=200 and b=230 give
        // +15.0 %. When a is 0, 0.0 is printed.
        std::printf("%s, fast: without undo data %lld ms (%d round trips), with %lld ms (%d round trips): %+.1f %%\n",
                    change.name, static_cast<long long>(a), repliesWithout, static_cast<long long>(b), repliesWith,
                    a > 0 ? 100.0 * double(b - a) / double(a) : 0.0);
    }
    return ok;
}

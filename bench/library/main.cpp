// Library construction and recount times, with the process's peak memory.
#include "app/AppGlobalVariables.h"
#include "library/Effect.h"
#include "models/EffectManager.h"
#include "models/EffectModel.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>

namespace {

// ru_maxrss is the process's peak resident size so far. On Linux it is in kilobytes, so dividing
// by 1024 gives MiB.
double peakMemoryMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// Sums the effects of both generations' library sets, and the files of each effect. The counters
// are overwritten on every iteration, so the last iteration's values are reported.
void countLibrary(benchmark::State &state, EffectManager &manager)
{
    int effects = 0;
    int files = 0;
    for (quint8 generation : {1, 2}) {
        for (const Effect *effect : manager.librarySet(generation)->effectModel->effects()) {
            effects += 1;
            files += effect->effectFilesRef().size();
        }
    }
    state.counters["effects"] = effects;
    state.counters["files"] = files;
    state.counters["peakMiB"] = peakMemoryMiB();
}

void BM_LibraryConstruction(benchmark::State &state)
{
    // This is the same device index that BM_RecountGeneration2 uses. It is set before the loop so
    // that every manager built below sees it.
    AppGlobalVariables::instance()->setCurrentDeviceIndex(9);
    for (auto _ : state) {
        // A fresh manager is built on every iteration. Its destructor runs at the end of the
        // iteration, after ResumeTiming, so destruction is timed along with construction.
        EffectManager manager(EffectCataloguePaths::builtIn());
        benchmark::DoNotOptimize(manager.effectModel());
        // The counting walks the whole library, so it is kept out of the timed span.
        state.PauseTiming();
        countLibrary(state, manager);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LibraryConstruction)->Unit(benchmark::kMillisecond);

// A recount with a realistic selection: every third available effect checked,
// and for generation 2 a pedal in normal mode holding some of them.
void recountGeneration(benchmark::State &state, int deviceIndex, bool normalMode)
{
    AppGlobalVariables *globals = AppGlobalVariables::instance();
    // Normal mode stays off while the manager is built and its model changed, and is turned on
    // only before the selection is set. It is turned off again at the end, so the next benchmark
    // starts from off.
    globals->setIsNormalMode(false);
    globals->setCurrentDeviceIndex(deviceIndex);
    EffectManager manager(EffectCataloguePaths::builtIn());
    manager.changeEffectModel();
    EffectModel *model = manager.effectModel();
    globals->setIsNormalMode(normalMode);
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row);
        if (normalMode)
            model->setData(index, int(row % 2 ? Effect::NoneAction : Effect::UndefinedAction), EffectModel::ActionRole);
        // Rows 0, 3, 6, 9 and so on are checked: ten rows give four checked rows.
        if (row % 3 == 0)
            model->setData(index, true, EffectModel::CheckedRole);
    }
    // Only recount is timed. The manager and the selection are built once, before the loop.
    for (auto _ : state)
        model->recount();
    state.counters["effects"] = model->rowCount();
    state.counters["checked"] = model->checkedEffectsCount();
    globals->setIsNormalMode(false);
}

void BM_RecountGeneration1(benchmark::State &state) { recountGeneration(state, 0, false); }
void BM_RecountGeneration2(benchmark::State &state) { recountGeneration(state, 9, true); }
BENCHMARK(BM_RecountGeneration1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecountGeneration2)->Unit(benchmark::kMicrosecond);

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // This is the peak of the whole process after all the benchmarks, so it covers the largest of
    // them.
    std::printf("peak memory: %.1f MiB\n", peakMemoryMiB());
    return 0;
}

// Wall time of an import and of a normal-mode write against the simulated pedal
// at real timing, next to the protocol floor: the sum of the pauses the protocol
// asks for (the sleeps and the 30 ms before each reply is taken) in the
// exchanges actually made. Everything above the floor is time lost in the program.
//
//   bench_normalmode          G3n holding 60 effects; write of 10 uploads + 5 deletions
//   bench_normalmode --short  G3n holding 6 effects; write of 2 uploads + 1 deletion
#include "app/AppGlobalVaribles.h"
#include "device/DeviceManager.h"
#include "library/Effect.h"
#include "library/EffectFile.h"
#include "models/EffectManager.h"
#include "models/EffectModel.h"
#include "LoopbackMidiBus.h"
#include "midi/MidiTiming.h"
#include "operations/ThreadManager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QResource>
#include <QStringList>

#include <cstdio>

namespace {

bool mountDataFiles()
{
    const QStringList names = {"effects_zdl", "icons_zdl", "dependencies_zdl", "common_zd2", "effects_zd2",
                               "icons_zd2", "zic", "drums", "firmware", "icons_devices"};
    bool ok = true;
    for (const QString &name : names)
        ok = QResource::registerResource(QStringLiteral(SV_DATA_DIR "/") + name + QStringLiteral(".dat")) && ok;
    return ok;
}

QByteArray fileBytes(const Effect *effect)
{
    QFile file(QStringLiteral(":/") + effect->currentEffectFile()->fileName());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Measure
{
    QString result;
    qint64 wallMs = 0;
    long long floorMs = 0;
};

Measure measure(const std::function<QString()> &operation)
{
    MidiTiming::resetPausedTotal();
    QElapsedTimer clock;
    clock.start();
    Measure m;
    m.result = operation();
    m.wallMs = clock.elapsed();
    m.floorMs = MidiTiming::pausedTotalMs();
    return m;
}

void report(const char *name, const Measure &m, int requests)
{
    const double over = m.floorMs > 0 ? 100.0 * double(m.wallMs - m.floorMs) / double(m.floorMs) : 0.0;
    std::printf("%-34s result %-4s wall %6lld ms  floor %6lld ms  over floor %5.1f %%  requests %d\n", name,
                qPrintable(m.result), static_cast<long long>(m.wallMs), m.floorMs, over, requests);
}

}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const bool shortMode = app.arguments().contains(QStringLiteral("--short"));
    const int installed = shortMode ? 6 : 60;
    const int uploads = shortMode ? 2 : 10;
    const int deletions = shortMode ? 1 : 5;
    if (!mountDataFiles()) {
        std::fprintf(stderr, "cannot mount the data files in %s\n", SV_DATA_DIR);
        return 1;
    }
    MidiTiming::setScale(1.0);

    EffectModel *model = EffectManager::instance()->effectModel();
    AppGlobalVaribles::instance()->setCurrentDeviceIndex(DeviceManager::G3n);
    AppGlobalVaribles::instance()->setIsNormalMode(true);
    model = EffectManager::instance()->effectModel();

    QVector<int> rows;
    for (int row = 0; row < model->rowCount() && rows.size() < installed + uploads; ++row)
        if (model->effect(row)->available() && model->effect(row)->currentEffectFile())
            rows.append(row);
    if (rows.size() < installed + uploads) {
        std::fprintf(stderr, "the library has too few effects for the G3n\n");
        return 1;
    }

    auto pedal = std::make_shared<SimulatedPedal>(*PedalModels::byName(QStringLiteral("G3n")));
    PedalFileSystem fs(PedalFileSystem::capacityPagesOf(DeviceManager::G3n));
    QVector<PedalFileSystem::ListedEffect> entries;
    for (int i = 0; i < installed; ++i) {
        const Effect *effect = model->effect(rows[i]);
        const EffectFile *file = effect->currentEffectFile();
        entries.append({file->inDeviceFileName(), file->version(), file->effectIndex(),
                        EffectManager::instance()->typeNumberByTypeName().value(effect->type(), 0), true});
        fs.put(file->inDeviceFileName(), fileBytes(effect));
    }
    fs.put(QStringLiteral("FLST_SEQ.ZT2"), PedalFileSystem::effectList(entries));
    pedal->setFileSystem(fs);
    auto bus = LoopbackMidiBus::create();
    bus->install();
    bus->plug(pedal);

    ThreadManager *threads = ThreadManager::instance();
    const Measure import = measure([threads] { return threads->readInstalledEffects(); });
    report(qPrintable(QStringLiteral("import, %1 effects").arg(installed)), import, pedal->counters().requests);

    for (int i = 0; i < deletions; ++i)
        model->setData(model->index(rows[i]), false, EffectModel::CheckedRole);
    for (int i = 0; i < uploads; ++i)
        model->setData(model->index(rows[installed + i]), true, EffectModel::CheckedRole);
    pedal->resetCounters();
    const Measure write = measure([threads] { return threads->writeEffects(); });
    report(qPrintable(QStringLiteral("write, %1 uploads + %2 deletions").arg(uploads).arg(deletions)), write,
           pedal->counters().requests);

    LoopbackMidiBus::uninstall();
    return import.result == QLatin1String("ok") && write.result == QLatin1String("ok") ? 0 : 1;
}

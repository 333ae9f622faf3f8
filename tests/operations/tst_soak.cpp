// Soak: many cycles of random selection -> write -> re-import against the simulated
// pedal over the in-memory loopback, with a random fault in most cycles (dropped
// replies, the pedal falling silent mid-file, corrupt checksums, a full file
// system). After every cycle: the write either succeeded or said why not; running
// it again without the fault reaches the selection; no partly written file stays;
// the model's counters equal a fresh recount.
//
// Short by default (CI). STOMPVAULT_SOAK_SECONDS sets the time budget and
// STOMPVAULT_SOAK_CYCLES the cycle limit for a long run; STOMPVAULT_SOAK_SEED
// repeats a run.
#include "AppGlobalVaribles.h"
#include "DeviceManager.h"
#include "Effect.h"
#include "EffectFile.h"
#include "EffectManager.h"
#include "EffectModel.h"
#include "Midi.h"
#include "MidiTiming.h"
#include "ThreadManager.h"
#include "libraryonpedal.h"
#include "loopbackpedal.h"
#include "logcapture.h"
#include "testsupport.h"

#include <QElapsedTimer>
#include <QMetaProperty>
#include <QRandomGenerator>
#include <QtTest>

using namespace LibraryOnPedal;

namespace {

enum class Fault { None, DroppedReply, SilentMidFile, CorruptChecksum, FullFileSystem, FaultCount };

const char *faultName(Fault fault)
{
    switch (fault) {
    case Fault::None: return "none";
    case Fault::DroppedReply: return "dropped reply";
    case Fault::SilentMidFile: return "unplugged mid-file";
    case Fault::CorruptChecksum: return "corrupt checksum";
    case Fault::FullFileSystem: return "full file system";
    default: return "?";
    }
}

int environmentNumber(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

const QStringList fixedFiles = {QStringLiteral("FLST_SEQ.ZT2"), QStringLiteral("GUARDZDL.ZT2")};

}

class TestSoak : public QObject
{
    Q_OBJECT
    std::unique_ptr<LoopbackPedal> m_loopback;
    SimulatedPedal *m_pedal = nullptr;
    QRandomGenerator m_random;
    QVector<int> m_pool;
    QStringList m_failures;
    int m_cycle = 0;

    EffectModel *model() const { return EffectManager::instance()->effectModel(); }
    Effect *effect(int row) const { return model()->effect(row); }
    QString pedalName(int row) const { return effect(row)->currentEffectFile()->inDeviceFileName(); }

    void fail(const QString &text) { m_failures << QStringLiteral("cycle %1: %2").arg(m_cycle).arg(text); }

    void injectFault(Fault fault)
    {
        SimulatedPedal::Faults faults;
        FileSystemFaults fsFaults;
        switch (fault) {
        case Fault::DroppedReply: {
            // A lost reply to opening a file for writing leaves an empty file behind.
            const QStringList commands = {QStringLiteral("fsWriteChunk"), QStringLiteral("fsDelete"),
                                          QStringLiteral("fsRead"), QStringLiteral("fsOpenWrite")};
            faults.dropCommand = commands.at(m_random.bounded(commands.size()));
            faults.dropOccurrence = 1 + m_random.bounded(3);
            break;
        }
        // The effect list is about two dozen chunks: later limits cut an effect file short.
        case Fault::SilentMidFile: fsFaults.silentAfterChunks = 1 + m_random.bounded(80); break;
        case Fault::CorruptChecksum: fsFaults.corruptChecksum = true; break;
        case Fault::FullFileSystem: fsFaults.refuseWrite = true; break;
        default: break;
        }
        m_pedal->setFaults(faults);
        m_pedal->setFileSystemFaults(fsFaults);
    }
    // After a fault the pedal is unplugged and plugged in again, as a user would do
    // with a pedal that stopped answering: it keeps its files, nothing else.
    void clearFaults() { m_pedal = &m_loopback->replug(); }

    // A random subset of the pool, at most six effects (they fit any pedal's space).
    QVector<int> chooseSelection()
    {
        QVector<int> chosen;
        for (int row : m_pool)
            if (chosen.size() < 6 && m_random.bounded(2) == 1)
                chosen.append(row);
        for (int row : m_pool)
            model()->setData(model()->index(row), chosen.contains(row), EffectModel::CheckedRole);
        return chosen;
    }

    // Every effect file on the pedal is complete: one the library knows, at its full
    // size (uploads adjust a few header bytes, so the content is not compared).
    void checkNoPartialFiles(const char *when)
    {
        const PedalFileSystem fs = m_pedal->fileSystem();
        for (const QString &name : fs.names()) {
            if (fixedFiles.contains(name))
                continue;
            int known = -1;
            for (int row : m_pool)
                if (pedalName(row) == name)
                    known = row;
            if (known < 0) {
                fail(QStringLiteral("%1: unknown file %2 on the pedal").arg(QLatin1String(when), name));
                continue;
            }
            const QByteArray onPedal = fs.file(name);
            const QByteArray library = fileBytes(effect(known));
            if (onPedal.size() != library.size()) {
                fail(QStringLiteral("%1: %2 is partly written (%3 of %4 bytes)")
                         .arg(QLatin1String(when), name).arg(onPedal.size()).arg(library.size()));
                continue;
            }
        }
    }

    // The pedal holds exactly the selection: its files and its effect list.
    bool pedalMatches(const QVector<int> &selection) const
    {
        const PedalFileSystem fs = m_pedal->fileSystem();
        QStringList names = fs.names();
        names.sort();
        QStringList expected = fixedFiles;
        for (int row : selection)
            expected.append(pedalName(row));
        expected.sort();
        return names == expected && fs.file("FLST_SEQ.ZT2") == effectListOf(selection);
    }

    void checkCounters()
    {
        EffectModel *m = model();
        QVector<QPair<QByteArray, QVariant>> before;
        const QMetaObject *meta = m->metaObject();
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            if (QByteArray(property.name()).contains("Count"))
                before.append({property.name(), property.read(m)});
        }
        m->recount();
        for (const auto &counter : before)
            if (m->property(counter.first) != counter.second)
                fail(QStringLiteral("counter %1 was %2, a recount gives %3")
                         .arg(QLatin1String(counter.first), counter.second.toString(),
                              m->property(counter.first).toString()));
    }

    void runCycle(QMap<QString, int> &injected)
    {
        ThreadManager *threads = ThreadManager::instance();
        const QVector<int> selection = chooseSelection();
        const Fault fault = m_random.bounded(4) == 0 ? Fault::None
                                                      : Fault(1 + m_random.bounded(int(Fault::FaultCount) - 1));
        ++injected[QLatin1String(faultName(fault))];

        injectFault(fault);
        const QString result = threads->writeEffects();
        clearFaults();
        if (result.trimmed().isEmpty())
            fail(QStringLiteral("a write with fault \"%1\" ended without a result").arg(QLatin1String(faultName(fault))));
        if (result == Midi::ok && !pedalMatches(selection))
            fail(QStringLiteral("a write reported success but the pedal does not hold the selection (fault \"%1\")")
                     .arg(QLatin1String(faultName(fault))));

        // Running the write again without the fault reaches the selection.
        QString again = result;
        for (int attempt = 0; attempt < 2 && again != Midi::ok; ++attempt)
            again = threads->writeEffects();
        if (again != Midi::ok)
            fail(QStringLiteral("the write does not recover after \"%1\": %2").arg(QLatin1String(faultName(fault)), again));
        else if (!pedalMatches(selection))
            fail(QStringLiteral("after \"%1\" the repeated write does not reach the selection").arg(QLatin1String(faultName(fault))));
        checkNoPartialFiles("after the write");

        // Re-import; with a corrupt checksum the first import fails clearly, the next succeeds.
        if (fault == Fault::CorruptChecksum || m_random.bounded(4) == 0) {
            injectFault(Fault::CorruptChecksum);
            const QString broken = threads->readInstalledEffects();
            clearFaults();
            if (broken.trimmed().isEmpty())
                fail(QStringLiteral("an import with corrupt checksums ended without a result"));
        }
        const QString imported = threads->readInstalledEffects();
        if (imported != Midi::ok)
            fail(QStringLiteral("re-import failed: ") + imported);
        else if (checkedRows() != selection)
            fail(QStringLiteral("re-import marks other effects than the selection"));
        checkCounters();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(LogCapture::enable());
        QVERIFY(TestSupport::mountDataFiles());
        MidiTiming::setScale(0.05);
        QVERIFY(model());
    }

    void soak()
    {
        const quint32 seed = quint32(environmentNumber("STOMPVAULT_SOAK_SEED", int(QRandomGenerator::global()->bounded(1 << 30))));
        const int seconds = environmentNumber("STOMPVAULT_SOAK_SECONDS", 60);
        const int cycleLimit = environmentNumber("STOMPVAULT_SOAK_CYCLES", 1000000);
        m_random.seed(seed);

        m_loopback = std::make_unique<LoopbackPedal>();
        m_pedal = &m_loopback->plug(DeviceManager::G1_Four);
        m_pool = availableRows(10);
        QVERIFY(m_pool.size() == 10);
        m_pedal->setFileSystem(pedalWith(DeviceManager::G1_Four, {m_pool[0], m_pool[1], m_pool[2]}));
        QCOMPARE(ThreadManager::instance()->readInstalledEffects(), Midi::ok);

        QMap<QString, int> injected;
        QElapsedTimer clock;
        clock.start();
        while (m_cycle < cycleLimit && clock.elapsed() < qint64(seconds) * 1000) {
            ++m_cycle;
            const int failuresBefore = m_failures.size();
            runCycle(injected);
            // One cycle's faults can hide the next ones; stop after the first broken cycle's fellows pile up.
            if (m_failures.size() > failuresBefore && m_failures.size() > 20)
                break;
        }
        m_pedal = nullptr;
        m_loopback.reset();

        QStringList faults;
        for (auto it = injected.cbegin(); it != injected.cend(); ++it)
            faults << QStringLiteral("%1 %2").arg(it.value()).arg(it.key());
        qInfo("soak: seed %u, %d cycles in %.1f s; faults injected: %s; failures found: %d", seed, m_cycle,
              clock.elapsed() / 1000.0, qPrintable(faults.join(QStringLiteral(", "))), int(m_failures.size()));
        for (const QString &failure : qAsConst(m_failures))
            qWarning("%s", qPrintable(failure));
        QVERIFY(m_cycle > 0);
        QVERIFY2(m_failures.isEmpty(), qPrintable(m_failures.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestSoak)
#include "tst_soak.moc"

// Soak: many cycles of random selection -> write -> re-import against the simulated
// pedal over the in-memory loopback, with a random fault in most cycles (dropped
// replies, a lost reply to opening the effect list, the pedal falling silent
// mid-file, corrupt checksums, a pedal refusing new files). After every failed
// write the pedal is imported again at once, before anything else is written, and
// the effects lost are counted: effects on the pedal before the write that the user
// kept, but whose file is gone or that the pedal's (whole) list no longer names.
// It must stay 0. After every cycle: the write either succeeded or said why not;
// running it again without the fault reaches the selection; no partly written file
// stays; the model's counters equal a fresh recount.
//
// Short by default (CI). STOMPVAULT_SOAK_SECONDS sets the time budget and
// STOMPVAULT_SOAK_CYCLES the cycle limit for a long run; STOMPVAULT_SOAK_SEED
// repeats a run; STOMPVAULT_SOAK_OPEN_FAULTS=0 leaves out the lost replies to
// opening a file for writing (on by default). The run is reported in parts of at
// most 100 s (data rows); QtTest's time limit for one function (300 s unless
// QTEST_FUNCTION_TIMEOUT says otherwise) is set from the run's own length.
#include "app/AppGlobalVariables.h"
#include "device/DeviceManager.h"
#include "library/Effect.h"
#include "library/EffectFile.h"
#include "models/EffectManager.h"
#include "models/EffectModel.h"
#include "midi/Midi.h"
#include "midi/MidiTiming.h"
#include "operations/ThreadManager.h"
#include "operations/WritePlan.h"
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

enum class Fault { None, DroppedReply, LostListOpenReply, SilentMidFile, CorruptChecksum, FullFileSystem, FaultCount };

const char *faultName(Fault fault)
{
    switch (fault) {
    case Fault::None: return "none";
    case Fault::DroppedReply: return "dropped reply";
    case Fault::LostListOpenReply: return "lost reply to opening the effect list";
    case Fault::SilentMidFile: return "unplugged mid-file";
    case Fault::CorruptChecksum: return "corrupt checksum";
    case Fault::FullFileSystem: return "new files refused";
    default: return "?";
    }
}

// A run longer than this is cut into parts (data rows of one test function).
constexpr int secondsPerPart = 100;

// The file names an effect list marks in use, as the import reads them.
QStringList listedNames(const QByteArray &list)
{
    QStringList names;
    for (int offset = 0; offset + 26 <= list.size(); offset += 26) {
        QByteArray field = list.mid(offset, 13);
        if (field.indexOf('\0') >= 0)
            field.truncate(field.indexOf('\0'));
        if (list.at(offset + 18) == 1 && !field.isEmpty() && field != ">>>" && field != "<<<" && field != "BYPASS.ZD2")
            names << QString::fromLatin1(field);
    }
    return names;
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
    quint32 m_seed = 0;
    int m_seconds = 0;
    int m_cycleLimit = 0;
    bool m_openFaults = true;
    QElapsedTimer m_clock;
    QMap<QString, int> m_injected;
    int m_faultsTakingEffect = 0;
    int m_failedWrites = 0;
    int m_effectsLost = 0;
    int m_leftWithoutList = 0;

    EffectModel *model() const { return EffectManager::instance()->effectModel(); }
    Effect *effect(int row) const { return model()->effect(row); }
    QString pedalName(int row) const { return effect(row)->currentEffectFile()->inDeviceFileName(); }

    void fail(const QString &text) { m_failures << QStringLiteral("cycle %1: %2").arg(m_cycle).arg(text); }

    // Occurrences count from here: the pedal's counters start again with the fault.
    void injectFault(Fault fault)
    {
        SimulatedPedal::Faults faults;
        FileSystemFaults fsFaults;
        switch (fault) {
        case Fault::DroppedReply: {
            // Anywhere in a write: its lists (17 chunks each, read back), deletions and uploads.
            // A lost reply to opening a file for writing leaves an empty file behind.
            QVector<QPair<QString, int>> commands = {{QStringLiteral("fsWriteChunk"), 80}, {QStringLiteral("fsDelete"), 8},
                                                     {QStringLiteral("fsRead"), 40}};
            if (m_openFaults)
                commands.append({QStringLiteral("fsOpenWrite"), 8});
            const QPair<QString, int> &command = commands.at(m_random.bounded(commands.size()));
            faults.dropCommand = command.first;
            faults.dropOccurrence = 1 + m_random.bounded(command.second);
            break;
        }
        case Fault::LostListOpenReply: {
            // The list without the deletions opens first (when there are deletions), the final list last.
            const WritePlan plan = WritePlan::forNormalMode(*model());
            QVector<int> listOpenings = {1 + (plan.deletions().isEmpty() ? 0 : 1) + plan.writes().size()};
            if (!plan.deletions().isEmpty())
                listOpenings.prepend(1);
            faults.dropCommand = QStringLiteral("fsOpenWrite");
            faults.dropOccurrence = listOpenings.at(m_random.bounded(listOpenings.size()));
            break;
        }
        // The effect list is about two dozen chunks: later limits cut an effect file short.
        case Fault::SilentMidFile: fsFaults.silentAfterChunks = 1 + m_random.bounded(80); break;
        case Fault::CorruptChecksum: fsFaults.corruptChecksum = true; break;
        case Fault::FullFileSystem: fsFaults.refuseWrite = true; break;
        default: break;
        }
        m_pedal->resetCounters();
        m_pedal->setFaults(faults);
        m_pedal->setFileSystemFaults(fsFaults);
    }

    // Whether the fault set on the pedal came to pass during the write.
    bool faultTookEffect(Fault fault) const
    {
        const SimulatedPedal::Faults faults = m_pedal->faults();
        switch (fault) {
        case Fault::DroppedReply:
        case Fault::LostListOpenReply: return m_pedal->count(faults.dropCommand) >= faults.dropOccurrence;
        case Fault::SilentMidFile: return faults.unplugged;
        case Fault::CorruptChecksum: return m_pedal->count(QStringLiteral("fsRead")) > 0;
        case Fault::FullFileSystem: return m_pedal->count(QStringLiteral("fsOpenWrite")) > 0;
        default: return false;
        }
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
        applySelection(chosen);
        return chosen;
    }
    void applySelection(const QVector<int> &chosen)
    {
        for (int row : m_pool)
            model()->setData(model()->index(row), chosen.contains(row), EffectModel::CheckedRole);
    }

    // The rows of the pool on the pedal now: their file is there and its list names it.
    QVector<int> rowsOnPedal() const
    {
        const PedalFileSystem fs = m_pedal->fileSystem();
        const QStringList listed = listedNames(fs.file(QStringLiteral("FLST_SEQ.ZT2")));
        QVector<int> rows;
        for (int row : m_pool)
            if (fs.contains(pedalName(row)) && listed.contains(pedalName(row)))
                rows.append(row);
        return rows;
    }

    // What the model knows of every effect, to go on from after an import that failed.
    struct RowState
    {
        bool checked;
        int action;
        QString fileNameInDevice;
        QString versionInDevice;
        QVariant pageSizeInDevice;
        QVariant byteSizeInDevice;
    };
    QVector<RowState> snapshot() const
    {
        QVector<RowState> states;
        for (int row = 0; row < model()->rowCount(); ++row) {
            const QModelIndex index = model()->index(row);
            states.append({effect(row)->checked(), int(effect(row)->action()), effect(row)->fileNameInDevice(),
                           effect(row)->versionInDevice(), model()->data(index, EffectModel::PageSizeInDeviceRole),
                           model()->data(index, EffectModel::ByteSizeInDeviceRole)});
        }
        return states;
    }
    void restore(const QVector<RowState> &states)
    {
        for (int row = 0; row < states.size(); ++row) {
            const QModelIndex index = model()->index(row);
            const RowState &state = states.at(row);
            model()->setData(index, state.checked, EffectModel::CheckedRole);
            model()->setData(index, state.action, EffectModel::ActionRole);
            model()->setData(index, state.fileNameInDevice, EffectModel::FileNameInDeviceRole);
            model()->setData(index, state.versionInDevice, EffectModel::VersionInDeviceRole);
            model()->setData(index, state.pageSizeInDevice, EffectModel::PageSizeInDeviceRole);
            model()->setData(index, state.byteSizeInDevice, EffectModel::ByteSizeInDeviceRole);
        }
    }

    // Right after a failed write, before anything else is written: the pedal is
    // imported as on reconnecting, and every effect the user kept must still be
    // there. Lost: its file is gone, or the pedal's whole list no longer names it.
    void countEffectsLost(const QVector<int> &keptRows, const QVector<int> &selection, const QString &fault)
    {
        const QVector<RowState> before = snapshot();
        const QString imported = ThreadManager::instance()->readInstalledEffects();
        const PedalFileSystem fs = m_pedal->fileSystem();
        const bool hasList = fs.contains(QStringLiteral("FLST_SEQ.ZT2"));
        const QByteArray list = fs.file(QStringLiteral("FLST_SEQ.ZT2"));
        const QStringList listed = listedNames(list);
        if (!hasList)
            ++m_leftWithoutList;
        for (int row : keptRows) {
            const QString name = pedalName(row);
            QString how;
            if (!fs.contains(name))
                how = QStringLiteral("its file is gone");
            else if (list.size() == 8502 && !listed.contains(name))
                how = QStringLiteral("the pedal's list no longer names it");
            else if (imported == Midi::ok && !effect(row)->checked())
                how = QStringLiteral("the import does not find it");
            if (how.isEmpty())
                continue;
            ++m_effectsLost;
            fail(QStringLiteral("after \"%1\" an effect was lost: %2 (%3)").arg(fault, name, how));
        }
        // Going on: from what the import found, or (it failed: the pedal holds no
        // readable list) from the model as the failed write left it.
        if (imported == Midi::ok)
            applySelection(selection);
        else
            restore(before);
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
        const QVector<int> onPedal = rowsOnPedal();
        const QVector<int> selection = chooseSelection();
        Fault fault = m_random.bounded(4) == 0 ? Fault::None : Fault(1 + m_random.bounded(int(Fault::FaultCount) - 1));
        if (fault == Fault::LostListOpenReply && !m_openFaults)
            fault = Fault::None;
        ++injected[QLatin1String(faultName(fault))];
        // Kept by the user: on the pedal before, still chosen, not to be replaced.
        QVector<int> kept;
        for (int row : onPedal)
            if (selection.contains(row) && effect(row)->action() != Effect::UpdateAction)
                kept.append(row);

        injectFault(fault);
        const QString result = threads->writeEffects();
        if (fault != Fault::None && faultTookEffect(fault))
            ++m_faultsTakingEffect;
        clearFaults();
        if (result.trimmed().isEmpty())
            fail(QStringLiteral("a write with fault \"%1\" ended without a result").arg(QLatin1String(faultName(fault))));
        if (result == Midi::ok && !pedalMatches(selection))
            fail(QStringLiteral("a write reported success but the pedal does not hold the selection (fault \"%1\")")
                     .arg(QLatin1String(faultName(fault))));
        if (result != Midi::ok) {
            ++m_failedWrites;
            countEffectsLost(kept, selection, QLatin1String(faultName(fault)));
        }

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

    void soak_data()
    {
        m_seed = quint32(environmentNumber("STOMPVAULT_SOAK_SEED", int(QRandomGenerator::global()->bounded(1 << 30))));
        m_seconds = environmentNumber("STOMPVAULT_SOAK_SECONDS", 60);
        m_cycleLimit = environmentNumber("STOMPVAULT_SOAK_CYCLES", 1000000);
        m_openFaults = qEnvironmentVariable("STOMPVAULT_SOAK_OPEN_FAULTS") != QLatin1String("0");
        QTest::addColumn<int>("part");
        QTest::addColumn<int>("parts");
        const int parts = (m_seconds + secondsPerPart - 1) / secondsPerPart;
        for (int part = 1; part <= parts; ++part)
            QTest::addRow("part %d of %d", part, parts) << part << parts;
    }
    void soak()
    {
        QFETCH(int, part);
        QFETCH(int, parts);
        if (part == 1) {
            m_random.seed(m_seed);
            m_loopback = std::make_unique<LoopbackPedal>();
            m_pedal = &m_loopback->plug(DeviceManager::G1_Four);
            m_pool = availableRows(10);
            QVERIFY(m_pool.size() == 10);
            m_pedal->setFileSystem(pedalWith(DeviceManager::G1_Four, {m_pool[0], m_pool[1], m_pool[2]}));
            QCOMPARE(ThreadManager::instance()->readInstalledEffects(), Midi::ok);
            m_clock.start();
        }
        if (!m_pedal)
            QSKIP("The run ended in an earlier part.");

        // This part ends when its share of the time is spent.
        const qint64 partEnd = qint64(m_seconds) * 1000 * part / parts;
        const int failuresBefore = m_failures.size();
        const int lostBefore = m_effectsLost;
        while (m_cycle < m_cycleLimit && m_clock.elapsed() < partEnd) {
            ++m_cycle;
            const int cycleFailures = m_failures.size();
            runCycle(m_injected);
            // One cycle's faults can hide the next ones; stop after the first broken cycle's fellows pile up.
            if (m_failures.size() > cycleFailures && m_failures.size() > 20)
                break;
        }

        QStringList faults;
        for (auto it = m_injected.cbegin(); it != m_injected.cend(); ++it)
            faults << QStringLiteral("%1 %2").arg(it.value()).arg(it.key());
        qInfo("soak part %d of %d: seed %u, %d cycles in %.1f s; faults injected: %s (%d took effect); "
              "failed writes: %d; effects lost: %d; left without an effect list: %d; failures found: %d",
              part, parts, m_seed, m_cycle, m_clock.elapsed() / 1000.0, qPrintable(faults.join(QStringLiteral(", "))),
              m_faultsTakingEffect, m_failedWrites, m_effectsLost, m_leftWithoutList, int(m_failures.size()));
        for (const QString &failure : m_failures.mid(failuresBefore))
            qWarning("%s", qPrintable(failure));
        const bool last = part == parts || m_cycle >= m_cycleLimit || m_failures.size() > 20;
        if (last) {
            m_pedal = nullptr;
            m_loopback.reset();
        }
        QVERIFY(m_cycle > 0);
        // A soak whose faults all miss proves nothing.
        if (last && m_cycle >= 20)
            QVERIFY2(m_faultsTakingEffect > 0, "no injected fault took effect");
        QCOMPARE(m_effectsLost - lostBefore, 0);
        QVERIFY2(m_failures.size() == failuresBefore, qPrintable(m_failures.mid(failuresBefore).join(QLatin1Char('\n'))));
    }
};

int main(int argc, char **argv)
{
    // The whole run may be one test function: unless the caller set a limit, it gets
    // the run's length and room for the cycle running when the time is up.
    if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT")) {
        const qint64 seconds = environmentNumber("STOMPVAULT_SOAK_SECONDS", 60);
        qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number((seconds + 240) * 1000));
    }
    QCoreApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestSoak test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_soak.moc"

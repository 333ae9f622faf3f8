/*
 * Finds the pedal the command-line program works with and points the program-wide device objects
 * at it. scan() runs a Midi device search whose probe gate takes each pedal port's lock before
 * that port is asked, and notes the ports another program holds or whose lock file cannot be made.
 * choose() filters the scan by model, turns an empty or ambiguous result into a failure with its
 * exit code, and keeps only the chosen port's lock. selectInBackend() reads m_chosen, so it is
 * meaningful only after choose() has succeeded.
 */
#include "cli/CliPedal.h"

#include "base/SettingsKeys.h"
#include "device/PedalSelection.h"
#include "midi/ReplyWait.h"
#include "models/LibraryOptions.h"

#include <QRegularExpression>
#include <QSettings>
#include <QThread>

namespace {

// How often a scan that found no pedal is repeated while pedal ports are there, and the pause between.
constexpr int scanPasses = 3;
// A search that never finds a pedal waits at most two pauses (600 ms) besides the three searches
// themselves.
constexpr unsigned long scanPauseMs = 300;

// Whether any port pair looks like a pedal's (so a pedal that did not answer may answer again).
bool hasPedalPorts(Midi &midi)
{
    // A port listing that throws counts as no pedal ports, which ends the repeats in scan().
    try {
        return !midi.pedalPortPairs().isEmpty();
    } catch (const MidiPortError &) {
        return false;
    }
}

// Lowercases and drops whitespace, underscores and hyphens, so "Ab-C d_E" and "abcde" compare
// equal.
QString plainName(QString text)
{
    text = text.toLower();
    text.remove(QRegularExpression(QStringLiteral("[\\s_-]")));
    return text;
}
}

CliPedal::CliPedal(DeviceManager &devices, const QString &lockFolder) : m_devices(devices), m_locks(lockFolder) {}

std::optional<DeviceManager::DeviceNumber> CliPedal::modelNamed(const QString &text)
{
    // Linear search over the name table; if two names reduce to the same plain form, whichever the
    // hash iteration meets first is returned.
    const QHash<QString, int> &names = DeviceManager::modelNumberByName();
    for (auto it = names.begin(); it != names.end(); ++it)
        if (plainName(it.key()) == plainName(text))
            return DeviceManager::DeviceNumber(it.value());
    return std::nullopt;
}

QString CliPedal::nameOf(DeviceManager::DeviceNumber number)
{
    // QHash::key gives an empty string when no name has that number.
    return DeviceManager::modelNumberByName().key(int(number));
}

QString CliPedal::busyText(const QString &port)
{
    return tr("the pedal on %1 is in use by Stompvault; close it (or choose another pedal) and try again").arg(port);
}

CliPedal::Scan CliPedal::scan()
{
    Scan result;
    Midi midi;
    // An unknown device and no ports, so the search is not tied to any one model.
    midi.setContext(MidiContext{&m_devices, DeviceManager::UnknownDevice, PedalPorts()});
    // Called for each candidate port pair before it is asked; true lets the search ask it, and the
    // lock taken here stays held after the scan. The gate writes into result by reference, which
    // is safe because midi, and the gate with it, ends with this function.
    midi.setProbeGate([this, &result](const PedalPorts &ports) {
        const QString port = PedalPortLocks::portOf(ports);
        switch (m_locks.take(port)) {
        case PedalPortLocks::Take::Held:
            return true;
        case PedalPortLocks::Take::InUse:
            result.busyPorts << port;
            return false;
        case PedalPortLocks::Take::Unavailable:
            result.unlockablePorts << port;
            return false;
        }
        // Reached only if take() gives a value none of the cases names; such a port is not asked.
        return false;
    });
    // A pedal whose identity reply was lost (a busy machine, a link that drops a message) is
    // asked again: the interface's device search asks every few seconds, this program once.
    for (int pass = 0; pass < scanPasses; ++pass) {
        if (pass > 0)
            QThread::msleep(scanPauseMs);
        ReplyWait::beginOperation();
        // The lists are emptied each pass so that they describe only the last pass; found is
        // replaced outright.
        result.busyPorts.clear();
        result.unlockablePorts.clear();
        result.found = midi.scanDevices();
        // Stops on a found pedal, on a busy port (another pass would not free it) or when no port
        // looks like a pedal's; only a pass that found nothing among lockable pedal ports is
        // repeated. Ports whose lock file failed do not stop the repeats.
        if (!result.found.isEmpty() || !result.busyPorts.isEmpty() || !hasPedalPorts(midi))
            break;
    }
    return result;
}

CliResult CliPedal::choose(const QString &model)
{
    std::optional<DeviceManager::DeviceNumber> wanted;
    // An empty MODEL means any model; an unknown name fails before the scan, so no port lock is
    // taken.
    if (!model.isEmpty()) {
        wanted = modelNamed(model);
        if (!wanted)
            return CliResult::failure(CliExit::usage, tr("unknown pedal model \"%1\"").arg(model));
    }
    const Scan found = scan();
    QVector<Midi::FoundPedal> matching;
    for (const Midi::FoundPedal &pedal : found.found)
        if (!wanted || pedal.number == *wanted)
            matching << pedal;
    // Failures are judged in order: a busy port first, then a lock file that could not be made,
    // then no pedal; only the first such port is named.
    if (matching.isEmpty()) {
        if (!found.busyPorts.isEmpty())
            return CliResult::failure(CliExit::busy, busyText(found.busyPorts.first()));
        if (!found.unlockablePorts.isEmpty())
            return CliResult::failure(CliExit::failed,
                                      tr("cannot make a lock file in %1 for the pedal on %2; check that the folder "
                                         "exists and can be written, then try again")
                                          .arg(m_locks.folder(), found.unlockablePorts.first()));
        if (wanted)
            return CliResult::failure(CliExit::noPedal,
                                      tr("no %1 is connected; connect it and switch it on, then try again")
                                          .arg(nameOf(*wanted)));
        return CliResult::failure(CliExit::noPedal,
                                  tr("no pedal is connected; connect one and switch it on, then try again"));
    }
    // Two matching pedals give an error listing "Name (in1), Name (in2)" and the noPedal exit
    // code, with no pedal chosen.
    if (matching.size() > 1) {
        QStringList names;
        for (const Midi::FoundPedal &pedal : qAsConst(matching))
            names << nameOf(pedal.number) + QStringLiteral(" (") + pedal.ports.input + QLatin1Char(')');
        return CliResult::failure(CliExit::noPedal,
                                  tr("several pedals are connected (%1); choose one with --model, or leave one "
                                     "connected").arg(names.join(QStringLiteral(", "))));
    }
    // Held since the scan looked at it; the other ports are given back.
    m_chosen = matching.first();
    m_locks.keepOnly({PedalPortLocks::portOf(m_chosen.ports)});
    // A default CliResult is the success value.
    return CliResult();
}

void CliPedal::selectInBackend(const QSettings &settings)
{
    const DeviceManager::DeviceNumber number = m_chosen.number;
    PedalSelection *selection = m_devices.selection();
    selection->setWriteDrums(settings.value(SettingsKeys::key(SettingsKeys::writeDrums)).toBool());
    selection->setDeviceIndex(int(number));
    LibraryOptions *options = LibraryOptions::program();
    options->setFolderSource(
        [&settings](quint8 generation) { return LibraryOptions::storedFolder(settings, generation); });
    options->setGeneration(m_devices.effectGenerationOf(number));
    m_devices.setDevicePorts(number, m_chosen.ports);
    m_devices.deviceConnected(number);
    // Normal mode is set only for a pedal that runs normally and whose effect generation is 2;
    // every other case sets it false.
    selection->setNormalMode(m_chosen.normalMode && m_devices.effectGenerationOf(number) == 2);
}

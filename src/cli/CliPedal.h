#pragma once

#include "cli/CliResult.h"
#include "device/DeviceManager.h"
#include "device/PedalPortLock.h"
#include "midi/Midi.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <optional>

class QSettings;

// The pedal the command-line program works with: found by a look at every pedal
// port that no other program holds, chosen by its model, and held (its port's
// lock) for the whole run, so that the interface program does not talk to it meanwhile.
class CliPedal
{
    Q_DECLARE_TR_FUNCTIONS(CliPedal)
public:
    explicit CliPedal(DeviceManager &devices, const QString &lockFolder = PedalPortLocks::defaultFolder());

    struct Scan
    {
        QVector<Midi::FoundPedal> found;
        QStringList busyPorts;       // held by another program: not asked
        QStringList unlockablePorts; // their lock file could not be made
    };
    // Every pedal; each port's lock is taken for the look and kept until choose()
    // gives back all but the chosen pedal's (or the object goes).
    Scan scan();
    // Chooses the pedal of MODEL (any model when empty) and keeps its port's lock.
    CliResult choose(const QString &model);
    const Midi::FoundPedal &chosen() const { return m_chosen; }

    // Points the program-wide objects at the chosen pedal: the selected model, its
    // ports, its connection and mode, the library's generation and the user's effect
    // folders and drum choice from SETTINGS.
    void selectInBackend(const QSettings &settings);

    // The model a --model text names (spaces, hyphens and case do not count).
    static std::optional<DeviceManager::DeviceNumber> modelNamed(const QString &text);
    static QString nameOf(DeviceManager::DeviceNumber number);
    static QString busyText(const QString &port);

private:
    DeviceManager &m_devices;
    PedalPortLocks m_locks;
    Midi::FoundPedal m_chosen;
};

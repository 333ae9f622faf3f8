#pragma once

#include "midi/MidiEncoding.h"
#include "PedalFlash.h"
#include "PedalFileSystem.h"
#include "PedalModels.h"
#include "PedalPatchStore.h"

#include <QElapsedTimer>
#include <QMap>
#include <QMetaType>
#include <QMutex>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class PedalCommandGroup;

// One simulated ZOOM pedal: the pedal's side of every exchange. Each incoming
// message goes through one dispatcher, keyed by its command, to the command
// group that understands it; a request the pedal understands gets exactly one
// reply, anything else gets none. Tests steer it with named faults and read
// what it saw from its counters. Safe to use from any thread.
class SimulatedPedal
{
public:
    enum class Mode { Normal, FirmwareUpdate };

    // Deliberate misbehaviour, for the tests.
    enum class IdentityFault {
        None,
        WrongManufacturer, // byte 5 of the identity reply is not 0x52
        Truncated,         // the identity reply stops after byte 7
    };
    struct Faults
    {
        bool silent = false;                     // answers nothing at all
        bool late = false;                       // each reply goes out together with the next request
        int answerLimit = -1;                    // answers this many requests, then falls silent (-1: no limit)
        std::optional<unsigned char> modelByte;  // replies carry this model byte instead of the pedal's own
        std::optional<unsigned char> subIdByte;  // the identity reply carries this sub-identifier
        std::optional<unsigned char> modeCode;   // the mode reply carries this code instead of 0x0B/0x00
        IdentityFault identity = IdentityFault::None;
        bool posesAsRealPedal = false;           // the identity reply leaves out the simulator tag
        bool unplugged = false;                  // receives nothing at all, as a pedal pulled off the cable
        // The reply to the dropOccurrence-th message counted as dropCommand is lost
        // on its way back (the pedal still carries the command out).
        QString dropCommand;
        int dropOccurrence = 0;
        int dropCount = 1;                       // how many occurrences in a row, from dropOccurrence on
        // Milliseconds between a request and its reply reaching the program (the
        // loopback and the JACK ports hold each reply back this long).
        int latencyMs = 0;
    };

    // What the pedal saw; keys are the command names of the dispatcher.
    struct Counters
    {
        int requests = 0;           // every message received
        int replies = 0;            // every reply sent
        int unanswered = 0;         // messages nobody understood
        QMap<QString, int> commands; // per command: "identity", "modeQuery", "pcModeOn", ...
        // The gap between a reply reaching the program and the program's next
        // request: how long the program took to go on.
        int replyGaps = 0;           // requests that followed a reply
        double replyGapTotalMs = 0;
        double replyGapMaxMs = 0;
    };

    explicit SimulatedPedal(const PedalModel &model, Mode mode = Mode::Normal);
    ~SimulatedPedal();

    // Takes one message from the program and returns what the pedal sends back now.
    std::vector<MidiMessage> receive(const MidiMessage &message);

    // Fixed for the pedal's life, so readable without the lock.
    const PedalModel &model() const;
    Mode mode() const;
    void setMode(Mode mode);
    bool pcMode() const;

    Faults faults() const;
    void setFaults(const Faults &faults);
    Counters counters() const;
    int count(const QString &command) const;
    void resetCounters();

    // Called (under the pedal's lock) whenever the mode changes, for example to
    // keep the program's state folder current.
    void setModeObserver(std::function<void(Mode)> observer);

    // The pedal's flash memory (erase and program in firmware-update mode).
    PedalFlash &flash() { return m_flash; }
    // Replaces the whole flash (a pedal restarted from its saved state).
    void setFlashContents(const QByteArray &contents);
    // The file system behind the 0x60 commands and its faults (copies, taken under the lock).
    PedalFileSystem fileSystem() const;
    void setFileSystem(const PedalFileSystem &fileSystem);
    FileSystemFaults fileSystemFaults() const;
    void setFileSystemFaults(const FileSystemFaults &faults);
    // Called (under the pedal's lock) after every change of the file system.
    void setFileSystemObserver(std::function<void(const PedalFileSystem &)> observer);
    // The first-generation patch memory and the effects the pedal carries.
    PedalPatchStore patchStore() const;
    void setPatchStore(const PedalPatchStore &store);

    // --- for the command groups (called under the pedal's lock) ---
    unsigned char modelByte() const;
    void changeMode(Mode mode);
    void setPcMode(bool on) { m_pcMode = on; }
    const Faults &activeFaults() const { return m_faults; }
    // From now on the pedal neither takes nor answers anything.
    void goSilent() { m_faults.unplugged = true; }
    PedalFileSystem &activeFileSystem() { return m_fileSystem; }
    FileSystemFaults &activeFileSystemFaults() { return m_fileSystemFaults; }
    void fileSystemChanged();
    PedalPatchStore &activePatchStore() { return m_patchStore; }
    // A ZOOM message head F0 52 00 <model byte>.
    MidiMessage zoomReply(std::initializer_list<unsigned char> tail) const;

private:
    void addGroup(std::unique_ptr<PedalCommandGroup> group);
    std::vector<MidiMessage> dispatch(const MidiMessage &message, bool *understood);

    mutable QMutex m_mutex;
    const PedalModel m_model;
    PedalFlash m_flash;
    std::atomic<Mode> m_mode;
    bool m_pcMode = false;
    Faults m_faults;
    Counters m_counters;
    std::vector<MidiMessage> m_heldReplies;
    QElapsedTimer m_clock;
    qint64 m_replyDeliveredNs = -1; // when the last reply reached the program (-1: none yet)
    std::function<void(Mode)> m_modeObserver;
    PedalFileSystem m_fileSystem;
    FileSystemFaults m_fileSystemFaults;
    std::function<void(const PedalFileSystem &)> m_fileSystemObserver;
    PedalPatchStore m_patchStore;
    std::vector<std::unique_ptr<PedalCommandGroup>> m_groups;
    QMap<int, PedalCommandGroup *> m_dispatch;
};

// For test tables.
Q_DECLARE_METATYPE(SimulatedPedal::Mode)
Q_DECLARE_METATYPE(SimulatedPedal::Faults)

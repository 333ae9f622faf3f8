#pragma once

#include "device/PedalPorts.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>

class QLockFile;

// Which program talks to a pedal: one lock file per pedal port, honoured by the
// interface and by the command-line program. A program talks to a port only while
// it holds that port's lock. The interface holds the lock of each pedal it has
// chosen for as long as that pedal stays connected (and takes the lock of any other
// port for the moment of a look at it); the command-line program holds the lock of
// the port it uses for its whole run. A program that crashed leaves a lock file
// behind that the next taker finds stale and takes over.
//
// The files live in the user's runtime folder (the temporary folder where there is
// none), each named after the SHA-1 of its port's name, never the name itself.
class PedalPortLocks
{
public:
    enum class Take {
        Held,        // this object holds the lock now (it may have held it already)
        InUse,       // another process (or another object) holds it
        Unavailable  // the lock file could not be made (folder missing or not writable)
    };

    explicit PedalPortLocks(const QString &folder = defaultFolder());
    ~PedalPortLocks();
    PedalPortLocks(const PedalPortLocks &) = delete;
    PedalPortLocks &operator=(const PedalPortLocks &) = delete;

    static QString defaultFolder();
    // The port whose name a pedal's lock goes by: the one the program listens on.
    static QString portOf(const PedalPorts &ports) { return ports.input; }
    // The lock file of a port within FOLDER.
    static QString lockFilePath(const QString &folder, const QString &portName);

    Take take(const QString &portName);
    bool holds(const QString &portName) const;
    void release(const QString &portName);
    // Lets go of every lock but those of KEEP.
    void keepOnly(const QStringList &keep);
    void releaseAll();
    QStringList held() const;
    QString folder() const { return m_folder; }

private:
    QString m_folder;
    std::map<QString, std::unique_ptr<QLockFile>> m_held;
};

/*
 * Keeps the QLockFile this object has taken for each port name, in a map whose entries are exactly
 * the held locks. Erasing an entry destroys its QLockFile, which unlocks it. take() is the only
 * way a lock gets in; release, keepOnly, releaseAll and the destructor are the ways out.
 */
#include "device/PedalPortLock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

PedalPortLocks::PedalPortLocks(const QString &folder) : m_folder(folder) {}

PedalPortLocks::~PedalPortLocks()
{
    releaseAll();
}

QString PedalPortLocks::defaultFolder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

QString PedalPortLocks::lockFilePath(const QString &folder, const QString &portName)
{
    // A port's name may hold any character, slashes included: only its hash names the file.
    const QByteArray hash = QCryptographicHash::hash(portName.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QDir(folder).filePath(QStringLiteral("stompvault-port-%1.lock").arg(QString::fromLatin1(hash)));
}

PedalPortLocks::Take PedalPortLocks::take(const QString &portName)
{
    // A second take of a held port returns Held without touching the file again.
    if (holds(portName))
        return Take::Held;
    auto lock = std::make_unique<QLockFile>(lockFilePath(m_folder, portName));
    // Held for as long as a pedal stays connected: only a lock whose process is gone is stale.
    lock->setStaleLockTime(0);
    // A wait of 0 makes the attempt return at once instead of blocking.
    if (lock->tryLock(0)) {
        m_held.emplace(portName, std::move(lock));
        return Take::Held;
    }
    // Any error other than another holder, such as a folder that cannot be written, counts as
    // Unavailable.
    return lock->error() == QLockFile::LockFailedError ? Take::InUse : Take::Unavailable;
}

bool PedalPortLocks::holds(const QString &portName) const
{
    return m_held.find(portName) != m_held.end();
}

void PedalPortLocks::release(const QString &portName)
{
    m_held.erase(portName);
}

void PedalPortLocks::keepOnly(const QStringList &keep)
{
    for (auto it = m_held.begin(); it != m_held.end();) {
        if (keep.contains(it->first))
            ++it;
        else
            it = m_held.erase(it);
    }
}

void PedalPortLocks::releaseAll()
{
    m_held.clear();
}

QStringList PedalPortLocks::held() const
{
    QStringList names;
    // The names come out sorted, because the map orders its keys.
    for (const auto &entry : m_held)
        names << entry.first;
    return names;
}

#include "operations/ThreadManager.h"

#include "base/Logger.h"
#include "midi/ReplyWait.h"

// The speed is the links' own process-wide choice; each operation's worker
// starts at it (see ReplyWait).
QString ThreadManager::transferSpeed() const
{
    return TransferSpeeds::name(ReplyWait::chosenSpeed());
}

void ThreadManager::setTransferSpeed(const QString &speed)
{
    const TransferSpeed chosen = TransferSpeeds::fromName(speed);
    if (chosen == ReplyWait::chosenSpeed())
        return;
    ReplyWait::setChosenSpeed(chosen);
    Logger::instance()->log(QStringLiteral("Transfer speed: ") + TransferSpeeds::name(chosen));
    emit transferSpeedChanged();
}

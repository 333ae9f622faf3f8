#include "operations/DeviceSearch.h"

#include "base/Logger.h"
#include "midi/MidiTiming.h"
#include "midi/PedalLink.h"
#include "midi/ReplyWait.h"

#include <QTimer>

#include <algorithm>

DeviceSearch::DeviceSearch(const QString &lockFolder) : m_locks(lockFolder)
{
    // A child, so that it moves to the search thread with its owner.
    m_midi.setParent(this);
    // The search identifies models only; it selects none.
    m_midi.setContext(MidiContext::selectedIn(*DeviceManager::instance()));
    // A stop, or an operation waiting for the pedal, ends the scan after its current exchange.
    m_midi.setStopCheck([this] {
        if (m_stopRequested || PedalLink::isWanted())
            m_cutShort = true;
        return m_cutShort;
    });
    // A port another program holds is not asked; a lock that cannot be made at all
    // (no runtime folder) does not keep the user from the pedal.
    m_midi.setProbeGate([this](const PedalPorts &ports) {
        const PedalPortLocks::Take taken = m_locks.take(PedalPortLocks::portOf(ports));
        if (taken == PedalPortLocks::Take::InUse)
            Logger::instance()->log(QStringLiteral("port \"%1\" is in use by another program").arg(ports.input));
        return taken != PedalPortLocks::Take::InUse;
    });
}

void DeviceSearch::keepChosenLocks()
{
    QStringList keep;
    for (const PedalPorts &ports : qAsConst(m_chosen))
        keep << PedalPortLocks::portOf(ports);
    m_locks.keepOnly(keep);
}

void DeviceSearch::requestStop()
{
    m_stopRequested = true;
}

void DeviceSearch::start()
{
    Logger::instance()->log(QStringLiteral("DeviceSearch::start"));
    m_stopRequested = false;
    if (!m_timer) {
        // Created here so that it lives on the search thread.
        m_timer = new QTimer(this);
        m_timer->setInterval(MidiTiming::scaled(interval));
        connect(m_timer, &QTimer::timeout, this, &DeviceSearch::tick);
        std::fill(std::begin(m_previousCounts), std::end(m_previousCounts), 0);
        std::fill(std::begin(m_currentCounts), std::end(m_currentCounts), 0);
    }
    m_timer->start();
}

void DeviceSearch::stop()
{
    Logger::instance()->log(QStringLiteral("DeviceSearch::stop()"));
    m_stopRequested = true;
    if (m_timer)
        m_timer->stop();
}

void DeviceSearch::tick()
{
    if (m_stopRequested)
        return;
    if (!PedalLink::tryTake()) {
        Logger::instance()->log(QStringLiteral("search skipped: an operation is talking to the pedal"));
        return;
    }
    ReplyWait::beginOperation();
    m_cutShort = false;
    std::fill(std::begin(m_currentCounts), std::end(m_currentCounts), 0);
    Logger::instance()->log(QStringLiteral("\n ----- search for midi devices"));
    const QVector<Midi::FoundPedal> found = m_midi.scanDevices();
    // The ports are closed again: the link is free for an operation.
    PedalLink::release();
    if (m_cutShort || m_stopRequested) {
        // Cut short: what was not asked is not gone, so nothing is reported.
        Logger::instance()->log(QStringLiteral("search stopped during a scan; its result is not used"));
        keepChosenLocks();
        return;
    }
    for (const Midi::FoundPedal &pedal : found)
        ++m_currentCounts[pedal.number];
    chooseUnits(found);
    keepChosenLocks();
    for (int n = 0; n < DeviceManager::DeviceCount; ++n) {
        const auto number = DeviceManager::DeviceNumber(n);
        if (m_currentCounts[n] > m_previousCounts[n]) {
            Logger::instance()->log(QStringLiteral("signal - device connected"));
            emit deviceConnected(number);
        } else if (m_currentCounts[n] < m_previousCounts[n] && m_currentCounts[n] == 0) {
            Logger::instance()->log(QStringLiteral("signal - device disconnected"));
            emit deviceDisconected(number);
        }
        m_previousCounts[n] = m_currentCounts[n];
    }
}

void DeviceSearch::chooseUnits(const QVector<Midi::FoundPedal> &found)
{
    for (int n = 0; n < DeviceManager::DeviceCount; ++n) {
        QVector<PedalPorts> units;
        for (const Midi::FoundPedal &pedal : found)
            if (pedal.number == n)
                units << pedal.ports;
        const PedalPorts previous = m_chosen.value(n);
        // The chosen unit stays chosen while it is there; otherwise the first one found.
        const PedalPorts chosen = units.contains(previous) ? previous : units.value(0);
        if (chosen == previous)
            continue;
        if (chosen.isEmpty())
            m_chosen.remove(n);
        else
            m_chosen.insert(n, chosen);
        if (!chosen.isEmpty())
            Logger::instance()->log(QStringLiteral("pedal chosen for model %1: input port \"%2\", output port \"%3\" "
                                                   "(%4 unit(s) of this model connected)")
                                        .arg(n)
                                        .arg(chosen.input, chosen.output)
                                        .arg(units.size()));
        emit devicePortsChanged(DeviceManager::DeviceNumber(n), chosen);
    }
}

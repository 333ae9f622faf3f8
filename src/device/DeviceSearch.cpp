/*
 * Polls the MIDI ports on a timer and turns changes in the unit count of each model into connect
 * and disconnect signals. start() makes the timer on first use, on the thread it runs on, and
 * restarts it after that. Each tick compares the new counts with those of the previous tick and
 * keeps them for the next.
 */
#include "DeviceSearch.h"

#include "Logger.h"
#include "MidiTiming.h"

#include <QTimer>

#include <algorithm>

DeviceSearch::DeviceSearch()
{
    // A child, so that it moves to the search thread with its owner.
    m_midi.setParent(this);
}

void DeviceSearch::start()
{
    Logger::instance()->log(QStringLiteral("DeviceSearch::start"));
    if (!m_timer) {
        // Created here so that it lives on the search thread.
        m_timer = new QTimer(this);
        m_timer->setInterval(MidiTiming::scaled(interval));
        connect(m_timer, &QTimer::timeout, this, &DeviceSearch::tick);
        // The counts are zeroed only when the timer is made, so after a stop and a start a pedal
        // that stayed plugged in is not announced again.
        std::fill(std::begin(m_previousCounts), std::end(m_previousCounts), 0);
        std::fill(std::begin(m_currentCounts), std::end(m_currentCounts), 0);
    }
    m_timer->start();
}

void DeviceSearch::stop()
{
    Logger::instance()->log(QStringLiteral("DeviceSearch::stop()"));
    if (m_timer)
        m_timer->stop();
}

void DeviceSearch::tick()
{
    std::fill(std::begin(m_currentCounts), std::end(m_currentCounts), 0);
    Logger::instance()->log(QStringLiteral("\n ----- search for midi devices"));
    m_midi.scanDevices(m_currentCounts);
    for (int n = 0; n < DeviceManager::DeviceCount; ++n) {
        const auto number = DeviceManager::DeviceNumber(n);
        // A rise announces the model even when units were already there (1 to 2 emits again). A
        // fall is announced only when the count reaches zero (2 to 1 emits nothing).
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

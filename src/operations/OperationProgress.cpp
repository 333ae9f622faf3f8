/*
 * Keeps the last report of the running pedal operation and emits changed only when one of its four
 * values differs. begin() clears the report and marks the operation running, end() clears running,
 * and reports that arrive while not running are dropped.
 */
#include "operations/OperationProgress.h"

OperationProgress::OperationProgress(QObject *parent) : QObject(parent) {}

void OperationProgress::begin()
{
    set(QString(), 0, QString(), 0);
    if (!m_running) {
        m_running = true;
        emit runningChanged();
    }
}

void OperationProgress::end()
{
    if (!m_running)
        return;
    m_running = false;
    emit runningChanged();
}

void OperationProgress::report(const QString &message, qreal value)
{
    // Keeps the current step's message and value, so a one-bar report leaves the step bar as it
    // was.
    if (m_running)
        set(m_stepMessage, m_stepValue, message, value);
}

void OperationProgress::reportSteps(const QString &stepMessage, qreal stepValue, const QString &message, qreal value)
{
    if (m_running)
        set(stepMessage, stepValue, message, value);
}

void OperationProgress::set(const QString &stepMessage, qreal stepValue, const QString &message, qreal value)
{
    // An identical report emits nothing, so a worker repeating the same progress does not redraw
    // every window.
    if (stepMessage == m_stepMessage && stepValue == m_stepValue && message == m_message && value == m_value)
        return;
    m_stepMessage = stepMessage;
    m_stepValue = stepValue;
    m_message = message;
    m_value = value;
    emit changed();
}

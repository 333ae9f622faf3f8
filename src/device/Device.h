#pragma once

#include <QObject>
#include <QString>

#include <atomic>

// Placeholder record until the device catalogue lands.
class Device : public QObject
{
    Q_OBJECT
public:
    Device(const QString &name, quint8 number, quint8 generation, quint8 id, quint8 subId)
        : m_name(name), m_number(number), m_effectGeneration(generation), m_id(id), m_subId(subId) {}
    QString name() const { return m_name; }
    quint8 number() const { return m_number; }
    quint8 effectGeneration() const { return m_effectGeneration; }
    quint8 id() const { return m_id; }
    quint8 subId() const { return m_subId; }
    bool isNormalMode() const { return m_isNormalMode.load(); }
    void setIsNormalMode(bool value) { m_isNormalMode = value; }
    bool isConnected() const { return m_isConnected.load(); }
    void setIsConnected(bool value) { m_isConnected = value; }

private:
    QString m_name;
    quint8 m_number, m_effectGeneration, m_id, m_subId;
    std::atomic<bool> m_isNormalMode{false};
    std::atomic<bool> m_isConnected{false};
};

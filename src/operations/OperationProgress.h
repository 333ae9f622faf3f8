#pragma once

#include <QObject>
#include <QString>

// What the pedal operation under way reports, for every progress window to show:
// the whole operation (message, value) and, for a write that goes file by file,
// the current step (stepMessage, stepValue). Values are shares from 0 to 1; some
// workers end with 100 to say that they are done. Reports count only between
// begin() and end(), so a late report of an earlier operation is not shown.
class OperationProgress : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(qreal value READ value NOTIFY changed)
    Q_PROPERTY(QString stepMessage READ stepMessage NOTIFY changed)
    Q_PROPERTY(qreal stepValue READ stepValue NOTIFY changed)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
public:
    explicit OperationProgress(QObject *parent = nullptr);

    QString message() const { return m_message; }
    qreal value() const { return m_value; }
    QString stepMessage() const { return m_stepMessage; }
    qreal stepValue() const { return m_stepValue; }
    bool running() const { return m_running; }

    // A new operation starts from an empty report.
    Q_INVOKABLE void begin();
    // The operation has returned; later reports are dropped.
    Q_INVOKABLE void end();

public slots:
    // The whole operation's progress (one bar).
    void report(const QString &message, qreal value);
    // A step and the whole (two bars).
    void reportSteps(const QString &stepMessage, qreal stepValue, const QString &message, qreal value);

signals:
    void changed();
    void runningChanged();

private:
    void set(const QString &stepMessage, qreal stepValue, const QString &message, qreal value);

    QString m_message;
    qreal m_value = 0;
    QString m_stepMessage;
    qreal m_stepValue = 0;
    bool m_running = false;
};

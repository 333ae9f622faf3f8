#pragma once

#include "Midi.h"

#include <QObject>
#include <QString>

// The import of installed effects: opens the pedal's ports, makes sure it runs
// normally and marks in the current effect model which library effects it
// carries (by its effect list for the second generation, by patch probes for
// the first). Lives on a thread of its own for one run (ThreadManager).
class EffectsReader : public QObject
{
    Q_OBJECT
public:
    static const QString ok;

    explicit EffectsReader(QObject *parent = nullptr);

public slots:
    void readInstalledEffects();

signals:
    // Exactly once per run, with "ok" or an error text.
    void readInstalledEffectsEnded(QString result);
    void readInstalledEffectsProgress(QString message, float completionPercent);

private:
    QString run();

    Midi m_midi;
};

#pragma once

#include "midi/Midi.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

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
    // Deletes the named files from the pedal, each only while it is still there,
    // and imports again. Only for files the user chose to delete.
    void deleteFilesAndReadAgain(QStringList names);

signals:
    // Exactly once per run, with "ok" or an error text.
    void readInstalledEffectsEnded(QString result);
    void readInstalledEffectsProgress(QString message, float completionPercent);
    // Before the end of a generation-2 run that got as far as the file list:
    // ImportFindings::toVariantMap().
    void readInstalledEffectsFindings(QVariantMap findings);
    // The same findings whole, for the next write (their list entries of kept files).
    void readInstalledEffectsFound(ImportFindings findings);

private:
    // Opens the ports and checks the pedal's mode.
    QString prepare();
    QString import();
    QString deleteFiles(const QStringList &names);

    Midi m_midi;
    bool m_simulator = false;
};

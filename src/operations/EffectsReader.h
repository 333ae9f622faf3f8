#pragma once

#include "midi/Midi.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// The import of installed effects: opens the pedal's ports, makes sure it runs
// normally and reads which library effects it carries (by its effect list for
// the second generation, by patch probes for the first). It changes no model:
// what it read is sent as a value, and the owner applies it on the model's
// thread. Lives on a thread of its own for one run (ThreadManager).
class EffectsReader : public QObject
{
    Q_OBJECT
public:
    static const QString ok;

    // What a run needs to know, taken on the model's thread before it starts.
    struct Input
    {
        int generation = 2;
        LibraryLookup library;
        // The library is the built-in demonstration library (its files never go to a real pedal).
        bool libraryIsDemo = false;
        // The selected model and its ports.
        MidiContext midi;
    };

    explicit EffectsReader(QObject *parent = nullptr);
    // Before the run starts (before the worker's thread does).
    void setInput(const Input &input) { m_input = input; }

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
    // Before the end of every run that reached the pedal's effects: what it read,
    // for the owner to apply to the model (ImportedEffects::begun / ended).
    void readInstalledEffectsImported(ImportedEffects imported);

private:
    // Opens the ports and checks the pedal's mode.
    QString prepare();
    QString import();
    QString deleteFiles(const QStringList &names);

    Midi m_midi;
    Input m_input;
    bool m_simulator = false;
};

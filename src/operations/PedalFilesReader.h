#pragma once

#include "midi/Midi.h"
#include "operations/PedalFilesSync.h"

#include <QHash>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>

// Reads a pedal's files as they are: the listing with every file's size, then the
// bytes of the files asked for (every file for a backup; for a comparison with a
// backup only the effect list and the files whose name and size match, the others
// differ anyway). Changes nothing on the pedal. Lives on a thread of its own for
// one run (ThreadManager); what it read is sent as a value before the end.
class PedalFilesReader : public QObject
{
    Q_OBJECT
public:
    static const QString ok;

    struct Input
    {
        // The selected model and its ports.
        MidiContext midi;
        // Every file (a backup); otherwise the effect list and the files of compareWith.
        bool everyFile = true;
        // Sizes by pedal name (see WriteSelectionCheck::pedalKey) of the files to compare with.
        QHash<QString, qint64> compareWith;
    };

    struct Read
    {
        // From the identity reply taken when the ports were opened.
        bool fromSimulator = false;
        QString firmware;
        // Every listed file's size and the bytes of those read.
        PedalFilesSync::Pedal pedal;
        // Every listed name, in the pedal's order.
        QStringList names;
    };

    explicit PedalFilesReader(QObject *parent = nullptr);
    // Before the run starts (before the worker's thread does).
    void setInput(const Input &input) { m_input = input; }

    // Whether a comparison reads NAME of SIZE bytes (the effect list always).
    static bool isToCompare(const QString &name, qint64 size, const QHash<QString, qint64> &compareWith);

public slots:
    void read();

signals:
    // Exactly once per run, with "ok" or one sentence.
    void readEnded(QString result);
    void readProgress(QString message, float completionPercent);
    // Before the end of a run that read everything it was asked for.
    void readDone(PedalFilesReader::Read read);

private:
    QString prepare(Read &read);
    QString readFiles(Read &read);

    Midi m_midi;
    Input m_input;
    int m_current = 0;
    int m_count = 0;
    QString m_currentName;
};

Q_DECLARE_METATYPE(PedalFilesReader::Read)

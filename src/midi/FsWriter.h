#pragma once

#include "midi/Midi.h"

#include <QObject>

// Writes a file-system image chosen by the user into the pedal's file-system area.
class FsWriter : public QObject
{
    Q_OBJECT
public:
    explicit FsWriter(QObject *parent = nullptr);
    // The selected model and the catalogue, from the owner before the worker runs.
    void setContext(const MidiContext &context) { m_midi.setContext(context); }

public slots:
    // fileName: a local path or a "file:" URL.
    void writeFs(QString fileName);

signals:
    void fsWriteProgress(QString message, float completionPercent);
    void fsWriteEnded(QString result);

private:
    const QString m_ok = Midi::ok;
    Midi m_midi;
};

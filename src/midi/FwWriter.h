#pragma once

#include "midi/Midi.h"

#include <QObject>

// Writes any image chosen by the user at a flash offset chosen by the user.
class FwWriter : public QObject
{
    Q_OBJECT
public:
    explicit FwWriter(QObject *parent = nullptr);
    // The selected model and the catalogue, from the owner before the worker runs.
    void setContext(const MidiContext &context) { m_midi.setContext(context); }

public slots:
    // fileName: a local path or a "file:" URL.
    void writeFw(QString fileName, unsigned offset);

signals:
    void fwWriteProgress(QString message, float completionPercent);
    void fwWriteEnded(QString result);

private:
    const QString m_ok = Midi::ok;
    Midi m_midi;
};

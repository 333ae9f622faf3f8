/*
 * Runs writeFwImage inside FlashWorkerFrame::run and emits fwWriteEnded with the outcome; progress
 * from the frame and from Midi both reach fwWriteProgress.
 */
#include "midi/FwWriter.h"

#include "midi/FlashWorkerFrame.h"

FwWriter::FwWriter(QObject *parent) : QObject(parent)
{
    connect(&m_midi, &Midi::fwWriteProgress, this, &FwWriter::fwWriteProgress, Qt::DirectConnection);
}

void FwWriter::writeFw(QString fileName, unsigned offset)
{
    // run() is synchronous, so capturing fileName by reference stays valid.
    const QString result = FlashWorkerFrame::run(
        m_midi, tr("Preparation"), [this](const QString &message, float value) { emit fwWriteProgress(message, value); },
        [this, &fileName, offset] { return m_midi.writeFwImage(fileName, offset); },
        Midi::ExitUpdateModeCaller::FwImage);
    emit fwWriteEnded(result);
}

#include "midi/FsWriter.h"

#include "midi/FlashWorkerFrame.h"

FsWriter::FsWriter(QObject *parent) : QObject(parent)
{
    // The Midi object is a plain member, not moved with the worker: relay directly.
    connect(&m_midi, &Midi::fsWriteProgress, this, &FsWriter::fsWriteProgress, Qt::DirectConnection);
}

void FsWriter::writeFs(QString fileName)
{
    const QString result = FlashWorkerFrame::run(
        m_midi, tr("Preparation"), [this](const QString &message, float value) { emit fsWriteProgress(message, value); },
        [this, &fileName] { return m_midi.writeFsImage(fileName); }, Midi::ExitUpdateModeCaller::FsImage);
    emit fsWriteEnded(result);
}

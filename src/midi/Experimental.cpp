/*
 * Each slot passes one request to its Midi member and emits the matching completion signal with
 * the result, so a caller waits on exactly one signal per request. Download and upload turn
 * "file:" URLs into local paths. Download refuses any name that is not a plain file name before it
 * reads from the pedal.
 */
#include "midi/Experimental.h"

#include "midi/MidiTiming.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

namespace {

QString localPath(const QString &pathOrUrl)
{
    // Only text that starts with "file:" is parsed as a URL; anything else is used as a path as
    // given.
    return pathOrUrl.startsWith(QLatin1String("file:")) ? QUrl(pathOrUrl).toLocalFile() : pathOrUrl;
}

}

Experimental::Experimental(QObject *parent) : QObject(parent) {}

bool Experimental::isPlainFileName(const QString &fileName)
{
    // Example: "../x", "a/b" and "a\\b" are refused and "A.ZD2" is accepted, so filePath() stays
    // inside the folder.
    return !fileName.isEmpty() && fileName != QLatin1String(".") && fileName != QLatin1String("..")
           && !fileName.contains(QLatin1Char('/')) && !fileName.contains(QLatin1Char('\\'));
}

void Experimental::openMidiPort()
{
    MidiTiming::sleep(200);
    const QString result = m_midi.openPorts();
    // A failed open closes the ports again before the result is reported.
    if (result == Midi::ok)
        MidiTiming::sleep(100);
    else
        m_midi.closePorts();
    emit openMidiPortCompleted(result);
}

void Experimental::closeMidiPort()
{
    const QString result = m_midi.closePorts();
    // A failed close is tried a second time; the first result is the one reported.
    if (result != Midi::ok)
        m_midi.closePorts();
    emit closeMidiPortCompleted(result);
}

void Experimental::getFsPageSize()
{
    emit getFsPageSizeExperimentalCompletedSignal(m_midi.getFsUsage());
}

void Experimental::getFileList()
{
    emit getFileListExperimentalCompletedSignal(m_midi.getFileList());
}

void Experimental::getFileInfo(QString fileName)
{
    emit getFileInfoExperimentalCompletedSignal(m_midi.getFileInfo(fileName));
}

void Experimental::downloadFile(QString fileName, QString folder)
{
    // The pedal's name becomes a local file name: it must stay inside the folder.
    if (!isPlainFileName(fileName)) {
        emit downloadFileExperimentalCompletedSignal(
            tr("The file name %1 would leave the chosen folder; nothing was saved").arg(fileName));
        return;
    }
    QByteArray data;
    const QString result = m_midi.readFile(fileName, data);
    if (result != Midi::ok) {
        emit downloadFileExperimentalCompletedSignal(result);
        return;
    }
    // Written beside the target and renamed only when complete: no truncated copy ever stays.
    const QString path = QDir(localPath(folder)).filePath(fileName);
    QSaveFile file(path);
    // If the file is not committed, QSaveFile discards its temporary file, so any of the three
    // failures leaves the target untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        emit downloadFileExperimentalCompletedSignal(tr("Cannot write file: %1").arg(path));
        return;
    }
    emit downloadFileExperimentalCompletedSignal(result);
}

void Experimental::uploadFile(QString fullFileName)
{
    const QString path = localPath(fullFileName);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        emit uploadFileExperimentalCompletedSignal(tr("Cannot open file: %1").arg(path));
        return;
    }
    const QByteArray data = file.readAll();
    file.close();
    // The file is uploaded under the local file's bare name, with its folders stripped.
    emit uploadFileExperimentalCompletedSignal(m_midi.writeFile(QFileInfo(path).fileName(), data));
}

void Experimental::deleteFile(QString fileName)
{
    emit deleteFileExperimentalCompletedSignal(m_midi.deleteFile(fileName));
}

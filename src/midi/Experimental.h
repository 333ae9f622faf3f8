#pragma once

#include "midi/Midi.h"

#include <QObject>
#include <QVariantMap>

// Raw access to a second-generation pedal's file system for the developer
// tools: each slot performs one request and reports it with one completion
// signal. Lives on a thread of its own while the tools are open.
class Experimental : public QObject
{
    Q_OBJECT
public:
    explicit Experimental(QObject *parent = nullptr);
    // The selected model and the catalogue, from the owner before the worker runs.
    void setContext(const MidiContext &context) { m_midi.setContext(context); }

    // A name that may be saved inside the chosen folder: no path separator,
    // not empty and not "." or "..".
    static bool isPlainFileName(const QString &fileName);

public slots:
    void openMidiPort();
    void closeMidiPort();
    void getFsPageSize();
    void getFileList();
    void getFileInfo(QString fileName);
    // folder: a local path or a "file:" URL.
    void downloadFile(QString fileName, QString folder);
    // fullFileName: a local path or a "file:" URL.
    void uploadFile(QString fullFileName);
    void deleteFile(QString fileName);

signals:
    void openMidiPortCompleted(QString result);
    void closeMidiPortCompleted(QString result);
    void getFsPageSizeExperimentalCompletedSignal(QVariantMap result);
    void getFileListExperimentalCompletedSignal(QVariantMap result);
    void getFileInfoExperimentalCompletedSignal(QVariantMap result);
    void downloadFileExperimentalCompletedSignal(QString result);
    void uploadFileExperimentalCompletedSignal(QString result);
    void deleteFileExperimentalCompletedSignal(QString result);

private:
    Midi m_midi;
};

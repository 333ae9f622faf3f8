#pragma once

#include "midi/Midi.h"
#include "midi/MidiCommandGroup.h"
#include "midi/PedalReplies.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// The pedal's file-system commands: listing, look-up, usage, reading, writing,
// deleting and closing files (Midi's file operations).
class MidiFileSystem : public MidiCommandGroup
{
    Q_DECLARE_TR_FUNCTIONS(Midi)
public:
    using MidiCommandGroup::MidiCommandGroup;

    QVariantMap getFileList();
    QVariantMap getFileInfo(const QString &fileName);
    QString fileInfo(const QString &fileName, quint32 &byteSize, quint32 &pageSize);
    QVariantMap getFsUsage();
    QString readFile(const QString &fileName, QByteArray &data, Midi::EmptyFile empty);
    QString writeFile(const QString &fileName, const QByteArray &data);
    QString deleteFile(const QString &fileName);
    QString closeFile();

    // A look-up of one file by name: its entry, none, a time-out or an error.
    struct LookUp
    {
        std::optional<PedalReplies::Entry> entry;
        QString error;
        bool timedOut = false;
    };
    LookUp lookUp(const QString &fileName);

private:
    // One listing from "find first *" to its end or first failure.
    enum class ListOutcome { Complete, NoAnswer, BadReply, TooLong };
    ListOutcome listOnce(QString &transcript, QStringList &names, QVariantList &byteSizes);
    // One attempt of readFile; timedOut tells whether a second one may help.
    QString readFileOnce(const QString &fileName, QByteArray &data, Midi::EmptyFile empty, bool &timedOut);
    // After an unanswered open for writing: deletes the file when it is there and empty.
    void removeEmptyLeftover(const QString &name);
};

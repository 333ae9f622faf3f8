#pragma once

#include "midi/Midi.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// Copies the effect files of a second-generation pedal into the user's effect
// folder, so that the library offers them after the next start: every ZD2 file
// the pedal lists, the companions of the same name it holds (ZIC picture, ZIR
// resource) and beside them a small JSON description with what the pedal's
// effect list and the file's header say of the effect. It reads only; nothing
// on the pedal changes. A file name the pedal lists that is not a safe pedal
// file name is refused and never used as a path. Lives on a thread of its own
// for one run (ThreadManager).
class PedalEffectsCopier : public QObject
{
    Q_OBJECT
public:
    static const QString ok;

    // What a run needs to know, taken on the interface thread before it starts.
    struct Input
    {
        MidiContext midi;
        // The user's effect folder (a local path that exists).
        QString folder;
        // The subfolder for effects whose names the folder uses for other bytes.
        QString asideName;
        // The library's type names by the type word of a ZD2 header.
        QHash<QString, QString> typeNameByDeviceType;
    };

    explicit PedalEffectsCopier(QObject *parent = nullptr);
    void setInput(const Input &input) { m_input = input; }

    // The side file's name for an effect file: its stem and ".json".
    static QString sideFileName(const QString &effectFileName);
    // A listed name as it may be shown: control and non-ASCII characters as "?".
    static QString printable(const QString &name);

public slots:
    void copyEffects();

signals:
    // Exactly once per run, with "ok" or one sentence.
    void copyEnded(QString result);
    void copyProgress(QString message, float completionPercent);
    // Before the end signal of every run that got as far as the file list, what it did:
    // "copied", "alreadyThere", "savedAside" (counts), "refusedNames", "unreadable"
    // (names), "folder", "asideFolder".
    void copyReport(QVariantMap report);

private:
    QString prepare();
    QString copy(QVariantMap &report);

    Midi m_midi;
    Input m_input;
    // The step under way, repeated while its file arrives.
    QString m_message;
    float m_share = 0;
};

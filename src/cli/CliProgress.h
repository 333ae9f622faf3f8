#pragma once

#include <QObject>
#include <QSet>
#include <QString>

class Midi;
class OperationProgress;

// The progress bar of the command-line program, on standard error and only when
// that is a terminal: a script that reads the output sees none of it.
class CliProgress : public QObject
{
    Q_OBJECT
public:
    explicit CliProgress(bool enabled, QObject *parent = nullptr);
    ~CliProgress() override;

    static bool standardErrorIsTerminal();

    void show(const QString &message, double share);
    // Ends the bar's line (when one was drawn).
    void finish();
    // Shows the reports of a pedal operation, or of one file's transfer.
    void follow(OperationProgress *progress);
    void follow(Midi *midi);

private:
    bool m_enabled;
    bool m_drawn = false;
    QSet<const QObject *> m_followed;
};

/*
 * Draws a one-line progress bar on standard error and ties it to the signals of pedal operations
 * and file transfers. show() redraws the line in place and marks it drawn; finish() ends the line
 * with a newline only when something was drawn, and the destructor calls it, so later output
 * starts on a fresh line. follow() connects each object only once, remembered by address in
 * m_followed, so repeated calls do not multiply the redraws.
 */
#include "cli/CliProgress.h"

#include "cli/CliOutput.h"
#include "midi/Midi.h"
#include "operations/OperationProgress.h"

#include <cstdio>
#include <unistd.h>

CliProgress::CliProgress(bool enabled, QObject *parent) : QObject(parent), m_enabled(enabled) {}

CliProgress::~CliProgress()
{
    finish();
}

bool CliProgress::standardErrorIsTerminal()
{
    return ::isatty(STDERR_FILENO) == 1;
}

void CliProgress::show(const QString &message, double share)
{
    // A disabled bar draws nothing and leaves m_drawn false, so finish() writes nothing either.
    if (!m_enabled)
        return;
    // Drawn over itself; the rest of a longer earlier line is cleared.
    const QByteArray line = "\r" + CliOutput::progressBar(message, share).toLocal8Bit() + "\x1b[K";
    std::fputs(line.constData(), stderr);
    std::fflush(stderr);
    m_drawn = true;
}

void CliProgress::finish()
{
    if (!m_drawn)
        return;
    std::fputs("\n", stderr);
    std::fflush(stderr);
    m_drawn = false;
}

void CliProgress::follow(OperationProgress *progress)
{
    if (m_followed.contains(progress))
        return;
    m_followed.insert(progress);
    connect(progress, &OperationProgress::changed, this, [this, progress] {
        const QString step = progress->stepMessage();
        show(step.isEmpty() ? progress->message() : progress->message() + QStringLiteral(": ") + step,
             progress->value() > 1 ? 1.0 : progress->value());
    });
}

void CliProgress::follow(Midi *midi)
{
    if (m_followed.contains(midi))
        return;
    m_followed.insert(midi);
    auto fileProgress = [this](const QString &fileName, const QString &message, float share) {
        show(message + QLatin1Char(' ') + fileName, share);
    };
    connect(midi, &Midi::readFileProgress, this, fileProgress);
    connect(midi, &Midi::writeFileProgress, this, fileProgress);
}

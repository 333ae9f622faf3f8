#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

// How a run of the command-line program ends (its exit code).
namespace CliExit {
constexpr int ok = 0;
constexpr int failed = 1;   // the operation failed (the pedal said no, a reply was lost or garbled, a file)
constexpr int usage = 2;    // the command line is wrong
constexpr int noPedal = 3;  // no pedal, or several and none chosen
constexpr int busy = 4;     // the pedal is in use by the interface program
}

// What one command found or did: for people (lines) and for scripts (json), or the
// one sentence that says what went wrong and what to do.
struct CliResult
{
    int exitCode = CliExit::ok;
    QString error;
    QJsonObject json;
    QStringList lines;

    bool succeeded() const { return exitCode == CliExit::ok; }
    static CliResult failure(int exitCode, const QString &error)
    {
        CliResult result;
        result.exitCode = exitCode;
        result.error = error;
        return result;
    }
};

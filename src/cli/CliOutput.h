#pragma once

#include "cli/CliResult.h"

#include <QByteArray>
#include <QPair>
#include <QString>
#include <QVector>

// How the command-line program shows a result: pure text building, no output here.
namespace CliOutput {

constexpr char programName[] = "stompvault-cli";

// "stompvault-cli: <error>": the one line on standard error of a run that failed.
QString errorLine(const QString &error);
// The one JSON object of a run with --json: "command", "ok", "exitCode", "error"
// (when it failed) and the command's own fields; one line.
QByteArray jsonLine(const QString &command, const CliResult &result);
// Names and sizes in two columns, the sizes aligned on the right.
QStringList sizeTable(const QVector<QPair<QString, qint64>> &rows);
// A progress bar of WIDTH cells for a share from 0 to 1 (clamped), the percentage and the message.
QString progressBar(const QString &message, double share, int width = 30);

}

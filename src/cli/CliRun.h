#pragma once

#include <QStringList>

class QIODevice;

// One run of the command-line program: the command line in, the output written to
// OUT (standard output) and ERR (standard error), the exit code back.
namespace CliRun {
// PROGRESS: whether a progress bar may be drawn (standard error is a terminal).
int run(const QStringList &arguments, QIODevice &out, QIODevice &err, bool progress);
}

#pragma once

#include "cli/CliArguments.h"
#include "cli/CliResult.h"

#include <QCoreApplication>
#include <QString>

#include <functional>

class CliPedal;
class CliProgress;
class DeviceManager;
class Midi;
class QSettings;

// What a command works with: the request, the pedal (chosen when the command asks
// for it, after its own checks of the command line), the progress bar and the
// program-wide objects it reads.
struct CliContext
{
    const CliRequest &request;
    CliPedal &pedal;
    CliProgress &progress;
    const QSettings &settings;
    DeviceManager &devices;
    // Chooses and holds the pedal (--model) and points the backend at it.
    std::function<CliResult()> requirePedal;
};

// The commands of the command-line program: one function each, in a file of its own.
class CliCommands
{
    Q_DECLARE_TR_FUNCTIONS(CliCommands)
public:
    using Run = CliResult (*)(CliContext &);
    // The function of a command; null for an unknown name.
    static Run find(const QString &name);

    static CliResult pedals(CliContext &context);
    static CliResult ls(CliContext &context);
    static CliResult get(CliContext &context);
    static CliResult put(CliContext &context);
    static CliResult rm(CliContext &context);
    static CliResult importEffects(CliContext &context);
    static CliResult write(CliContext &context);
    static CliResult backup(CliContext &context);
    static CliResult restore(CliContext &context);
    static CliResult undo(CliContext &context);

    // Chooses the pedal and opens its ports for work on its files, the progress bar
    // following MIDI: a pedal with a file system, running normally. A failed result
    // says why not. SIMULATOR (when given) receives whether the identity reply came
    // from the simulated pedal.
    static CliResult openFileSystem(CliContext &context, Midi &midi, bool *simulator = nullptr);
    // Reads which effects the pedal carries into the program's library (the interface's import).
    static CliResult importInstalled(CliContext &context);
    // The pedal could not be reached or answered wrongly: exit code 1 and what to do.
    static CliResult pedalFailure(const QString &what, const QString &detail);
};

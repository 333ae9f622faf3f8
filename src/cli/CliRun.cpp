/*
 * Parses the command line, then either prints the usage text or runs one command and reports its
 * result. The pedal is chosen lazily through requirePedal: the first call chooses it and selects
 * it in the backend, later calls return success at once, and a command that never calls it takes
 * no chosen lock. report() writes the lines or one JSON line to OUT, the error line to ERR on
 * failure, and returns the exit code.
 */
#include "cli/CliRun.h"

#include "base/SettingsStore.h"
#include "cli/CliArguments.h"
#include "cli/CliCommands.h"
#include "cli/CliOutput.h"
#include "cli/CliPedal.h"
#include "cli/CliProgress.h"
#include "device/DeviceManager.h"

#include <QIODevice>
#include <QSettings>

namespace {

void writeLine(QIODevice &device, const QString &line)
{
    device.write(line.toLocal8Bit() + '\n');
}

int report(const CliRequest &request, const CliResult &result, QIODevice &out, QIODevice &err)
{
    // With --json the lines are not written; the error line still goes to ERR on failure.
    if (request.json)
        out.write(CliOutput::jsonLine(request.command, result));
    else
        for (const QString &line : result.lines)
            writeLine(out, line);
    if (!result.succeeded())
        writeLine(err, CliOutput::errorLine(result.error));
    return result.exitCode;
}

}

namespace CliRun {

int run(const QStringList &arguments, QIODevice &out, QIODevice &err, bool progress)
{
    const CliArguments::Parsed parsed = CliArguments::parse(arguments);
    if (!parsed.request) {
        CliRequest request;
        // The request is unknown after a parse failure, so --json is looked for in the raw
        // arguments, letting a script still get a JSON error.
        request.json = arguments.contains(QStringLiteral("--json"));
        return report(request, CliResult::failure(CliExit::usage, parsed.error), out, err);
    }
    const CliRequest &request = *parsed.request;
    // Help is printed with exit code 0 before any pedal or settings are touched.
    if (request.help) {
        out.write(CliArguments::usage().toLocal8Bit());
        return CliExit::ok;
    }
    DeviceManager &devices = *DeviceManager::instance();
    const QSettings &settings = *SettingsStore::program();
    CliPedal pedal(devices);
    CliProgress bar(progress);
    bool selected = false;
    CliContext context{request, pedal, bar, settings, devices, nullptr};
    context.requirePedal = [&] {
        // Guards against a second scan and a second backend selection when a command asks for the
        // pedal more than once.
        if (selected)
            return CliResult();
        const CliResult chosen = pedal.choose(request.model);
        if (!chosen.succeeded())
            return chosen;
        pedal.selectInBackend(settings);
        selected = true;
        return CliResult();
    };
    const CliCommands::Run command = CliCommands::find(request.command);
    const CliResult result = command(context);
    // Ends the bar's line before the report, so the error line does not land on the bar.
    bar.finish();
    return report(request, result, out, err);
}

}

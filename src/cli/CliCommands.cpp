/*
 * Maps command names to their functions and provides the shared opening step for work on a pedal's
 * files. openFileSystem follows a fixed order: choose the pedal, make the progress bar follow
 * MIDI, refuse a pedal without a reachable file system or not in normal mode, then point MIDI at
 * the selected input and open its ports. pedalFailure turns a MIDI error into the exit-1 result
 * with advice.
 */
#include "cli/CliCommands.h"

#include "cli/CliPedal.h"
#include "cli/CliProgress.h"
#include "device/DeviceManager.h"
#include "midi/Midi.h"
#include "midi/ReplyWait.h"
#include "operations/DemoGuard.h"

#include <QHash>

CliCommands::Run CliCommands::find(const QString &name)
{
    // Built once on the first call; value() yields null for a name that is not in the table, and
    // callers must check for it.
    static const QHash<QString, Run> table = {
        {QStringLiteral("pedals"), &CliCommands::pedals}, {QStringLiteral("ls"), &CliCommands::ls},
        {QStringLiteral("get"), &CliCommands::get},       {QStringLiteral("put"), &CliCommands::put},
        {QStringLiteral("rm"), &CliCommands::rm},         {QStringLiteral("import"), &CliCommands::importEffects},
        {QStringLiteral("write"), &CliCommands::write},   {QStringLiteral("backup"), &CliCommands::backup},
        {QStringLiteral("restore"), &CliCommands::restore}, {QStringLiteral("undo"), &CliCommands::undo},
    };
    return table.value(name, nullptr);
}

CliResult CliCommands::openFileSystem(CliContext &context, Midi &midi, bool *simulator)
{
    const CliResult chosen = context.requirePedal();
    if (!chosen.succeeded())
        return chosen;
    context.progress.follow(&midi);
    const DeviceManager::DeviceNumber number = context.pedal.chosen().number;
    const bool msPlus = context.devices.isMsPlusDevice(number);
    // Only pedals of the second effect generation, or those isMsPlusDevice reports, pass; any
    // other model fails here before a port is opened.
    if (context.devices.effectGenerationOf(number) != 2 && !msPlus)
        return CliResult::failure(CliExit::failed, tr("the %1 keeps its effects in no file system that can be reached; ls, get, put and rm work with "
                  "the pedals of the second generation")
            .arg(CliPedal::nameOf(number)));
    if (!context.pedal.chosen().normalMode)
        return CliResult::failure(CliExit::failed,
                                  tr("the pedal is in firmware-update mode; switch it off and on again so that it "
                                     "runs normally, then try again"));
    midi.setContext(MidiContext::selectedIn(context.devices));
    ReplyWait::beginOperation();
    // As the interface's workers open a pedal: its ports, then its mode, at the pedal's pace.
    MidiMessage identity;
    const QString opened = midi.openPortsInNormalMode(&identity);
    // On failure the ports are closed before returning, so no half-open port stays behind.
    if (opened != Midi::ok) {
        midi.closePorts();
        return pedalFailure(tr("cannot reach the pedal"), opened);
    }
    // SIMULATOR is written only on success; on any earlier return it keeps the caller's value.
    if (simulator)
        *simulator = DemoGuard::isSimulator(identity);
    return CliResult();
}

CliResult CliCommands::pedalFailure(const QString &what, const QString &detail)
{
    // detail is simplified so that a multi-line MIDI error stays on one line.
    return CliResult::failure(CliExit::failed,
                              tr("%1: %2 (check the cable and that the pedal is on, then try again; \"ls\" shows what it holds)")
                                  .arg(what, detail.simplified()));
}

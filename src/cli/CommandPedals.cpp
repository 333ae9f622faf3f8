// pedals: what is connected (model, mode, firmware), and the ports another program holds.
#include "cli/CliCommands.h"

#include "cli/CliPedal.h"

#include <QJsonArray>

CliResult CliCommands::pedals(CliContext &context)
{
    // Only a scan: no pedal is chosen and nothing is selected in the backend.
    const CliPedal::Scan scan = context.pedal.scan();
    CliResult result;
    QJsonArray list;
    for (const Midi::FoundPedal &pedal : scan.found) {
        const QString mode = pedal.normalMode ? QStringLiteral("normal") : QStringLiteral("update");
        list.append(QJsonObject{{QStringLiteral("model"), CliPedal::nameOf(pedal.number)},
                                {QStringLiteral("mode"), mode},
                                {QStringLiteral("firmware"), pedal.firmware},
                                {QStringLiteral("port"), pedal.ports.input},
                                {QStringLiteral("inUse"), false}});
        result.lines << tr("%1\t%2 mode\tfirmware %3\t%4")
                            .arg(CliPedal::nameOf(pedal.number),
                                 pedal.normalMode ? tr("normal") : tr("update"),
                                 pedal.firmware.isEmpty() ? tr("unknown") : pedal.firmware, pedal.ports.input);
    }
    // Busy ports were not asked, so they are listed with their port only, marked in use.
    for (const QString &port : scan.busyPorts) {
        list.append(QJsonObject{{QStringLiteral("port"), port}, {QStringLiteral("inUse"), true}});
        result.lines << tr("(in use by Stompvault)\t%1").arg(port);
    }
    result.json.insert(QStringLiteral("pedals"), list);
    // Busy ports alone make the list non-empty, so that run ends with exit code 0.
    if (list.isEmpty()) {
        CliResult none = CliResult::failure(
            CliExit::noPedal, tr("no pedal is connected; connect one and switch it on, then try again"));
        // The failure keeps the empty pedals array, so a JSON reader still finds the field.
        none.json = result.json;
        return none;
    }
    return result;
}

// import [-o LIST.stv]: the effects the pedal carries, as the interface imports them;
// saved as an effect list (the interface's format) with -o.
#include "cli/CliCommands.h"

#include "cli/CliPedal.h"
#include "cli/CliProgress.h"
#include "library/Effect.h"
#include "models/EffectManager.h"
#include "models/EffectModel.h"
#include "models/LibraryOptions.h"
#include "operations/EffectsReader.h"
#include "operations/ThreadManager.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QUrl>

CliResult CliCommands::importInstalled(CliContext &context)
{
    // chosen() is meaningful only after requirePedal() succeeded, as importEffects() makes sure.
    const Midi::FoundPedal &pedal = context.pedal.chosen();
    if (!context.devices.currentDeviceReadInstalledEffectsSupport())
        return CliResult::failure(CliExit::failed,
                                  tr("the effects of the %1 cannot be read").arg(CliPedal::nameOf(pedal.number)));
    if (!pedal.normalMode)
        return CliResult::failure(CliExit::failed,
                                  tr("the pedal is in firmware-update mode; its effects can be read only when it runs "
                                     "normally: switch it off and on again, then try again"));
    ThreadManager *manager = ThreadManager::instance();
    context.progress.follow(manager->progress());
    // begin() and end() bracket the read so its progress signals drive the bar.
    manager->progress()->begin();
    const QString result = manager->readInstalledEffects();
    manager->progress()->end();
    // Any result other than EffectsReader::ok goes through pedalFailure() with this sentence.
    if (result != EffectsReader::ok)
        return pedalFailure(tr("cannot read the pedal's effects"), result);
    return CliResult();
}

CliResult CliCommands::importEffects(CliContext &context)
{
    const QString output = context.request.output;
    // Checked before the pedal is chosen, so a refusal takes no port lock.
    if (!output.isEmpty() && QFileInfo::exists(output) && !context.request.replace)
        return CliResult::failure(CliExit::failed,
                                  tr("%1 exists; add --replace to overwrite it, or name another file").arg(output));
    const CliResult chosen = context.requirePedal();
    if (!chosen.succeeded())
        return chosen;
    const CliResult imported = importInstalled(context);
    if (!imported.succeeded())
        return imported;

    EffectManager *library = EffectManager::instance();
    const EffectModel *model = library->effectModel();
    CliResult result;
    QJsonArray effects;
    // Only rows whose CheckedRole is true are listed, and only they are counted in the closing
    // line.
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row);
        if (!model->data(index, EffectModel::CheckedRole).toBool())
            continue;
        const QString name = model->data(index, EffectModel::NameRole).toString();
        const QString type = model->data(index, EffectModel::TypeRole).toString();
        const QString version = model->data(index, EffectModel::VersionInDeviceRole).toString();
        const QString file = model->data(index, EffectModel::FileNameInDeviceRole).toString();
        effects.append(QJsonObject{{QStringLiteral("name"), name},
                                   {QStringLiteral("type"), type},
                                   {QStringLiteral("version"), version},
                                   {QStringLiteral("file"), file}});
        // One tab-separated line per effect: name, type, version in the pedal, file name in the
        // pedal.
        result.lines << QStringLiteral("%1\t%2\t%3\t%4").arg(name, type, version, file);
    }
    result.json.insert(QStringLiteral("model"), CliPedal::nameOf(context.pedal.chosen().number));
    result.json.insert(QStringLiteral("effects"), effects);
    result.lines << tr("%1 effects installed").arg(effects.size());
    if (!output.isEmpty()) {
        // The generation is the one selectInBackend() set from the chosen model.
        const quint8 generation = LibraryOptions::program()->generation();
        // The list is saved through a file URL built from the absolute path.
        const QString saved = library->saveEffectListToFile(QUrl::fromLocalFile(QFileInfo(output).absoluteFilePath()).toString(),
                                                            generation);
        // Success here is "Ok"; the error text has its whitespace collapsed so it fits in one
        // line.
        if (saved != QLatin1String("Ok"))
            return CliResult::failure(CliExit::failed, tr("cannot save %1: %2").arg(output, saved.simplified()));
        result.json.insert(QStringLiteral("output"), QFileInfo(output).absoluteFilePath());
        result.lines << tr("saved as %1").arg(output);
    }
    return result;
}

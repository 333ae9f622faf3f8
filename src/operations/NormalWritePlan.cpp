#include "operations/NormalWritePlan.h"

#include "library/Effect.h"
#include "library/EffectFile.h"
#include "models/EffectModel.h"
#include "operations/DemoGuard.h"
#include "operations/EffectListBuilder.h"
#include "operations/WritePlan.h"

#include <QCoreApplication>
#include <QFile>

namespace {

QVector<const Effect *> effectsOf(const EffectModel &model, const QVector<int> &rows)
{
    QVector<const Effect *> effects;
    for (int row : rows)
        effects.append(model.effect(row));
    return effects;
}

// Without a finished import the plan does not know what the pedal holds, and a
// list built from it could leave out effects that are there (library effects or,
// on a second-generation pedal, the entries of files the library does not know).
bool pedalUnread(const EffectModel &model, const WriteContext &context)
{
    if (!context.lastImport && context.libraryGeneration == 2)
        return true;
    for (const Effect *effect : model.effects())
        if (effect->available() && effect->action() == Effect::UndefinedAction)
            return true;
    return false;
}

// Decided on the stored actions, as every file that may be sent is checked: a folder file
// too, since the demo effects of the simulated pedal can be copied into the user's folder.
bool sendsDemoData(const EffectModel &model, const WriteContext &context, const NormalWritePlan::ByteSource &read)
{
    for (const Effect *effect : model.effects()) {
        const Effect::Action action = effect->action();
        if (action != Effect::UploadAction && action != Effect::UpdateAction)
            continue;
        const EffectFile *file = effect->currentEffectFile();
        QByteArray bytes;
        if (file && read(*effect, *file, &bytes)
            && DemoGuard::isDemoData(NormalWritePlan::patched(bytes, *effect, context)))
            return true;
    }
    return false;
}

}

bool NormalWritePlan::readEffectFile(const Effect &effect, const EffectFile &file, QByteArray *bytes)
{
    QFile source(effect.isFromResource() ? QStringLiteral(":/") + file.fileName() : file.fileName());
    if (!source.open(QIODevice::ReadOnly))
        return false;
    *bytes = source.readAll();
    return true;
}

QByteArray NormalWritePlan::patched(QByteArray bytes, const Effect &effect, const WriteContext &context)
{
    if (context.pedalGeneration != 2)
        return bytes;
    Zd2Patch::apply(bytes,
                    Zd2Patch::forEffect(effect, true, context.zd2Family,
                                        context.typeNumberByTypeName.value(effect.type(), 0),
                                        {context.replaceTypeNumberZd2, context.replace0xCIndexZd2}),
                    true);
    return bytes;
}

NormalWritePlan NormalWritePlan::build(const EffectModel &model, const WriteContext &context, const ByteSource &read)
{
    NormalWritePlan result;
    result.msPlus = context.msPlus;
    result.undo = context.undo;

    EffectListBuilder::Options list;
    list.typeNumberByTypeName = &context.typeNumberByTypeName;
    list.replaceTypeNumber = context.replaceTypeNumberZd2;
    list.msPlus = context.msPlus;
    list.namesOnPedal = true;
    // The pedal's entries for the files the import kept stay in every list written.
    // From a list that was not read completely only its well-formed entries are
    // known; a kept file without one stays on the pedal, unnamed by the list.
    if (context.lastImport) {
        list.foreignEntries = context.lastImport->foreignEntries;
        result.keptFiles = context.lastImport->keptNames();
    }
    for (const ImportFindings::ForeignEntry &entry : qAsConst(list.foreignEntries))
        result.keptListEntries.append(entry.name);

    // Decided on the selection alone, before anything is sent.
    const WritePlan plan = WritePlan::forNormalMode(model);
    result.error = WriteSelectionCheck::selectionError(model, plan, list, true, context.lastImport);
    if (result.error.isEmpty() && pedalUnread(model, context))
        result.error = QCoreApplication::translate("EffectsWriter",
                                                   "The effects on the pedal have not been read, so nothing was "
                                                   "written; import them from the pedal (Ctrl+R) and write again.");
    if (!result.error.isEmpty())
        return result;
    for (int row : plan.leftOut)
        result.leftOut.append(model.effect(row)->name());

    for (int row : plan.deletions()) {
        const Effect *effect = model.effect(row);
        result.deletions.append(
            {row, effect->name(), effect->fileNameInDevice(), effect->action() == Effect::DeleteAction});
    }
    for (int row : plan.writes()) {
        const Effect *effect = model.effect(row);
        const EffectFile *file = effect->currentEffectFile();
        QByteArray bytes;
        if (!read(*effect, *file, &bytes)) {
            result.error =
                QCoreApplication::translate("EffectsWriter", "Cannot open file: %1").arg(file->fileName());
            result.deletions.clear();
            result.uploads.clear();
            return result;
        }
        result.uploads.append({row, effect->name(), file->inDeviceFileName(), patched(bytes, *effect, context),
                               file->pageSize(), file->byteSize(), file->version()});
    }
    result.carriesDemoData = sendsDemoData(model, context, read);

    // Before any file goes, the list names only the effects that stay.
    if (!result.deletions.isEmpty()) {
        result.listWithoutDeletions = EffectListBuilder::build(effectsOf(model, plan.kept), list);
        result.listBefore = EffectListBuilder::build(effectsOf(model, plan.rowsBefore()), list);
    }
    // Once every file is in place the list names them all, the written ones by their new files.
    list.writtenAnew = effectsOf(model, plan.writes());
    result.finalList = EffectListBuilder::build(effectsOf(model, plan.finalRows()), list);
    return result;
}

/*
 * Builds a simulated install from the library model held by EffectManager. Rows are row numbers of
 * its effect model, and each row's chosen EffectFile supplies two things: the bytes, read from the
 * mounted resources, and the entry in the pedal's effect list. pedalWith() puts both, together
 * with a guard file, into a PedalFileSystem sized for the pedal model. All functions read the same
 * model, so a row means the same effect throughout.
 */
#include "libraryonpedal.h"

#include "library/Effect.h"
#include "library/EffectFile.h"
#include "models/EffectManager.h"
#include "models/EffectModel.h"

#include <QFile>

namespace LibraryOnPedal {

QByteArray fileBytes(const Effect *effect)
{
    const EffectFile *file = effect->currentEffectFile();
    // A file that does not open gives empty bytes rather than an error.
    QFile source(QStringLiteral(":/") + (file ? file->fileName() : QString()));
    return source.open(QIODevice::ReadOnly) ? source.readAll() : QByteArray();
}

QVector<int> availableRows(int count, int first)
{
    const EffectModel *model = EffectManager::instance()->effectModel();
    QVector<int> rows;
    // Stops after COUNT rows or at the model's end, so fewer may come back. Rows without a chosen
    // file are skipped because listed() and putFiles() use that file directly. For example, count
    // 2 from row 3, with only rows 3 and 5 suitable, gives {3, 5}.
    for (int row = first; row < model->rowCount() && rows.size() < count; ++row)
        if (model->effect(row)->available() && model->effect(row)->currentEffectFile())
            rows.append(row);
    return rows;
}

PedalFileSystem::ListedEffect listed(int row, bool inUse)
{
    const Effect *effect = EffectManager::instance()->effectModel()->effect(row);
    const EffectFile *file = effect->currentEffectFile();
    // A type name missing from the table gives group 0.
    const quint8 group = EffectManager::instance()->typeNumberByTypeName().value(effect->type(), 0);
    // The row must have a chosen file.
    return {file->inDeviceFileName(), file->version(), file->effectIndex(), group, inUse};
}

void putFiles(PedalFileSystem &fs, const QVector<int> &rows)
{
    const EffectModel *model = EffectManager::instance()->effectModel();
    for (int row : rows)
        fs.put(model->effect(row)->currentEffectFile()->inDeviceFileName(), fileBytes(model->effect(row)));
}

QByteArray effectListOf(const QVector<int> &rows)
{
    QVector<PedalFileSystem::ListedEffect> entries;
    for (int row : rows)
        entries.append(listed(row));
    return PedalFileSystem::effectList(entries);
}

PedalFileSystem pedalWith(int modelNumber, const QVector<int> &rows)
{
    PedalFileSystem fs(PedalFileSystem::capacityPagesOf(modelNumber));
    fs.put(QStringLiteral("FLST_SEQ.ZT2"), effectListOf(rows));
    // The guard file is 100 filler bytes, not taken from the library.
    fs.put(QStringLiteral("GUARDZDL.ZT2"), QByteArray(100, 'g'));
    putFiles(fs, rows);
    return fs;
}

QVector<int> checkedRows()
{
    const EffectModel *model = EffectManager::instance()->effectModel();
    QVector<int> rows;
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->effect(row)->checked())
            rows.append(row);
    return rows;
}

}

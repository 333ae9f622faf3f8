// How the model follows a write to the pedal: one call per file deleted or written.
#include "models/EffectModel.h"

#include "library/Effect.h"

namespace {

bool holds(const EffectModel &model, int row, const QString &effectName)
{
    return row >= 0 && row < model.rowCount() && model.effect(row)->name() == effectName;
}

}

void EffectModel::applyFileDeleted(int row, const QString &effectName)
{
    if (!holds(*this, row, effectName))
        return;
    setData(index(row), int(Effect::NoneAction), ActionRole);
}

void EffectModel::applyFileWritten(int row, const QString &effectName, const QString &pedalName, uint pageSize,
                                   uint byteSize, const QString &version)
{
    if (!holds(*this, row, effectName))
        return;
    const QModelIndex at = index(row);
    // The action first, so that the model's update rule still sees the old page size.
    setData(at, int(Effect::NoneAction), ActionRole);
    setData(at, pageSize, PageSizeInDeviceRole);
    setData(at, byteSize, ByteSizeInDeviceRole);
    setData(at, version, VersionInDeviceRole);
    setData(at, pedalName, FileNameInDeviceRole);
}

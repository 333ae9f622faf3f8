#pragma once

#include "PedalModels.h"

#include <QByteArray>
#include <QSet>
#include <QVector>

// The patch memory of a first-generation pedal: its patches (unpacked bodies),
// the selected patch, the edit buffer, editor mode and the effects it carries.
struct PedalPatchStore
{
    static constexpr int slotBytes = 18;

    QVector<QByteArray> patches;
    int currentPatch = 0;
    QByteArray editBuffer;
    bool editorMode = false;
    // Effect identifiers of the installed effects.
    QSet<quint32> installedEffects;
    // Effect slots in a patch of this model.
    int slotsPerPatch = 0;

    // 50 patches of a few effects each; patch 0 is selected. A first-generation
    // model has its factory effects (FactoryEffects) installed.
    static PedalPatchStore factory(const PedalModel &model);

    // The probe rule: a slot keeps an effect identifier only when that effect is
    // installed; any other slot comes back empty.
    QByteArray accepted(const QByteArray &body) const;
    void select(int patch);
};

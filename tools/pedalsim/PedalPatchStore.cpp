/*
 * Builds and checks the patch memory of a simulated first-generation pedal. factory() lays out 50
 * patch bodies of fixed 18-byte effect slots, installs the model's factory effects and spreads
 * them over the patches. accepted() then filters a body sent by the program against the installed
 * set. Each slot's first four bytes hold a little-endian value: 1 marks the fixed first slot, 0 an
 * empty slot, and any other value carries an effect identifier shifted left by one bit.
 */
#include "PedalPatchStore.h"

#include "FactoryEffects.h"

namespace {

// Reads the slot's first four bytes as a little-endian number; the body must hold at least slot *
// 18 + 4 bytes.
quint32 slotValue(const QByteArray &body, int slot)
{
    quint32 value = 0;
    for (int i = 0; i < 4; ++i)
        value |= quint32(quint8(body.at(slot * PedalPatchStore::slotBytes + i))) << (8 * i);
    return value;
}

void setSlotValue(QByteArray &body, int slot, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        body[slot * PedalPatchStore::slotBytes + i] = char((value >> (8 * i)) & 0xFF);
}

}

PedalPatchStore PedalPatchStore::factory(const PedalModel &model)
{
    PedalPatchStore store;
    switch (model.number) {
    // Models 0 and 2 have six slots, model 1 has four and every other model five.
    case 0: case 2: store.slotsPerPatch = 6; break;
    case 1: store.slotsPerPatch = 4; break;
    default: store.slotsPerPatch = 5; break;
    }
    for (int p = 0; p < 50; ++p) {
        QByteArray body(store.slotsPerPatch * slotBytes, '\0');
        setSlotValue(body, 0, 1);
        // Each body ends with three bytes and a ten-character name, e.g. patch 7 gets "Patch 07
        // ".
        body += QByteArray("\x00\x00\x0F", 3) + QByteArray("Patch ").append(QByteArray::number(p).rightJustified(2, '0')).append("  ");
        store.patches.append(body);
    }
    // The factory effects are installed; patch p uses one of them in its second slot.
    QVector<quint32> factory;
    if (model.number < 9) {
        for (const FactoryEffects::Effect &effect : FactoryEffects::of(model))
            factory.append(effect.id);
    }
    for (quint32 id : factory)
        store.installedEffects.insert(id);
    for (int p = 0; p < store.patches.size() && !factory.isEmpty() && store.slotsPerPatch > 1; ++p)
        setSlotValue(store.patches[p], 1, factory.at(p % factory.size()) * 2u);
    store.select(0);
    return store;
}

QByteArray PedalPatchStore::accepted(const QByteArray &body) const
{
    QByteArray result = body;
    // Stops at the first slot the body does not fully hold, so a short body is only checked as far
    // as it goes.
    for (int slot = 0; slot < slotsPerPatch && (slot + 1) * slotBytes <= result.size(); ++slot) {
        const quint32 value = slotValue(result, slot);
        if (value <= 1)
            continue; // empty slot or the fixed first slot
        if (!installedEffects.contains((value >> 1) & 0x7FFFFFFF))
            setSlotValue(result, slot, 0);
    }
    return result;
}

void PedalPatchStore::select(int patch)
{
    // An out-of-range index leaves both the selection and the edit buffer as they were.
    if (patch < 0 || patch >= patches.size())
        return;
    currentPatch = patch;
    editBuffer = patches.at(patch);
}

/*
 * Records each row's checked and locked flags in row order and writes them back through
 * EffectModel::setData. Rows are matched by position only, so the restore is refused when the row
 * count differs.
 */
#include "models/SelectionSnapshot.h"

#include "library/Effect.h"
#include "models/EffectModel.h"

SelectionSnapshot SelectionSnapshot::of(const EffectModel &model)
{
    SelectionSnapshot snapshot;
    snapshot.m_rows.reserve(model.rowCount());
    for (int row = 0; row < model.rowCount(); ++row) {
        const Effect *effect = model.effect(row);
        snapshot.m_rows.append({effect->checked(), effect->locked()});
    }
    return snapshot;
}

void SelectionSnapshot::restoreInto(EffectModel &model) const
{
    // A model rebuilt meanwhile (another generation) is not this selection's.
    if (model.rowCount() != m_rows.size())
        return;
    for (int row = 0; row < m_rows.size(); ++row) {
        const Effect *effect = model.effect(row);
        const QModelIndex index = model.index(row);
        // Only rows whose check differs get the undefined action and a new check; the lock is
        // written for every row.
        if (effect->checked() != m_rows.at(row).checked) {
            model.setData(index, int(Effect::UndefinedAction), EffectModel::ActionRole);
            model.setData(index, m_rows.at(row).checked, EffectModel::CheckedRole);
        }
        model.setData(index, m_rows.at(row).locked, EffectModel::LockedRole);
    }
}

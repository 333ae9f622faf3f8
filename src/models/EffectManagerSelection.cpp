// Bulk selection operations of the effects frame, and clearing a selection.
// Every change goes through the effect table model's setData, which keeps its
// counters right.
#include "models/EffectManager.h"

#include "models/EffectModel.h"
#include "models/EffectProxyModel.h"

#include <QSortFilterProxyModel>

namespace {

// Checks or unchecks every visible effect that is available and not locked.
// The row count is read again before each step: a proxy that re-filters while
// it is walked is walked to its new end.
void setCheckedOnVisible(QAbstractItemModel *proxy, bool checked)
{
    for (int row = 0; row < proxy->rowCount(); ++row) {
        const QModelIndex index = proxy->index(row, 0);
        if (proxy->data(index, EffectModel::LockedRole).toBool())
            continue;
        if (!proxy->data(index, EffectModel::AvailableRole).toBool())
            continue;
        proxy->setData(index, checked, EffectModel::CheckedRole);
    }
}

void setLockedOnVisible(QAbstractItemModel *proxy, bool locked)
{
    for (int row = 0; row < proxy->rowCount(); ++row)
        proxy->setData(proxy->index(row, 0), locked, EffectModel::LockedRole);
}

}

QSortFilterProxyModel *EffectManager::groupModel(int modelNumber) const
{
    const auto &groups = m_current->typeProxies();
    return modelNumber >= 0 && modelNumber < groups.size() ? groups.at(modelNumber) : nullptr;
}

void EffectManager::selectAllVisibleEffects()
{
    setCheckedOnVisible(m_current->effectFiltredByDeviceAndTypeProxyModel, true);
}

void EffectManager::unselectAllVisibleEffects()
{
    setCheckedOnVisible(m_current->effectFiltredByDeviceAndTypeProxyModel, false);
}

void EffectManager::selectAllVisibleEffectsInGroup(int modelNumber)
{
    if (QSortFilterProxyModel *group = groupModel(modelNumber))
        setCheckedOnVisible(group, true);
}

void EffectManager::unselectAllVisibleEffectsInGroup(int modelNumber)
{
    if (QSortFilterProxyModel *group = groupModel(modelNumber))
        setCheckedOnVisible(group, false);
}

void EffectManager::lockAllVisibleEffectsInGroup(int modelNumber)
{
    if (QSortFilterProxyModel *group = groupModel(modelNumber))
        setLockedOnVisible(group, true);
}

void EffectManager::unlockAllVisibleEffectsInGroup(int modelNumber)
{
    if (QSortFilterProxyModel *group = groupModel(modelNumber))
        setLockedOnVisible(group, false);
}

void EffectManager::clearModel()
{
    EffectModel *model = m_current->effectModel;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row);
        model->setData(index, false, EffectModel::CheckedRole);
        model->setData(index, false, EffectModel::LockedRole);
    }
}

bool EffectManager::isCkeckedOrLockedRoles(QVector<int> roles)
{
    for (int role : roles) {
        if (role == EffectModel::CheckedRole || role == EffectModel::LockedRole)
            return true;
    }
    return false;
}

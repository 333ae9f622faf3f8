/*
 * Builds one generation's models and chains the proxies over them: the effect model, then a
 * device-filtered proxy, then a type-filtered proxy, then a table proxy, with one more proxy over
 * the type filter list. typeProxies adds one proxy per type row on the device proxy, and builds
 * them lazily.
 */
#include "models/EffectLibrarySet.h"

#include "models/EffectModel.h"
#include "models/EffectProxyModel.h"
#include "models/EffectProxyTableModel.h"
#include "models/Filter.h"
#include "models/FilterModel.h"
#include "models/FilterProxyModel.h"

#include <QRegularExpression>
#include <QSortFilterProxyModel>

EffectLibrarySet::EffectLibrarySet(QObject *owner)
    : effectModel(new EffectModel(owner)),
      effectFilteredByDeviceProxyModel(new EffectProxyModel(owner)),
      effectFiltredByDeviceAndTypeProxyModel(new EffectProxyModel(owner)),
      effectFilteredByDeviceAndTypeTableProxyModel(new EffectProxyTableModel(owner)),
      filterDeviceModel(new FilterModel(owner)),
      filterTypeModel(new FilterModel(owner)),
      filterFiltredByTypeModel(new FilterProxyModel(owner)),
      m_owner(owner)
{
}

void EffectLibrarySet::wireProxies()
{
    // Each proxy takes as its source the one set up just before it, so the order of these steps is
    // the order of the chain.
    effectFilteredByDeviceProxyModel->setSourceModel(effectModel);
    effectFilteredByDeviceProxyModel->setFilter(filterDeviceModel, EffectModel::DevicesContainRole);
    effectFiltredByDeviceAndTypeProxyModel->setSourceModel(effectFilteredByDeviceProxyModel);
    effectFiltredByDeviceAndTypeProxyModel->setFilter(filterTypeModel, EffectModel::TypeRole);
    effectFilteredByDeviceAndTypeTableProxyModel->setSourceModel(effectFiltredByDeviceAndTypeProxyModel);
    filterFiltredByTypeModel->setSourceModel(filterTypeModel);
}

const QVector<QSortFilterProxyModel *> &EffectLibrarySet::typeProxies() const
{
    // Not before the device proxy is connected: the type proxies sit on it.
    if (!effectFilteredByDeviceProxyModel->sourceModel() || !m_typeProxies.isEmpty())
        return m_typeProxies;
    // The list is built from the type rows present at the first call and is not rebuilt
    // afterwards.
    for (int row = 0; row < filterTypeModel->rowCount(); ++row) {
        auto *proxy = new QSortFilterProxyModel(m_owner);
        proxy->setSourceModel(effectFilteredByDeviceProxyModel);
        proxy->setFilterRole(EffectModel::TypeRole);
        // The pattern is anchored at both ends, so a type name must match the whole role value and
        // not just a part of it.
        proxy->setFilterRegularExpression(
            QRegularExpression(QStringLiteral("^") + filterTypeModel->filterAt(row)->name() + QStringLiteral("$")));
        m_typeProxies.append(proxy);
    }
    return m_typeProxies;
}

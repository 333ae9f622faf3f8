/*
 * Hides or shows effect rows by asking a FilterModel whether the value of one chosen role matches
 * a checked filter. setFilter swaps the filter list and its change connection, and
 * filterAcceptsRow does the lookup for each source row.
 */
#include "models/EffectProxyModel.h"

#include "models/FilterModel.h"

#include <QStringList>

EffectProxyModel::EffectProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
}

void EffectProxyModel::setFilter(FilterModel *filterModel, int role)
{
    // The old filter list's connection is dropped first, so its later changes no longer re-filter
    // this proxy.
    disconnect(m_filterConnection);
    m_filterModel = filterModel;
    m_role = role;
    if (filterModel) {
        // Switching a filter entry hides or shows effects at once.
        m_filterConnection = connect(filterModel, &QAbstractItemModel::dataChanged, this,
                                     [this]() { invalidateFilter(); });
    }
    invalidateFilter();
}

bool EffectProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QAbstractItemModel *source = sourceModel();
    // With no source model or no filter list, every row is hidden.
    if (!source || !m_filterModel)
        return false;
    const QVariant value = source->data(source->index(sourceRow, 0, sourceParent), m_role);
    // A string needs a checked filter of that exact name. A string list passes when any entry
    // names a checked filter: devices {"A","B"} pass if "B" is checked. Any other value type hides
    // the row.
    switch (static_cast<QMetaType::Type>(value.type())) {
    case QMetaType::QString:
        return m_filterModel->hasCheckedFilter(value.toString());
    case QMetaType::QStringList:
        return m_filterModel->hasCheckedFilterIn(value.toStringList());
    default:
        return false;
    }
}

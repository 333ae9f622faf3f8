/*
 * Keeps only the filter rows whose checked role is true. updateAllFilters re-runs that test on
 * every row through invalidate.
 */
#include "models/FilterProxyModel.h"

#include "models/FilterModel.h"

FilterProxyModel::FilterProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
}

void FilterProxyModel::updateAllFilters()
{
    invalidate();
}

bool FilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QAbstractItemModel *source = sourceModel();
    // With no source model set, every row is hidden.
    if (!source)
        return false;
    return source->data(source->index(sourceRow, 0, sourceParent), FilterModel::CheckedRole).toBool();
}

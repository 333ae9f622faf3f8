#pragma once

#include <QSortFilterProxyModel>

// Shows only the checked rows of a filter list (the type groups that are switched on).
class FilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit FilterProxyModel(QObject *parent = nullptr);

public slots:
    void updateAllFilters();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
};

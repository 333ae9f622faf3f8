#pragma once

#include "models/FilterModel.h"

#include <QPointer>
#include <QSortFilterProxyModel>



// Hides the effects whose value of one role (a device list or a type name)
// matches no checked row of a filter list.
class EffectProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit EffectProxyModel(QObject *parent = nullptr);

    void setFilter(FilterModel *filterModel, int role);

    FilterModel *filterModel() const { return m_filterModel; }
    int role() const { return m_role; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QPointer<FilterModel> m_filterModel;
    int m_role = -1;
    QMetaObject::Connection m_filterConnection;
};

/*
 * Widens the identity proxy to a fixed column count and turns a change reported for one cell into
 * a repaint of its whole row.
 */
#include "models/EffectProxyTableModel.h"

EffectProxyTableModel::EffectProxyTableModel(QObject *parent)
    : QIdentityProxyModel(parent)
{
}

int EffectProxyTableModel::columnCount(const QModelIndex &) const
{
    return TableColumnCount;
}

void EffectProxyTableModel::updateRowData(const QModelIndex &topLeft)
{
    const int row = topLeft.row();
    if (row >= 0 && row < rowCount())
        emit dataChanged(index(row, 0), index(row, TableColumnCount - 1), {});
    // Sent whether or not the row was in range.
    emit updateRowDataCompleted();
}

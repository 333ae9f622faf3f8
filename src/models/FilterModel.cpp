/*
 * Lists Filter objects as rows with name, number and checked roles, and only the checked role can
 * be written. Rows are only ever appended. Every change ends in a dataChanged report, which the
 * proxies use to re-filter. hasCheckedFilter and hasCheckedFilterIn answer the effect proxy's
 * question for each row.
 */
#include "models/FilterModel.h"

#include "models/Filter.h"

FilterModel::FilterModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

bool FilterModel::isValidRow(const QModelIndex &index) const
{
    // Indexes from another model are refused as well as rows out of range, so data, setData and
    // flags never read past m_filters.
    return index.isValid() && index.model() == this && index.row() >= 0
           && index.row() < m_filters.size();
}

int FilterModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_filters.size();
}

QVariant FilterModel::data(const QModelIndex &index, int role) const
{
    if (!isValidRow(index))
        return {};
    const Filter *filter = m_filters.at(index.row());
    switch (role) {
    case NameRole:
        return filter->name();
    case NumberRole:
        return filter->number();
    case CheckedRole:
        return filter->checked();
    default:
        return {};
    }
}

bool FilterModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != CheckedRole || !isValidRow(index))
        return false;
    Filter *filter = m_filters.at(index.row());
    const bool checked = value.toBool();
    // Writing the value the filter already has returns false and reports nothing.
    if (filter->checked() == checked)
        return false;
    filter->setChecked(checked);
    emit dataChanged(index, index, {CheckedRole});
    return true;
}

Qt::ItemFlags FilterModel::flags(const QModelIndex &index) const
{
    return isValidRow(index) ? Qt::ItemIsEditable : Qt::NoItemFlags;
}

QHash<int, QByteArray> FilterModel::roleNames() const
{
    return {{NameRole, "name"}, {NumberRole, "number"}, {CheckedRole, "checked"}};
}

void FilterModel::appendFilter(Filter *filter)
{
    const int row = m_filters.size();
    beginInsertRows(QModelIndex(), row, row);
    // Reparenting makes the model the filter's owner, so the filter is deleted with the model.
    filter->setParent(this);
    m_filters.append(filter);
    endInsertRows();
    const QModelIndex last = index(row);
    // The extra change report after the insert makes listeners that react only to dataChanged,
    // such as the effect proxy, re-filter with the new entry.
    emit dataChanged(last, last, {});
}

void FilterModel::addFilter(const QString &name)
{
    appendFilter(new Filter(name));
}

void FilterModel::addFilter(const QString &name, int number)
{
    appendFilter(new Filter(name, number));
}

bool FilterModel::hasCheckedFilter(const QString &text) const
{
    // A linear scan with a case-sensitive name comparison. An unchecked filter never matches, even
    // when its name equals text.
    for (const Filter *filter : m_filters) {
        if (filter->checked() && filter->name() == text)
            return true;
    }
    return false;
}

bool FilterModel::hasCheckedFilterIn(const QStringList &texts) const
{
    for (const Filter *filter : m_filters) {
        if (filter->checked() && texts.contains(filter->name()))
            return true;
    }
    return false;
}

Filter *FilterModel::filterAt(int row) const
{
    return row >= 0 && row < m_filters.size() ? m_filters.at(row) : nullptr;
}

void FilterModel::setAllFilters(bool checked)
{
    // Filter::setChecked is called directly, not setData, so no per-row report comes from this
    // loop.
    for (Filter *filter : m_filters)
        filter->setChecked(checked);
    // One change report for the whole list: the proxies re-evaluate every row on it.
    if (m_filters.isEmpty())
        return;
    // A list of zero rows has no index to report, which is why the method returns early above.
    const QModelIndex first = index(0);
    emit dataChanged(first, first, {});
}

#pragma once

#include <QAbstractListModel>
#include <QStringList>
#include <QVector>

class Filter;

// The switches of one filter group (pedal models or effect types), in the
// order they were added. The model owns its filters.
class FilterModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Roles { NameRole = Qt::UserRole + 1, NumberRole, CheckedRole };

    explicit FilterModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QHash<int, QByteArray> roleNames() const override;

    void appendFilter(Filter *filter);
    void addFilter(const QString &name);
    void addFilter(const QString &name, int number);

    bool hasCheckedFilter(const QString &text) const;
    bool hasCheckedFilterIn(const QStringList &texts) const;

    Filter *filterAt(int row) const;

public slots:
    void setAllFilters(bool checked);

private:
    bool isValidRow(const QModelIndex &index) const;

    QVector<Filter *> m_filters;
};

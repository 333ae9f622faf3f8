#pragma once

#include <QIdentityProxyModel>

// Presents the filtered effects as a table of seven columns (select, lock,
// name, type, version, size, description).
class EffectProxyTableModel : public QIdentityProxyModel
{
    Q_OBJECT

public:
    static constexpr int TableColumnCount = 7;

    explicit EffectProxyTableModel(QObject *parent = nullptr);

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;

public slots:
    // Repaints every cell of the row of topLeft (a role change reports one column only).
    void updateRowData(const QModelIndex &topLeft);

signals:
    void updateRowDataCompleted();
};

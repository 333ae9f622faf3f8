#pragma once

#include <QObject>
#include <QString>

// One switch of the filter panel: effects whose device name or type equals
// `name` are shown while it is checked.
class Filter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(int number READ number WRITE setNumber NOTIFY numberChanged)
    Q_PROPERTY(bool checked READ checked WRITE setChecked NOTIFY checkedChanged)

public:
    explicit Filter(QObject *parent = nullptr);
    explicit Filter(const QString &name, QObject *parent = nullptr);
    Filter(const QString &name, int number, QObject *parent = nullptr);

    QString name() const { return m_name; }
    int number() const { return m_number; }
    bool checked() const { return m_checked; }

public slots:
    void setName(const QString &name);
    void setNumber(int number);
    void setChecked(bool checked);

signals:
    void nameChanged();
    void numberChanged();
    void checkedChanged();

private:
    QString m_name;
    int m_number = 0;
    bool m_checked = true;
};

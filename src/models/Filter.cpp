#include "models/Filter.h"

Filter::Filter(QObject *parent)
    : QObject(parent), m_name(QStringLiteral("Filter"))
{
}

Filter::Filter(const QString &name, QObject *parent)
    : QObject(parent), m_name(name)
{
}

Filter::Filter(const QString &name, int number, QObject *parent)
    : QObject(parent), m_name(name), m_number(number)
{
}

void Filter::setName(const QString &name)
{
    if (m_name == name)
        return;
    m_name = name;
    emit nameChanged();
}

void Filter::setNumber(int number)
{
    if (m_number == number)
        return;
    m_number = number;
    emit numberChanged();
}

void Filter::setChecked(bool checked)
{
    if (m_checked == checked)
        return;
    m_checked = checked;
    emit checkedChanged();
}

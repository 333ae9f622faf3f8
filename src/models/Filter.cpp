/*
 * Holds one filter switch's name, number and checked state. Each setter hands its field and change
 * signal to Property::assign.
 */
#include "models/Filter.h"

#include "base/PropertySetter.h"

// Only the name is set here. The number stays 0 and checked stays true, as the header's
// initialisers give.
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
    Property::assign(this, m_name, name, &Filter::nameChanged);
}

void Filter::setNumber(int number)
{
    Property::assign(this, m_number, number, &Filter::numberChanged);
}

void Filter::setChecked(bool checked)
{
    Property::assign(this, m_checked, checked, &Filter::checkedChanged);
}

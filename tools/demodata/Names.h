#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// The effects of one type in catalogue order. Effects of one type may carry
// different type numbers (first-generation bass drives use 20 and 22).
struct TypeGroup
{
    QString type;
    int typeNumber;
    QStringList names;
};

QVector<TypeGroup> generation1Groups();
QVector<TypeGroup> generation2Groups();

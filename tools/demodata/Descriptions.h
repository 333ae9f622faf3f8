#pragma once

#include <QString>

// Short factual descriptions of the demo effects, chosen by type and by words in
// the effect's name.
struct Description
{
    QString eng;
    QString rus;
    QString chs;
};

Description describeEffect(const QString &name, const QString &typeName, bool forBass);

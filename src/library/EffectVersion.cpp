/*
 * Drops every dot, reads the rest as a decimal integer and compares; when either side fails to
 * parse, the answer is false.
 */
#include "library/EffectVersion.h"

namespace EffectVersion {

namespace {
bool numberOf(const QString &version, qlonglong *number)
{
    bool ok = false;
    *number = QString(version).remove(QLatin1Char('.')).toLongLong(&ok, 10);
    return ok;
}
}

bool isOlder(const QString &version, const QString &than)
{
    qlonglong first = 0;
    qlonglong second = 0;
    return numberOf(version, &first) && numberOf(than, &second) && first < second;
}

}

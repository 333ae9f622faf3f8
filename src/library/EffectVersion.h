#pragma once

#include <QString>

// The one rule for comparing effect versions: a version counts as the number its
// digits make with the dots left out ("1.10" is 110, "1.9" is 19). A version that is
// not such a number ("", "1.00, MS-60B Only") is neither older nor newer than any.
namespace EffectVersion {

bool isOlder(const QString &version, const QString &than);

}

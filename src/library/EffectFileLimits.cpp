/*
 * Accepts sizes from minBytes to maxBytes inclusive; a size outside that range adds one error line
 * to the log and gives false.
 */
#include "library/EffectFileLimits.h"

namespace EffectFileLimits {

bool checkSize(const QByteArray &data, QStringList &log)
{
    if (data.size() < minBytes) {
        log << QStringLiteral("Error: too small file size");
        return false;
    }
    if (data.size() > maxBytes) {
        log << QStringLiteral("Error: too big file size");
        return false;
    }
    return true;
}

}

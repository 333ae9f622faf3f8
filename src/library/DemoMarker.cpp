/*
 * Builds the demo marker and searches data for it.
 */
#include "library/DemoMarker.h"

namespace DemoMarker {

QByteArray text()
{
    return QByteArrayLiteral("STOMPVAULT-DEMO");
}

QByteArray block()
{
    return text() + QByteArray(1, '\0');
}

bool contains(const QByteArray &data)
{
    // Only the text is sought, so a copy without its zero byte still matches.
    return data.contains(text());
}

}

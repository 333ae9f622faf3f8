/*
 * Routes http and https links opened through QDesktopServices to this object's open slot.
 */
#include "browsercatcher.h"

#include <QDesktopServices>

void BrowserCatcher::install()
{
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
}

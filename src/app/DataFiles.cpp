/*
 * Mounts the data files under a directory and turns each name mountAll reports as failing into a
 * fatal error in the global state.
 */
#include "app/DataFiles.h"

#include "app/AppGlobalVariables.h"

#include <QCoreApplication>

namespace DataFiles {

void mountAndReport(const QString &directory)
{
    AppGlobalVariables *globals = AppGlobalVariables::instance();
    // Every reported name rewrites the same error text, so the last one is what the user sees.
    for (const QString &name : mountAll(directory)) {
        globals->setIsFatalError(true);
        globals->setFatalErrorText(
            QCoreApplication::translate("QObject", "File \"%1\" not found, reinstall application").arg(name));
    }
}

}

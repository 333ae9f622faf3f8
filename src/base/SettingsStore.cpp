/*
 * Gives one settings object for the whole program, made on the first call and never deleted; when
 * the application has no organisation name set, a fixed name is used instead.
 */
#include "base/SettingsStore.h"

#include <QCoreApplication>
#include <QSettings>

QSettings *SettingsStore::program()
{
    // Function-local static: made once even when first asked from two threads.
    static QSettings *const store = new QSettings(QSettings::NativeFormat, QSettings::UserScope,
                                                  QCoreApplication::organizationName().isEmpty()
                                                      ? QStringLiteral("Stompvault")
                                                      : QCoreApplication::organizationName(),
                                                  QStringLiteral("Stompvault 2"));
    return store;
}

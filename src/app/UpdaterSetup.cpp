/*
 * Builds the updater's configuration from the program's global values and settings, and wires a
 * ThreadManager to those globals. connect hands the manager a function that calls programConfig
 * anew on each call, so each config reflects the settings and globals as they are at that moment.
 * It sends the installer address now and again on every change of it. It writes the manager's
 * findings (installer digest, new version and build, release notes) back into the globals.
 */
#include "app/UpdaterSetup.h"

#include "app/AppGlobalVariables.h"
#include "base/SettingsKeys.h"
#include "buildconfig.h"
#include "operations/ThreadManager.h"

#include <QSettings>
#include <QStandardPaths>

namespace UpdaterSetup {

Updater::Config programConfig(const AppGlobalVariables *globals)
{
    Updater::Config config;
    // Without a configured server the update check offers nothing.
    if (!globals->updateServer().isEmpty())
        config.distInfoUrl = globals->urlDistInfo();
    config.os = globals->os();
    config.architecture = globals->appArchitecture();
    config.versionLabel = globals->appVersionLabel();
    config.versionBuild = globals->appVersionBuild();
    const QSettings *settings = globals->settings();
    // A value stored in the settings wins; the build-time credentials are used only when the key
    // is absent.
    config.userName = settings->value(SettingsKeys::key(SettingsKeys::updateUserName),
                                      QString::fromUtf8(BuildConfig::updateUser)).toString();
    config.password = settings->value(SettingsKeys::key(SettingsKeys::updatePassword),
                                      QString::fromUtf8(BuildConfig::updatePassword)).toString();
    // The installer path is a fixed file name in the user's temporary folder, so every config
    // names the same file.
    config.installerPath = QStandardPaths::writableLocation(QStandardPaths::TempLocation)
                           + QStringLiteral("/Stompvault_2-setup.exe");
    config.plainHttpOnLoopback = BuildConfig::updateAllowLoopbackHttp;
    config.translatorName = globals->translatorName();
    config.installerSha256 = globals->fileHash();
    // Read on the updater's thread through a settings object of its own: the shared one
    // belongs to the GUI thread.
    config.skippedBuild = [format = settings->format(), scope = settings->scope(),
                           organization = settings->organizationName(), application = settings->applicationName()] {
        const QSettings own(format, scope, organization, application);
        return own.value(SettingsKeys::key(SettingsKeys::skipUpdateBuildNumber), 0).toInt();
    };
    return config;
}

void connect(ThreadManager *manager, AppGlobalVariables *globals)
{
    // A function rather than a ready config: each call reads the settings and globals as they are
    // at that moment.
    manager->setUpdaterConfigSource([globals] { return programConfig(globals); });
    manager->setUpdateUrl(globals->appUpdateUrl());
    QObject::connect(globals, &AppGlobalVariables::appUpdateUrlChanged, manager,
                     [manager, globals] { manager->setUpdateUrl(globals->appUpdateUrl()); });
    // Direct: the manager emits these on the GUI thread, each before the check's result.
    QObject::connect(manager, &ThreadManager::installerHashFound, globals, &AppGlobalVariables::setFileHash);
    QObject::connect(manager, &ThreadManager::newVersionFound, globals,
                     [globals](const QString &versionFull, int versionBuild) {
                         globals->setNewVersion(versionFull);
                         globals->setNewAppVersionBuild(versionBuild);
                     });
    QObject::connect(manager, &ThreadManager::releaseNotesFound, globals, &AppGlobalVariables::setReleaseNotes);
}

}

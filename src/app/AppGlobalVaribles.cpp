#include "app/AppGlobalVaribles.h"

#include "base/PropertySetter.h"
#include "base/SettingsKeys.h"
#include "device/DeviceManager.h"
#include "buildconfig.h"

#include <QCoreApplication>
#include <QSettings>

namespace {
using Property::assign;
}

AppGlobalVaribles *AppGlobalVaribles::instance()
{
    // Function-local static: created once even when first asked from two threads.
    static AppGlobalVaribles *const object = new AppGlobalVaribles();
    return object;
}

AppGlobalVaribles::AppGlobalVaribles()
    : m_isDebug(BuildConfig::isDebug), m_isTest(BuildConfig::isTest)
{
    m_appVersionLong = versionLong(appVersionMajor(), appVersionMinor(), appVersionPatch(),
                                   appVersionLabel(), os(), appArchitecture());
    m_appVersionShort = versionShort(appVersionMajor(), appVersionMinor(), appVersionPatch());
    m_settings = new QSettings(QSettings::NativeFormat, QSettings::UserScope,
                               QCoreApplication::organizationName().isEmpty()
                                   ? QStringLiteral("Stompvault")
                                   : QCoreApplication::organizationName(),
                               QStringLiteral("Stompvault 2"), this);
    m_isEnabledDeveloperFunctions =
        m_settings->value(SettingsKeys::key(SettingsKeys::enableDeveloperFunctions), false).toBool();
}

QString AppGlobalVaribles::versionShort(int major, int minor, int patch)
{
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(patch);
}

QString AppGlobalVaribles::versionLong(int major, int minor, int patch, const QString &label,
                                       const QString &os, const QString &architecture)
{
    QString text = versionShort(major, minor, patch);
    if (!label.isEmpty())
        text += QLatin1Char('-') + label;
    return text + QStringLiteral(" (") + os + QLatin1Char(' ') + architecture + QLatin1Char(')');
}

int AppGlobalVaribles::appVersionMajor() const { return BuildConfig::versionMajor; }
int AppGlobalVaribles::appVersionMinor() const { return BuildConfig::versionMinor; }
int AppGlobalVaribles::appVersionPatch() const { return BuildConfig::versionPatch; }
int AppGlobalVaribles::appVersionBuild() const { return BuildConfig::versionBuild; }
QString AppGlobalVaribles::appVersionLabel() const { return QString::fromUtf8(BuildConfig::versionLabel); }
QString AppGlobalVaribles::os() const { return QString::fromUtf8(BuildConfig::os); }
QString AppGlobalVaribles::appArchitecture() const { return QString::fromUtf8(BuildConfig::architecture); }

QString AppGlobalVaribles::updateServer() const
{
    // Like the server's credentials, its address is configuration: a build setting that
    // the settings store may override. An empty one means no update is offered.
    return m_settings->value(SettingsKeys::key(SettingsKeys::updateServer), QString::fromUtf8(BuildConfig::updateServer)).toString();
}


QString AppGlobalVaribles::urlDistInfo() const
{
    return updateServer() + QStringLiteral("/dist//")
           + QString::fromUtf8(BuildConfig::osFolder) + QStringLiteral("/version.json");
}

void AppGlobalVaribles::setIsFatalError(bool v) { assign(this, m_isFatalError, v, &AppGlobalVaribles::isFatalErrorChanged); }
void AppGlobalVaribles::setFatalErrorText(const QString &v) { assign(this, m_fatalErrorText, v, &AppGlobalVaribles::fatalErrorTextChanged); }
void AppGlobalVaribles::setStartupOpenFileGen1Error(bool v) { assign(this, m_startupOpenFileGen1Error, v, &AppGlobalVaribles::startupOpenFileGen1ErrorChanged); }
void AppGlobalVaribles::setStartupOpenFileGen1Text(const QString &v) { assign(this, m_startupOpenFileGen1Text, v, &AppGlobalVaribles::startupOpenFileGen1TextChanged); }
void AppGlobalVaribles::setStartupOpenFileGen2Error(bool v) { assign(this, m_startupOpenFileGen2Error, v, &AppGlobalVaribles::startupOpenFileGen2ErrorChanged); }
void AppGlobalVaribles::setStartupOpenFileGen2Text(const QString &v) { assign(this, m_startupOpenFileGen2Text, v, &AppGlobalVaribles::startupOpenFileGen2TextChanged); }
void AppGlobalVaribles::setIsDeviceConnected(bool v) { assign(this, m_isDeviceConnected, v, &AppGlobalVaribles::isDeviceConnectedChanged); }
void AppGlobalVaribles::setIsNormalMode(bool v) { assign(this, m_isNormalMode, v, &AppGlobalVaribles::isNormalModeChanged); }

void AppGlobalVaribles::setCurrentDeviceIndex(int v)
{
    assign(this, m_currentDeviceIndex, v, &AppGlobalVaribles::currentDeviceIndexChanged);
    // The generation follows the catalogue record even when the index did not change.
    setCurrentEffectGeneration(DeviceManager::instance()->effectGenerationOf(v));
}

void AppGlobalVaribles::setCurrentEffectGeneration(quint8 v) { assign(this, m_currentEffectGeneration, v, &AppGlobalVaribles::currentEffectGenerationChanged); }
void AppGlobalVaribles::setEffectListEditedGen1(bool v) { assign(this, m_effectListEditedGen1, v, &AppGlobalVaribles::effectListEditedGen1Changed); }
void AppGlobalVaribles::setEffectListEditedGen2(bool v) { assign(this, m_effectListEditedGen2, v, &AppGlobalVaribles::effectListEditedGen2Changed); }
void AppGlobalVaribles::setCurrentEffectListEdited(bool v) { assign(this, m_currentEffectListEdited, v, &AppGlobalVaribles::currentEffectListEditedChanged); }
void AppGlobalVaribles::setEffectListFileGen1(const QString &v) { assign(this, m_effectListFileGen1, v, &AppGlobalVaribles::effectListFileGen1Changed); }
void AppGlobalVaribles::setEffectListFileGen2(const QString &v) { assign(this, m_effectListFileGen2, v, &AppGlobalVaribles::effectListFileGen2Changed); }
void AppGlobalVaribles::setCurrentEffectListFile(const QString &v) { assign(this, m_currentEffectListFile, v, &AppGlobalVaribles::currentEffectListFileChanged); }
void AppGlobalVaribles::setWriteDrums(bool v) { assign(this, m_writeDrums, v, &AppGlobalVaribles::writeDrumsChanged); }
void AppGlobalVaribles::setWriteShrinkedEffects(bool v) { assign(this, m_writeShrinkedEffects, v, &AppGlobalVaribles::writeShrinkedEffectsChanged); }
void AppGlobalVaribles::setCheckForNewerVersionOfEffects(bool v) { assign(this, m_checkForNewerVersionOfEffects, v, &AppGlobalVaribles::checkForNewerVersionOfEffectsChanged); }
void AppGlobalVaribles::setCheckForSmallerSizeEffects(bool v) { assign(this, m_checkForSmallerSizeEffects, v, &AppGlobalVaribles::checkForSmallerSizeEffectsChanged); }
void AppGlobalVaribles::setTranslatorName(const QString &v) { assign(this, m_translatorName, v, &AppGlobalVaribles::translatorNameChanged); }
void AppGlobalVaribles::setAppUpdateAvailable(bool v) { assign(this, m_appUpdateAvailable, v, &AppGlobalVaribles::appUpdateAvailableChanged); }
void AppGlobalVaribles::setAppUpdateUrl(const QString &v) { assign(this, m_appUpdateUrl, v, &AppGlobalVaribles::appUpdateUrlChanged); }
void AppGlobalVaribles::setFileHash(const QString &v) { assign(this, m_fileHash, v, &AppGlobalVaribles::fileHashChanged); }
void AppGlobalVaribles::setNewVersion(const QString &v) { assign(this, m_newVersion, v, &AppGlobalVaribles::newVersionChanged); }
void AppGlobalVaribles::setNewAppVersionBuild(int v) { assign(this, m_newAppVersionBuild, v, &AppGlobalVaribles::newAppVersionBuildChanged); }
void AppGlobalVaribles::setReleaseNotes(const QString &v) { assign(this, m_releaseNotes, v, &AppGlobalVaribles::releaseNotesChanged); }

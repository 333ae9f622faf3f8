/*
 * Keeps the program-wide values the interface binds to. Most live in fields here and change
 * through Property::assign, while the pedal mode, device index, drum choice and library options
 * live in the PedalSelection and LibraryOptions objects and change through forward. The
 * constructor builds the version strings, opens the settings store, gives the library and the
 * logger readers of that store and loads the stored drum choice, in an order each step relies on.
 * Setting the device index also sets the effect generation to the model's own. The pedal mode is
 * announced through a connection to the selection rather than by its setter.
 */
#include "app/AppGlobalVariables.h"

#include "base/Logger.h"
#include "base/PropertySetter.h"
#include "base/SettingsKeys.h"
#include "base/SettingsStore.h"
#include "device/DeviceManager.h"
#include "device/PedalSelection.h"
#include "models/LibraryOptions.h"
#include "buildconfig.h"

#include <QCoreApplication>
#include <QSettings>

namespace {
using Property::assign;

// Passes a value down to the backend's object, then tells the interface when it changed.
template <typename Owner, typename T>
void forward(AppGlobalVariables *self, Owner *owner, T (Owner::*get)() const, void (Owner::*set)(T),
             const T &value, void (AppGlobalVariables::*changed)())
{
    // When the value is equal, no set call reaches the backend object and no change signal goes
    // out, so writing the value already held does nothing.
    if ((owner->*get)() == value)
        return;
    (owner->*set)(value);
    // Emitted only after the owner holds the new value, so a handler connected directly to this
    // signal reads the value just set through the getter.
    emit(self->*changed)();
}
}

// The constructor is private, so callers reach the object only through here. It is created with
// new on the first call, and the same pointer is returned after that.
AppGlobalVariables *AppGlobalVariables::instance()
{
    // Function-local static: created once even when first asked from two threads.
    static AppGlobalVariables *const object = new AppGlobalVariables();
    return object;
}

AppGlobalVariables::AppGlobalVariables()
    : m_isDebug(BuildConfig::isDebug), m_isTest(BuildConfig::isTest)
{
    // Built once from the same build constants the getters return, so both strings stay fixed for
    // the program's life. m_appVersionLong must be set before programTitle() is passed to the
    // logger below.
    m_appVersionLong = versionLong(appVersionMajor(), appVersionMinor(), appVersionPatch(),
                                   appVersionLabel(), os(), appArchitecture());
    m_appVersionShort = versionShort(appVersionMajor(), appVersionMinor(), appVersionPatch());
    // Assigned before anything that reads settings, because the developer flag, both lambdas and
    // readStoredWriteDrums all use it.
    m_settings = SettingsStore::program();
    m_isEnabledDeveloperFunctions =
        m_settings->value(SettingsKeys::key(SettingsKeys::enableDeveloperFunctions), false).toBool();

    // The backend's inputs: given here, read by the backend from its own objects.
    m_selection = PedalSelection::program();
    m_library = LibraryOptions::program();
    const QSettings *settings = m_settings;
    // The lambda captures the settings pointer, not this, and looks up the folder for the
    // requested generation on each call, so a folder stored later is found without setting the
    // source again.
    m_library->setFolderSource([settings](quint8 generation) { return LibraryOptions::storedFolder(*settings, generation); });
    // The debug-log switch is read from the settings each time the logger asks. The title is
    // computed now, from the version string built above.
    Logger::setProgramSetup(
        [settings] { return settings->value(SettingsKeys::key(SettingsKeys::enableDebugLog), false).toBool(); },
        programTitle());
    // Needs m_settings and m_selection, both set above. Through setWriteDrums the stored value
    // reaches the selection, and writeDrumsChanged fires only if it differs from what the
    // selection held.
    readStoredWriteDrums();
    // The pedal search and the device records change the mode too.
    connect(m_selection, &PedalSelection::normalModeChanged, this, &AppGlobalVariables::isNormalModeChanged);
}

void AppGlobalVariables::readStoredWriteDrums()
{
    // The key is read with no default, so a missing entry gives an invalid QVariant, whose
    // toBool() is false.
    setWriteDrums(m_settings->value(SettingsKeys::key(SettingsKeys::writeDrums)).toBool());
}

// These getters hold no state of their own: they read the selection and library objects, so a
// change made there by other code shows here too.
bool AppGlobalVariables::isNormalMode() const { return m_selection->normalMode(); }
int AppGlobalVariables::currentDeviceIndex() const { return m_selection->deviceIndex(); }
quint8 AppGlobalVariables::currentEffectGeneration() const { return m_library->generation(); }
bool AppGlobalVariables::writeDrums() const { return m_selection->writeDrums(); }
bool AppGlobalVariables::writeShrinkedEffects() const { return m_library->preferShrinked(); }
bool AppGlobalVariables::checkForNewerVersionOfEffects() const { return m_library->checkNewerVersion(); }
bool AppGlobalVariables::checkForSmallerSizeEffects() const { return m_library->checkSmallerSize(); }

QString AppGlobalVariables::versionShort(int major, int minor, int patch)
{
    // Example: 1, 4, 0 gives "1.4.0".
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(patch);
}

QString AppGlobalVariables::versionLong(int major, int minor, int patch, const QString &label,
                                       const QString &os, const QString &architecture)
{
    // Example: 1, 4, 0 with label "beta", os "linux" and architecture "x86_64" gives "1.4.0-beta
    // (linux x86_64)". An empty label drops the dash, giving "1.4.0 (linux x86_64)".
    QString text = versionShort(major, minor, patch);
    if (!label.isEmpty())
        text += QLatin1Char('-') + label;
    return text + QStringLiteral(" (") + os + QLatin1Char(' ') + architecture + QLatin1Char(')');
}

// These return build constants, so they do not change while the program runs.
int AppGlobalVariables::appVersionMajor() const { return BuildConfig::versionMajor; }
int AppGlobalVariables::appVersionMinor() const { return BuildConfig::versionMinor; }
int AppGlobalVariables::appVersionPatch() const { return BuildConfig::versionPatch; }
int AppGlobalVariables::appVersionBuild() const { return BuildConfig::versionBuild; }
QString AppGlobalVariables::appVersionLabel() const { return QString::fromUtf8(BuildConfig::versionLabel); }
QString AppGlobalVariables::os() const { return QString::fromUtf8(BuildConfig::os); }
QString AppGlobalVariables::appArchitecture() const { return QString::fromUtf8(BuildConfig::architecture); }

QString AppGlobalVariables::updateServer() const
{
    // Like the server's credentials, its address is configuration: a build setting that
    // the settings store may override. An empty one means no update is offered.
    return m_settings->value(SettingsKeys::key(SettingsKeys::updateServer), QString::fromUtf8(BuildConfig::updateServer)).toString();
}


QString AppGlobalVariables::urlDistInfo() const
{
    // Built on each call from updateServer(), so a server set in the settings store replaces the
    // build's one here too. The OS folder comes from the build configuration.
    return updateServer() + QStringLiteral("/dist//")
           + QString::fromUtf8(BuildConfig::osFolder) + QStringLiteral("/version.json");
}

// Each of these plain setters hands its own field, the value and its change signal to
// Property::assign. The values kept in the selection or the library go through forward instead.
void AppGlobalVariables::setIsFatalError(bool v) { assign(this, m_isFatalError, v, &AppGlobalVariables::isFatalErrorChanged); }
void AppGlobalVariables::setFatalErrorText(const QString &v) { assign(this, m_fatalErrorText, v, &AppGlobalVariables::fatalErrorTextChanged); }
void AppGlobalVariables::setStartupOpenFileGen1Error(bool v) { assign(this, m_startupOpenFileGen1Error, v, &AppGlobalVariables::startupOpenFileGen1ErrorChanged); }
void AppGlobalVariables::setStartupOpenFileGen1Text(const QString &v) { assign(this, m_startupOpenFileGen1Text, v, &AppGlobalVariables::startupOpenFileGen1TextChanged); }
void AppGlobalVariables::setStartupOpenFileGen2Error(bool v) { assign(this, m_startupOpenFileGen2Error, v, &AppGlobalVariables::startupOpenFileGen2ErrorChanged); }
void AppGlobalVariables::setStartupOpenFileGen2Text(const QString &v) { assign(this, m_startupOpenFileGen2Text, v, &AppGlobalVariables::startupOpenFileGen2TextChanged); }
void AppGlobalVariables::setIsDeviceConnected(bool v) { assign(this, m_isDeviceConnected, v, &AppGlobalVariables::isDeviceConnectedChanged); }
// Told through the connection to the selection, which the pedal search changes as well.
void AppGlobalVariables::setIsNormalMode(bool v) { m_selection->setNormalMode(v); }

void AppGlobalVariables::setCurrentDeviceIndex(int v)
{
    // forward emits currentDeviceIndexChanged before the generation below is updated, so a handler
    // connected directly to that signal still reads the previous generation.
    forward(this, m_selection, &PedalSelection::deviceIndex, &PedalSelection::setDeviceIndex, v,
            &AppGlobalVariables::currentDeviceIndexChanged);
    // The library shows the generation of the model's catalogue record, even when the index did not change.
    setCurrentEffectGeneration(DeviceManager::instance()->effectGenerationOf(v));
}

void AppGlobalVariables::setCurrentEffectGeneration(quint8 v)
{
    forward(this, m_library, &LibraryOptions::generation, &LibraryOptions::setGeneration, v,
            &AppGlobalVariables::currentEffectGenerationChanged);
}
void AppGlobalVariables::setEffectListEditedGen1(bool v) { assign(this, m_effectListEditedGen1, v, &AppGlobalVariables::effectListEditedGen1Changed); }
void AppGlobalVariables::setEffectListEditedGen2(bool v) { assign(this, m_effectListEditedGen2, v, &AppGlobalVariables::effectListEditedGen2Changed); }
void AppGlobalVariables::setCurrentEffectListEdited(bool v) { assign(this, m_currentEffectListEdited, v, &AppGlobalVariables::currentEffectListEditedChanged); }
void AppGlobalVariables::setEffectListFileGen1(const QString &v) { assign(this, m_effectListFileGen1, v, &AppGlobalVariables::effectListFileGen1Changed); }
void AppGlobalVariables::setEffectListFileGen2(const QString &v) { assign(this, m_effectListFileGen2, v, &AppGlobalVariables::effectListFileGen2Changed); }
void AppGlobalVariables::setCurrentEffectListFile(const QString &v) { assign(this, m_currentEffectListFile, v, &AppGlobalVariables::currentEffectListFileChanged); }
void AppGlobalVariables::setWriteDrums(bool v)
{
    forward(this, m_selection, &PedalSelection::writeDrums, &PedalSelection::setWriteDrums, v,
            &AppGlobalVariables::writeDrumsChanged);
}

void AppGlobalVariables::setWriteShrinkedEffects(bool v)
{
    forward(this, m_library, &LibraryOptions::preferShrinked, &LibraryOptions::setPreferShrinked, v,
            &AppGlobalVariables::writeShrinkedEffectsChanged);
}

void AppGlobalVariables::setCheckForNewerVersionOfEffects(bool v)
{
    forward(this, m_library, &LibraryOptions::checkNewerVersion, &LibraryOptions::setCheckNewerVersion, v,
            &AppGlobalVariables::checkForNewerVersionOfEffectsChanged);
}

void AppGlobalVariables::setCheckForSmallerSizeEffects(bool v)
{
    forward(this, m_library, &LibraryOptions::checkSmallerSize, &LibraryOptions::setCheckSmallerSize, v,
            &AppGlobalVariables::checkForSmallerSizeEffectsChanged);
}

// The language is passed to the library on every call, even when the name is unchanged and no
// translatorNameChanged follows.
void AppGlobalVariables::setTranslatorName(const QString &v)
{
    // The effect descriptions follow the interface's language.
    m_library->setLanguage(v);
    assign(this, m_translatorName, v, &AppGlobalVariables::translatorNameChanged);
}
void AppGlobalVariables::setAppUpdateAvailable(bool v) { assign(this, m_appUpdateAvailable, v, &AppGlobalVariables::appUpdateAvailableChanged); }
void AppGlobalVariables::setAppUpdateUrl(const QString &v) { assign(this, m_appUpdateUrl, v, &AppGlobalVariables::appUpdateUrlChanged); }
void AppGlobalVariables::setFileHash(const QString &v) { assign(this, m_fileHash, v, &AppGlobalVariables::fileHashChanged); }
void AppGlobalVariables::setNewVersion(const QString &v) { assign(this, m_newVersion, v, &AppGlobalVariables::newVersionChanged); }
void AppGlobalVariables::setNewAppVersionBuild(int v) { assign(this, m_newAppVersionBuild, v, &AppGlobalVariables::newAppVersionBuildChanged); }
void AppGlobalVariables::setReleaseNotes(const QString &v) { assign(this, m_releaseNotes, v, &AppGlobalVariables::releaseNotesChanged); }

/*
 * Holds the program-wide state that the interface reads and sets: version text from the build
 * settings, error and startup-file flags, effect-list file states and update information. Most
 * properties are kept in this object's own fields and signalled through Property::assign. The
 * pedal-selection and library options are not copied here; their setters pass the value to the
 * PedalSelection and LibraryOptions objects through forward, and their getters read it back from
 * those objects, so the backend and the interface see one value. The constructor ties the
 * library's folder lookup and the logger to the settings store, restores the stored drum choice,
 * and relays the selection's own normal-mode changes.
 */
#include "app/AppGlobalVaribles.h"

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
void forward(AppGlobalVaribles *self, Owner *owner, T (Owner::*get)() const, void (Owner::*set)(T),
             const T &value, void (AppGlobalVaribles::*changed)())
{
    // The getter is compared first, so an equal value neither reaches the setter nor emits the
    // signal: setWriteDrums(true) while drums are already on does nothing.
    if ((owner->*get)() == value)
        return;
    (owner->*set)(value);
    // The change signal is emitted on this object, not on the owner, so interface bindings only
    // need to watch this object.
    emit(self->*changed)();
}

// A generation's effect folder as the user set it in the settings store.
LibraryFolder storedFolder(const QSettings *settings, quint8 generation)
{
    // Keys are per generation, so generation 1 and generation 2 keep separate folders and flags.
    LibraryFolder folder;
    // A missing key gives false for both flags and an empty folder text.
    folder.read = settings->value(SettingsKeys::readEffectsFromFolder(generation), false).toBool();
    folder.folderUrl = settings->value(SettingsKeys::effectsFolderPath(generation)).toString();
    folder.preferFolder = settings->value(SettingsKeys::effectsPreferLoadFromFolder(generation), false).toBool();
    return folder;
}
}

AppGlobalVaribles *AppGlobalVaribles::instance()
{
    // Function-local static: created once even when first asked from two threads.
    static AppGlobalVaribles *const object = new AppGlobalVaribles();
    return object;
}

// The debug and test flags are fixed by the build and never change afterwards.
AppGlobalVaribles::AppGlobalVaribles()
    : m_isDebug(BuildConfig::isDebug), m_isTest(BuildConfig::isTest)
{
    // With major 2, minor 1, patch 0, label "beta", os "linux" and architecture "x86_64", this
    // gives "2.1.0-beta (linux x86_64)".
    m_appVersionLong = versionLong(appVersionMajor(), appVersionMinor(), appVersionPatch(),
                                   appVersionLabel(), os(), appArchitecture());
    m_appVersionShort = versionShort(appVersionMajor(), appVersionMinor(), appVersionPatch());
    m_settings = SettingsStore::program();
    // Read once here; changing the stored value later has no effect until the next start.
    m_isEnabledDeveloperFunctions =
        m_settings->value(SettingsKeys::key(SettingsKeys::enableDeveloperFunctions), false).toBool();

    // The backend's inputs: given here, read by the backend from its own objects.
    m_selection = PedalSelection::program();
    m_library = LibraryOptions::program();
    // The lambdas capture the store pointer, not this, and read it on each call, so the folder and
    // log choices follow later edits to the store.
    const QSettings *settings = m_settings;
    m_library->setFolderSource([settings](quint8 generation) { return storedFolder(settings, generation); });
    Logger::setProgramSetup(
        [settings] { return settings->value(SettingsKeys::key(SettingsKeys::enableDebugLog), false).toBool(); },
        programTitle());
    // This must follow the assignment of m_selection, because setWriteDrums writes through it;
    // going through the setter also emits writeDrumsChanged when the stored value differs.
    readStoredWriteDrums();
    // The pedal search and the device records change the mode too.
    connect(m_selection, &PedalSelection::normalModeChanged, this, &AppGlobalVaribles::isNormalModeChanged);
}

void AppGlobalVaribles::readStoredWriteDrums()
{
    // A missing key reads as false.
    setWriteDrums(m_settings->value(SettingsKeys::key(SettingsKeys::writeDrums)).toBool());
}

// These getters hold no copy: they read the backend objects each time, so changes made there by
// other code are seen at once.
bool AppGlobalVaribles::isNormalMode() const { return m_selection->normalMode(); }
int AppGlobalVaribles::currentDeviceIndex() const { return m_selection->deviceIndex(); }
quint8 AppGlobalVaribles::currentEffectGeneration() const { return m_library->generation(); }
bool AppGlobalVaribles::writeDrums() const { return m_selection->writeDrums(); }
bool AppGlobalVaribles::writeShrinkedEffects() const { return m_library->preferShrinked(); }
bool AppGlobalVaribles::checkForNewerVersionOfEffects() const { return m_library->checkNewerVersion(); }
bool AppGlobalVaribles::checkForSmallerSizeEffects() const { return m_library->checkSmallerSize(); }

// For 2, 1 and 0 this gives "2.1.0".
QString AppGlobalVaribles::versionShort(int major, int minor, int patch)
{
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(patch);
}

QString AppGlobalVaribles::versionLong(int major, int minor, int patch, const QString &label,
                                       const QString &os, const QString &architecture)
{
    // With an empty label no hyphen is added: "2.1.0 (linux x86_64)".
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


// Joins the update server's address, the build's platform folder and the name of the version file.
QString AppGlobalVaribles::urlDistInfo() const
{
    return updateServer() + QStringLiteral("/dist//")
           + QString::fromUtf8(BuildConfig::osFolder) + QStringLiteral("/version.json");
}

// Each of these setters keeps its value in this object's own field, and the named signal carries
// the change to the interface.
void AppGlobalVaribles::setIsFatalError(bool v) { assign(this, m_isFatalError, v, &AppGlobalVaribles::isFatalErrorChanged); }
void AppGlobalVaribles::setFatalErrorText(const QString &v) { assign(this, m_fatalErrorText, v, &AppGlobalVaribles::fatalErrorTextChanged); }
void AppGlobalVaribles::setStartupOpenFileGen1Error(bool v) { assign(this, m_startupOpenFileGen1Error, v, &AppGlobalVaribles::startupOpenFileGen1ErrorChanged); }
void AppGlobalVaribles::setStartupOpenFileGen1Text(const QString &v) { assign(this, m_startupOpenFileGen1Text, v, &AppGlobalVaribles::startupOpenFileGen1TextChanged); }
void AppGlobalVaribles::setStartupOpenFileGen2Error(bool v) { assign(this, m_startupOpenFileGen2Error, v, &AppGlobalVaribles::startupOpenFileGen2ErrorChanged); }
void AppGlobalVaribles::setStartupOpenFileGen2Text(const QString &v) { assign(this, m_startupOpenFileGen2Text, v, &AppGlobalVaribles::startupOpenFileGen2TextChanged); }
void AppGlobalVaribles::setIsDeviceConnected(bool v) { assign(this, m_isDeviceConnected, v, &AppGlobalVaribles::isDeviceConnectedChanged); }
// Told through the connection to the selection, which the pedal search changes as well.
void AppGlobalVaribles::setIsNormalMode(bool v) { m_selection->setNormalMode(v); }

// The index signal is emitted before the generation is updated, so its listeners still see the old
// generation.
void AppGlobalVaribles::setCurrentDeviceIndex(int v)
{
    // Setting the same index again emits no index signal, yet the generation below is still looked
    // up.
    forward(this, m_selection, &PedalSelection::deviceIndex, &PedalSelection::setDeviceIndex, v,
            &AppGlobalVaribles::currentDeviceIndexChanged);
    // The library shows the generation of the model's catalogue record, even when the index did not change.
    setCurrentEffectGeneration(DeviceManager::instance()->effectGenerationOf(v));
}

void AppGlobalVaribles::setCurrentEffectGeneration(quint8 v)
{
    // The generation signal fires only when the device's generation differs from the current one,
    // so switching between two models of one generation leaves it quiet.
    forward(this, m_library, &LibraryOptions::generation, &LibraryOptions::setGeneration, v,
            &AppGlobalVaribles::currentEffectGenerationChanged);
}
void AppGlobalVaribles::setEffectListEditedGen1(bool v) { assign(this, m_effectListEditedGen1, v, &AppGlobalVaribles::effectListEditedGen1Changed); }
void AppGlobalVaribles::setEffectListEditedGen2(bool v) { assign(this, m_effectListEditedGen2, v, &AppGlobalVaribles::effectListEditedGen2Changed); }
void AppGlobalVaribles::setCurrentEffectListEdited(bool v) { assign(this, m_currentEffectListEdited, v, &AppGlobalVaribles::currentEffectListEditedChanged); }
void AppGlobalVaribles::setEffectListFileGen1(const QString &v) { assign(this, m_effectListFileGen1, v, &AppGlobalVaribles::effectListFileGen1Changed); }
void AppGlobalVaribles::setEffectListFileGen2(const QString &v) { assign(this, m_effectListFileGen2, v, &AppGlobalVaribles::effectListFileGen2Changed); }
void AppGlobalVaribles::setCurrentEffectListFile(const QString &v) { assign(this, m_currentEffectListFile, v, &AppGlobalVaribles::currentEffectListFileChanged); }
void AppGlobalVaribles::setWriteDrums(bool v)
{
    forward(this, m_selection, &PedalSelection::writeDrums, &PedalSelection::setWriteDrums, v,
            &AppGlobalVaribles::writeDrumsChanged);
}

void AppGlobalVaribles::setWriteShrinkedEffects(bool v)
{
    forward(this, m_library, &LibraryOptions::preferShrinked, &LibraryOptions::setPreferShrinked, v,
            &AppGlobalVaribles::writeShrinkedEffectsChanged);
}

void AppGlobalVaribles::setCheckForNewerVersionOfEffects(bool v)
{
    forward(this, m_library, &LibraryOptions::checkNewerVersion, &LibraryOptions::setCheckNewerVersion, v,
            &AppGlobalVaribles::checkForNewerVersionOfEffectsChanged);
}

void AppGlobalVaribles::setCheckForSmallerSizeEffects(bool v)
{
    forward(this, m_library, &LibraryOptions::checkSmallerSize, &LibraryOptions::setCheckSmallerSize, v,
            &AppGlobalVaribles::checkForSmallerSizeEffectsChanged);
}

// The library gets the language before the check inside assign, so it receives it even when the
// name has not changed.
void AppGlobalVaribles::setTranslatorName(const QString &v)
{
    // The effect descriptions follow the interface's language.
    m_library->setLanguage(v);
    // The library is updated first, so listeners woken by this signal already find effect
    // descriptions in the new language.
    assign(this, m_translatorName, v, &AppGlobalVaribles::translatorNameChanged);
}
void AppGlobalVaribles::setAppUpdateAvailable(bool v) { assign(this, m_appUpdateAvailable, v, &AppGlobalVaribles::appUpdateAvailableChanged); }
void AppGlobalVaribles::setAppUpdateUrl(const QString &v) { assign(this, m_appUpdateUrl, v, &AppGlobalVaribles::appUpdateUrlChanged); }
void AppGlobalVaribles::setFileHash(const QString &v) { assign(this, m_fileHash, v, &AppGlobalVaribles::fileHashChanged); }
void AppGlobalVaribles::setNewVersion(const QString &v) { assign(this, m_newVersion, v, &AppGlobalVaribles::newVersionChanged); }
void AppGlobalVaribles::setNewAppVersionBuild(int v) { assign(this, m_newAppVersionBuild, v, &AppGlobalVaribles::newAppVersionBuildChanged); }
void AppGlobalVaribles::setReleaseNotes(const QString &v) { assign(this, m_releaseNotes, v, &AppGlobalVaribles::releaseNotesChanged); }

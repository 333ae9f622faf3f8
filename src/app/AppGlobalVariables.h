/*
 * Declares the single object, reached through instance(), whose properties the interface binds to
 * and whose setters it calls as slots. Most properties are backed by the fields below and announce
 * each change through their own signal. The mode, device index, generation, drum choice and
 * library options have no field here; they are read from the PedalSelection and LibraryOptions
 * objects. Version data, tooltip timing, the application name, the developer flag and the settings
 * pointer are CONSTANT and have no setter or signal. The settings store is shared through
 * settings() and is also read for the update server and the stored drum choice.
 */
#pragma once

#include <QObject>
#include <QString>

// Only pointers to these are held here, so forward declarations are enough.
class LibraryOptions;
class PedalSelection;
class QSettings;

// Program-wide state shared by the backend and the user interface: fatal and
// start-up errors, the selected pedal model, effect-list bookkeeping, write
// options, update-check results, version constants and the settings store.
// The pedal selection and the library options it shows are kept in the objects
// the backend follows (PedalSelection::program(), LibraryOptions::program()):
// its setters pass each value down first and tell the interface after, so the
// backend has followed by the time a binding reads it.
class AppGlobalVariables : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isDebug READ isDebug CONSTANT)
    Q_PROPERTY(bool isTest READ isTest CONSTANT)
    Q_PROPERTY(bool isFatalError READ isFatalError WRITE setIsFatalError NOTIFY isFatalErrorChanged)
    Q_PROPERTY(QString fatalErrorText READ fatalErrorText WRITE setFatalErrorText NOTIFY fatalErrorTextChanged)
    Q_PROPERTY(bool startupOpenFileGen1Error READ startupOpenFileGen1Error WRITE setStartupOpenFileGen1Error NOTIFY startupOpenFileGen1ErrorChanged)
    Q_PROPERTY(QString startupOpenFileGen1Text READ startupOpenFileGen1Text WRITE setStartupOpenFileGen1Text NOTIFY startupOpenFileGen1TextChanged)
    Q_PROPERTY(bool startupOpenFileGen2Error READ startupOpenFileGen2Error WRITE setStartupOpenFileGen2Error NOTIFY startupOpenFileGen2ErrorChanged)
    Q_PROPERTY(QString startupOpenFileGen2Text READ startupOpenFileGen2Text WRITE setStartupOpenFileGen2Text NOTIFY startupOpenFileGen2TextChanged)
    Q_PROPERTY(int toolTipDelay READ toolTipDelay CONSTANT)
    Q_PROPERTY(int toolTipTimeout READ toolTipTimeout CONSTANT)
    Q_PROPERTY(bool isDeviceConnected READ isDeviceConnected WRITE setIsDeviceConnected NOTIFY isDeviceConnectedChanged)
    Q_PROPERTY(bool isNormalMode READ isNormalMode WRITE setIsNormalMode NOTIFY isNormalModeChanged)
    Q_PROPERTY(int currentDeviceIndex READ currentDeviceIndex WRITE setCurrentDeviceIndex NOTIFY currentDeviceIndexChanged)
    Q_PROPERTY(quint8 currentEffectGeneration READ currentEffectGeneration WRITE setCurrentEffectGeneration NOTIFY currentEffectGenerationChanged)
    Q_PROPERTY(bool effectListEditedGen1 READ effectListEditedGen1 WRITE setEffectListEditedGen1 NOTIFY effectListEditedGen1Changed)
    Q_PROPERTY(bool effectListEditedGen2 READ effectListEditedGen2 WRITE setEffectListEditedGen2 NOTIFY effectListEditedGen2Changed)
    Q_PROPERTY(bool currentEffectListEdited READ currentEffectListEdited WRITE setCurrentEffectListEdited NOTIFY currentEffectListEditedChanged)
    Q_PROPERTY(QString effectListFileGen1 READ effectListFileGen1 WRITE setEffectListFileGen1 NOTIFY effectListFileGen1Changed)
    Q_PROPERTY(QString effectListFileGen2 READ effectListFileGen2 WRITE setEffectListFileGen2 NOTIFY effectListFileGen2Changed)
    Q_PROPERTY(QString currentEffectListFile READ currentEffectListFile WRITE setCurrentEffectListFile NOTIFY currentEffectListFileChanged)
    Q_PROPERTY(bool writeDrums READ writeDrums WRITE setWriteDrums NOTIFY writeDrumsChanged)
    Q_PROPERTY(bool writeShrinkedEffects READ writeShrinkedEffects WRITE setWriteShrinkedEffects NOTIFY writeShrinkedEffectsChanged)
    Q_PROPERTY(bool checkForNewerVersionOfEffects READ checkForNewerVersionOfEffects WRITE setCheckForNewerVersionOfEffects NOTIFY checkForNewerVersionOfEffectsChanged)
    Q_PROPERTY(bool checkForSmallerSizeEffects READ checkForSmallerSizeEffects WRITE setCheckForSmallerSizeEffects NOTIFY checkForSmallerSizeEffectsChanged)
    Q_PROPERTY(QString translatorName READ translatorName WRITE setTranslatorName NOTIFY translatorNameChanged)
    Q_PROPERTY(bool appUpdateAvailable READ appUpdateAvailable WRITE setAppUpdateAvailable NOTIFY appUpdateAvailableChanged)
    Q_PROPERTY(QString appUpdateUrl READ appUpdateUrl WRITE setAppUpdateUrl NOTIFY appUpdateUrlChanged)
    Q_PROPERTY(QString fileHash READ fileHash WRITE setFileHash NOTIFY fileHashChanged)
    Q_PROPERTY(QString newVersion READ newVersion WRITE setNewVersion NOTIFY newVersionChanged)
    Q_PROPERTY(int newAppVersionBuild READ newAppVersionBuild WRITE setNewAppVersionBuild NOTIFY newAppVersionBuildChanged)
    Q_PROPERTY(QString releaseNotes READ releaseNotes WRITE setReleaseNotes NOTIFY releaseNotesChanged)
    Q_PROPERTY(QString appName READ appName CONSTANT)
    Q_PROPERTY(int appVersionMajor READ appVersionMajor CONSTANT)
    Q_PROPERTY(int appVersionMinor READ appVersionMinor CONSTANT)
    Q_PROPERTY(int appVersionPatch READ appVersionPatch CONSTANT)
    Q_PROPERTY(int appVersionBuild READ appVersionBuild CONSTANT)
    Q_PROPERTY(QString appVersionLabel READ appVersionLabel CONSTANT)
    Q_PROPERTY(QString os READ os CONSTANT)
    Q_PROPERTY(QString appArchitecture READ appArchitecture CONSTANT)
    Q_PROPERTY(QString appVersionShort READ appVersionShort CONSTANT)
    Q_PROPERTY(QString appVersionLong READ appVersionLong CONSTANT)
    Q_PROPERTY(QString urlDistInfo READ urlDistInfo CONSTANT)
    Q_PROPERTY(bool isEnabledDeveloperFunctions READ isEnabledDeveloperFunctions CONSTANT)
    Q_PROPERTY(QSettings *settings READ settings CONSTANT)

public:
    // Returns the same object on every call, since the constructor is private.
    static AppGlobalVariables *instance();

    // Version strings from their parts; exposed for the tests of every label and platform.
    static QString versionShort(int major, int minor, int patch);
    static QString versionLong(int major, int minor, int patch, const QString &label,
                               const QString &os, const QString &architecture);

    // Taken from the build configuration in the constructor and held in const fields, so they
    // cannot change afterwards.
    bool isDebug() const { return m_isDebug; }
    bool isTest() const { return m_isTest; }
    bool isFatalError() const { return m_isFatalError; }
    QString fatalErrorText() const { return m_fatalErrorText; }
    bool startupOpenFileGen1Error() const { return m_startupOpenFileGen1Error; }
    QString startupOpenFileGen1Text() const { return m_startupOpenFileGen1Text; }
    bool startupOpenFileGen2Error() const { return m_startupOpenFileGen2Error; }
    QString startupOpenFileGen2Text() const { return m_startupOpenFileGen2Text; }
    // Fixed numbers with no field behind them, exposed unchanged through CONSTANT properties.
    int toolTipDelay() const { return 1000; }
    int toolTipTimeout() const { return 5000; }
    bool isDeviceConnected() const { return m_isDeviceConnected; }
    // These have no field in this class; each reads through m_selection or m_library.
    bool isNormalMode() const;
    int currentDeviceIndex() const;
    quint8 currentEffectGeneration() const;
    bool effectListEditedGen1() const { return m_effectListEditedGen1; }
    bool effectListEditedGen2() const { return m_effectListEditedGen2; }
    bool currentEffectListEdited() const { return m_currentEffectListEdited; }
    QString effectListFileGen1() const { return m_effectListFileGen1; }
    QString effectListFileGen2() const { return m_effectListFileGen2; }
    QString currentEffectListFile() const { return m_currentEffectListFile; }
    bool writeDrums() const;
    bool writeShrinkedEffects() const;
    bool checkForNewerVersionOfEffects() const;
    bool checkForSmallerSizeEffects() const;
    QString translatorName() const { return m_translatorName; }
    bool appUpdateAvailable() const { return m_appUpdateAvailable; }
    QString appUpdateUrl() const { return m_appUpdateUrl; }
    QString fileHash() const { return m_fileHash; }
    QString newVersion() const { return m_newVersion; }
    int newAppVersionBuild() const { return m_newAppVersionBuild; }
    QString releaseNotes() const { return m_releaseNotes; }
    // A literal, so the appName property and programTitle() give the same name on every build.
    QString appName() const { return QStringLiteral("Stompvault"); }
    int appVersionMajor() const;
    int appVersionMinor() const;
    int appVersionPatch() const;
    int appVersionBuild() const;
    QString appVersionLabel() const;
    QString os() const;
    QString appArchitecture() const;
    // Return the strings formatted once in the constructor, not a fresh formatting of the version
    // parts.
    QString appVersionShort() const { return m_appVersionShort; }
    QString appVersionLong() const { return m_appVersionLong; }
    // Joins updateServer() with the build's OS folder and the version file name, recomputed on
    // each call.
    QString urlDistInfo() const;
    // The update server's address: the setting "update/server", else the build setting;
    // empty when no server is configured.
    QString updateServer() const;
    // Read once from the settings in the constructor, so a change to the stored flag takes effect
    // at the next start.
    bool isEnabledDeveloperFunctions() const { return m_isEnabledDeveloperFunctions; }
    // The store from SettingsStore::program(), set in the constructor. The library's folder source
    // and the logger read the same store.
    QSettings *settings() const { return m_settings; }

    // The program's name and full version, as the debug log's first lines show them.
    QString programTitle() const { return appName() + QLatin1Char(' ') + appVersionLong(); }
    // Takes the stored choice whether the drum set is written with the effects (off when none is stored).
    void readStoredWriteDrums();

    // Whether an update server is configured; without one the update check cannot be made.
    Q_INVOKABLE bool isUpdateServerConfigured() const { return !updateServer().isEmpty(); }

public slots:
    // forward emits a signal only on a real change, and the remaining setters pass their signal to
    // Property::assign. setIsNormalMode emits nothing itself; its signal comes through the
    // constructor's connection to the selection.
    void setIsFatalError(bool value);
    void setFatalErrorText(const QString &value);
    void setStartupOpenFileGen1Error(bool value);
    void setStartupOpenFileGen1Text(const QString &value);
    void setStartupOpenFileGen2Error(bool value);
    void setStartupOpenFileGen2Text(const QString &value);
    void setIsDeviceConnected(bool value);
    void setIsNormalMode(bool value);
    // Also sets currentEffectGeneration from DeviceManager::effectGenerationOf, so a generation
    // chosen by hand is replaced whenever a device index is set.
    void setCurrentDeviceIndex(int value);
    void setCurrentEffectGeneration(quint8 value);
    void setEffectListEditedGen1(bool value);
    void setEffectListEditedGen2(bool value);
    void setCurrentEffectListEdited(bool value);
    void setEffectListFileGen1(const QString &value);
    void setEffectListFileGen2(const QString &value);
    void setCurrentEffectListFile(const QString &value);
    void setWriteDrums(bool value);
    void setWriteShrinkedEffects(bool value);
    void setCheckForNewerVersionOfEffects(bool value);
    void setCheckForSmallerSizeEffects(bool value);
    // Also passes the name to the library as the language for effect descriptions.
    void setTranslatorName(const QString &value);
    void setAppUpdateAvailable(bool value);
    void setAppUpdateUrl(const QString &value);
    void setFileHash(const QString &value);
    void setNewVersion(const QString &value);
    void setNewAppVersionBuild(int value);
    void setReleaseNotes(const QString &value);

signals:
    // None carries an argument, so handlers read the current value back through the matching
    // getter.
    void isFatalErrorChanged();
    void fatalErrorTextChanged();
    void startupOpenFileGen1ErrorChanged();
    void startupOpenFileGen1TextChanged();
    void startupOpenFileGen2ErrorChanged();
    void startupOpenFileGen2TextChanged();
    void isDeviceConnectedChanged();
    // Emitted through the connection to PedalSelection::normalModeChanged, so it also fires when
    // the pedal search changes the mode, not just after setIsNormalMode.
    void isNormalModeChanged();
    void currentDeviceIndexChanged();
    void currentEffectGenerationChanged();
    void effectListEditedGen1Changed();
    void effectListEditedGen2Changed();
    void currentEffectListEditedChanged();
    void effectListFileGen1Changed();
    void effectListFileGen2Changed();
    void currentEffectListFileChanged();
    void writeDrumsChanged();
    void writeShrinkedEffectsChanged();
    void checkForNewerVersionOfEffectsChanged();
    void checkForSmallerSizeEffectsChanged();
    void translatorNameChanged();
    void appUpdateAvailableChanged();
    void appUpdateUrlChanged();
    void fileHashChanged();
    void newVersionChanged();
    void newAppVersionBuildChanged();
    void releaseNotesChanged();

private:
    // Private, so instance() is the way the object is made.
    AppGlobalVariables();

    // const, set in the initializer list from the build configuration.
    const bool m_isDebug;
    const bool m_isTest;
    // Plain state for the interface: start-up errors, edited flags, effect-list file names and
    // update-check results. Each starts false, zero or empty.
    bool m_isFatalError = false;
    QString m_fatalErrorText;
    bool m_startupOpenFileGen1Error = false;
    QString m_startupOpenFileGen1Text;
    bool m_startupOpenFileGen2Error = false;
    QString m_startupOpenFileGen2Text;
    bool m_isDeviceConnected = false;
    bool m_effectListEditedGen1 = false;
    bool m_effectListEditedGen2 = false;
    bool m_currentEffectListEdited = false;
    QString m_effectListFileGen1;
    QString m_effectListFileGen2;
    QString m_currentEffectListFile;
    QString m_translatorName;
    bool m_appUpdateAvailable = false;
    QString m_appUpdateUrl;
    QString m_fileHash;
    QString m_newVersion;
    int m_newAppVersionBuild = 0;
    QString m_releaseNotes;
    // Formatted once in the constructor from the version parts.
    QString m_appVersionShort;
    QString m_appVersionLong;
    bool m_isEnabledDeveloperFunctions = false;
    // Set once in the constructor. The developer flag, the update server, the stored drum choice
    // and the captured lambdas all read this store.
    QSettings *m_settings = nullptr;
    // Set once in the constructor from PedalSelection::program() and LibraryOptions::program().
    // The mode, device index, generation, drum choice and library options are kept in these
    // objects, not in fields here.
    PedalSelection *m_selection = nullptr;
    LibraryOptions *m_library = nullptr;
};

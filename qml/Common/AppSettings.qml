pragma Singleton
import QtQuick 2.15
import Qt.labs.settings 1.1
import DeviceManager 1.0

// Every persisted user-interface setting, in the same store the backend reads
// (organisation "Stompvault", application "Stompvault 2"). Stored values are checked
// once when the settings load; afterwards each change is written back.
QtObject {
    id: appSettings

    enum EffectsView { GroupByType, Flow, Table }
    enum Theme { Light, Dark }
    enum TranslatorVersion { Undefined = 0, Chinese = 1 }
    enum Translator { En_EN, Ru_RU, Zh_CN, System = 999 }
    enum AtExitEffectListFile { Autosave, AskSave, Nothing }
    enum EffectIconContrast { Low, Medium, High }

    // "main"
    property int themeIndex: AppSettings.Dark
    property int translatorVersion: AppSettings.Undefined
    property int translatorIndex: AppSettings.System
    property bool writeDrums: true
    property int lastSelectedDevice: 0
    property bool checkUpdatesOnStartup: true
    property int skipUpdateBuildNumber: 0
    property bool enableDeveloperFunctions: false
    property bool enableDebugLog: false
    property bool writeShrinkedEffects: true
    property bool checkForNewerVersionOfEffects: true
    property bool checkForSmallerSizeEffects: true
    property bool readEffectsZdlFromFolder: false
    property string effectsZdlFolderPath: ""
    property bool effectsZdlPreferLoadFromFolder: false
    property bool readEffectsZd2FromFolder: false
    property string effectsZd2FolderPath: ""
    property bool replaceTypeNumberZd2: false
    property bool replace0xCIndexZd2: false
    property bool effectsZd2PreferLoadFromFolder: false
    // "Fast" or "Compatible": how the pedal's replies are waited for.
    property string transferSpeed: "Fast"
    // How many undo folders of each pedal model stay after a write.
    property int undoFoldersKept: 10

    // "effectFileSaveSettings"
    property string lastUsedEffectListFileGen1: ""
    property string lastUsedEffectListFileGen2: ""
    property bool loadLastSevedEffectListFileAtStart: true
    property int saveEffectListFileAtExitProgram: AppSettings.AskSave

    // "window"
    property real windowX: -1
    property real windowY: -1
    property real windowWidth: -1
    property real windowHeight: -1
    property int windowState: 0

    // "EffectsFrame"
    property real effectGroupScale: 0.8
    property real effectFlowScale: 0.8
    property real tableScale: 1
    property int effectsView: AppSettings.GroupByType
    property int effectIconContrast: AppSettings.Medium

    // "Experimental"
    property string lastUsedFsBinFolder: ""
    property string lastUsedFwBinFolder: ""

    // Number of pedal models: a stored model outside them is reset.
    readonly property int deviceCount: DeviceManager.DeviceCount

    // The stores are only addressed by key: each value is read once, here, and written back
    // on every change. (Properties bound to a store by alias were written back with their
    // defaults when a key of the same store was missing, losing the stored values.)
    property Settings mainStore: Settings { category: "main" }
    property Settings effectFileStore: Settings { category: "effectFileSaveSettings" }
    property Settings windowStore: Settings { category: "window" }
    property Settings effectsFrameStore: Settings { category: "EffectsFrame" }
    property Settings experimentalStore: Settings { category: "Experimental" }

    // Key names of each store; a key is carried by the property of the same name, except
    // where keyProperties names another.
    readonly property var storeKeys: [
        { store: mainStore, keys: ["themeIndex", "translatorVersion", "translatorIndex", "writeDrums",
                                   "lastActiveDevice", "checkUpdatesOnStartup", "skipUpdateBuildNumber",
                                   "enableDeveloperFunctions", "enableDebugLog", "writeShrinkedEffects",
                                   "checkForNewerVersionOfEffects", "checkForSmallerSizeEffects",
                                   "readEffectsZdlFromFolder", "effectsZdlFolderPath",
                                   "effectsZdlPreferLoadFromFolder", "readEffectsZd2FromFolder",
                                   "effectsZd2FolderPath", "replaceTypeNumberZd2", "replace0xCIndexZd2",
                                   "effectsZd2PreferLoadFromFolder", "transferSpeed", "undoFoldersKept"] },
        { store: effectFileStore, keys: ["lastUsedEffectListFileGen1", "lastUsedEffectListFileGen2",
                                         "loadLastSevedEffectListFileAtStart",
                                         "saveEffectListFileAtExitProgram"] },
        { store: windowStore, keys: ["windowX", "windowY", "windowWidth", "windowHeight", "windowState"] },
        { store: effectsFrameStore, keys: ["effectGroupScale", "effectFlowScale", "tableScale",
                                           "effectsView", "effectIconContrast"] },
        { store: experimentalStore, keys: ["lastUsedFsBinFolder", "lastUsedFwBinFolder"] }
    ]
    readonly property var keyProperties: ({ lastActiveDevice: "lastSelectedDevice" })

    function propertyOf(key) { return keyProperties[key] !== undefined ? keyProperties[key] : key }

    readonly property string absentMark: "\u0001absent"

    function isStored(store, key) {
        return store.value(key, absentMark) !== absentMark
    }

    // A stored value as the type of the property's default; a native store gives text.
    // Text that is no number leaves a number setting at its default.
    function typed(stored, current) {
        switch (typeof current) {
        case "boolean":
            if (typeof stored === "boolean")
                return stored
            var text = String(stored).toLowerCase()
            return text === "true" || text === "1"
        case "number":
            var number = Number(stored)
            return (String(stored).trim() === "" || isNaN(number)) ? current : number
        default:
            return String(stored)
        }
    }

    // Takes each stored value into its property; returns the stored texts (absentMark where none)
    // by store category and key, so that each key is read from its store once.
    function loadStored() {
        var read = {}
        for (var i = 0; i < storeKeys.length; ++i) {
            var entry = storeKeys[i]
            var texts = read[entry.store.category] = {}
            for (var k = 0; k < entry.keys.length; ++k) {
                var key = entry.keys[k]
                var stored = texts[key] = entry.store.value(key, absentMark)
                if (stored !== absentMark)
                    appSettings[propertyOf(key)] = typed(stored, appSettings[propertyOf(key)])
            }
        }
        return read
    }

    // Writes each key whose stored text (STORED, as loadStored read it) is absent or not the value
    // in use, then every later change.
    function storeAndFollow(stored) {
        for (var i = 0; i < storeKeys.length; ++i) {
            var entry = storeKeys[i]
            var texts = stored[entry.store.category]
            for (var k = 0; k < entry.keys.length; ++k) {
                var key = entry.keys[k]
                var value = appSettings[propertyOf(key)]
                if (texts[key] === absentMark || String(texts[key]) !== String(value))
                    entry.store.setValue(key, value)
                follow(entry.store, key)
            }
        }
    }

    // Writes KEY whenever its property changes after the start.
    function follow(store, key) {
        var property = propertyOf(key)
        appSettings[property + "Changed"].connect(function () { store.setValue(key, appSettings[property]) })
    }

    // Allowed values of an enumerated setting; anything else becomes the fallback.
    function oneOf(value, allowed, fallback) {
        return allowed.indexOf(value) >= 0 ? value : fallback
    }

    // One decimal; outside 0.5 to 1.5 becomes the fallback.
    function scaleOf(value, fallback) {
        var rounded = Math.round(Number(value) * 10) / 10
        return (isNaN(rounded) || rounded < 0.5 || rounded > 1.5) ? fallback : rounded
    }

    function normalise() {
        var stored = loadStored()
        // Keys renamed by earlier versions take their value from the old name once.
        if (!isStored(mainStore, "lastActiveDevice") && isStored(mainStore, "lastActiveEffect"))
            lastSelectedDevice = Number(mainStore.value("lastActiveEffect", 0))
        if (!isStored(effectFileStore, "saveEffectListFileAtExitProgram")
                && isStored(effectFileStore, "saveEffectListFileAtExitingProgram"))
            saveEffectListFileAtExitProgram = Number(effectFileStore.value("saveEffectListFileAtExitingProgram", 1))

        themeIndex = oneOf(themeIndex, [AppSettings.Light, AppSettings.Dark], AppSettings.Dark)
        translatorIndex = oneOf(translatorIndex, [AppSettings.En_EN, AppSettings.Ru_RU, AppSettings.Zh_CN,
                                                  AppSettings.System], AppSettings.System)
        translatorVersion = oneOf(translatorVersion, [AppSettings.Undefined, AppSettings.Chinese],
                                  AppSettings.Undefined)
        saveEffectListFileAtExitProgram = oneOf(saveEffectListFileAtExitProgram,
                                                [AppSettings.Autosave, AppSettings.AskSave, AppSettings.Nothing],
                                                AppSettings.AskSave)
        effectsView = oneOf(effectsView, [AppSettings.GroupByType, AppSettings.Flow, AppSettings.Table],
                            AppSettings.GroupByType)
        transferSpeed = oneOf(transferSpeed, ["Fast", "Compatible"], "Fast")
        effectIconContrast = oneOf(effectIconContrast, [AppSettings.Low, AppSettings.Medium, AppSettings.High],
                                   AppSettings.Medium)
        effectGroupScale = scaleOf(effectGroupScale, 0.8)
        effectFlowScale = scaleOf(effectFlowScale, 0.8)
        tableScale = scaleOf(tableScale, 1)

        // Chinese was offered before the language list knew it; such users follow the system.
        if (translatorVersion === AppSettings.Undefined && translatorIndex === AppSettings.Zh_CN)
            translatorIndex = AppSettings.System
        translatorVersion = AppSettings.Chinese

        if (lastSelectedDevice < 0 || lastSelectedDevice >= deviceCount)
            lastSelectedDevice = 0
        if (skipUpdateBuildNumber < 0)
            skipUpdateBuildNumber = 0
        // The range of the geometry is the main window's business; here it only becomes whole pixels.
        windowX = Math.round(windowX)
        windowY = Math.round(windowY)
        windowWidth = Math.round(windowWidth)
        windowHeight = Math.round(windowHeight)

        storeAndFollow(stored)
    }

    Component.onCompleted: normalise()
}

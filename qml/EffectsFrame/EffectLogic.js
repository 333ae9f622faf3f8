.pragma library
.import EffectManager 1.0 as Library
// What a card or table row shows for one effect: pass the effect's roles (the delegate's
// model object) and the program state; the rules themselves are the library's.

var NoneAction = Library.EffectManager.NoneAction
var UploadAction = Library.EffectManager.UploadAction
var UpdateAction = Library.EffectManager.UpdateAction
var DeleteAction = Library.EffectManager.DeleteAction

function iconSource(e) {
    if (e.isFromResource)
        return "qrc:/" + e.iconFile
    if (e.iconFileUrl !== undefined && String(e.iconFileUrl) !== "")
        return String(e.iconFileUrl)
    if (e.iconFile === "effects_zdl/icons/default.png" || e.iconFile === "effects_zd2/icons/default.png")
        return "qrc:/" + e.iconFile
    return "file:" + e.iconFile
}

// Icon of the pending action in the card's corner; empty for none.
function badge(e, normalMode) {
    if (!e.available)
        return ""
    if (!normalMode)
        return e.checked ? "qrc:/icons/check_20.png" : ""
    switch (e.action) {
    case DeleteAction: return "qrc:/icons/delete_20.png"
    case UploadAction: return "qrc:/icons/upload_20.png"
    case UpdateAction: return "qrc:/icons/update_20.png"
    case NoneAction: return e.checked ? "qrc:/icons/check_20.png" : ""
    default: return ""
    }
}

// A newer version (or a smaller file) is offered for a selected effect.
function versionPending(e, settings) {
    return e.checked && e.available && settings.checkNewer && e.versionUpdateAvailable
}
function sizePending(e, settings) {
    return e.checked && e.available && settings.checkSmaller && e.smallSizeUpdateAvailable
}

// Shows the pedal's value or the library's, by the library's rule for the column (the
// effect's roles are read here, so that a binding follows every one of them).
function shownValue(e, normalMode, settings, column, inDevice, inLibrary) {
    var state = { action: e.action, checked: e.checked, available: e.available,
                  versionUpdateAvailable: e.versionUpdateAvailable, skipVersionUpdate: e.skipVersionUpdate,
                  smallSizeUpdateAvailable: e.smallSizeUpdateAvailable, skipSmallSizeUpdate: e.skipSmallSizeUpdate }
    var s = { checkNewer: settings.checkNewer, checkSmaller: settings.checkSmaller }
    return Library.EffectManager.showsPedalValue(state, normalMode, s, column) ? inDevice : inLibrary
}

function versionText(e, normalMode, settings) {
    return shownValue(e, normalMode, settings, Library.EffectManager.VersionColumn,
                      e.versionInDevice, e.currentEffectFileVersion)
}

function pageSizeText(e, normalMode, settings) {
    return shownValue(e, normalMode, settings, Library.EffectManager.PageSizeColumn,
                      e.pageSizeInDevice, e.currentEffectFilePageSize)
}

// A click on the card (or a plain cell) selects or unselects, unless locked or unavailable.
function toggleChecked(e) {
    if (e.locked || !e.available)
        return false
    e.checked = !e.checked
    return true
}

function toggleLocked(e) {
    if (!e.available)
        return false
    e.locked = !e.locked
    return true
}

// The version button skips a pending newer version; otherwise it acts like the card.
function clickVersion(e, settings) {
    if (e.checked && e.versionUpdateAvailable && settings.checkNewer && e.available) {
        e.skipVersionUpdate = !e.skipVersionUpdate
        return
    }
    toggleChecked(e)
}

function clickPageSize(e, settings) {
    if (e.checked && e.smallSizeUpdateAvailable && settings.checkSmaller && e.available) {
        e.skipSmallSizeUpdate = !e.skipSmallSizeUpdate
        return
    }
    toggleChecked(e)
}

// The models an effect comes from, as one text.
function modelList(devicesContain) {
    if (devicesContain === undefined || devicesContain === null)
        return ""
    if (typeof devicesContain === "string")
        return devicesContain
    var names = []
    for (var i = 0; i < devicesContain.length; ++i)
        names.push(devicesContain[i])
    return names.join(", ")
}

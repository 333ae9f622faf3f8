.pragma library
// What a card or table row shows for one effect: pass the effect's roles (the delegate's
// model object) and the program state; nothing here reads the backend itself.

var NoneAction = 1
var UploadAction = 2
var UpdateAction = 3
var DeleteAction = 4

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

// An update of the file in the pedal will really happen.
function updateApplies(e, settings) {
    return e.available && ((settings.checkNewer && e.versionUpdateAvailable && !e.skipVersionUpdate)
                           || (settings.checkSmaller && e.smallSizeUpdateAvailable && !e.skipSmallSizeUpdate))
}

// Shows the pedal's value or the library's by the pending action (both texts use one rule).
function shownValue(e, normalMode, settings, inDevice, inLibrary) {
    if (!normalMode)
        return inLibrary
    switch (e.action) {
    case NoneAction: return e.checked ? inDevice : inLibrary
    case UploadAction: return inLibrary
    case UpdateAction: return updateApplies(e, settings) ? inLibrary : inDevice
    case DeleteAction: return inDevice
    default: return inLibrary
    }
}

function versionText(e, normalMode, settings) {
    return shownValue(e, normalMode, settings, e.versionInDevice, e.currentEffectFileVersion)
}

function pageSizeText(e, normalMode, settings) {
    return shownValue(e, normalMode, settings, e.pageSizeInDevice, e.currentEffectFilePageSize)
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

import QtQuick 2.15
import QtQuick.Controls 2.15
import AppGlobalVaribles 1.0
import AppSettings 1.0

// A switch bound to one setting. It takes the stored value when created and writes only
// the user's later changes, so that showing the frame never writes a setting. With a
// globalName it also keeps that AppGlobalVaribles property equal to the setting.
Switch {
    id: control

    property string settingName
    property string globalName: ""
    property bool initialised: false
    // The user turned it (after creation).
    signal changedByUser(bool on)

    function push() {
        if (globalName !== "")
            AppGlobalVaribles[globalName] = checked
    }

    Component.onCompleted: {
        checked = AppSettings[settingName]
        push()
        initialised = true
    }

    onCheckedChanged: {
        if (!initialised)
            return
        AppSettings[settingName] = checked
        push()
        changedByUser(checked)
    }
}

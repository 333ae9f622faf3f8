import QtQuick 2.15
import QtQuick.Controls 2.15
import AppDialog 1.0
import AppGlobalVaribles 1.0
import DeviceManager 1.0
import SharedWindowHost 1.0
import Translator 1.0
import "../Common/Controls"

// "Copy the pedal's effects to my library", an entry of the tool bar's More menu: saves the
// effect files of the connected ZD2 pedal into the folder of Settings -> "Read ZD2 effects"
// through the frame's one pedal run, then says how many were copied and where. Without such
// a pedal it is disabled, and the pointer over it shows why.
Item {
    id: slot
    objectName: "copyToLibraryEntrySlot"

    // The frame's pedal run, so that no two pedal operations start at once.
    property PedalOperationRun pedalRun
    // The menu this entry is in (given by the More button); closed before the copy starts.
    property var ownerMenu: null

    readonly property string unavailableReason: {
        if (!AppGlobalVaribles.isDeviceConnected)
            return qsTr("No pedal is connected: connect a pedal that uses ZD2 effects to copy its effects to your library")
                   + Translator.emptyString
        if (DeviceManager.currentDeviceEffectGeneration !== 2)
            return qsTr("Only pedals that use ZD2 effects can have their effects copied to the library")
                   + Translator.emptyString
        if (!AppGlobalVaribles.isNormalMode)
            return qsTr("The pedal is in firmware-update mode: restart it normally to copy its effects")
                   + Translator.emptyString
        return ""
    }

    implicitWidth: entry.implicitWidth
    implicitHeight: entry.implicitHeight

    MenuItem {
        id: entry
        objectName: "copyToLibraryEntry"
        anchors.fill: parent
        icon.source: "qrc:/icons/copy_to_library_24.png"
        text: qsTr("Copy the pedal's effects to my library") + Translator.emptyString
        enabled: slot.unavailableReason === "" && !(slot.pedalRun && slot.pedalRun.running)
        // After the menu has closed: the copy blocks while its progress window shows.
        onClicked: {
            if (slot.ownerMenu)
                slot.ownerMenu.close()
            Qt.callLater(slot.copy)
        }
    }

    // A disabled entry gets no hover of its own.
    HoverHandler { id: hover }

    ToolTip {
        objectName: "copyToLibraryEntryTip"
        visible: hover.hovered && slot.unavailableReason !== ""
        text: slot.unavailableReason
        delay: AppGlobalVaribles.toolTipDelay
        timeout: AppGlobalVaribles.toolTipTimeout
    }

    function copy() {
        if (unavailableReason !== "" || !pedalRun || pedalRun.running)
            return
        var result = pedalRun.start(progressWindow, function (manager) { return manager.copyPedalEffectsToLibrary() })
        if (result !== "ok")
            return
        progressWindow.close()
        message.show(AppDialog.Icon.Information, AppDialog.Button.Ok, qsTr("Copy to my library") + Translator.emptyString,
                     pedalRun.threadManager.lastCopyReport.summary)
    }

    property DialogRequest message: DialogRequest {}

    property ProgressWindow progressWindow: ProgressWindow {
        objectName: "copyProgressWindow"
        parent: SharedWindowHost.contentItem
        frameTitle: qsTr("Copying effects to my library") + Translator.emptyString
    }
}

import QtQuick 2.15
import AppDialog 1.0
import AppGlobalVaribles 1.0
import DeviceManager 1.0
import SharedWindowHost 1.0
import ThreadManager 1.0
import Translator 1.0
import "../Common/Controls"

// "Copy the pedal's effects to my library": saves the effect files of the connected ZD2
// pedal into the folder of Settings -> "Read ZD2 effects", through the frame's one pedal
// run, then says how many were copied and where.
PedalToolButton {
    id: copyButton

    // The frame's pedal run, so that no two pedal operations start at once.
    property PedalOperationRun pedalRun

    iconSource: "qrc:/icons/copy_to_library_24.png"
    busy: pedalRun ? pedalRun.running : false
    tip: qsTr("Copy the pedal's effects to my library") + Translator.emptyString
    unavailableReason: {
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

    onClicked: copy()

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

import QtQuick 2.15
import AppDialog 1.0
import SharedWindowHost 1.0
import Translator 1.0
import "../Common/Controls"

// "Copy the pedal's effects to my library": saves the effect files of the connected ZD2 pedal
// into the folder of Settings -> "Read ZD2 effects" through the frame's one pedal run, then
// says how many were copied and where. A failure is told by the run itself.
QtObject {
    id: copyToLibrary

    // The frame's pedal run, so that no two pedal operations start at once.
    property PedalOperationRun pedalRun

    function copy() {
        if (!pedalRun || pedalRun.running)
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

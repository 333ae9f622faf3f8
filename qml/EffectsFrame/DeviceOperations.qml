import QtQuick 2.15
import AppDialog 1.0
import AppGlobalVaribles 1.0
import DeviceManager 1.0
import DeviceModeDialog 1.0
import ReadProgressWindow 1.0
import ThreadManager 1.0
import Translator 1.0
import WriteDoubleProgressWindow 1.0
import WriteProgressWindow 1.0

// Reading the installed effects from the pedal and writing the selection to it: the checks
// in order, the device search stopped around the operation, and its progress window.
QtObject {
    id: operations

    property var frame
    property ListFiles files
    property KeptFilesDialog keptFilesDialog
    property bool importRunning: false
    property bool writeRunning: false
    // While one operation talks to the pedal no other may start: the import's window
    // closes at its last progress report, a moment before the import has ended.
    readonly property bool running: importRunning || writeRunning
    // The kept files the user last chose to keep, so that the import on connecting the
    // same pedal does not ask again; the import button always asks.
    property string keptAnswer: ""

    function showError(text) {
        files.dialog.error(text)
    }

    function askMode(firmwareUpdateMode) {
        DeviceModeDialog.isFWUpdateMode = firmwareUpdateMode
        DeviceModeDialog.open()
    }

    // automatic: the import that follows connecting a pedal.
    function importEffects(automatic) {
        frame.checkerSave.run(qsTr("Save effect list before import installed effects?") + Translator.emptyString,
                              function () { runImport(automatic === true) })
    }

    function runImport(automatic) {
        if (AppDialog.visible)
            AppDialog.close()
        if (!AppGlobalVaribles.isDeviceConnected) {
            showError(qsTr("Device not connected") + Translator.emptyString)
            return
        }
        if (readFromPedal(function () { return ThreadManager.readInstalledEffects() }))
            offerKeptFiles(automatic)
    }

    // Runs a blocking read of the pedal behind the progress window; true when it succeeded.
    function readFromPedal(call) {
        importRunning = true
        ThreadManager.stopDeviceSearch()
        ReadProgressWindow.message = ""
        ReadProgressWindow.value = 0
        ReadProgressWindow.closeEnabled = false
        ReadProgressWindow.open()
        readListener.enabled = true
        var result = call()
        readListener.enabled = false
        if (result === "ok") {
            files.markEdited()
        } else if (result === "SwitchToNormalMode") {
            ReadProgressWindow.close()
            askMode(false)
        } else {
            ReadProgressWindow.close()
            showError(result)
        }
        ThreadManager.startDeviceSearch()
        importRunning = false
        return result === "ok"
    }

    // Asks about the effect files the import kept because the library does not know them.
    function offerKeptFiles(automatic) {
        var findings = ThreadManager.importFindings
        var kept = findings.keptFiles || []
        if (kept.length === 0 || !keptFilesDialog)
            return
        var answerKey = AppGlobalVaribles.currentDeviceIndex + ":" + kept.map(function (file) { return file.name }).join("/")
        if (automatic && answerKey === keptAnswer)
            return
        keptFilesDialog.answerKey = answerKey
        keptFilesDialog.show(findings)
    }

    function deleteKeptFiles(names) {
        var deleted = readFromPedal(function () { return ThreadManager.deleteFilesFromPedal(names) })
        if (deleted && frame.effectModel.effectListRewriteNeeded)
            files.dialog.show(AppDialog.Icon.Information, AppDialog.Button.Ok, "",
                              qsTr("The files were deleted; press Write to bring the pedal's effect list up to date.")
                              + Translator.emptyString)
    }

    property Connections keptFilesAnswer: Connections {
        target: operations.keptFilesDialog
        function onKeepChosen() { operations.keptAnswer = operations.keptFilesDialog.answerKey }
        function onDeleteChosen(names) { Qt.callLater(operations.deleteKeptFiles, names) }
    }

    // The first check that stops a write, as the text shown; empty when the write may go on.
    function writeBlocker() {
        var model = frame.effectModel
        if (!AppGlobalVaribles.isDeviceConnected)
            return qsTr("Device not connected") + Translator.emptyString
        if (!frame.normalMode && model.checkedEffectsCount === 0)
            return qsTr("No effect selected") + Translator.emptyString
        if (frame.memoryExceeded)
            return qsTr("Memory size exceeded") + Translator.emptyString
        if (frame.normalMode && model.forUploadEffectsCountOnline === 0 && model.forDeleteEffectsCountOnline === 0
                && model.forUpdateEffectsCountOnline === 0 && !model.effectListRewriteNeeded)
            return qsTr("Еhe list of effects has not been changed") + Translator.emptyString
        if (frame.fileLimitExceeded)
            return qsTr("File limit exceeded") + Translator.emptyString
        return ""
    }

    function writeEffects() {
        var blocker = writeBlocker()
        if (blocker !== "") {
            showError(blocker)
            return
        }
        if (frame.normalMode && !DeviceManager.currentDeviceNormalModeWriteEffectsSupport) {
            askMode(true)
            return
        }
        if (!frame.normalMode && !DeviceManager.currentDeviceFirmwareUpdateModeWriteEffectsSupport) {
            askMode(false)
            return
        }
        writeRunning = true
        ThreadManager.stopDeviceSearch()
        var doubleBar = frame.normalMode
        if (doubleBar) {
            WriteDoubleProgressWindow.messageTop = ""
            WriteDoubleProgressWindow.valueTop = 0
            WriteDoubleProgressWindow.messageBottom = ""
            WriteDoubleProgressWindow.valueBottom = 0
            WriteDoubleProgressWindow.closeEnabled = false
            WriteDoubleProgressWindow.open()
        } else {
            WriteProgressWindow.message = ""
            WriteProgressWindow.value = 0
            WriteProgressWindow.closeEnabled = false
            WriteProgressWindow.open()
        }
        writeListener.enabled = true
        var result = ThreadManager.writeEffects()
        writeListener.enabled = false
        if (result === "SwitchToUpdateMode") {
            WriteDoubleProgressWindow.close()
            WriteProgressWindow.close()
            askMode(true)
        } else if (result !== "ok") {
            WriteDoubleProgressWindow.close()
            WriteProgressWindow.close()
            showError(result)
        }
        ThreadManager.startDeviceSearch()
        writeRunning = false
    }

    property Connections readListener: Connections {
        target: ThreadManager
        enabled: false
        function onReadProgressSignal(message, completion) {
            ReadProgressWindow.message = message
            ReadProgressWindow.value = completion
        }
    }

    property Connections writeListener: Connections {
        target: ThreadManager
        enabled: false
        function onWriteProgressSignal(message, completion) {
            WriteProgressWindow.message = message
            WriteProgressWindow.value = completion
        }
        function onWriteDoubleProgressSignal(messageTop, top, messageBottom, bottom) {
            WriteDoubleProgressWindow.messageTop = messageTop
            WriteDoubleProgressWindow.valueTop = top
            WriteDoubleProgressWindow.messageBottom = messageBottom
            WriteDoubleProgressWindow.valueBottom = bottom
        }
    }

    // A pedal that connects in normal mode is read at once (not the MS "+" models).
    property Connections autoImport: Connections {
        target: AppGlobalVaribles
        function onIsDeviceConnectedChanged() {
            if (AppGlobalVaribles.isDeviceConnected && AppGlobalVaribles.isNormalMode
                    && DeviceManager.currentDeviceReadInstalledEffectsSupport
                    && !DeviceManager.isMsPlusDevice(AppGlobalVaribles.currentDeviceIndex))
                Qt.callLater(operations.importEffects, true)
        }
    }
}

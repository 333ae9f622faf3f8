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
    property bool importRunning: false
    property bool writeRunning: false

    function showError(text) {
        files.dialog.error(text)
    }

    function askMode(firmwareUpdateMode) {
        DeviceModeDialog.isFWUpdateMode = firmwareUpdateMode
        DeviceModeDialog.open()
    }

    function importEffects() {
        frame.checkerSave.run(qsTr("Save effect list before import installed effects?") + Translator.emptyString,
                              runImport)
    }

    function runImport() {
        if (AppDialog.visible)
            AppDialog.close()
        if (!AppGlobalVaribles.isDeviceConnected) {
            showError(qsTr("Device not connected") + Translator.emptyString)
            return
        }
        importRunning = true
        ThreadManager.stopDeviceSearch()
        ReadProgressWindow.message = ""
        ReadProgressWindow.value = 0
        ReadProgressWindow.closeEnabled = false
        ReadProgressWindow.open()
        readListener.enabled = true
        var result = ThreadManager.readInstalledEffects()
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
                && model.forUpdateEffectsCountOnline === 0)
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
                Qt.callLater(operations.importEffects)
        }
    }
}

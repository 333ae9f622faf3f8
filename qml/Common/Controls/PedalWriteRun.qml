import QtQuick 2.15
import AppDialog 1.0
import AppGlobalVaribles 1.0
import DeviceModeDialog 1.0
import ThreadManager 1.0
import Translator 1.0
import WriteProgressWindow 1.0

// One flash write on the pedal behind the write progress window: the device search pauses,
// the operation's progress signal feeds the window, and the result is answered the same way
// wherever such a write starts (firmware change, file-system and firmware images).
QtObject {
    id: run

    // The backend that runs the writes; a test may put a stand-in here.
    property QtObject threadManager: ThreadManager
    // A progress value of 100 (the worker's own end) closes the window.
    property bool closeAtHundred: false
    property bool running: false

    property DialogRequest errorDialog: DialogRequest {}

    // Runs call(threadManager) with the progress of signalName shown; returns its result.
    // A non-empty refusal is shown instead, before the pedal is touched.
    function start(signalName, call, refusal) {
        if (!AppGlobalVaribles.isDeviceConnected) {
            errorDialog.error(qsTr("Device not connected") + Translator.emptyString)
            return ""
        }
        if (refusal) {
            errorDialog.error(refusal)
            return ""
        }
        running = true
        var manager = threadManager
        manager.stopDeviceSearch()
        WriteProgressWindow.message = ""
        WriteProgressWindow.value = 0
        WriteProgressWindow.closeEnabled = false
        WriteProgressWindow.open()

        var progress = function (message, value) {
            WriteProgressWindow.message = message
            WriteProgressWindow.value = value
            if (run.closeAtHundred && value >= 100)
                WriteProgressWindow.close()
        }
        var progressSignal = manager[signalName]
        if (progressSignal)
            progressSignal.connect(progress)
        var result
        try {
            result = String(call(manager))
        } catch (error) {
            // A backend without the operation answers like a failed one.
            result = String(error)
        }
        if (progressSignal)
            progressSignal.disconnect(progress)

        if (result === "SwitchToUpdateMode") {
            WriteProgressWindow.close()
            DeviceModeDialog.isFWUpdateMode = true
            DeviceModeDialog.open()
        } else if (result !== "ok") {
            WriteProgressWindow.close()
            errorDialog.error(result)
        } else {
            // A write that ended well can always be dismissed.
            WriteProgressWindow.closeEnabled = true
        }
        manager.startDeviceSearch()
        running = false
        return result
    }
}

import QtQuick 2.15
import AppGlobalVaribles 1.0
import DeviceModeDialog 1.0
import OperationProgress 1.0
import ThreadManager 1.0
import Translator 1.0

// The one way a pedal operation runs from the interface (import, write, firmware change,
// image writes): the device search pauses, the operation's progress window opens over the
// blocking call, and its result is answered the same way everywhere: a pedal in the wrong
// mode gets the mode dialog, a failure its text; then the search goes on.
QtObject {
    id: run

    // The backend that runs the operations; a test may put a stand-in here.
    property QtObject threadManager: ThreadManager
    property bool running: false
    // The progress window of the run under way.
    property var window: null

    property DialogRequest errorDialog: DialogRequest {}

    // Some operations end by reporting 100: their window then closes by itself.
    property Connections doneListener: Connections {
        target: OperationProgress
        enabled: false
        function onChanged() {
            if (OperationProgress.value >= 100 && run.window)
                run.window.close()
        }
    }

    function askMode(firmwareUpdateMode) {
        DeviceModeDialog.isFWUpdateMode = firmwareUpdateMode
        DeviceModeDialog.open()
    }

    // Runs call(threadManager) behind progressWindow and returns its result text ("ok" when it
    // succeeded, "" when it did not start). options.refusal: a text shown instead, before the
    // pedal is touched; options.closeAtHundred: the window closes when the progress says 100.
    function start(progressWindow, call, options) {
        var settings = options || {}
        if (!AppGlobalVaribles.isDeviceConnected) {
            errorDialog.error(qsTr("Device not connected") + Translator.emptyString)
            return ""
        }
        if (settings.refusal) {
            errorDialog.error(settings.refusal)
            return ""
        }
        running = true
        window = progressWindow
        var manager = threadManager
        manager.stopDeviceSearch()
        OperationProgress.begin()
        progressWindow.closeEnabled = false
        progressWindow.open()
        doneListener.enabled = settings.closeAtHundred === true
        var result
        try {
            result = String(call(manager))
        } catch (error) {
            // A backend without the operation answers like a failed one.
            result = String(error)
        }
        doneListener.enabled = false
        OperationProgress.end()

        if (result === "SwitchToUpdateMode" || result === "SwitchToNormalMode") {
            progressWindow.close()
            askMode(result === "SwitchToUpdateMode")
        } else if (result !== "ok") {
            progressWindow.close()
            errorDialog.error(result)
        } else {
            // An operation that ended well can always be dismissed.
            progressWindow.closeEnabled = true
        }
        manager.startDeviceSearch()
        window = null
        running = false
        return result
    }
}

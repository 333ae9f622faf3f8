import QtQuick 2.15
import AppGlobalVaribles 1.0
import AppSettings 1.0
import ThreadManager 1.0
import Translator 1.0
import UpdateMessageDialog 1.0

// One update check and the question that follows a newer version: Update asks the owner
// to install it, Skip stores the build so that start-up checks stop offering it.
// It listens only to the result of its own check.
QtObject {
    id: check

    // The update checker; a test may put a stand-in here.
    property QtObject threadManager: ThreadManager
    property bool running: false
    // Why the last check could not be made; empty when it was made.
    property string errorText: ""

    // The check ended: the newer version's text, empty when there is none.
    signal finished(string version)
    // The user chose to install the newer version.
    signal updateRequested()

    function start(isManualCheck) {
        running = true
        errorText = ""
        resultListener.enabled = true
        threadManager.checkUpdate(isManualCheck)
    }

    function takeResult(version, url) {
        resultListener.enabled = false
        running = false
        if (version === "") {
            AppGlobalVaribles.appUpdateAvailable = false
            AppGlobalVaribles.appUpdateUrl = ""
        } else {
            AppGlobalVaribles.appUpdateAvailable = true
            AppGlobalVaribles.appUpdateUrl = url
        }
        finished(version)
        if (version !== "")
            offer(version)
    }

    function offer(version) {
        UpdateMessageDialog.message = qsTr("New version %1 available").arg(version) + Translator.emptyString
        answerListener.enabled = true
        UpdateMessageDialog.open()
    }

    property Connections resultListener: Connections {
        target: check.threadManager
        enabled: false
        ignoreUnknownSignals: true
        function onCheckErrorSignal(errorMessage) { check.errorText = errorMessage }
        function onCheckingResultSignal(checkingResult, url) { check.takeResult(checkingResult, url) }
    }

    property Connections answerListener: Connections {
        // The dialog is made when first offered, not at start.
        target: enabled ? UpdateMessageDialog : null
        enabled: false
        function onSendAnswer(answer) {
            check.answerListener.enabled = false
            if (answer === UpdateMessageDialog.Update)
                check.updateRequested()
            else if (answer === UpdateMessageDialog.Skip)
                AppSettings.skipUpdateBuildNumber = AppGlobalVaribles.newAppVersionBuild
        }
    }
}

pragma Singleton
import QtQuick 2.15
import SharedWindowHost 1.0
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import AppDialog 1.0
import ThreadManager 1.0
import Translator 1.0
import "Controls"

// Downloads the installer of the newer version with its progress, then offers to start it.
// Every opening starts a new download from a clean window.
DialogFrame {
    id: window
    objectName: "updateProgramWindow"
    // Opens inside the main window, which owns it from its creation.
    parent: SharedWindowHost.contentItem

    // Shown above the bar: the download share, then the download's end.
    property string message: ""
    property real value: 0
    property bool downloadEnded: false

    frameTitle: qsTr("Program update") + Translator.emptyString
    width: 400
    height: 140
    bodyMargins: 12
    closePolicy: Popup.NoAutoClose

    function listen(on) {
        progressListener.enabled = on
        endListener.enabled = on
    }

    function cancel() {
        // The download's end ("canceled") may still come; nobody waits for it any more.
        listen(false)
        ThreadManager.cancelUpdate()
        close()
    }

    onAboutToShow: {
        message = qsTr("Download: %1%").arg(0) + Translator.emptyString
        value = 0
        downloadEnded = false
        listen(true)
        ThreadManager.update()
    }

    Connections {
        id: progressListener
        target: ThreadManager
        enabled: false
        function onUpdateDownloadProgress(bytesReceived, bytesTotal) {
            // A server that announces no size gives no share.
            var share = bytesTotal > 0 ? bytesReceived / bytesTotal : 0
            window.value = share
            window.message = qsTr("Download: %1%").arg(Math.round(share * 100)) + Translator.emptyString
        }
    }

    Connections {
        id: endListener
        target: ThreadManager
        enabled: false
        function onEndUpdateSignal(result) {
            window.listen(false)
            window.message = result
            window.downloadEnded = true
        }
    }

    // A download that cannot start is an error of its own; the window gives way to it.
    Connections {
        target: ThreadManager
        enabled: window.visible
        function onUpdateError(errorMessage) {
            window.listen(false)
            window.close()
            AppDialog.icon = AppDialog.Icon.Error
            AppDialog.buttons = AppDialog.Button.Ok
            AppDialog.titleText = qsTr("Update error") + Translator.emptyString
            AppDialog.message = errorMessage
            AppDialog.open()
        }
    }

    ProgressBlock {
        objectName: "updateProgramProgress"
        width: parent.width
        message: window.message
        value: window.value
        indeterminateAtZero: false
    }

    buttonItems: [
        AppButton {
            objectName: "updateProgramSetupButton"
            visible: window.downloadEnded
            text: qsTr("Update") + Translator.emptyString
            onClicked: ThreadManager.runSetup()
        },
        AppButton {
            objectName: "updateProgramCancelButton"
            text: qsTr("Cancel") + Translator.emptyString
            onClicked: window.cancel()
        }
    ]
}

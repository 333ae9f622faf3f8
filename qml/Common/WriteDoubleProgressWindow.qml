pragma Singleton
import QtQuick 2.15
import SharedWindowHost 1.0
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import OperationProgress 1.0
import Translator 1.0
import "Controls"

// Progress of a file-by-file write: the current step above, the whole write below.
// The window closes itself when the whole write is done.
DialogFrame {
    id: window
    objectName: "writeDoubleProgressWindow"
    // Opens inside the main window, which owns it from its creation.
    parent: SharedWindowHost.contentItem
    // The frames below ask whether it is open without making it.
    onVisibleChanged: SharedWindowHost.setWorkWindowOpen(window, visible)

    property string messageTop: OperationProgress.stepMessage
    property real valueTop: OperationProgress.stepValue
    property string messageBottom: OperationProgress.message
    property real valueBottom: OperationProgress.value
    property bool closeEnabled: false

    frameTitle: qsTr("Write progress") + Translator.emptyString
    width: 400
    height: 176
    bodyMargins: 12
    closePolicy: closeEnabled ? Popup.CloseOnEscape : Popup.NoAutoClose

    onValueBottomChanged: {
        if (valueBottom >= 1) {
            closeEnabled = true
            close()
        }
    }

    ColumnLayout {
        width: parent.width
        spacing: 6
        ProgressBlock {
            objectName: "writeDoubleProgressTop"
            Layout.fillWidth: true
            message: window.messageTop
            value: window.valueTop
        }
        ProgressBlock {
            objectName: "writeDoubleProgressBottom"
            Layout.fillWidth: true
            message: window.messageBottom
            value: window.valueBottom
            indeterminateAtZero: false
        }
    }

    buttonItems: AppButton {
        objectName: "writeDoubleProgressWindowOkButton"
        text: qsTr("Ok") + Translator.emptyString
        enabled: window.closeEnabled
        onClicked: window.close()
    }
}

import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import AppColors 1.0
import Translator 1.0
import "../Common/Controls"

// Asks before a restore changes the pedal, saying what it changes. Cancel is the default:
// Cancel, Enter, Escape and closing all leave the pedal as it is; only Restore goes on.
DialogFrame {
    id: dialog
    objectName: "restoreQuestion"

    property string summary: ""
    property var proceed: null
    property bool restoring: false

    parent: Overlay.overlay
    width: Math.min(480, roomWidth)
    frameTitle: qsTr("Restore backup") + Translator.emptyString
    closePolicy: Popup.CloseOnEscape

    function ask(text, onRestore) {
        summary = text
        proceed = onRestore
        open()
    }

    onAboutToShow: restoring = false
    onOpened: cancelButton.forceActiveFocus()
    onClosed: {
        var done = proceed
        proceed = null
        // Runs once the window is gone: the restore opens its own progress window.
        if (restoring && done)
            Qt.callLater(done)
    }

    ColumnLayout {
        width: parent.width
        spacing: 10
        Label {
            objectName: "restoreQuestionMessage"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            font.pixelSize: 16
            color: AppColors.onBackground
            text: dialog.summary
        }
        Label {
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            font.pixelSize: 14
            color: AppColors.onBackground
            text: qsTr("Do not switch the pedal off or unplug it until the restore has ended.") + Translator.emptyString
        }
    }

    buttonItems: [
        AppButton {
            objectName: "restoreQuestionRestoreButton"
            text: qsTr("Restore") + Translator.emptyString
            onClicked: {
                dialog.restoring = true
                dialog.close()
            }
        },
        AppButton {
            id: cancelButton
            objectName: "restoreQuestionCancelButton"
            text: qsTr("Cancel") + Translator.emptyString
            highlighted: true
            onClicked: dialog.close()
            Keys.onReturnPressed: dialog.close()
            Keys.onEnterPressed: dialog.close()
        }
    ]
}

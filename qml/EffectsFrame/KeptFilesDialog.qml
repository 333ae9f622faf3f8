import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import AppColors 1.0
import Translator 1.0
import "../Common/Controls"

// Names the effect files the import left on the pedal because the library does not
// know them (the pedal's factory effects, effects installed with other tools) and
// offers to delete them. Keeping them is the default: Keep, Enter, Escape and closing
// all keep them; only the Delete button deletes.
DialogFrame {
    id: dialog
    objectName: "keptFilesDialog"

    // The import's kept files: [{ name, pages }].
    property var files: []
    property int pages: 0
    // Set by the caller to tell one set of files from another.
    property string answerKey: ""
    readonly property var names: files.map(function (file) { return file.name })

    signal deleteChosen(var names)
    signal keepChosen()

    parent: Overlay.overlay
    width: Math.min(480, roomWidth)
    frameTitle: qsTr("Effects the library does not know") + Translator.emptyString
    closePolicy: Popup.CloseOnEscape

    property bool deleting: false
    onAboutToShow: deleting = false
    onOpened: keepButton.forceActiveFocus()
    onClosed: {
        if (deleting)
            deleteChosen(names)
        else
            keepChosen()
    }

    function show(findings) {
        files = findings.keptFiles || []
        pages = findings.keptPages || 0
        open()
    }

    ColumnLayout {
        width: parent.width
        spacing: 10
        Label {
            objectName: "keptFilesMessage"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            font.pixelSize: 16
            color: AppColors.onBackground
            text: qsTr("The pedal holds %1 effect files that the library does not know, taking %2 pages; they stay on the pedal unless you delete them.")
                  .arg(dialog.files.length).arg(dialog.pages) + Translator.emptyString
        }
        Label {
            objectName: "keptFilesNames"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            font.pixelSize: 14
            color: AppColors.onBackground
            text: dialog.names.join(", ")
        }
    }

    buttonItems: [
        AppButton {
            objectName: "keptFilesDeleteButton"
            text: qsTr("Delete") + Translator.emptyString
            onClicked: {
                dialog.deleting = true
                dialog.close()
            }
        },
        AppButton {
            id: keepButton
            objectName: "keptFilesKeepButton"
            text: qsTr("Keep") + Translator.emptyString
            highlighted: true
            onClicked: dialog.close()
            Keys.onReturnPressed: dialog.close()
            Keys.onEnterPressed: dialog.close()
        }
    ]
}

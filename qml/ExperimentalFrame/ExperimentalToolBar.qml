import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Qt.labs.platform 1.1 as Platform
import AppSettings 1.0
import EffectManager 1.0
import Translator 1.0

// Raw image writes from a file: a file-system image, a firmware image at the model's
// offset, and a firmware image with its boot section from offset 0.
RowLayout {
    id: bar
    objectName: "experimentalToolBar"
    spacing: 8

    // Runs the writes (see PedalOperationRun).
    property var writeRun: null
    // The file dialog that is open: "fs", "fw" or "boot".
    property string asking: ""

    function folderOf(url) {
        var text = String(url)
        var slash = text.lastIndexOf("/")
        return slash > 0 ? text.substring(0, slash) : text
    }

    function startFolder(stored) {
        return stored !== "" ? EffectManager.checkFolderExist(stored) : EffectManager.checkFolderExist("")
    }

    function ask(kind) {
        asking = kind
        var fs = kind === "fs"
        fileDialog.title = (kind === "fs" ? qsTr("Open FS binary file")
                            : kind === "fw" ? qsTr("Open FW binary file")
                                            : qsTr("Open FW with Boot binary file")) + Translator.emptyString
        fileDialog.folder = startFolder(fs ? AppSettings.lastUsedFsBinFolder : AppSettings.lastUsedFwBinFolder)
        fileDialog.open()
    }

    // The chosen file of the dialog that was open.
    function accept(url) {
        if (asking === "fs") {
            AppSettings.lastUsedFsBinFolder = folderOf(url)
            writeRun.writeFs(url)
        } else {
            AppSettings.lastUsedFwBinFolder = folderOf(url)
            writeRun.writeFw(url, asking === "boot")
        }
        asking = ""
    }

    Repeater {
        model: [
            { kind: "fs", name: "writeFsButton", text: qsTr("Write FS bin from file") + Translator.emptyString },
            { kind: "fw", name: "writeFwButton", text: qsTr("Write FW bin from file") + Translator.emptyString },
            { kind: "boot", name: "writeFwBootButton", text: qsTr("Write FW with Boot bin from file") + Translator.emptyString }
        ]
        // Narrower than their text when the tool bar is short of room: the text wraps and,
        // at the smallest window sizes, takes a smaller font rather than being cut.
        delegate: Button {
            id: button
            objectName: modelData.name
            Layout.fillWidth: true
            Layout.maximumWidth: implicitWidth
            Layout.minimumWidth: 80
            Layout.preferredHeight: 48
            // Thin padding leaves the text room for four short lines.
            topPadding: 2
            bottomPadding: 2
            leftPadding: 6
            rightPadding: 6
            font.pixelSize: 14
            text: modelData.text
            contentItem: Label {
                text: button.text
                font: button.font
                wrapMode: Text.WordWrap
                fontSizeMode: Text.Fit
                minimumPixelSize: 10
                maximumLineCount: 4
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                lineHeight: 0.8
            }
            ToolTip.visible: hovered && contentItem.truncated
            ToolTip.text: text
            onClicked: bar.ask(modelData.kind)
        }
    }

    Platform.FileDialog {
        id: fileDialog
        objectName: "experimentalFileDialog"
        fileMode: Platform.FileDialog.OpenFile
        nameFilters: [qsTr("Binary files (*.bin)") + Translator.emptyString]
        onAccepted: bar.accept(String(file))
        onRejected: bar.asking = ""
    }
}

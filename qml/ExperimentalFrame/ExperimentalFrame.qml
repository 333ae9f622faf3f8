import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Qt.labs.platform 1.1 as Platform
import AppColors 1.0
import AppGlobalVaribles 1.0
import DeviceManager 1.0
import EffectManager 1.0
import ThreadManager 1.0
import Translator 1.0
import WriteProgressWindow 1.0
import "../Common/Controls"

// Raw access to the pedal's file system, and (in its tool bar) raw image writes.
// The result area and the download folder stay until the program ends.
Item {
    id: frame
    objectName: "experimentalFrame"

    property Item toolBarParent: null
    property bool toolBarVisible: false
    // The backend of the file commands and the writes; a test may put a stand-in here.
    property QtObject threadManager: ThreadManager
    property alias resultText: resultArea.text
    // Chosen once, on the first download.
    property string downloadFolder: ""
    property alias writeRun: writeRun

    readonly property string dashes: "---------------------------------------------------"

    // Where "Write FW bin from file" puts the image, by the selected model's family; -1: nowhere.
    function firmwareOffset(device) {
        if (DeviceManager.isMsPlusDevice(device))
            return 0x31000
        if (DeviceManager.isGB3nDevice(device))
            return 0x23000
        if (DeviceManager.isFourDevice(device))
            return 0x28000
        return -1
    }

    function append(line) {
        resultArea.text += line + "\n"
    }

    function connected() {
        return AppGlobalVaribles.isDeviceConnected
    }

    // Raw image writes; each ends by reporting 100, which closes its window.
    PedalOperationRun {
        id: writeRun
        threadManager: frame.threadManager

        function writeFs(url) {
            return start(WriteProgressWindow, function (manager) { return manager.writeFs(url) },
                         { closeAtHundred: true })
        }

        function writeFw(url, withBoot) {
            var offset = withBoot ? 0 : frame.firmwareOffset(AppGlobalVaribles.currentDeviceIndex)
            return start(WriteProgressWindow, function (manager) { return manager.writeFw(url, offset) },
                         { closeAtHundred: true,
                           refusal: offset < 0 ? qsTr("Not supported for this device") + Translator.emptyString : "" })
        }
    }

    ExperimentalToolBar {
        parent: frame.toolBarParent
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        // Never wider than its slot: the buttons give way before they run under the next control.
        width: parent ? Math.min(implicitWidth, parent.width) : implicitWidth
        visible: frame.toolBarVisible
        writeRun: writeRun
    }

    function openPort() {
        if (!connected()) {
            append(qsTr("Midi port is not open: device not connected") + Translator.emptyString)
            return
        }
        threadManager.stopDeviceSearch()
        var result = threadManager.openMidiPortExperimental()
        if (result === "ok") {
            append(dashes)
            append("    " + qsTr("Midi port is open") + Translator.emptyString)
            append(dashes)
        } else {
            append(qsTr("Midi port is not open: ") + Translator.emptyString + result)
            threadManager.startDeviceSearch()
        }
    }

    function closePort() {
        var result = threadManager.closeMidiPortExperimental()
        append("")
        if (result === "ok")
            append(qsTr("Midi port is closed") + Translator.emptyString)
        else
            append(qsTr("Error Midi port closing: ") + Translator.emptyString + result)
        threadManager.startDeviceSearch()
    }

    function getFsSize() {
        var answer = threadManager.getFsPageSizeExperimental()
        if (answer.result === "ok") {
            append(answer.message)
            append(qsTr("FS page size = ") + Translator.emptyString + answer.fsPageSize)
            append(qsTr("Free page size = ") + Translator.emptyString + answer.freePageSize)
        } else {
            append(qsTr("Error Get FS Size: ") + Translator.emptyString + answer.result)
        }
    }

    function getFileList() {
        var answer = threadManager.getFileListExperimental()
        if (answer.result !== "ok") {
            append(qsTr("Error Get File list: ") + Translator.emptyString + answer.result)
            return
        }
        append(answer.message)
        append("")
        append(qsTr("Files in device: ") + Translator.emptyString)
        var names = answer.fileList || []
        for (var i = 0; i < names.length; ++i)
            append(names[i] + " - byteSize: " + answer.byteSizeList[i] + " - pageSize: " + answer.pageSizeList[i])
    }

    function getFileInfo() {
        var name = fileNameField.text
        var answer = threadManager.getFileInfoExperimental(name)
        if (answer.result !== "ok") {
            append(qsTr("Error Get File info: ") + Translator.emptyString + answer.result)
            return
        }
        append(answer.message)
        append(qsTr("File name: ") + Translator.emptyString + name)
        append(qsTr("File exists: ") + Translator.emptyString + answer.fileExist)
        if (answer.fileExist) {
            append(qsTr("File byte size: ") + Translator.emptyString + answer.byteSize)
            append(qsTr("File page size: ") + Translator.emptyString + answer.pageSize)
        }
    }

    function downloadFile() {
        if (downloadFolder === "") {
            folderDialog.folder = EffectManager.checkFolderExist("")
            folderDialog.open()
            return
        }
        downloadTo(downloadFolder)
    }

    function downloadTo(folder) {
        downloadFolder = folder
        var name = fileNameField.text
        var result = threadManager.downloadFileExperimental(name, folder)
        append("")
        if (result === "ok")
            append(qsTr("File ") + Translator.emptyString + name + qsTr(" downloaded") + Translator.emptyString)
        else
            append(qsTr("Error downloading ") + Translator.emptyString + name + " : " + result)
    }

    function uploadFile(url) {
        var path = EffectManager.getFullFileNameFromUrl(String(url))
        var result = threadManager.uploadFileExperimental(String(url))
        append("")
        if (result === "ok")
            append(qsTr("File ") + Translator.emptyString + path + qsTr(" uploaded") + Translator.emptyString)
        else
            append(qsTr("Error uploading ") + Translator.emptyString + path + " : " + result)
    }

    function deleteFile() {
        var name = fileNameField.text
        var result = threadManager.deleteFileExperimental(name)
        append("")
        if (result === "ok")
            append(qsTr("File ") + Translator.emptyString + name + qsTr(" deleted") + Translator.emptyString)
        else
            append(result)
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 10

        RowLayout {
            spacing: 8
            Button {
                objectName: "openMidiPortButton"
                font.pixelSize: 14
                text: qsTr("Open Midi port") + Translator.emptyString
                onClicked: frame.openPort()
            }
            Button {
                objectName: "closeMidiPortButton"
                font.pixelSize: 14
                text: qsTr("Close Midi port") + Translator.emptyString
                onClicked: frame.closePort()
            }
        }

        // Wraps when the window is narrow (Russian texts are longer).
        Flow {
            Layout.fillWidth: true
            spacing: 8
            Button {
                objectName: "getFsSizeButton"
                font.pixelSize: 14
                text: qsTr("Get FS size") + Translator.emptyString
                onClicked: frame.getFsSize()
            }
            Button {
                objectName: "getFileListButton"
                font.pixelSize: 14
                text: qsTr("Get file list") + Translator.emptyString
                onClicked: frame.getFileList()
            }
            Button {
                objectName: "getFileInfoButton"
                font.pixelSize: 14
                text: qsTr("Get file info") + Translator.emptyString
                onClicked: frame.getFileInfo()
            }
            Button {
                objectName: "downloadFileButton"
                font.pixelSize: 14
                text: qsTr("Download file") + Translator.emptyString
                onClicked: frame.downloadFile()
            }
            Button {
                objectName: "uploadFileButton"
                font.pixelSize: 14
                text: qsTr("Upload file") + Translator.emptyString
                onClicked: uploadDialog.open()
            }
            Button {
                objectName: "deleteFileButton"
                font.pixelSize: 14
                text: qsTr("Delete file") + Translator.emptyString
                onClicked: frame.deleteFile()
            }
            TextField {
                id: fileNameField
                objectName: "fileNameField"
                width: 200
                font.pixelSize: 14
                selectByMouse: true
            }
        }

        RowLayout {
            spacing: 8
            Label {
                font.pixelSize: 14
                color: AppColors.onBackground
                text: qsTr("Result:") + Translator.emptyString
            }
            Item { Layout.fillWidth: true }
            Button {
                objectName: "eraseResultButton"
                font.pixelSize: 14
                text: qsTr("Erase result") + Translator.emptyString
                onClicked: resultArea.text = ""
            }
        }

        ScrollView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            TextArea {
                id: resultArea
                objectName: "experimentalResultArea"
                readOnly: true
                selectByMouse: true
                wrapMode: Text.Wrap
                textFormat: TextEdit.PlainText
                font.pixelSize: 13
                color: AppColors.onSurface
                background: Rectangle { color: AppColors.surface }
            }
        }
    }

    Platform.FolderDialog {
        id: folderDialog
        objectName: "downloadFolderDialog"
        title: qsTr("Select download folder") + Translator.emptyString
        onAccepted: frame.downloadTo(String(folder))
    }

    Platform.FileDialog {
        id: uploadDialog
        objectName: "uploadFileDialog"
        title: qsTr("Select file to upload") + Translator.emptyString
        fileMode: Platform.FileDialog.OpenFile
        nameFilters: [qsTr("Zoom effect files version 2 (*.zd2, *.ZD2, *.Zd2, *.zD2)") + Translator.emptyString,
                      qsTr("All files (*):") + Translator.emptyString]
        onAccepted: frame.uploadFile(file)
    }
}

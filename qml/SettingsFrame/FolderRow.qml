import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import Qt.labs.platform 1.1 as Platform
import AppColors 1.0
import AppGlobalVaribles 1.0
import AppSettings 1.0
import EffectManager 1.0
import Translator 1.0

// The folder of one setting: its path (the full path as a tool tip) and "..." to choose another.
RowLayout {
    id: row

    property string settingName
    readonly property string folderUrl: AppSettings[settingName]
    readonly property string shownText: folderUrl === "" ? qsTr("Folder not selected") + Translator.emptyString
                                                         : EffectManager.getFullFileNameFromUrl(folderUrl)
    property alias label: pathLabel
    property alias chooseButton: chooseButton
    spacing: 8

    // Stores the folder the user chose.
    function choose(url) {
        AppSettings[settingName] = String(url)
    }

    Label {
        id: pathLabel
        objectName: row.objectName + "Path"
        Layout.preferredWidth: row.width - chooseButton.width - row.spacing
        clip: true
        font.pixelSize: 14
        color: row.enabled ? AppColors.onBackground : AppColors.onBackgroundInactive
        text: row.shownText
        ToolTip.visible: pathMouse.containsMouse && row.folderUrl !== ""
        ToolTip.text: row.shownText
        ToolTip.delay: AppGlobalVaribles.toolTipDelay
        ToolTip.timeout: AppGlobalVaribles.toolTipTimeout
        MouseArea {
            id: pathMouse
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.NoButton
        }
    }

    Button {
        id: chooseButton
        objectName: row.objectName + "Button"
        implicitWidth: 40
        font.pixelSize: 14
        text: "..."
        onClicked: {
            folderDialog.folder = EffectManager.checkFolderExist(row.folderUrl)
            folderDialog.open()
        }
    }

    Platform.FolderDialog {
        id: folderDialog
        acceptLabel: qsTr("Select") + Translator.emptyString
        onAccepted: row.choose(folder)
    }
}

import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import AppColors 1.0
import AppGlobalVaribles 1.0
import DeviceManager 1.0
import EffectManager 1.0
import Translator 1.0

// The list's file name and the page counts of the selection.
Rectangle {
    id: bar
    objectName: "effectsBottomBar"

    property alias viewControls: viewControls
    readonly property var effectModel: EffectManager.effectModel
    readonly property bool normalMode: AppGlobalVaribles.isNormalMode

    implicitHeight: 32
    color: AppColors.surface
    readonly property bool narrow: width < 560

    // Shortened, with the whole text as a tool tip, where the window is narrow.
    component CountsLabel: Label {
        id: label
        Layout.fillWidth: true
        Layout.minimumWidth: 40
        // The whole text's width (the label's own shrinks with its elided text).
        Layout.preferredWidth: Math.ceil(natural.advanceWidth)
        Layout.maximumWidth: Math.ceil(natural.advanceWidth)
        elide: Text.ElideRight
        TextMetrics { id: natural; font: label.font; text: label.text }
        font.pixelSize: 13
        color: AppColors.onSurface
        HoverHandler { id: hover }
        ToolTip.visible: hover.hovered && label.truncated
        ToolTip.text: label.text
        ToolTip.delay: AppGlobalVaribles.toolTipDelay
        ToolTip.timeout: AppGlobalVaribles.toolTipTimeout
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        spacing: bar.narrow ? 12 : 24

        Label {
            id: fileLabel
            objectName: "fileNameLabel"
            Layout.maximumWidth: bar.width / 3
            Layout.minimumWidth: Math.min(implicitWidth, 60)
            elide: Text.ElideMiddle
            font.pixelSize: 13
            color: AppColors.onSurface
            readonly property string fileUrl: AppGlobalVaribles.currentEffectListFile
            text: (AppGlobalVaribles.currentEffectListEdited ? qsTr("File:  *") : qsTr("File:  "))
                  + (fileUrl === "" ? qsTr("untitled") : EffectManager.getFileNameFromFullPath(fileUrl))
                  + Translator.emptyString
            MouseArea {
                id: fileHover
                anchors.fill: parent
                hoverEnabled: true
            }
            ToolTip.visible: fileHover.containsMouse && fileUrl !== ""
            ToolTip.text: EffectManager.getFullFileNameFromUrl(fileUrl)
            ToolTip.delay: AppGlobalVaribles.toolTipDelay
            ToolTip.timeout: AppGlobalVaribles.toolTipTimeout
        }

        CountsLabel {
            objectName: "pagesLabel"
            font.pixelSize: 13
            color: AppColors.onSurface
            text: qsTr("Effects/FS: %1/%2 pages")
                  .arg(bar.normalMode ? bar.effectModel.checkedEffectsPageSizeOnline : bar.effectModel.checkedEffectsPageSize)
                  .arg(bar.normalMode ? DeviceManager.currentFsPageSizeOnline : DeviceManager.currentFsPageSize)
                  + Translator.emptyString
        }

        CountsLabel {
            objectName: "pendingLabel"
            visible: bar.normalMode
            font.pixelSize: 13
            color: AppColors.onSurface
            text: qsTr("Effects/Size to:  upload %1/%2   delete %3/%4   update %5/%6 free")
                  .arg(bar.effectModel.forUploadEffectsCountOnline).arg(bar.effectModel.forUploadEffectsPageSizeOnline)
                  .arg(bar.effectModel.forDeleteEffectsCountOnline).arg(bar.effectModel.forDeleteEffectsPageSizeOnline)
                  .arg(bar.effectModel.forUpdateEffectsCountOnline).arg(bar.effectModel.forUpdateEffectsPageSizeDeltaOnline)
                  + Translator.emptyString
        }

        Item { Layout.fillWidth: true }

        ViewControls { id: viewControls; compact: bar.narrow }
    }
}

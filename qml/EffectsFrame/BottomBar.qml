import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import AppColors 1.0
import AppGlobalVaribles 1.0
import EffectManager 1.0
import Translator 1.0
import WriteChecks 1.0

// The list's file name, the page counts of the selection and the view controls: on one
// line, or on two where the counters would be cut.
Rectangle {
    id: bar
    objectName: "effectsBottomBar"

    property alias viewControls: viewControls
    // The selection's pages against the pedal's, by the mode's rule.
    property WriteChecks checks: null
    readonly property int selectedPages: checks ? checks.selectedPages : 0
    readonly property int freePages: checks ? checks.freePages : 0
    readonly property var effectModel: EffectManager.effectModel
    readonly property bool normalMode: AppGlobalVaribles.isNormalMode

    readonly property real lineHeight: 32
    readonly property bool narrow: width < 560
    readonly property real gap: narrow ? 12 : 24
    readonly property real room: width - 20

    // Whole texts of the counters; they are never cut where a second line gives them room.
    readonly property string pagesText: qsTr("Effects/FS: %1/%2 pages").arg(selectedPages).arg(freePages)
                                        + Translator.emptyString
    readonly property string pendingText: qsTr("Effects/Size to:  upload %1/%2   delete %3/%4   update %5/%6 free")
                                          .arg(effectModel.forUploadEffectsCountOnline).arg(effectModel.forUploadEffectsPageSizeOnline)
                                          .arg(effectModel.forDeleteEffectsCountOnline).arg(effectModel.forDeleteEffectsPageSizeOnline)
                                          .arg(effectModel.forUpdateEffectsCountOnline).arg(effectModel.forUpdateEffectsPageSizeDeltaOnline)
                                          + Translator.emptyString
    // The same counts with a short heading or none, for a line too short for the whole texts.
    readonly property string pagesShortText: qsTr("Pages: %1/%2").arg(selectedPages).arg(freePages)
                                             + Translator.emptyString
    readonly property string pendingShortText: qsTr("upload %1/%2   delete %3/%4   update %5/%6")
                                               .arg(effectModel.forUploadEffectsCountOnline).arg(effectModel.forUploadEffectsPageSizeOnline)
                                               .arg(effectModel.forDeleteEffectsCountOnline).arg(effectModel.forDeleteEffectsPageSizeOnline)
                                               .arg(effectModel.forUpdateEffectsCountOnline).arg(effectModel.forUpdateEffectsPageSizeDeltaOnline)
                                               + Translator.emptyString
    TextMetrics { id: pagesWidth; font.pixelSize: 13; text: bar.pagesText }
    TextMetrics { id: pendingWidth; font.pixelSize: 13; text: bar.pendingText }
    TextMetrics { id: pendingShortWidth; font.pixelSize: 13; text: bar.pendingShortText }
    readonly property real fileWidth: Math.min(fileLabel.implicitWidth, width / 3)
    readonly property real controlsWidth: viewControls.implicitWidth
    // Everything on one line where it fits; otherwise the counters of the pending write go
    // to a second line, and the page count with them where it does not fit beside the name.
    // (A line holds the file name, the counts on it, a filler and the view controls, with a
    // gap between each two of them.)
    readonly property bool oneLine: fileWidth + Math.ceil(pagesWidth.advanceWidth) + 3 * gap
                                    + (normalMode ? Math.ceil(pendingWidth.advanceWidth) + gap : 0)
                                    + controlsWidth + 2 <= room
    readonly property bool pagesOnTop: oneLine || fileWidth + Math.ceil(pagesWidth.advanceWidth) + 3 * gap
                                                  + controlsWidth + 2 <= room
    readonly property bool secondLine: !oneLine && (normalMode || !pagesOnTop)
    // The counts of the second line keep their headings where it has room for them: the
    // pending counts give theirs up first, then the page count.
    readonly property bool pendingWhole: oneLine || (pagesOnTop ? 0 : Math.ceil(pagesWidth.advanceWidth) + gap)
                                                    + gap + Math.ceil(pendingWidth.advanceWidth) + 2 <= room
    readonly property bool pagesWhole: pagesOnTop || Math.ceil(pagesWidth.advanceWidth) + 2 * gap + 2
                                                     + (normalMode ? gap + Math.ceil((pendingWhole ? pendingWidth
                                                                                                   : pendingShortWidth).advanceWidth) : 0)
                                                     <= room

    implicitHeight: secondLine ? 2 * lineHeight : lineHeight
    color: AppColors.surface

    // Shortened, with the whole text as a tool tip, where even its own line is too narrow.
    component CountsLabel: Label {
        id: label
        // The text in full, shown as a tool tip where the label shows less.
        property string wholeText: text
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
        ToolTip.visible: hover.hovered && (label.truncated || label.text !== label.wholeText)
        ToolTip.text: label.wholeText
        ToolTip.delay: AppGlobalVaribles.toolTipDelay
        ToolTip.timeout: AppGlobalVaribles.toolTipTimeout
    }

    RowLayout {
        id: topLine
        x: 10
        width: bar.room
        height: bar.lineHeight
        spacing: bar.gap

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
            objectName: bar.pagesOnTop ? "pagesLabel" : ""
            visible: bar.pagesOnTop
            text: bar.pagesText
        }

        CountsLabel {
            objectName: bar.oneLine ? "pendingLabel" : ""
            visible: bar.normalMode && bar.oneLine
            text: bar.pendingText
        }

        Item { Layout.fillWidth: true }

        ViewControls { id: viewControls; compact: bar.narrow }
    }

    RowLayout {
        objectName: "bottomBarSecondLine"
        x: 10
        y: bar.lineHeight
        width: bar.room
        height: bar.lineHeight
        spacing: bar.gap
        visible: bar.secondLine

        CountsLabel {
            objectName: bar.pagesOnTop ? "" : "pagesLabel"
            visible: !bar.pagesOnTop
            text: bar.pagesWhole ? bar.pagesText : bar.pagesShortText
            wholeText: bar.pagesText
        }

        CountsLabel {
            objectName: bar.oneLine ? "" : "pendingLabel"
            visible: bar.normalMode && !bar.oneLine
            text: bar.pendingWhole ? bar.pendingText : bar.pendingShortText
            wholeText: bar.pendingText
        }

        Item { Layout.fillWidth: true }
    }
}

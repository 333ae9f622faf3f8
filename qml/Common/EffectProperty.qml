pragma Singleton
import QtQuick 2.15
import SharedWindowHost 1.0
import QtQuick.Controls 2.15
import QtQuick.Controls.Universal 2.15
import QtQuick.Layouts 1.15
import AppColors 1.0
import AppGlobalVaribles 1.0
import EffectManager 1.0
import Translator 1.0

// Pop-up with an effect's properties. The caller fills the texts and places it at the
// pointer with showAt(); any click or wheel turn closes it.
Popup {
    id: popup
    objectName: "effectProperty"
    // Opens inside the main window, which owns it from its creation.
    parent: SharedWindowHost.contentItem

    property string name: ""
    property string type: ""
    property string from: ""
    property string description: ""
    property bool descriptionVisible: true

    width: 500
    // Pop-ups take the window's theme explicitly: they are created before they join the window.
    Universal.theme: AppColors.theme
    Universal.accent: AppColors.primary
    Universal.background: AppColors.background
    Universal.foreground: AppColors.onBackground
    padding: 16
    modal: true
    dim: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    // Places the pop-up at (x, y) of its parent, moved left or up when it would leave it.
    function showAt(px, py) {
        open()
        var w = parent ? parent.width : width
        var h = parent ? parent.height : height
        x = (px + width > w) ? Math.max(0, px - width) : px
        y = (py + height > h) ? Math.max(0, py - height) : py
    }

    readonly property bool isNonstandard: from === "" || from === "Other"
    readonly property int labelWeight: AppGlobalVaribles.os === "MacOS" ? Font.DemiBold : Font.Bold

    background: Rectangle {
        color: AppColors.surface
        border.width: 1
        border.color: AppColors.secondary
    }

    contentItem: Item {
        implicitHeight: column.implicitHeight

        ColumnLayout {
            id: column
            width: parent.width
            spacing: 10
            Label {
                objectName: "effectPropertyTitle"
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                font.pixelSize: 18
                font.weight: popup.labelWeight
                color: AppColors.onSurface
                text: qsTr("%1 properties:").arg(popup.name) + Translator.emptyString
            }
            GridLayout {
                Layout.fillWidth: true
                columns: 2
                columnSpacing: 8
                rowSpacing: 6

                Label {
                    Layout.preferredWidth: 110
                    Layout.alignment: Qt.AlignTop
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    color: AppColors.onSurface
                    text: qsTr("Type:") + Translator.emptyString
                }
                Label {
                    objectName: "effectPropertyType"
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    font.pixelSize: 15
                    color: AppColors.onSurface
                    text: EffectManager.shownFilterName(popup.type) + Translator.emptyString
                }
                Label {
                    Layout.preferredWidth: 110
                    Layout.alignment: Qt.AlignTop
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    color: AppColors.onSurface
                    text: qsTr("From devices:") + Translator.emptyString
                }
                Label {
                    objectName: "effectPropertyFrom"
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    font.pixelSize: 15
                    color: AppColors.onSurface
                    text: popup.isNonstandard ? qsTr("Nonstandard effect") + Translator.emptyString : popup.from
                }
                Label {
                    visible: popup.descriptionVisible
                    Layout.preferredWidth: 110
                    Layout.alignment: Qt.AlignTop
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    color: AppColors.onSurface
                    text: qsTr("Description:") + Translator.emptyString
                }
                Label {
                    objectName: "effectPropertyDescription"
                    visible: popup.descriptionVisible
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    font.pixelSize: 15
                    color: AppColors.onSurface
                    text: popup.description
                }
            }
        }

        // Covers the content: any press or wheel turn inside closes the pop-up.
        MouseArea {
            objectName: "effectPropertyCloser"
            anchors.fill: parent
            onPressed: popup.close()
            onWheel: popup.close()
        }
    }

    // A wheel turn outside, over the dimmed window, closes it as well.
    Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.3)
        MouseArea {
            anchors.fill: parent
            onWheel: popup.close()
            onPressed: popup.close()
        }
    }
}

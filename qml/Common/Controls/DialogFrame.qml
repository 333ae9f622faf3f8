import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Controls.Universal 2.15
import QtQuick.Layouts 1.15
import AppColors 1.0
import AppGlobalVaribles 1.0

// Look shared by every dialog and progress window: modal, centred in the main window,
// a title band above a body on the background colour and a row of buttons at the bottom.
Popup {
    id: frame

    property string frameTitle: ""
    // Items placed in the body and in the button row.
    default property alias body: bodyArea.data
    property alias buttonItems: buttonRow.data
    property int bodyMargins: 16
    // The room the window leaves: a dialog larger than a small window shrinks to it,
    // so that its buttons stay on screen.
    readonly property real roomWidth: parent ? parent.width - 16 : Number.POSITIVE_INFINITY
    readonly property real roomHeight: parent ? parent.height - 16 : Number.POSITIVE_INFINITY

    anchors.centerIn: parent
    // Pop-ups take the window's theme explicitly: they are created before they join the window.
    Universal.theme: AppColors.theme
    Universal.accent: AppColors.primary
    Universal.background: AppColors.background
    Universal.foreground: AppColors.onBackground
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.NoAutoClose

    background: Rectangle {
        color: AppColors.background
        border.width: 1
        border.color: AppColors.isLightColorTheme ? AppColors.secondary : AppColors.secondary
    }

    contentItem: ColumnLayout {
        spacing: 0

        Rectangle {
            objectName: "titleBand"
            Layout.fillWidth: true
            Layout.preferredHeight: 36
            color: AppColors.isLightColorTheme ? AppColors.secondary : AppColors.surface
            Label {
                objectName: "titleLabel"
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                text: frame.frameTitle
                font.pixelSize: 16
                font.weight: AppGlobalVaribles.os === "MacOS" ? Font.DemiBold : Font.Bold
                color: AppColors.isLightColorTheme ? AppColors.onSecondary : AppColors.onSurface
            }
        }

        Item {
            id: bodyArea
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: frame.bodyMargins
            implicitHeight: childrenRect.height
        }

        RowLayout {
            id: buttonRow
            Layout.alignment: Qt.AlignRight
            Layout.rightMargin: frame.bodyMargins
            Layout.bottomMargin: 12
            spacing: 8
        }
    }
}

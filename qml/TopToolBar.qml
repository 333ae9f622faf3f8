import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import AppColors 1.0
import AppGlobalVaribles 1.0
import Translator 1.0
import "Common/Links.js" as Links
import "Common/Controls"

// Frame name, pedal-model selector with its connection state, the current frame's own
// tool bar and the donation button.
Rectangle {
    id: bar
    objectName: "topToolBar"

    property string frameName: ""
    property alias deviceSelector: deviceSelector
    // Frames put their own tool bar here (visible while the frame is current).
    property alias toolBarSlot: frameToolBarSlot

    implicitHeight: 56
    color: AppColors.isLightColorTheme ? AppColors.secondary : AppColors.surface

    // Whether the current frame has a tool bar of its own here.
    property bool frameToolBarShown: true
    // Below this width the frame's name gives way to the frame's tool bar: the side bar
    // shows which frame is current.
    readonly property bool narrow: width < 900 && frameToolBarShown

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: bar.narrow ? 8 : 12

        // Long frame names (Russian ones) take a second line and a smaller font, never "...".
        Label {
            objectName: "frameNameLabel"
            visible: !bar.narrow
            // A short name leaves its room to the frame's tool bar; without one the name keeps
            // to one line where it can.
            Layout.preferredWidth: Math.min(bar.frameToolBarShown ? 190 : 320, implicitWidth)
            Layout.fillHeight: true
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            fontSizeMode: Text.Fit
            minimumPixelSize: 12
            lineHeight: 0.9
            elide: Text.ElideRight
            font.pixelSize: 20
            font.weight: AppGlobalVaribles.os === "MacOS" ? Font.DemiBold : Font.Bold
            color: AppColors.isLightColorTheme ? AppColors.onSecondary : AppColors.onSurface
            text: bar.frameName
        }

        DeviceSelector {
            id: deviceSelector
            objectName: "deviceSelector"
            Layout.preferredWidth: bar.narrow ? 120 : 170
        }

        Label {
            objectName: "connectionLabel"
            Layout.preferredWidth: bar.narrow ? implicitWidth : 100
            font.pixelSize: 14
            // The primary colour is too faint on the light theme's grey bar: there the state
            // is told by the weight of the text.
            color: deviceSelector.connected && !AppColors.isLightColorTheme
                   ? AppColors.primary : (AppColors.isLightColorTheme ? AppColors.onSecondary : AppColors.onSurface)
            font.weight: deviceSelector.connected ? Font.DemiBold : Font.Normal
            text: deviceSelector.connected ? qsTr("Connected") + Translator.emptyString : qsTr("Not connected") + Translator.emptyString
        }

        // The current frame's tool bar.
        Item {
            id: frameToolBarSlot
            objectName: "frameToolBarSlot"
            Layout.fillWidth: true
            Layout.fillHeight: true
        }

        Button {
            objectName: "donateButton"
            text: qsTr("Donate") + Translator.emptyString
            font.pixelSize: 14
            implicitHeight: 32
            leftPadding: bar.narrow ? 6 : 8
            rightPadding: bar.narrow ? 6 : 8
            palette.button: AppColors.primary
            palette.buttonText: AppColors.onPrimary
            background: Rectangle {
                radius: 2
                color: parent.down ? AppColors.primaryVariant : AppColors.primary
                border.width: parent.visualFocus ? 2 : 0
                border.color: AppColors.onPrimary
            }
            contentItem: Label {
                text: parent.text
                font: parent.font
                color: AppColors.onPrimary
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: donationAddress.object().show(Links.donationPage(AppGlobalVaribles.translatorName))
        }
    }

    // The donation page: opened in the browser, its address shown to copy.
    MadeWhenUsed {
        id: donationAddress
        owner: bar
        component: AddressPopup {
            objectName: "donationAddressPopup"
            x: bar.width - width - 8
            y: bar.height
        }
    }
}

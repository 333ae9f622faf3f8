pragma Singleton
import QtQuick 2.15
import SharedWindowHost 1.0
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import AppColors 1.0
import AppGlobalVaribles 1.0
import DeviceManager 1.0
import Translator 1.0
import "Controls"

// Tells the user how to restart the selected pedal in firmware-update or normal mode.
DialogFrame {
    id: dialog
    objectName: "deviceModeDialog"
    // Opens inside the main window, which owns it from its creation.
    parent: SharedWindowHost.contentItem

    property bool isFWUpdateMode: false

    readonly property int pictureWidth: 200
    readonly property int device: AppGlobalVaribles.currentDeviceIndex

    frameTitle: qsTr("Change device mode") + Translator.emptyString
    width: Math.min(360 + pictureWidth, roomWidth)
    height: Math.min(360, roomHeight)
    closePolicy: Popup.CloseOnEscape

    // The instruction for the selected model; empty when the model has none.
    function instruction() {
        if (!isFWUpdateMode)
            return qsTr("- without pressing any buttons, connect the device to the computer using a USB cable") + Translator.emptyString
        if (DeviceManager.isMsDevice(device) || DeviceManager.isBGonDevice(device)
                || DeviceManager.isBGXonDevice(device))
            return qsTr("- while holding down the up and down buttons, connect the device to the computer using the USB cable") + Translator.emptyString
        if (DeviceManager.isGBA_FourDevice(device) || DeviceManager.isGBAX_FourDevice(device))
            return qsTr("- while holding both footswitches, connect the device to the computer using the USB cable") + Translator.emptyString
        if (DeviceManager.isGB3nDevice(device) || DeviceManager.isG5nDevice(device))
            return qsTr("- connect the device to the computer using the USB cable, while holding both footswitches FS1 and FS2 set the POWER switch to ON") + Translator.emptyString
        return ""
    }

    RowLayout {
        anchors.fill: parent
        spacing: 16

        Item {
            Layout.preferredWidth: dialog.pictureWidth
            Layout.fillHeight: true
            // Pictures load only while the dialog is shown.
            TintedIcon {
                objectName: "deviceModePicture"
                anchors.fill: parent
                color: AppColors.onSurface
                source: dialog.visible && DeviceManager.currentDeviceIcon !== ""
                        ? "qrc:/" + DeviceManager.currentDeviceIcon : ""
            }
            TintedIcon {
                objectName: "deviceModeOverlay"
                anchors.fill: parent
                visible: dialog.isFWUpdateMode
                color: AppColors.primary
                source: dialog.visible && dialog.isFWUpdateMode && DeviceManager.currentDeviceIconFirmwareChange !== ""
                        ? "qrc:/" + DeviceManager.currentDeviceIconFirmwareChange : ""
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 10
            Label {
                objectName: "deviceModeHeading"
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                font.pixelSize: 18
                color: AppColors.onBackground
                text: dialog.isFWUpdateMode ? qsTr("Restart the device in firmware update mode:") + Translator.emptyString
                                            : qsTr("Restart the device in normal mode:") + Translator.emptyString
            }
            Label {
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                font.pixelSize: 18
                color: AppColors.onBackground
                text: qsTr("- turn off the device") + Translator.emptyString
            }
            Label {
                objectName: "deviceModeInstruction"
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                font.pixelSize: 18
                color: AppColors.onBackground
                visible: text !== ""
                text: dialog.visible ? dialog.instruction() : ""
            }
        }
    }

    buttonItems: AppButton {
        objectName: "deviceModeOkButton"
        text: qsTr("Ok") + Translator.emptyString
        onClicked: dialog.close()
    }
}

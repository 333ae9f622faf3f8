import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import AppColors 1.0
import AppGlobalVaribles 1.0
import DeviceManager 1.0
import ThreadManager 1.0
import Translator 1.0
import WriteProgressWindow 1.0
import "../Common/Controls"

// Changes the pedal's firmware to that of a sibling model, with the warning and the
// factory-reset steps for the selected model.
Item {
    id: frame
    objectName: "firmwareFrame"

    readonly property int device: AppGlobalVaribles.currentDeviceIndex
    readonly property bool supported: DeviceManager.currentDeviceFirmwareChangeSupport
    // The backend of the change; a test may put a stand-in here.
    property QtObject threadManager: ThreadManager
    property alias writeRun: writeRun
    // A model that cannot change its firmware offers nothing, whatever its family.
    readonly property var targets: supported ? targetsOf(device) : []
    readonly property string resetFamily: resetFamilyOf(device)

    // Firmware the selected model may be changed into, by its family.
    function targetsOf(number) {
        if (DeviceManager.isMsDevice(number))
            return [{ text: "MS-50G - v3.10", device: DeviceManager.MS_50G },
                    { text: "MS-60B - v2.10", device: DeviceManager.MS_60B },
                    { text: "MS-70CDR - v2.10", device: DeviceManager.MS_70CDR }]
        if (DeviceManager.isBGXonDevice(number))
            return [{ text: "G1Xon - v1.21", device: DeviceManager.G1Xon },
                    { text: "B1Xon - v1.30", device: DeviceManager.B1Xon }]
        if (DeviceManager.isBGonDevice(number))
            return [{ text: "G1on - v1.21", device: DeviceManager.G1on },
                    { text: "B1on - v1.30", device: DeviceManager.B1on }]
        if (DeviceManager.isGBA_FourDevice(number))
            return [{ text: "G1 Four - v2.00", device: DeviceManager.G1_Four },
                    { text: "B1 Four - v2.00", device: DeviceManager.B1_Four },
                    { text: "A1 Four - v1.01", device: DeviceManager.A1_Four }]
        if (DeviceManager.isGBAX_FourDevice(number))
            return [{ text: "G1X Four - v2.00", device: DeviceManager.G1X_Four },
                    { text: "B1X Four - v2.00", device: DeviceManager.B1X_Four }]
        if (DeviceManager.isGB3nDevice(number))
            return [{ text: "G3n - v2.20", device: DeviceManager.G3n },
                    { text: "B3n - v2.20", device: DeviceManager.B3n }]
        return []
    }

    function resetFamilyOf(number) {
        if (DeviceManager.isMsDevice(number))
            return "ms"
        if (DeviceManager.isBGonDevice(number) || DeviceManager.isBGXonDevice(number))
            return "bgon"
        if (DeviceManager.isFourDevice(number))
            return "four"
        if (DeviceManager.isGB3nDevice(number))
            return "g3n"
        return ""
    }

    // The second and third factory-reset steps; the third is empty for an unknown model.
    function resetStep(step) {
        var steps = {
            "ms": [qsTr("- hold down the \"Parameter 1\" button and turn the device on"),
                   qsTr("- when the display shows \"All INITIALIZE\",\n press the footswitch to start the initialization")],
            "bgon": [qsTr("- hold down the \"Home\" button and turn the device on"),
                     qsTr("- when the display shows \"All INITIALIZE\",\n press the \"Enter\" button to start the initialization")],
            "four": [qsTr("- hold down the \"Mode switch\" button and turn the device on"),
                     qsTr("- when the display shows \"All INITIALIZE\",\n select YES with \"Parameter knob 1\"\n and press either footswitch to start the initialization")],
            "g3n": [qsTr("- hold down the \"Control knob\" and set the POWER switch to ON"),
                    qsTr("- when the display shows \"All INITIALIZE\",\n turn the \"Control knob\" to select YES\n - press the \"Control knob\" to start the initialization")]
        }
        var texts = steps[resetFamily]
        if (!texts)
            return step === 2 ? qsTr("Unknown device model") + Translator.emptyString : ""
        return texts[step - 2] + Translator.emptyString
    }

    function startChange() {
        var target = targets[targetBox.currentIndex]
        if (!target)
            return
        // Asked only where the change really starts: without a pedal the run says so, and a pedal
        // running normally is asked to restart in update mode first.
        if (!AppGlobalVaribles.isDeviceConnected || DeviceManager.currentDeviceIsInNormalMode)
            runChange(target)
        else
            flashQuestion.ask(qsTr("Change firmware") + Translator.emptyString, changeQuestion(target),
                              function () { runChange(target) })
    }

    // What the change does to the pedal, to be agreed to before it starts.
    function changeQuestion(target) {
        var seconds = frame.threadManager.firmwareChangeSeconds
                      ? frame.threadManager.firmwareChangeSeconds(target.device) : 0
        var text = qsTr("Change the firmware of the %1 to %2?").arg(DeviceManager.currentDeviceName).arg(target.text)
                   + "\n\n"
                   + qsTr("This erases the pedal's firmware (its Main and Preset sections) and writes the firmware of %1 in its place; the pedal's presets may not work with it.").arg(target.text)
        if (seconds > 0)
            text += "\n\n" + qsTr("It takes %1. Do not switch the pedal off or unplug it until the change has ended.")
                               .arg(flashQuestion.durationText(seconds))
        return text + Translator.emptyString
    }

    function runChange(target) {
        startButton.enabled = false
        writeRun.start(WriteProgressWindow, function (manager) { return manager.changeFirmware(target.device) })
        startButton.enabled = true
    }

    PedalOperationRun {
        id: writeRun
        threadManager: frame.threadManager
    }

    FlashQuestion { id: flashQuestion }

    Label {
        objectName: "firmwareNotSupportedText"
        anchors.centerIn: parent
        visible: !frame.supported
        font.pixelSize: 24
        color: AppColors.onBackground
        text: qsTr("Firmware change is not supported for this device model") + Translator.emptyString
    }

    ScrollView {
        objectName: "firmwareChangeArea"
        anchors.fill: parent
        visible: frame.supported
        clip: true
        contentWidth: availableWidth

        ColumnLayout {
            x: 40
            width: parent.width - 80
            spacing: 16

            Item { Layout.preferredHeight: 4 }

            Label {
                font.pixelSize: 18
                font.weight: AppGlobalVaribles.os === "MacOS" ? Font.DemiBold : Font.Bold
                color: AppColors.onBackground
                text: qsTr("Change firmware to:") + Translator.emptyString
            }

            ColumnLayout {
                spacing: 8
                ComboBox {
                    id: targetBox
                    objectName: "firmwareTargetBox"
                    Layout.preferredWidth: 170
                    font.pixelSize: 14
                    model: frame.targets
                    textRole: "text"
                    valueRole: "device"
                }
                Button {
                    id: startButton
                    objectName: "firmwareStartButton"
                    Layout.preferredWidth: targetBox.width
                    visible: frame.targets.length > 0
                    font.pixelSize: 14
                    text: qsTr("Start") + Translator.emptyString
                    onClicked: frame.startChange()
                }
            }

            Label {
                font.pixelSize: 18
                font.weight: Font.DemiBold
                color: AppColors.error
                text: qsTr("Warning!") + Translator.emptyString
            }
            Label {
                objectName: "firmwareWarningText"
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                font.pixelSize: 14
                color: AppColors.onBackground
                text: qsTr("A firmware change overwrites only the Main and Preset sections of the pedal's memory;") + "\n"
                      + qsTr("the Boot section stays untouched, so the risk of leaving the pedal unusable is small.") + "\n"
                      + qsTr("No effect list comes with the new firmware, and the presets are not guaranteed to work.") + "\n"
                      + qsTr("Make sure that the USB cable and the ports of the computer and the pedal work.") + "\n"
                      + qsTr("If an error occurs, update the firmware with the manufacturer's firmware update utility.")
                      + Translator.emptyString
            }

            Label {
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                font.pixelSize: 14
                color: AppColors.onBackground
                text: qsTr("After changing the firmware, reset the pedal to its factory settings so that it works correctly:") + Translator.emptyString
            }

            RowLayout {
                spacing: 24
                Item {
                    Layout.preferredWidth: 200
                    Layout.preferredHeight: 200
                    // Pictures load only while the frame is shown.
                    TintedIcon {
                        objectName: "firmwareDevicePicture"
                        anchors.fill: parent
                        color: AppColors.onSurface
                        source: frame.visible && DeviceManager.currentDeviceIcon !== ""
                                ? "qrc:/" + DeviceManager.currentDeviceIcon : ""
                    }
                    TintedIcon {
                        objectName: "firmwareResetOverlay"
                        anchors.fill: parent
                        color: AppColors.primary
                        source: frame.visible && DeviceManager.currentDeviceIconFactoryReset !== ""
                                ? "qrc:/" + DeviceManager.currentDeviceIconFactoryReset : ""
                    }
                }
                ColumnLayout {
                    Layout.alignment: Qt.AlignTop
                    Layout.fillWidth: true
                    spacing: 8
                    Label {
                        font.pixelSize: 14
                        color: AppColors.onBackground
                        text: qsTr("- turn the device off") + Translator.emptyString
                    }
                    Label {
                        objectName: "firmwareResetStep2"
                        Layout.fillWidth: true
                        wrapMode: Text.Wrap
                        font.pixelSize: 14
                        color: AppColors.onBackground
                        text: frame.resetStep(2)
                    }
                    Label {
                        objectName: "firmwareResetStep3"
                        Layout.fillWidth: true
                        wrapMode: Text.Wrap
                        visible: text !== ""
                        font.pixelSize: 14
                        color: AppColors.onBackground
                        text: frame.resetStep(3)
                    }
                }
            }
            Item { Layout.preferredHeight: 20 }
        }
    }
}

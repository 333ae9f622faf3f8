import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import AppColors 1.0
import AppGlobalVaribles 1.0
import AppSettings 1.0
import Translator 1.0
import "Common/Controls"

// The column of frame buttons. Releasing a button makes its frame current and names it.
Rectangle {
    id: bar
    objectName: "sideToolBar"

    property int currentFrame: 0
    signal frameSelected(int index, string name)
    // The user chose to install a newer version (from the start-up question or the button).
    signal updateRequested()
    // The "About program" frame starts its own update check when it is shown anew.
    signal aboutSelected()

    implicitWidth: 48
    color: AppColors.isLightColorTheme ? AppColors.secondaryVariant : AppColors.surface

    readonly property var frames: [
        { name: qsTr("Effects") + Translator.emptyString, icon: "qrc:/icons/effects_24.png", shown: true, objectName: "effectsFrameButton" },
        { name: qsTr("Firmware change") + Translator.emptyString, icon: "qrc:/icons/fw_change_24.png", shown: true, objectName: "firmwareFrameButton" },
        { name: qsTr("Experimental functions") + Translator.emptyString, icon: "qrc:/icons/experimental_24.png",
          shown: AppGlobalVaribles.isDebug || AppGlobalVaribles.isTest, objectName: "experimentalFrameButton" },
        { name: qsTr("Custom effects") + Translator.emptyString, icon: "qrc:/icons/custom_effects_24.png",
          shown: AppGlobalVaribles.isDebug, objectName: "customEffectsFrameButton" },
        { name: qsTr("Settings") + Translator.emptyString, icon: "qrc:/icons/settings_24.png", shown: true, objectName: "settingsFrameButton" },
        { name: qsTr("About program") + Translator.emptyString, icon: "qrc:/icons/about_24.png", shown: true, objectName: "aboutFrameButton" }
    ]

    function frameName(index) { return frames[index].name }

    // The check at start listens to its own result only: a later manual check in the
    // about frame does not ask the start-up question again.
    UpdateCheck {
        id: startupCheck
        onUpdateRequested: bar.updateRequested()
    }

    Component.onCompleted: {
        if (AppSettings.checkUpdatesOnStartup)
            startupCheck.start(false)
    }

    ButtonGroup { id: frameButtons }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Repeater {
            model: bar.frames.length
            delegate: SideToolButton {
                readonly property var frame: bar.frames[index]
                objectName: frame.objectName
                Layout.fillWidth: true
                visible: frame.shown
                text: frame.name
                icon.source: frame.icon
                checkable: true
                checked: bar.currentFrame === index
                ButtonGroup.group: frameButtons
                onReleased: {
                    bar.frameSelected(index, text)
                    if (index === 5)
                        bar.aboutSelected()
                }
                // A language switch renames the current frame.
                onTextChanged: if (checked) bar.frameSelected(index, text)
            }
        }

        SideToolButton {
            objectName: "updateProgramButton"
            Layout.fillWidth: true
            visible: AppGlobalVaribles.appUpdateAvailable
            checkable: false
            text: qsTr("Update program") + Translator.emptyString
            icon.source: "qrc:/icons/down_updates_24.png"
            iconColor: AppColors.primary
            onReleased: bar.updateRequested()
        }

        Item { Layout.fillHeight: true }
    }
}

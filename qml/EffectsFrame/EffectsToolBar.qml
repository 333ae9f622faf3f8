import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import AppColors 1.0
import AppGlobalVaribles 1.0
import EffectManager 1.0
import RadialBar 1.0
import Translator 1.0

// The effects frame's part of the top tool bar: list files, pedal operations, memory fill
// and the selected count.
Item {
    id: bar
    objectName: "effectsToolBar"

    property var frame
    readonly property color textColor: AppColors.isLightColorTheme ? AppColors.onSecondary : AppColors.onSurface

    RowLayout {
        anchors.fill: parent
        spacing: 2

        ToolBarButton {
            objectName: "newButton"
            icon.source: "qrc:/icons/new_24.png"
            tip: qsTr("New (%1)").arg(newShortcut.nativeText) + Translator.emptyString
            onClicked: bar.frame.newList()
        }
        ToolBarButton {
            objectName: "openButton"
            icon.source: "qrc:/icons/open_24.png"
            tip: qsTr("Open (%1)").arg(openShortcut.nativeText) + Translator.emptyString
            onClicked: bar.frame.openList()
        }
        ToolBarButton {
            objectName: "saveButton"
            icon.source: "qrc:/icons/save_24.png"
            enabled: AppGlobalVaribles.currentEffectListEdited
            tip: qsTr("Save (%1)").arg(saveShortcut.nativeText) + Translator.emptyString
            onClicked: bar.frame.saveList()
        }
        ToolBarButton {
            objectName: "saveAsButton"
            icon.source: "qrc:/icons/save_as_24.png"
            tip: qsTr("Save as (%1)").arg(saveAsShortcut.nativeText) + Translator.emptyString
            onClicked: bar.frame.saveListAs()
        }
        Loader {
            // Pedal operations: present when the program can talk to a pedal.
            objectName: "operationButtonsSlot"
            active: bar.frame.operationsAvailable
            sourceComponent: bar.frame.operationButtons
        }

        Item { Layout.preferredWidth: 12 }

        Label {
            objectName: "memoryLabel"
            font.pixelSize: 14
            color: bar.textColor
            text: (bar.width < 640 ? qsTr("Memory") : qsTr("Memory fill: ")) + Translator.emptyString
        }
        RadialBar {
            objectName: "memoryGauge"
            Layout.preferredWidth: 44
            Layout.preferredHeight: 44
            dialType: RadialBar.FullDial
            dialWidth: 3
            startAngle: 180
            spanAngle: 360
            minValue: 0
            maxValue: 100
            value: bar.frame.memoryFill
            suffixText: "%"
            showText: true
            textFont.pixelSize: 11
            backgroundColor: "transparent"
            foregroundColor: Qt.rgba(0.5, 0.5, 0.5, 0.35)
            progressColor: bar.frame.memoryExceeded ? AppColors.error : AppColors.primary
            textColor: bar.textColor
        }

        Label {
            objectName: "selectedLabel"
            Layout.leftMargin: 12
            font.pixelSize: 14
            color: bar.frame.fileLimitExceeded ? AppColors.primary : bar.textColor
            text: qsTr("Selected: %1 of %2").arg(EffectManager.effectModel.checkedEffectsCount)
                                            .arg(EffectManager.effectModel.allEffectsCount) + Translator.emptyString
        }
        Item { Layout.fillWidth: true }
    }

    Shortcut {
        id: newShortcut
        sequence: StandardKey.New
        enabled: bar.frame.shortcutsEnabled
        onActivated: bar.frame.newList()
    }
    Shortcut {
        id: openShortcut
        sequence: StandardKey.Open
        enabled: bar.frame.shortcutsEnabled
        onActivated: bar.frame.openList()
    }
    Shortcut {
        id: saveShortcut
        sequence: StandardKey.Save
        enabled: bar.frame.shortcutsEnabled
        onActivated: bar.frame.saveList()
    }
    Shortcut {
        id: saveAsShortcut
        sequence: "Ctrl+Shift+S"
        enabled: bar.frame.shortcutsEnabled
        onActivated: bar.frame.saveListAs()
    }
}

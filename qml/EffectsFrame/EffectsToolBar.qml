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

    // Nothing is drawn under the elements beside the tool bar when the window is narrow.
    clip: true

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

        Item { Layout.preferredWidth: bar.width < 640 ? 4 : 12 }

        Label {
            objectName: "memoryLabel"
            // The gauge alone where even the short word has no room.
            visible: bar.width >= 420
            font.pixelSize: 14
            color: bar.textColor
            text: (bar.width < 640 ? qsTr("Memory") : qsTr("Memory fill: ")) + Translator.emptyString
        }
        RadialBar {
            id: memoryGauge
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
            id: selectedLabel
            objectName: "selectedLabel"
            // Closer to the gauge in a narrow window, so that the numbers still fit.
            Layout.leftMargin: bar.width < 640 ? 6 : 12
            font.pixelSize: 14
            color: bar.frame.fileLimitExceeded ? AppColors.primary : bar.textColor
            readonly property int checkedCount: EffectManager.effectModel.checkedEffectsCount
            readonly property int allCount: EffectManager.effectModel.allEffectsCount
            readonly property string fullText: qsTr("Selected: %1 of %2").arg(checkedCount).arg(allCount)
                                               + Translator.emptyString
            // Where the words do not fit, the two numbers alone, and where even they do not,
            // nothing rather than a cut number.
            visible: bar.width - (memoryGauge.x + memoryGauge.width) - Layout.leftMargin >= Layout.minimumWidth
            Layout.fillWidth: true
            Layout.minimumWidth: Math.ceil(shortMetrics.advanceWidth)
            Layout.preferredWidth: Math.ceil(fullMetrics.advanceWidth)
            text: width >= Math.ceil(fullMetrics.advanceWidth) ? fullText : checkedCount + "/" + allCount
            TextMetrics { id: fullMetrics; font: selectedLabel.font; text: selectedLabel.fullText }
            TextMetrics { id: shortMetrics; font: selectedLabel.font; text: selectedLabel.checkedCount + "/" + selectedLabel.allCount }
        }
        // Keeps the controls to the left while the count is hidden.
        Item { Layout.fillWidth: true; visible: !selectedLabel.visible }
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

import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import AppColors 1.0
import AppGlobalVaribles 1.0
import EffectManager 1.0
import Translator 1.0
import "../Common/Controls"

// Filters by effect type and by the models the effects come from, and selects the visible effects.
ScrollView {
    id: column
    objectName: "filterColumn"

    property bool shortcutsEnabled: true
    // The switches may be made after the window's first frame (the headings and buttons are
    // in it): they are the column's costly part.
    property bool switchesMade: true

    implicitWidth: 220
    leftPadding: 8
    clip: true
    ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

    // Wraps rather than being cut where a translation is longer than the column is wide.
    component Heading: Label {
        Layout.fillWidth: true
        wrapMode: Text.WordWrap
        font.pixelSize: 16
        font.weight: AppGlobalVaribles.os === "MacOS" ? Font.DemiBold : Font.Bold
        color: AppColors.onBackground
        topPadding: 8
    }

    // One switch per filter entry; "All" and "None" set the whole group at once.
    component FilterGroup: ColumnLayout {
        id: group
        property var filterModel
        property string prefix
        // Called after "All" or "None" set the group's model.
        property var afterAll: null
        // Set while "All"/"None" move the switches, so that they do not write one by one.
        property bool settingAll: false
        spacing: 0

        Repeater {
            id: switches
            model: column.switchesMade ? group.filterModel : null
            delegate: Switch {
                objectName: group.prefix + "Filter_" + model.name
                Layout.fillWidth: true
                font.pixelSize: 14
                text: EffectManager.shownFilterName(model.name) + Translator.emptyString
                checked: model.checked
                onToggled: if (!group.settingAll) model.checked = checked
                Connections {
                    target: EffectManager
                    function onFilterLoadFromFile() { checked = model.checked }
                }
            }
        }
        RowLayout {
            spacing: 6
            AppButton {
                objectName: group.prefix + "AllButton"
                implicitWidth: 80
                text: qsTr("All") + Translator.emptyString
                toolTipText: qsTr("Select all filters") + Translator.emptyString
                onClicked: group.setAll(true)
            }
            AppButton {
                objectName: group.prefix + "NoneButton"
                implicitWidth: 80
                text: qsTr("None") + Translator.emptyString
                toolTipText: qsTr("Unselect all filters") + Translator.emptyString
                onClicked: group.setAll(false)
            }
        }
        function setAll(state) {
            settingAll = true
            for (var i = 0; i < switches.count; ++i)
                switches.itemAt(i).checked = state
            settingAll = false
            filterModel.setAllFilters(state)
            if (afterAll)
                afterAll()
        }
    }

    ColumnLayout {
        width: column.availableWidth
        spacing: 4

        Heading { text: qsTr("Effect types:") + Translator.emptyString }
        FilterGroup {
            Layout.fillWidth: true
            prefix: "type"
            filterModel: EffectManager.filterTypeModel
            afterAll: function () { EffectManager.filterFiltredByTypeModel.updateAllFilters() }
        }

        Heading { text: qsTr("Effects from devices:") + Translator.emptyString }
        FilterGroup {
            Layout.fillWidth: true
            prefix: "device"
            filterModel: EffectManager.filterDeviceModel
        }

        Heading { text: qsTr("Effects:") + Translator.emptyString }
        AppButton {
            objectName: "selectAllButton"
            Layout.fillWidth: true
            text: qsTr("Select All") + Translator.emptyString
            toolTipText: qsTr("Select all visible effects (%1)").arg(selectAllShortcut.nativeText) + Translator.emptyString
            onClicked: EffectManager.selectAllVisibleEffects()
        }
        AppButton {
            objectName: "unselectAllButton"
            Layout.fillWidth: true
            text: qsTr("Unselect All") + Translator.emptyString
            toolTipText: qsTr("Unselect all visible effects (%1)").arg(unselectAllShortcut.nativeText) + Translator.emptyString
            onClicked: EffectManager.unselectAllVisibleEffects()
        }
        Item { Layout.preferredHeight: 8 }
    }

    Shortcut {
        id: selectAllShortcut
        sequence: "Ctrl+A"
        enabled: column.shortcutsEnabled
        onActivated: EffectManager.selectAllVisibleEffects()
    }
    Shortcut {
        id: unselectAllShortcut
        sequence: "Ctrl+Z"
        enabled: column.shortcutsEnabled
        onActivated: EffectManager.unselectAllVisibleEffects()
    }
}

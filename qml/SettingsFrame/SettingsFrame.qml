import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import AppColors 1.0
import AppDialog 1.0
import AppGlobalVaribles 1.0
import AppSettings 1.0
import ThreadManager 1.0
import Translator 1.0
import "../Common/Controls"

// Every user setting, each control bound to AppSettings. Creating the frame writes no
// setting; the options the backend reads at run time are pushed into AppGlobalVaribles
// when the user changes them (StoredOptions put the stored ones into effect at start).
Item {
    id: frame
    objectName: "settingsFrame"

    DialogRequest { id: notice }

    function inform(text) {
        notice.show(AppDialog.Icon.Information, AppDialog.Button.Ok,
                    qsTr("Information") + Translator.emptyString, text)
    }

    // The language and the options were put into effect at start.
    StoredOptions { id: options }

    component SectionHeading: Label {
        Layout.columnSpan: 2
        Layout.topMargin: 12
        font.pixelSize: 24
        font.weight: AppGlobalVaribles.os === "MacOS" ? Font.DemiBold : Font.Bold
        color: AppColors.onBackground
    }

    component RowLabel: Label {
        font.pixelSize: 14
        color: enabled ? AppColors.onBackground : AppColors.onBackgroundInactive
    }

    ScrollView {
        id: scroll
        anchors.fill: parent
        clip: true
        contentWidth: availableWidth

        GridLayout {
            id: grid
            x: 40
            y: 20
            columns: 2
            columnSpacing: 24
            rowSpacing: 8

            SectionHeading { text: qsTr("Interface:") + Translator.emptyString }

            RowLabel { text: qsTr("Theme:") + Translator.emptyString }
            SettingList {
                objectName: "themeList"
                settingName: "themeIndex"
                entries: function () { return [qsTr("Light"), qsTr("Dark")] }
            }

            RowLabel { text: qsTr("Effect icons contrast:") + Translator.emptyString }
            SettingList {
                objectName: "iconContrastList"
                settingName: "effectIconContrast"
                entries: function () { return [qsTr("Low"), qsTr("Medium"), qsTr("High")] }
            }

            RowLabel { text: qsTr("Language:") + Translator.emptyString }
            SettingList {
                id: languageList
                objectName: "languageList"
                // The stored index may say "follow the system"; it is written only when the user picks.
                settingName: ""
                entries: function () { return ["English", "Русский"] }
                function initialIndex() { return options.languageIndex() }
                onChangedByUser: {
                    AppSettings.translatorIndex = index
                    options.applyLanguage(index)
                }
            }

            SectionHeading { text: qsTr("Misc:") + Translator.emptyString }

            RowLabel { text: qsTr("Write size-reduced effects:") + Translator.emptyString }
            SettingSwitch {
                objectName: "writeShrinkedEffectsSwitch"
                settingName: "writeShrinkedEffects"
                globalName: "writeShrinkedEffects"
            }

            RowLabel { text: qsTr("Check for newer versions of effects:") + Translator.emptyString }
            SettingSwitch {
                objectName: "checkForNewerVersionSwitch"
                settingName: "checkForNewerVersionOfEffects"
                globalName: "checkForNewerVersionOfEffects"
            }

            RowLabel { text: qsTr("Check for smaller effect files:") + Translator.emptyString }
            SettingSwitch {
                objectName: "checkForSmallerSizeSwitch"
                settingName: "checkForSmallerSizeEffects"
                globalName: "checkForSmallerSizeEffects"
            }

            RowLabel { text: qsTr("Check for program update on startup:") + Translator.emptyString }
            SettingSwitch {
                objectName: "checkUpdatesOnStartupSwitch"
                settingName: "checkUpdatesOnStartup"
            }

            RowLabel { text: qsTr("Write debug log:") + Translator.emptyString }
            SettingSwitch {
                objectName: "enableDebugLogSwitch"
                settingName: "enableDebugLog"
                onChangedByUser: if (on) frame.inform(qsTr("The debug log is written from the next start of the program") + Translator.emptyString)
            }

            RowLabel { text: qsTr("Write drum samples:") + Translator.emptyString }
            SettingSwitch {
                objectName: "writeDrumsSwitch"
                settingName: "writeDrums"
                globalName: "writeDrums"
            }

            RowLabel { text: qsTr("Load last effect list on startup:") + Translator.emptyString }
            SettingSwitch {
                objectName: "loadLastListSwitch"
                settingName: "loadLastSevedEffectListFileAtStart"
            }

            RowLabel { text: qsTr("Effect list changes:") + Translator.emptyString }
            SettingList {
                id: atExitList
                objectName: "atExitList"
                settingName: "saveEffectListFileAtExitProgram"
                widthText: "Сохранять автоматически"
                entries: function () { return [qsTr("Autosave"), qsTr("Ask to save"), qsTr("Don't save")] }
            }

            RowLabel { text: qsTr("Transfer speed:") + Translator.emptyString }
            SettingList {
                objectName: "transferSpeedList"
                // The stored value is a name, not the list's index.
                settingName: ""
                readonly property var speeds: ["Fast", "Compatible"]
                widthText: "Совместимая"
                entries: function () { return [qsTr("Fast"), qsTr("Compatible")] }
                function initialIndex() { return Math.max(0, speeds.indexOf(AppSettings.transferSpeed)) }
                onChangedByUser: {
                    AppSettings.transferSpeed = speeds[index]
                    ThreadManager.transferSpeed = speeds[index]
                }
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: qsTr("Compatible waits a fixed time before each look for the pedal's reply, as earlier versions did: for a MIDI interface that loses replies at full speed.")
                              + Translator.emptyString
            }

            RowLabel { text: qsTr("Undo folders kept per model:") + Translator.emptyString }
            SpinBox {
                objectName: "undoFoldersKeptBox"
                from: 1
                to: 100
                editable: true
                font.pixelSize: 14
                value: AppSettings.undoFoldersKept
                onValueModified: AppSettings.undoFoldersKept = value
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: qsTr("Each write keeps the effects it deletes or replaces, so that Undo last write can put them back; older writes beyond this number are forgotten.")
                              + Translator.emptyString
            }

            SectionHeading { text: qsTr("Read effects from folder:") + Translator.emptyString }

            RowLabel { text: qsTr("Read ZDL effects:") + Translator.emptyString }
            SettingSwitch {
                id: readZdl
                objectName: "readZdlSwitch"
                settingName: "readEffectsZdlFromFolder"
                onChangedByUser: if (on) frame.inform(qsTr("Effects are read from the folder from the next start of the program") + Translator.emptyString)
            }

            RowLabel { enabled: readZdl.checked; text: qsTr("ZDL effects folder:") + Translator.emptyString }
            FolderRow {
                objectName: "zdlFolderRow"
                Layout.preferredWidth: atExitList.implicitWidth
                enabled: readZdl.checked
                settingName: "effectsZdlFolderPath"
            }

            RowLabel { enabled: readZdl.checked; text: qsTr("Prefer the folder's effects when importing from the pedal:") + Translator.emptyString }
            SettingSwitch {
                objectName: "zdlPreferSwitch"
                enabled: readZdl.checked
                settingName: "effectsZdlPreferLoadFromFolder"
                onChangedByUser: frame.inform(qsTr("The changes will take effect after restarting the program") + Translator.emptyString)
            }

            RowLabel { text: qsTr("Read ZD2 effects:") + Translator.emptyString }
            SettingSwitch {
                id: readZd2
                objectName: "readZd2Switch"
                settingName: "readEffectsZd2FromFolder"
                onChangedByUser: if (on) frame.inform(qsTr("Effects are read from the folder from the next start of the program") + Translator.emptyString)
            }

            RowLabel { enabled: readZd2.checked; text: qsTr("ZD2 effects folder:") + Translator.emptyString }
            FolderRow {
                objectName: "zd2FolderRow"
                Layout.preferredWidth: atExitList.implicitWidth
                enabled: readZd2.checked
                settingName: "effectsZd2FolderPath"
            }

            RowLabel { enabled: readZd2.checked; text: qsTr("Prefer the folder's effects when importing from the pedal:") + Translator.emptyString }
            SettingSwitch {
                objectName: "zd2PreferSwitch"
                enabled: readZd2.checked
                settingName: "effectsZd2PreferLoadFromFolder"
                onChangedByUser: frame.inform(qsTr("The changes will take effect after restarting the program") + Translator.emptyString)
            }

            RowLabel { enabled: readZd2.checked; text: qsTr("Replace type number:") + Translator.emptyString }
            SettingSwitch {
                objectName: "replaceTypeNumberSwitch"
                enabled: readZd2.checked
                settingName: "replaceTypeNumberZd2"
            }

            RowLabel { enabled: readZd2.checked; text: qsTr("Replace 0xC index:") + Translator.emptyString }
            SettingSwitch {
                objectName: "replace0xCIndexSwitch"
                enabled: readZd2.checked
                settingName: "replace0xCIndexZd2"
            }

            Item { Layout.columnSpan: 2; Layout.preferredHeight: 20 }
        }
    }
}

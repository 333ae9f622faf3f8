import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import AppColors 1.0
import AppGlobalVaribles 1.0
import CustomEffectManager 1.0
import EffectManager 1.0
import Translator 1.0
import "../Common/Controls"

// Developer workbench for the screen icon inside an effect file: pick an effect, find its
// icon, edit the pixels and save the result.
Item {
    id: frame
    objectName: "customEffectsFrame"

    property int currentEffect: 0
    readonly property bool firstGeneration: AppGlobalVaribles.currentEffectGeneration === 1

    // The picture of an effect card: library pictures are built in, folder effects name their file.
    function iconSource(isFromResource, iconFile) {
        if (iconFile === undefined || iconFile === "")
            return ""
        if (isFromResource)
            return "qrc:/" + iconFile
        if (iconFile === "_no-icon.png")
            return "qrc:/icons_zdl/icons/_no-icon.png"
        return iconFile.indexOf(":") > 1 ? iconFile : "file://" + iconFile
    }

    function numberText(value) {
        return value + qsTr(", hex: ") + Translator.emptyString + value.toString(16).toUpperCase()
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        ListView {
            id: effectList
            objectName: "customEffectList"
            Layout.preferredWidth: 180
            Layout.fillHeight: true
            clip: true
            spacing: 6
            topMargin: 6
            bottomMargin: 6
            model: EffectManager.effectModel
            ScrollBar.vertical: ScrollBar {}
            delegate: Rectangle {
                objectName: "customEffectCard_" + index
                x: 11
                width: 158
                height: 120
                radius: 4
                color: AppColors.surface
                border.width: index === frame.currentEffect ? 2 : 0
                border.color: AppColors.primary
                TintedIcon {
                    anchors.top: parent.top
                    anchors.topMargin: 10
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 128
                    height: 80
                    color: index === frame.currentEffect ? AppColors.onSurface : AppColors.onSurfaceInactive
                    source: frame.iconSource(model.isFromResource, model.iconFile)
                }
                Label {
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 6
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: parent.width - 8
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideRight
                    font.pixelSize: 13
                    color: AppColors.onSurface
                    text: model.name
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: frame.currentEffect = index
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: 16
            spacing: 10

            // The button rows wrap when the window is narrow (Russian texts are longer).
            Flow {
                Layout.fillWidth: true
                spacing: 8
                Button {
                    objectName: "iconStartButton"
                    text: qsTr("Start") + Translator.emptyString
                    onClicked: CustomEffectManager.startReadIconFromZdl(frame.currentEffect)
                }
                Button {
                    objectName: "iconContinueButton"
                    text: qsTr("Continue") + Translator.emptyString
                    onClicked: CustomEffectManager.continueReadIconFromZdl()
                }
                TextField {
                    id: offsetField
                    objectName: "iconOffsetField"
                    width: 100
                    selectByMouse: true
                    validator: IntValidator { bottom: 0 }
                }
                Button {
                    objectName: "iconSetOffsetButton"
                    text: qsTr("Set") + Translator.emptyString
                    onClicked: {
                        CustomEffectManager.iconOffset = parseInt(offsetField.text) || 0
                        CustomEffectManager.continueReadIconFromZdl()
                    }
                }
                Button {
                    objectName: "iconSaveButton"
                    text: qsTr("Save icon") + Translator.emptyString
                    onClicked: CustomEffectManager.saveIcon(frame.currentEffect)
                }
                Button {
                    objectName: "iconCalcHexButton"
                    text: qsTr("Calc size hex") + Translator.emptyString
                    onClicked: CustomEffectManager.calcIconSizeHex()
                }
                Button {
                    objectName: "iconSaveHexButton"
                    text: qsTr("Save hex") + Translator.emptyString
                    onClicked: CustomEffectManager.saveIconHex()
                }
            }

            Flow {
                Layout.fillWidth: true
                spacing: 8
                Label {
                    height: pattern23x32Button.height
                    verticalAlignment: Text.AlignVCenter
                    color: AppColors.onBackground
                    text: qsTr("Find by pattern:") + Translator.emptyString
                }
                Button {
                    id: pattern23x32Button
                    objectName: "findPattern23x32Button"
                    text: qsTr("Find pt. 23x32") + Translator.emptyString
                    onClicked: CustomEffectManager.findByPattern23x32(frame.currentEffect)
                }
                Button {
                    objectName: "findPattern24x32Button"
                    text: qsTr("Find pt. 24x32") + Translator.emptyString
                    onClicked: CustomEffectManager.findByPattern24x32(frame.currentEffect)
                }
                Button {
                    objectName: "findPattern22x32Button"
                    text: qsTr("Find pt. 22x32") + Translator.emptyString
                    onClicked: CustomEffectManager.findByPattern22x32(frame.currentEffect)
                }
                Button {
                    objectName: "findPattern47x32Button"
                    text: qsTr("Find pt. 47x32") + Translator.emptyString
                    onClicked: CustomEffectManager.findByPattern47x32(frame.currentEffect)
                }
            }

            RowLayout {
                spacing: 24
                Label {
                    objectName: "iconOffsetLabel"
                    color: AppColors.onBackground
                    text: qsTr("Offset: ") + frame.numberText(CustomEffectManager.iconOffset)
                }
                Label {
                    objectName: "iconLengthLabel"
                    color: AppColors.onBackground
                    text: qsTr("Length: ") + frame.numberText(CustomEffectManager.iconLength)
                }
                Label {
                    objectName: "iconLengthHexLabel"
                    color: AppColors.onBackground
                    text: qsTr("Length hex: ") + frame.numberText(CustomEffectManager.iconLengthHex)
                }
            }

            // One cell per pixel; a wider gap after every eighth row and column.
            TableView {
                id: iconGrid
                objectName: "iconGrid"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                interactive: false
                model: CustomEffectManager.effectIconModel
                readonly property int cellHeight: frame.firstGeneration ? 10 : 8
                delegate: Item {
                    objectName: "iconCell_" + row + "_" + column
                    implicitWidth: 8 + 1 + (column % 8 === 7 ? 1 : 0)
                    implicitHeight: iconGrid.cellHeight + 1 + (row % 8 === 7 ? 1 : 0)
                    property int lit: model.pixel
                    Rectangle {
                        width: 8
                        height: iconGrid.cellHeight
                        color: parent.lit === 1 ? AppColors.onBackground : AppColors.surface
                    }
                    MouseArea {
                        anchors.fill: parent
                        onPressed: model.pixel = parent.lit === 1 ? 0 : 1
                    }
                }
            }
        }
    }
}

import QtQuick 2.15
import QtQuick.Controls 2.15
import AppColors 1.0
import EffectManager 1.0
import EffectProperty 1.0
import "../EffectLogic.js" as Logic
import "../../Common/Controls"

// One cell of the effects table; what it shows and does depends on its column.
Rectangle {
    id: cell

    property bool normalMode: false
    property var settings
    property real textSize: 15

    readonly property var effect: model
    readonly property bool selectedAndAvailable: model.checked && model.available

    objectName: "cell_" + row + "_" + column
    implicitHeight: 34
    color: selectedAndAvailable ? Qt.rgba(1, 0.569, 0, 0.17) : (row % 2 === 0 ? AppColors.background : AppColors.surface)

    function showProperties(mouse) {
        EffectProperty.name = model.name
        EffectProperty.type = model.type
        EffectProperty.from = Logic.modelList(model.devicesContain)
        EffectProperty.description = model.description
        EffectProperty.descriptionVisible = false
        var p = cell.mapToItem(EffectProperty.parent, mouse.x, mouse.y)
        EffectProperty.showAt(p.x, p.y)
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: {
            if (mouse.button === Qt.RightButton) {
                cell.showProperties(mouse)
                return
            }
            switch (column) {
            case EffectManager.LockColumn: Logic.toggleLocked(cell.effect); break
            case EffectManager.VersionColumn: Logic.clickVersion(cell.effect, cell.settings); break
            case EffectManager.PageSizeColumn: Logic.clickPageSize(cell.effect, cell.settings); break
            default: Logic.toggleChecked(cell.effect)
            }
        }
    }

    // Select column: the check box of the selection and, for a connected pedal, the mark of
    // what a write does with the effect (installed, upload, update, delete).
    Loader {
        anchors.centerIn: parent
        active: column === EffectManager.SelectColumn
        sourceComponent: selectCell
    }
    Component {
        id: selectCell
        Row {
            spacing: 2
            readonly property string mark: cell.normalMode ? Logic.badge(cell.effect, true) : ""
            CheckBox {
                objectName: "selectBox"
                anchors.verticalCenter: parent.verticalCenter
                padding: 0
                spacing: 0
                focusPolicy: Qt.NoFocus
                enabled: model.available && !model.locked
                checked: model.checked
                // The model decides; the box shows what it holds.
                onToggled: {
                    Logic.toggleChecked(cell.effect)
                    checked = Qt.binding(function () { return model.checked })
                }
            }
            TintedIcon {
                objectName: "pedalMark"
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                visible: parent.mark !== ""
                source: parent.mark
                color: model.action === EffectManager.DeleteAction ? AppColors.error : AppColors.primary
            }
        }
    }
    TintedIcon {
        anchors.centerIn: parent
        width: 20
        height: 20
        visible: column === EffectManager.LockColumn
        source: column === EffectManager.LockColumn ? (model.locked ? "qrc:/icons/lock_20.png" : "qrc:/icons/unlock_20.png") : ""
        color: model.locked ? AppColors.primary : AppColors.onSurfaceInactive
        opacity: model.available ? 1 : 0.4
    }
    Label {
        objectName: "cellText"
        anchors.fill: parent
        anchors.leftMargin: 6
        anchors.rightMargin: 6
        visible: column >= EffectManager.NameColumn
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        font.pixelSize: cell.textSize
        readonly property bool versionColumn: column === EffectManager.VersionColumn
        readonly property bool sizeColumn: column === EffectManager.PageSizeColumn
        readonly property bool pending: versionColumn ? Logic.versionPending(cell.effect, cell.settings)
                                      : sizeColumn ? Logic.sizePending(cell.effect, cell.settings) : false
        font.strikeout: pending && (versionColumn ? model.skipVersionUpdate : model.skipSmallSizeUpdate)
        color: pending ? AppColors.primary : AppColors.onSurface
        text: versionColumn ? Logic.versionText(cell.effect, cell.normalMode, cell.settings)
            : sizeColumn ? Logic.pageSizeText(cell.effect, cell.normalMode, cell.settings)
            : column >= EffectManager.NameColumn ? (model.display === undefined ? "" : model.display) : ""
    }
}

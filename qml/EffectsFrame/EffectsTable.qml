import QtQuick 2.15
import QtQuick.Controls 2.15
import AppColors 1.0
import AppGlobalVaribles 1.0
import AppSettings 1.0
import EffectManager 1.0
import Translator 1.0
import "EffectLogic.js" as Logic
import "TableDelegates"

// The visible effects as a table: select, lock, name, type, version, size and description.
Item {
    id: table
    objectName: "effectsTable"

    property real scale_: AppSettings.tableScale
    readonly property real growth: scale_ > 1 ? 120 : 70
    readonly property real textSize: Math.round((15 + (scale_ - 1) * (scale_ > 1 ? 20 : 10) / 2) * 10) / 10
    readonly property bool normalMode: AppGlobalVaribles.isNormalMode
    readonly property var settings: ({ checkNewer: AppGlobalVaribles.checkForNewerVersionOfEffects,
                                       checkSmaller: AppGlobalVaribles.checkForSmallerSizeEffects })
    readonly property var proxy: EffectManager.effectFilteredByDeviceAndTypeTableProxyModel
    property int visibleEffects: 0

    function columnWidth(column) {
        var t = scale_
        switch (column) {
        case EffectManager.SelectColumn:
        case EffectManager.LockColumn: return Math.max(60, 50 * t)
        case EffectManager.NameColumn: return 124 + (t - 1) * growth
        case EffectManager.TypeColumn: return 140 + (t - 1) * growth
        case EffectManager.VersionColumn: return 70 + (t - 1) * growth
        case EffectManager.PageSizeColumn: return 50 + (t - 1) * growth
        default:
            var used = 0
            for (var c = 0; c < EffectManager.DescriptionColumn; ++c)
                used += columnWidth(c)
            return Math.max(120, table.width - used - 30)
        }
    }

    // A function, so that a language switch renames the columns in place.
    function header(column) {
        var names = [qsTr("Select"), qsTr("Lock"), qsTr("Name"), qsTr("Type"), qsTr("Version"), qsTr("Size"),
                     qsTr("Description")]
        return names[column] + Translator.emptyString
    }

    Row {
        id: header
        objectName: "tableHeader"
        x: -tableView.contentX
        height: 30
        Repeater {
            model: EffectManager.ColumnCount
            delegate: Rectangle {
                width: table.columnWidth(index)
                height: 30
                color: AppColors.surface
                Label {
                    anchors.fill: parent
                    anchors.leftMargin: 6
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    font.pixelSize: table.textSize
                    font.weight: AppGlobalVaribles.os === "MacOS" ? Font.DemiBold : Font.Normal
                    color: AppColors.onSurface
                    text: table.header(index)
                }
            }
        }
    }

    TableView {
        id: tableView
        objectName: "tableView"
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: table.proxy
        columnWidthProvider: function (column) { return table.columnWidth(column) }
        rowHeightProvider: function () { return Math.round(34 * Math.max(1, table.scale_)) }
        ScrollBar.vertical: ScrollBar { width: 10; policy: ScrollBar.AlwaysOn }
        // In a narrow window the columns run past the edge: the bar then stays in sight.
        ScrollBar.horizontal: ScrollBar {
            objectName: "tableHorizontalScrollBar"
            height: 10
            policy: tableView.contentWidth > tableView.width + 1 ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
        }

        delegate: EffectCell {
            normalMode: table.normalMode
            settings: table.settings
            textSize: table.textSize
        }

        // One repaint of the whole row per change; further reports wait until it is done.
        property bool rowUpdatePending: false
        Connections {
            target: table.proxy
            function onDataChanged(topLeft, bottomRight, roles) {
                if (tableView.rowUpdatePending)
                    return
                tableView.rowUpdatePending = true
                table.proxy.updateRowData(topLeft)
            }
            function onUpdateRowDataCompleted() { tableView.rowUpdatePending = false }
            function onLayoutChanged() { tableView.returnToBounds(); tableView.forceLayout() }
            function onModelReset() { tableView.returnToBounds() }
        }
    }

    // Attaches the model anew, which makes the table read its rows and columns again.
    function reattachModel() {
        tableView.model = null
        tableView.model = Qt.binding(function () { return table.proxy })
    }
    // A table made by a switch from another view finds no rows in the model and would stay
    // empty until a filter changes: once made, it reads the model again.
    Component.onCompleted: Qt.callLater(reattachModel)
    onScale_Changed: tableView.forceLayout()
    onWidthChanged: tableView.forceLayout()

    // A language switch re-attaches the model so that visible rows are translated anew.
    Connections {
        target: Translator
        function onTranslatorChanged() { table.reattachModel() }
    }

    EmptyText { visible: table.visibleEffects === 0 }
}

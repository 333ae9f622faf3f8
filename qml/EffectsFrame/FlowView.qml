import QtQuick 2.15
import QtQuick.Controls 2.15
import AppSettings 1.0
import EffectManager 1.0

// Every visible effect as a card in one grid.
GridView {
    id: view
    objectName: "flowView"

    property real scale_: AppSettings.effectFlowScale
    // Cards light up under the pointer only while no window is open above the view.
    property bool hoverAllowed: true
    readonly property real minCellWidth: 106 + 128 * scale_
    readonly property real minCellHeight: 52 + 96 * scale_
    // The cards share the width beside the scroll bar, so the last column is not under it.
    readonly property real cardsWidth: width - 10
    readonly property int columns: Math.max(1, Math.floor(cardsWidth / minCellWidth))

    clip: true
    model: EffectManager.effectFiltredByDeviceAndTypeProxyModel
    cellWidth: Math.floor(cardsWidth / columns)
    cellHeight: minCellHeight
    boundsBehavior: Flickable.StopAtBounds
    cacheBuffer: 400
    ScrollBar.vertical: ScrollBar {
        width: 10
        policy: ScrollBar.AlwaysOn
    }

    delegate: Item {
        width: view.cellWidth
        height: view.cellHeight
        EffectCard {
            anchors.fill: parent
            anchors.margins: 6
            effect: model
            scale_: view.scale_
            hoverAllowed: view.hoverAllowed
        }
    }

    EmptyText { visible: view.count === 0 }
}

import QtQuick 2.15
import QtQuick.Controls 2.15
import AppGlobalVaribles 1.0

// The tool tip of the item it is declared in, made the first time it is to show (the pointer over
// the item, a text to show) and kept from then on: a window of buttons makes no tool tips until one
// is pointed at. Above the item, centred, as tool tips are; `beside` puts it right of the item,
// level with it.
Loader {
    id: holder

    property bool shown: false
    property string text: ""
    property bool beside: false
    property string tipName: ""
    readonly property Item target: parent

    readonly property bool wanted: shown && text !== ""
    active: false
    onWantedChanged: if (wanted) active = true
    sourceComponent: Component {
        ToolTip {
            objectName: holder.tipName
            parent: holder.target
            x: holder.beside ? parent.width + 4 : (parent.width - implicitWidth) / 2
            y: holder.beside ? (parent.height - height) / 2 : -implicitHeight - 16
            text: holder.text
            delay: AppGlobalVaribles.toolTipDelay
            timeout: AppGlobalVaribles.toolTipTimeout
            // Once the delay is set, so that the first showing waits for it too.
            Component.onCompleted: visible = Qt.binding(function () { return holder.wanted })
        }
    }
}

import QtQuick 2.15
import QtQuick.Controls 2.15
import AppGlobalVaribles 1.0

// The dialogs' push button: 120 by 28, tool tip after the program's delay.
Button {
    id: button
    property string toolTipText: ""
    implicitWidth: 120
    implicitHeight: 28
    padding: 0
    font.pixelSize: 14
    ToolTip.visible: toolTipText !== "" && hovered
    ToolTip.text: toolTipText
    ToolTip.delay: AppGlobalVaribles.toolTipDelay
    ToolTip.timeout: AppGlobalVaribles.toolTipTimeout
}

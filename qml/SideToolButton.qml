import QtQuick 2.15
import QtQuick.Controls 2.15
import AppColors 1.0
import "Common/Controls"

// An icon button of the side tool bar; its text shows as a tool tip.
ToolButton {
    id: button
    property color iconColor: checked ? AppColors.primary : AppColors.onSecondary
    implicitWidth: 48
    implicitHeight: 48
    display: AbstractButton.IconOnly
    icon.width: 24
    icon.height: 24
    icon.color: iconColor
    focusPolicy: Qt.StrongFocus
    // The icon alone says little: its name shows under the pointer on every platform.
    hoverEnabled: true
    // Beside the bar, level with the button: above it, the tip would cover the button before.
    ToolTipWhenPointed {
        tipName: "sideToolTip"
        beside: true
        shown: button.hovered
        text: button.text
    }
    background: Rectangle {
        color: button.checked ? Qt.rgba(1, 1, 1, 0.08) : (button.hovered ? Qt.rgba(1, 1, 1, 0.05) : "transparent")
        border.width: button.visualFocus ? 2 : 0
        border.color: AppColors.primary
        Rectangle {
            width: 3
            height: parent.height
            color: AppColors.primary
            visible: button.checked
        }
    }
}

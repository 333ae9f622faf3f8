import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Window 2.15
import AppColors 1.0
import AppGlobalVaribles 1.0

// An icon button of the effects tool bar with its shortcut in the tool tip.
ToolButton {
    id: button
    property string tip: ""
    property color iconColor: AppColors.isLightColorTheme ? AppColors.onSecondary : AppColors.onSurface
    // Narrow enough for the whole tool bar to fit a window at its smallest; narrower
    // still in a narrow window, so that the selected count keeps its room.
    implicitWidth: Window.width > 0 && Window.width < 760 ? 31 : 36
    implicitHeight: 40
    display: AbstractButton.IconOnly
    icon.width: 24
    icon.height: 24
    icon.color: enabled ? iconColor : AppColors.onSecondaryInactive
    ToolTip.visible: hovered && tip !== ""
    ToolTip.text: tip
    ToolTip.delay: AppGlobalVaribles.toolTipDelay
    ToolTip.timeout: AppGlobalVaribles.toolTipTimeout
}

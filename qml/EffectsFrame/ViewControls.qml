import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import AppColors 1.0
import AppGlobalVaribles 1.0
import AppSettings 1.0
import Translator 1.0

// View switch and the card or table scale of the current view.
RowLayout {
    id: controls
    objectName: "viewControls"

    property bool shortcutsEnabled: true
    // A shorter slider for a narrow window.
    property bool compact: false
    spacing: 2

    // The scale setting of the view on screen.
    readonly property string scaleKey: AppSettings.effectsView === AppSettings.Table ? "tableScale"
                                     : AppSettings.effectsView === AppSettings.Flow ? "effectFlowScale"
                                     : "effectGroupScale"
    readonly property real scale_: AppSettings[scaleKey]

    function setScale(value) {
        var rounded = Math.round(value * 10) / 10
        AppSettings[scaleKey] = Math.max(0.5, Math.min(1.5, rounded))
    }
    function zoom(step) { setScale(scale_ + step) }

    component ViewButton: ToolButton {
        property int view
        property string tip
        implicitWidth: 30
        implicitHeight: 30
        display: AbstractButton.IconOnly
        icon.width: 20
        icon.height: 20
        icon.color: AppSettings.effectsView === view ? AppColors.primary : AppColors.onSurface
        onClicked: AppSettings.effectsView = view
        ToolTip.visible: hovered
        ToolTip.text: tip
        ToolTip.delay: AppGlobalVaribles.toolTipDelay
        ToolTip.timeout: AppGlobalVaribles.toolTipTimeout
    }

    ViewButton {
        objectName: "groupViewButton"
        view: AppSettings.GroupByType
        icon.source: "qrc:/icons/view_group_24.png"
        tip: qsTr("Icons group (%1)").arg("Ctrl+1") + Translator.emptyString
    }
    ViewButton {
        objectName: "flowViewButton"
        view: AppSettings.Flow
        icon.source: "qrc:/icons/view_flow_24.png"
        tip: qsTr("Icons (%1)").arg("Ctrl+2") + Translator.emptyString
    }
    ViewButton {
        objectName: "tableViewButton"
        view: AppSettings.Table
        icon.source: "qrc:/icons/view_table_24.png"
        tip: qsTr("Table (%1)").arg("Ctrl+3") + Translator.emptyString
    }

    Slider {
        id: slider
        objectName: "scaleSlider"
        Layout.preferredWidth: controls.compact ? 70 : 120
        from: 0.5
        to: 1.5
        stepSize: 0.1
        snapMode: Slider.SnapAlways
        value: controls.scale_
        onMoved: controls.setScale(value)
        ToolTip.visible: hovered
        ToolTip.text: qsTr("Scale (%1, %2, Ctrl + mouse wheel)").arg(zoomIn.nativeText).arg(zoomOut.nativeText)
                      + Translator.emptyString
        ToolTip.delay: AppGlobalVaribles.toolTipDelay
        ToolTip.timeout: AppGlobalVaribles.toolTipTimeout
    }
    Label {
        objectName: "scaleLabel"
        Layout.preferredWidth: 44
        font.pixelSize: 13
        color: AppColors.onSurface
        text: Math.round(controls.scale_ * 100) + "%"
    }

    Shortcut { sequence: "Ctrl+1"; enabled: controls.shortcutsEnabled; onActivated: AppSettings.effectsView = AppSettings.GroupByType }
    Shortcut { sequence: "Ctrl+2"; enabled: controls.shortcutsEnabled; onActivated: AppSettings.effectsView = AppSettings.Flow }
    Shortcut { sequence: "Ctrl+3"; enabled: controls.shortcutsEnabled; onActivated: AppSettings.effectsView = AppSettings.Table }
    Shortcut { id: zoomIn; sequence: StandardKey.ZoomIn; enabled: controls.shortcutsEnabled; onActivated: controls.zoom(0.1) }
    Shortcut { id: zoomOut; sequence: StandardKey.ZoomOut; enabled: controls.shortcutsEnabled; onActivated: controls.zoom(-0.1) }
}

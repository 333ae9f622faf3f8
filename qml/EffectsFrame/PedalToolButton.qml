import QtQuick 2.15
import QtQuick.Controls 2.15
import "../Common/Controls"

// A tool-bar button that talks to the pedal. Without a pedal it is disabled and its tool
// tip says why; while another pedal operation runs it is disabled as well.
Item {
    id: slot

    property url iconSource
    property string tip: ""
    // Empty while the pedal can be used; otherwise why not, shown as the tool tip.
    property string unavailableReason: ""
    property bool busy: false
    readonly property string shownTip: unavailableReason !== "" ? unavailableReason : tip

    signal clicked()

    implicitWidth: button.implicitWidth
    implicitHeight: button.implicitHeight

    ToolBarButton {
        id: button
        objectName: slot.objectName.replace("Slot", "")
        anchors.fill: parent
        icon.source: slot.iconSource
        enabled: slot.unavailableReason === "" && !slot.busy
        // The tool tip is the slot's: a disabled button gets no hover.
        tip: ""
        onClicked: slot.clicked()
    }

    HoverHandler { id: hover }

    ToolTipWhenPointed {
        tipName: slot.objectName + "Tip"
        shown: hover.hovered
        text: slot.shownTip
    }
}

import QtQuick 2.15
import QtQuick.Templates 2.15 as T
import QtQuick.Controls.Universal 2.15

// A flat button of the cards and group headers. It looks like a tool button but is made of
// fewer items: the effect views hold hundreds of them.
T.AbstractButton {
    id: control

    hoverEnabled: true
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding

    background: Rectangle {
        visible: control.down || control.hovered
        color: control.down ? control.Universal.listMediumColor : control.Universal.listLowColor
    }
}

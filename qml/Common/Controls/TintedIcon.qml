import QtQuick 2.15
import QtGraphicalEffects 1.15

// A monochrome icon drawn in one colour.
Item {
    id: icon
    property alias source: image.source
    property color color: "white"
    property alias status: image.status
    implicitWidth: image.implicitWidth
    implicitHeight: image.implicitHeight

    Image {
        id: image
        anchors.fill: parent
        fillMode: Image.PreserveAspectFit
        smooth: true
        visible: false
    }
    ColorOverlay {
        anchors.fill: image
        source: image
        color: icon.color
    }
}

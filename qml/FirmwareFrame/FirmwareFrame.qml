import QtQuick 2.15
import "../Common/Controls"

FramePlaceholder {
    objectName: "firmwareFrame"
    title: qsTr("Firmware change")
}

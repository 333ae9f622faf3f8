import QtQuick 2.15
import "../Common/Controls"

FramePlaceholder {
    objectName: "aboutFrame"
    title: qsTr("About program")
}

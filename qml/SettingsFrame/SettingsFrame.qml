import QtQuick 2.15
import "../Common/Controls"

FramePlaceholder {
    objectName: "settingsFrame"
    title: qsTr("Settings")
}

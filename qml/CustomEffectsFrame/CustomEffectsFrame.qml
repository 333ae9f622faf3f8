import QtQuick 2.15
import "../Common/Controls"

FramePlaceholder {
    objectName: "customEffectsFrame"
    title: qsTr("Custom effects")
}

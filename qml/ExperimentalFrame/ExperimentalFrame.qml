import QtQuick 2.15
import "../Common/Controls"

FramePlaceholder {
    objectName: "experimentalFrame"
    title: qsTr("Experimental functions")
}

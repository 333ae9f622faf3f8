import QtQuick 2.15
import Translator 1.0
import "../Common/Controls"

FramePlaceholder {
    objectName: "experimentalFrame"
    title: qsTr("Experimental functions") + Translator.emptyString
}

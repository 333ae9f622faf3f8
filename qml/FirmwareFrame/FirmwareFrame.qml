import QtQuick 2.15
import Translator 1.0
import "../Common/Controls"

FramePlaceholder {
    objectName: "firmwareFrame"
    title: qsTr("Firmware change") + Translator.emptyString
}

import QtQuick 2.15
import Translator 1.0
import "../Common/Controls"

FramePlaceholder {
    objectName: "customEffectsFrame"
    title: qsTr("Custom effects") + Translator.emptyString
}

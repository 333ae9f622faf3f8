import QtQuick 2.15
import Translator 1.0
import "../Common/Controls"

// Interim page until the effect library is part of the program: there is no list yet,
// so nothing can be left unsaved.
FramePlaceholder {
    id: frame
    objectName: "effectsFrame"
    title: qsTr("Effects") + Translator.emptyString

    property Item toolBarParent: null
    property bool toolBarVisible: false

    property QtObject checkerSave: QtObject {
        function run(question, action) { action() }
    }
}

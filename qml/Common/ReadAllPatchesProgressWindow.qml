pragma Singleton
import QtQuick 2.15
import Translator 1.0
import "Controls"

// Progress of reading every patch of the pedal.
ProgressWindow {
    objectName: "readAllPatchesProgressWindow"
    frameTitle: qsTr("Read patches progress") + Translator.emptyString
    height: 140
}

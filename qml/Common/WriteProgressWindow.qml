pragma Singleton
import QtQuick 2.15
import Translator 1.0
import "Controls"

// Progress of a write that runs as one step (a file-system image or firmware).
ProgressWindow {
    objectName: "writeProgressWindow"
    frameTitle: qsTr("Write progress") + Translator.emptyString
    height: 150
}

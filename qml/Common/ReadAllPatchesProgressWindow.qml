pragma Singleton
import QtQuick 2.15
import SharedWindowHost 1.0
import Translator 1.0
import "Controls"

// Progress of reading every patch of the pedal.
ProgressWindow {
    objectName: "readAllPatchesProgressWindow"
    // Opens inside the main window, which owns it from its creation.
    parent: SharedWindowHost.contentItem
    frameTitle: qsTr("Read patches progress") + Translator.emptyString
    height: 140
}

pragma Singleton
import QtQuick 2.15
import SharedWindowHost 1.0
import Translator 1.0
import "Controls"

// Progress of reading the effects installed on the pedal; the value 100 ends it at once.
ProgressWindow {
    id: window
    objectName: "readProgressWindow"
    // Opens inside the main window, which owns it from its creation.
    parent: SharedWindowHost.contentItem
    // The frames below ask whether it is open without making it.
    onVisibleChanged: SharedWindowHost.setWorkWindowOpen(window, visible)
    frameTitle: qsTr("Import progress") + Translator.emptyString
    height: 140
    onValueChanged: if (value === 100) close()
}

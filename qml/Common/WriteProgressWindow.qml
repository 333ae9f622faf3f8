pragma Singleton
import QtQuick 2.15
import SharedWindowHost 1.0
import Translator 1.0
import "Controls"

// Progress of a write that runs as one step (a file-system image or firmware).
ProgressWindow {
    id: window
    objectName: "writeProgressWindow"
    // Opens inside the main window, which owns it from its creation.
    parent: SharedWindowHost.contentItem
    // The frames below ask whether it is open without making it.
    onVisibleChanged: SharedWindowHost.setWorkWindowOpen(window, visible)
    frameTitle: qsTr("Write progress") + Translator.emptyString
    height: 150
}

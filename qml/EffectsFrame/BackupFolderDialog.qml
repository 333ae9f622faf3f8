import QtQuick 2.15
import QtQuick.Dialogs 1.3 as Dialogs
import QtQuick.Window 2.15

// The folder dialog of backup and restore; hands the chosen folder's URL to a callback.
// Where the desktop has no native folder dialog, Qt shows its own (the program is a widgets
// application for this). The folder chosen is the one selected, also when the user did not
// go into it (the folder being browsed is its parent then).
QtObject {
    id: dialogs

    // The program's window: it gets the keyboard back when the dialog closes.
    property var window: null
    property var callback: null

    function giveBackKeyboard() {
        if (window)
            window.requestActivate()
    }

    // TITLE above the dialog; DONE(url) when a folder was chosen.
    function ask(title, done) {
        callback = done
        folderDialog.title = title
        folderDialog.open()
    }

    property Dialogs.FileDialog folderDialog: Dialogs.FileDialog {
        selectFolder: true
        selectExisting: true
        modality: Qt.WindowModal
        folder: shortcuts.documents
        onAccepted: {
            dialogs.giveBackKeyboard()
            var done = dialogs.callback
            dialogs.callback = null
            if (done)
                done(String(folderDialog.fileUrl))
        }
        onRejected: {
            dialogs.giveBackKeyboard()
            dialogs.callback = null
        }
    }
}

import QtQuick 2.15
import Qt.labs.platform 1.1 as Platform
import Translator 1.0

// The open and save dialogs of effect-list files; each hands the chosen URL to a callback.
// Where the desktop has no native file dialog, Qt shows its own (the program is a widgets
// application for this).
QtObject {
    id: dialogs

    // The program's window: the dialogs stay above it, and it gets the keyboard back when they
    // close (without a window manager nothing else gives it back, and its shortcuts stay dead).
    property var window: null
    property var openCallback: null
    property var saveCallback: null

    function giveBackKeyboard() {
        if (window)
            window.requestActivate()
    }

    function askOpen(folder, callback) {
        openCallback = callback
        openDialog.folder = folder
        openDialog.open()
    }

    // Opens in FOLDER with FILENAME (a bare name such as "untitled.stv") suggested.
    function askSave(folder, fileName, callback) {
        saveCallback = callback
        saveDialog.folder = folder
        saveDialog.open()
        // After open: Qt's own dialog takes a suggested name only once it exists.
        saveDialog.currentFile = String(folder).replace(/\/$/, "") + "/" + encodeURIComponent(fileName)
    }

    // The accepted file; without a native dialog only the current file is kept.
    function chosen(dialog) {
        var url = String(dialog.file)
        return url !== "" ? url : String(dialog.currentFile)
    }

    property Platform.FileDialog openDialog: Platform.FileDialog {
        objectName: "openListDialog"
        title: qsTr("Open") + Translator.emptyString
        fileMode: Platform.FileDialog.OpenFile
        parentWindow: dialogs.window
        nameFilters: [qsTr("Stompvault, effects list (*.stv *.lst)") + Translator.emptyString]
        onAccepted: {
            dialogs.giveBackKeyboard()
            var done = dialogs.openCallback
            dialogs.openCallback = null
            if (done)
                done(dialogs.chosen(openDialog))
        }
        onRejected: {
            dialogs.giveBackKeyboard()
            dialogs.openCallback = null
        }
    }

    property Platform.FileDialog saveDialog: Platform.FileDialog {
        objectName: "saveListDialog"
        title: qsTr("Save as") + Translator.emptyString
        fileMode: Platform.FileDialog.SaveFile
        parentWindow: dialogs.window
        defaultSuffix: "stv"
        nameFilters: [qsTr("Stompvault, effects list (*.stv)") + Translator.emptyString]
        onAccepted: {
            dialogs.giveBackKeyboard()
            var done = dialogs.saveCallback
            dialogs.saveCallback = null
            if (done)
                done(dialogs.chosen(saveDialog))
        }
        onRejected: {
            dialogs.giveBackKeyboard()
            dialogs.saveCallback = null
        }
    }
}

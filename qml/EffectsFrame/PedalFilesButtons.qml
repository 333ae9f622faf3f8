import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Controls.Universal 2.15
import AppColors 1.0
import AppDialog 1.0
import AppGlobalVaribles 1.0
import DeviceManager 1.0
import ThreadManager 1.0
import Translator 1.0
import WriteDoubleProgressWindow 1.0
import "../Common/Controls"

// "Back up pedal…", "Restore backup…" and "Copy the pedal's effects to my library" of the effects tool bar (one
// button, a menu of three entries): a whole pedal's files into a folder the user chooses, a pedal made to hold
// exactly a backup's files again after the user has seen what that changes, and the pedal's effect files saved
// in the user's ZD2 effect folder (CopyToLibrary). All run through the frame's one pedal run.
Row {
    id: pedalFiles
    spacing: 2

    // The frame's pedal operations (DeviceOperations): their run, and the import after a restore.
    property var operations
    // The window the folder dialog belongs to.
    property var window: null
    readonly property bool busy: operations ? operations.running : false

    // Why none can be used now (the button's tool tip); empty when they can.
    readonly property string unavailableReason: {
        if (!AppGlobalVaribles.isDeviceConnected)
            return qsTr("No pedal is connected: connect a pedal that holds effect files (ZD2) to back it up, restore it or copy its effects to your library")
                   + Translator.emptyString
        if (DeviceManager.currentDeviceEffectGeneration !== 2)
            return qsTr("This pedal model keeps no effect files, so it cannot be backed up, restored or copied to your library")
                   + Translator.emptyString
        if (!AppGlobalVaribles.isNormalMode)
            return qsTr("The pedal is in firmware-update mode: start it normally to back it up, restore it or copy its effects")
                   + Translator.emptyString
        return ""
    }

    // One button for all, so that the tool bar keeps its room in a narrow window.
    PedalToolButton {
        id: menuButton
        objectName: "pedalFilesButtonSlot"
        iconSource: "qrc:/icons/backup_24.png"
        busy: pedalFiles.busy
        unavailableReason: pedalFiles.unavailableReason
        tip: qsTr("Back up the pedal, restore a backup, or copy the pedal's effects to my library") + Translator.emptyString
        onClicked: menu.object().popup(menuButton, 0, menuButton.height)
    }
    // The menu, the copy, the progress window and the question are made when first used.
    MadeWhenUsed {
        id: menu
        owner: pedalFiles
        component: Menu {
            objectName: "pedalFilesMenu"
            // Pop-ups take the window's theme explicitly: they are created before they join the window.
            Universal.theme: AppColors.theme
            Universal.accent: AppColors.primary
            MenuItem {
                objectName: "backupMenuItem"
                text: qsTr("Back up pedal…") + Translator.emptyString
                onTriggered: pedalFiles.askFolder(qsTr("Back up pedal into folder") + Translator.emptyString, pedalFiles.backUp)
            }
            MenuItem {
                objectName: "restoreMenuItem"
                text: qsTr("Restore backup…") + Translator.emptyString
                onTriggered: pedalFiles.askFolder(qsTr("Restore backup from folder") + Translator.emptyString, pedalFiles.restore)
            }
            MenuItem {
                objectName: "copyToLibraryMenuItem"
                text: qsTr("Copy the pedal's effects to my library") + Translator.emptyString
                // After the menu has closed: the copy blocks while its progress window shows.
                onTriggered: Qt.callLater(function () { copyToLibrary.object().copy() })
            }
        }
    }
    MadeWhenUsed {
        id: copyToLibrary
        objectName: "copyToLibraryHolder"
        owner: pedalFiles
        component: CopyToLibrary { pedalRun: pedalFiles.operations ? pedalFiles.operations.pedalRun : null }
    }

    property DialogRequest dialog: DialogRequest {}
    // Made when first asked for: the platform module it comes from is read only then.
    MadeWhenUsed {
        id: folderDialog
        owner: pedalFiles
        source: "BackupFolderDialog.qml"
        properties: ({ window: pedalFiles.window })
    }
    function askFolder(title, done) {
        folderDialog.object().ask(title, done)
    }

    MadeWhenUsed {
        id: progressWindow
        owner: pedalFiles
        component: ProgressWindow {
            objectName: "pedalFilesProgressWindow"
            parent: Overlay.overlay
            frameTitle: qsTr("Reading the pedal") + Translator.emptyString
        }
    }
    MadeWhenUsed { id: restoreQuestion; owner: pedalFiles; component: RestoreQuestion {} }

    function inform(text, onAnswer) {
        dialog.show(AppDialog.Icon.Information, AppDialog.Button.Ok, "", text, onAnswer)
    }

    // Reads every file of the pedal into FOLDER (a URL), then says where they went.
    function backUp(folder) {
        var result = operations.pedalRun.start(progressWindow.object(), function (manager) { return manager.backupPedal(folder) })
        if (result !== "ok")
            return
        progressWindow.made.close()
        inform(ThreadManager.pedalFilesReport)
    }

    // Checks the backup in FOLDER against the pedal and asks before changing anything.
    function restore(folder) {
        var result = operations.pedalRun.start(progressWindow.object(), function (manager) { return manager.prepareRestore(folder) })
        if (result !== "ok")
            return
        progressWindow.made.close()
        var changes = ThreadManager.restoreChanges()
        var any = changes.listChanged || changes.added.length > 0 || changes.replaced.length > 0
                  || changes.deleted.length > 0
        if (!any) {
            inform(changes.summary)
            return
        }
        restoreQuestion.object().ask(changes.summary, runRestore)
    }

    function runRestore() {
        var result = operations.pedalRun.start(WriteDoubleProgressWindow, function (manager) { return manager.restoreBackup() })
        if (result !== "ok")
            return
        WriteDoubleProgressWindow.close()
        // The pedal changed: once the user has read what happened, the list shows it as it is now.
        inform(ThreadManager.pedalFilesReport, function () { Qt.callLater(operations.importEffects, false) })
    }
}

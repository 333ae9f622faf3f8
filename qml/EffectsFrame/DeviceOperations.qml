import QtQuick 2.15
import AppDialog 1.0
import AppGlobalVaribles 1.0
import DeviceManager 1.0
import ReadProgressWindow 1.0
import ThreadManager 1.0
import Translator 1.0
import WriteChecks 1.0
import WriteDoubleProgressWindow 1.0
import WriteProgressWindow 1.0
import "../Common/Controls"

// Reading the installed effects from the pedal and writing the selection to it: the checks
// in order, then the operation through the one pedal run (search paused, progress window).
QtObject {
    id: operations

    property var frame
    property ListFiles files
    // The question about them (MadeWhenUsed of a KeptFilesDialog).
    property var keptFilesDialog
    // The figures and checks of the selection against the pedal.
    property WriteChecks checks
    property bool importRunning: false
    // While one operation talks to the pedal no other may start: the import's window
    // closes at its last progress report, a moment before the import has ended.
    readonly property bool running: pedalRun.running

    property PedalOperationRun pedalRun: PedalOperationRun {}
    // The kept files the user last chose to keep, so that the import on connecting the
    // same pedal does not ask again; the import button always asks.
    property string keptAnswer: ""

    // Why Import or Write cannot be used now (their tool tip); empty when they can.
    readonly property string importUnavailableReason: {
        if (!DeviceManager.currentDeviceReadInstalledEffectsSupport)
            return qsTr("This pedal model cannot tell which effects it holds, so there is nothing to import")
                   + Translator.emptyString
        if (!AppGlobalVaribles.isDeviceConnected)
            return qsTr("No pedal is connected: connect the pedal to import the list of its effects")
                   + Translator.emptyString
        return ""
    }
    readonly property string writeUnavailableReason: AppGlobalVaribles.isDeviceConnected
        ? "" : qsTr("No pedal is connected: connect the pedal to write effects to it") + Translator.emptyString

    function showError(text) {
        files.dialog.error(text)
    }

    function askMode(firmwareUpdateMode) {
        pedalRun.askMode(firmwareUpdateMode)
    }

    // automatic: the import that follows connecting a pedal. Where it cannot run (no pedal, or a
    // pedal waiting in update mode) the user is told so before being asked to save anything.
    function importEffects(automatic) {
        if (AppDialog.visible)
            AppDialog.close()
        if (!AppGlobalVaribles.isDeviceConnected) {
            showError(qsTr("Device not connected") + Translator.emptyString)
            return
        }
        // The MS "+" models take no mode query and are always read as running normally.
        if (!DeviceManager.currentDeviceIsInNormalMode && !DeviceManager.isMsPlusDevice(AppGlobalVaribles.currentDeviceIndex)) {
            askMode(false)
            return
        }
        frame.checkerSave.runBeforeImport(qsTr("Save effect list before import installed effects?") + Translator.emptyString,
                                          files.currentGeneration(), function () { runImport(automatic === true) })
    }

    function runImport(automatic) {
        if (AppDialog.visible)
            AppDialog.close()
        if (readFromPedal(function (manager) { return manager.readInstalledEffects() }))
            offerKeptFiles(automatic)
    }

    // Runs a blocking read of the pedal behind the import's progress window; true when it succeeded.
    function readFromPedal(call) {
        importRunning = true
        var result = pedalRun.start(ReadProgressWindow, call)
        importRunning = false
        // Only an import that ended replaces the selection; a failed one has put it back.
        if (result !== "")
            files.followImport(ThreadManager.importOutcome === ThreadManager.ImportReplacedSelection)
        return result === "ok"
    }

    // Asks about the effect files the import kept because the library does not know them.
    function offerKeptFiles(automatic) {
        var findings = ThreadManager.importFindings
        var kept = findings.keptFiles || []
        if (kept.length === 0 || !keptFilesDialog)
            return
        var answerKey = AppGlobalVaribles.currentDeviceIndex + ":" + kept.map(function (file) { return file.name }).join("/")
        if (automatic && answerKey === keptAnswer)
            return
        var dialog = keptFilesDialog.object()
        dialog.answerKey = answerKey
        dialog.show(findings)
    }

    function deleteKeptFiles(names) {
        var deleted = readFromPedal(function (manager) { return manager.deleteFilesFromPedal(names) })
        if (deleted && frame.effectModel.effectListRewriteNeeded)
            files.dialog.show(AppDialog.Icon.Information, AppDialog.Button.Ok, "",
                              qsTr("The files were deleted; press Write to bring the pedal's effect list up to date.")
                              + Translator.emptyString)
    }

    property Connections keptFilesAnswer: Connections {
        target: operations.keptFilesDialog ? operations.keptFilesDialog.made : null
        function onKeepChosen() { operations.keptAnswer = operations.keptFilesDialog.made.answerKey }
        function onDeleteChosen(names) { Qt.callLater(operations.deleteKeptFiles, names) }
    }

    function writeEffects() {
        if (checks.blocker !== WriteChecks.NoBlocker) {
            // Read now, in the language now chosen.
            var text = checks.blockerText
            if (checks.blockerIsInformation)
                files.dialog.show(AppDialog.Icon.Information, AppDialog.Button.Ok, "", text)
            else
                showError(text)
            return
        }
        if (frame.normalMode && !DeviceManager.currentDeviceNormalModeWriteEffectsSupport) {
            askMode(true)
            return
        }
        if (!frame.normalMode && !DeviceManager.currentDeviceFirmwareUpdateModeWriteEffectsSupport) {
            askMode(false)
            return
        }
        // A pedal known to run normally is not written as an image: the write asks for update mode.
        if (frame.normalMode || DeviceManager.currentDeviceIsInNormalMode)
            runWrite()
        else
            confirmImageWrite(runWrite)
    }

    property FlashQuestion flashQuestion: FlashQuestion {}

    // The update-mode write replaces the pedal's whole effect memory: the user agrees first.
    // A selection that gives no image goes straight on, and the write says why it stops.
    function confirmImageWrite(proceed) {
        var estimate = ThreadManager.updateModeWriteEstimate()
        if (estimate.error !== undefined) {
            if (proceed)
                proceed()
            return
        }
        var model = DeviceManager.currentDeviceName
        var text = qsTr("Write the selected effects (%1) to the %2 in update mode?").arg(frame.effectModel.checkedEffectsCount).arg(model)
                   + "\n\n"
                   + qsTr("This erases everything in the pedal's effect memory, including effects that are not selected, and writes the selected effects in its place (%1 KB).").arg(Math.ceil(estimate.bytes / 1024))
                   + "\n\n"
                   + qsTr("It takes %1. Do not switch the pedal off or unplug it until the write has ended.").arg(flashQuestion.durationText(estimate.seconds))
                   + Translator.emptyString
        flashQuestion.ask(qsTr("Write to the pedal") + Translator.emptyString, text, proceed)
    }

    // A normal-mode write goes file by file (two bars); an update-mode write is one image.
    function runWrite() {
        pedalRun.start(frame.normalMode ? WriteDoubleProgressWindow : WriteProgressWindow,
                       function (manager) { return manager.writeEffects() })
    }

    // A pedal that connects in normal mode is read at once (not the MS "+" models).
    property Connections autoImport: Connections {
        target: AppGlobalVaribles
        function onIsDeviceConnectedChanged() {
            if (AppGlobalVaribles.isDeviceConnected && AppGlobalVaribles.isNormalMode
                    && DeviceManager.currentDeviceReadInstalledEffectsSupport
                    && !DeviceManager.isMsPlusDevice(AppGlobalVaribles.currentDeviceIndex))
                Qt.callLater(operations.importEffects, true)
        }
    }
}

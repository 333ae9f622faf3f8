import QtQuick 2.15
import AppDialog 1.0
import AppGlobalVaribles 1.0
import DeviceManager 1.0
import ThreadManager 1.0
import Translator 1.0
import WriteDoubleProgressWindow 1.0
import "../Common/Controls"

// "Undo last write" of the effects tool bar: puts the pedal back as it was before the last
// write to its model (every write keeps what it deletes or replaces). The user is told what
// comes back and agrees first; the undo is a write of its own, so pressing again redoes.
PedalToolButton {
    id: button
    objectName: "undoLastWriteButtonSlot"

    // The effects frame's pedal operations (the one pedal run, the import).
    property var operations

    iconSource: "qrc:/icons/undo_24.png"
    busy: operations ? operations.running : false
    unavailableReason: {
        if (!AppGlobalVaribles.isDeviceConnected)
            return qsTr("No pedal is connected: connect the pedal to undo the last write to it") + Translator.emptyString
        if (!ThreadManager.undoAvailable)
            return qsTr("No write to this pedal model has been kept to undo (writes are kept for second-generation pedals running normally)")
                   + Translator.emptyString
        return ""
    }
    tip: qsTr("Undo last write: put the pedal's effects back as they were before the last write") + Translator.emptyString
    onClicked: confirm()

    property DialogRequest question: DialogRequest {}
    property DialogRequest notice: DialogRequest {}

    // What the undo puts back, from the last write's undo folder.
    function questionText(summary) {
        var lines = [qsTr("Undo the last write to the %1, made %2? The pedal gets back what it held before:")
                     .arg(DeviceManager.currentDeviceName).arg(summary.created)]
        if (summary.deleted.length > 0)
            lines.push(qsTr("Deleted effects put back: %1").arg(summary.deleted.length))
        if (summary.replaced.length > 0)
            lines.push(qsTr("Replaced effects given their earlier file: %1").arg(summary.replaced.length))
        if (summary.added.length > 0)
            lines.push(qsTr("Added effects removed: %1").arg(summary.added.length))
        lines.push(qsTr("The effect list as it was."))
        lines.push("")
        lines.push(qsTr("The undo can itself be undone."))
        return lines.join("\n") + Translator.emptyString
    }

    function confirm() {
        var summary = ThreadManager.lastWriteUndoSummary()
        if (summary.error !== undefined) {
            operations.showError(summary.error)
            return
        }
        question.show(AppDialog.Icon.Question, AppDialog.Button.Yes | AppDialog.Button.No,
                      qsTr("Undo last write") + Translator.emptyString, questionText(summary),
                      function (answer) {
                          if (answer === AppDialog.Answer.Yes)
                              Qt.callLater(button.runUndo)
                      })
    }

    function runUndo() {
        var result = operations.pedalRun.start(WriteDoubleProgressWindow,
                                               function (manager) { return manager.undoLastWrite() })
        if (result !== "ok")
            return
        WriteDoubleProgressWindow.close()
        // The effect list shows the pedal as it now is.
        operations.readFromPedal(function (manager) { return manager.readInstalledEffects() })
        notice.show(AppDialog.Icon.Information, AppDialog.Button.Ok, "",
                    qsTr("The pedal is back as it was before the last write. Undo last write again to write it once more.")
                    + Translator.emptyString)
    }
}

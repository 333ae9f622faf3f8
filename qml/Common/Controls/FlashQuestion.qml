import QtQuick 2.15
import AppDialog 1.0
import Translator 1.0

// The question before a flash write in update mode: what will be erased and written on which
// pedal, and for how long. Only Yes goes on; No, Escape and closing leave the pedal untouched.
QtObject {
    id: question

    property DialogRequest dialog: DialogRequest {}

    // SECONDS as the user reads it: whole seconds under a minute and a half, else minutes.
    function durationText(seconds) {
        if (seconds < 90)
            return qsTr("about %1 seconds").arg(Math.max(1, Math.ceil(seconds))) + Translator.emptyString
        return qsTr("about %1 minutes").arg(Math.round(seconds / 60)) + Translator.emptyString
    }

    function ask(title, message, proceed) {
        dialog.show(AppDialog.Icon.Question, AppDialog.Button.Yes | AppDialog.Button.No, title, message,
                    function (answer) {
            if (answer === AppDialog.Answer.Yes && proceed)
                proceed()
        })
    }
}

import QtQuick 2.15
import AppDialog 1.0
import Translator 1.0

// Opens the shared message dialog and hands its one answer to a callback.
QtObject {
    id: request

    property var callback: null

    function show(icon, buttons, title, message, onAnswer) {
        callback = onAnswer || null
        AppDialog.icon = icon
        AppDialog.buttons = buttons
        AppDialog.titleText = title
        AppDialog.message = message
        listener.enabled = true
        AppDialog.open()
    }

    // Shows an error text with an Ok button.
    function error(message, onAnswer) {
        show(AppDialog.Icon.Error, AppDialog.Button.Ok, qsTr("Error") + Translator.emptyString, message, onAnswer)
    }

    property Connections listener: Connections {
        // The dialog is made when first shown, not with the frames that may ask.
        target: enabled ? AppDialog : null
        enabled: false
        function onSendAnswer(answer) {
            listener.enabled = false
            var done = request.callback
            request.callback = null
            if (done)
                done(answer)
        }
    }
}

pragma Singleton
import QtQuick 2.15
import SharedWindowHost 1.0
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import AppColors 1.0
import DeviceManager 1.0
import Translator 1.0
import "Controls"

// The one message and question dialog. Callers set icon, buttons, titleText and message,
// open it, and read the answer from sendAnswer.
DialogFrame {
    id: dialog
    objectName: "appDialog"
    // Opens inside the main window, which owns it from its creation.
    parent: SharedWindowHost.contentItem
    // The frames below ask whether it is open without making it.
    onVisibleChanged: SharedWindowHost.setWorkWindowOpen(dialog, visible)

    // Button and Answer share their names: always write them scoped (AppDialog.Button.Save).
    enum Icon { Information, Error, Question }
    enum Button { Ok = 1, Yes = 2, No = 4, Save = 8, DontSave = 16, Cancel = 32 }
    enum Answer { Ok, Yes, No, Save, DontSave, Cancel }

    property int icon: AppDialog.Icon.Information
    property int buttons: AppDialog.Button.Ok
    property string titleText: ""
    property string message: ""

    signal sendAnswer(int answer)

    // Set when a button answered, so that a close by Escape answers Cancel.
    property bool answered: false

    readonly property var iconSources: ["qrc:/icons/info_48.png", "qrc:/icons/error_48.png",
                                        "qrc:/icons/question_48.png"]
    readonly property var defaultTitles: [qsTr("Information") + Translator.emptyString, qsTr("Error") + Translator.emptyString, qsTr("Question") + Translator.emptyString]
    readonly property var buttonTable: [
        { flag: AppDialog.Button.Ok, answer: AppDialog.Answer.Ok, name: "okButton" },
        { flag: AppDialog.Button.Yes, answer: AppDialog.Answer.Yes, name: "yesButton" },
        { flag: AppDialog.Button.No, answer: AppDialog.Answer.No, name: "noButton" },
        { flag: AppDialog.Button.Save, answer: AppDialog.Answer.Save, name: "saveButton" },
        { flag: AppDialog.Button.DontSave, answer: AppDialog.Answer.DontSave, name: "dontSaveButton" },
        { flag: AppDialog.Button.Cancel, answer: AppDialog.Answer.Cancel, name: "cancelButton" }
    ]

    // Button labels in table order; a function, so that a language switch relabels the buttons in place.
    function labelOf(index) {
        var labels = [qsTr("Ok"), qsTr("Yes"), qsTr("No"), qsTr("Save"), qsTr("Don't Save"), qsTr("Cancel")]
        return labels[index] + Translator.emptyString
    }

    width: 420
    frameTitle: titleText !== "" ? titleText : (defaultTitles[icon] || defaultTitles[0])
    closePolicy: Popup.CloseOnEscape

    function answer(value) {
        answered = true
        close()
        sendAnswer(value)
    }

    onAboutToShow: answered = false
    onClosed: {
        if (!answered) {
            answered = true
            sendAnswer(AppDialog.Answer.Cancel)
        }
    }

    RowLayout {
        width: parent.width
        spacing: 16

        TintedIcon {
            objectName: "appDialogIcon"
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: 48
            Layout.preferredHeight: 48
            source: dialog.iconSources[dialog.icon] || dialog.iconSources[0]
            color: dialog.icon === AppDialog.Icon.Error ? AppColors.error : AppColors.primary
        }
        Label {
            objectName: "appDialogMessage"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.pixelSize: 16
            color: AppColors.onBackground
            text: dialog.message
        }
    }

    buttonItems: Repeater {
        model: dialog.buttonTable
        delegate: AppButton {
            objectName: modelData.name
            visible: (dialog.buttons & modelData.flag) !== 0
            text: dialog.labelOf(index)
            onClicked: dialog.answer(modelData.answer)
        }
    }

    // Pedal errors are shown wherever the user is.
    Connections {
        target: DeviceManager
        ignoreUnknownSignals: true
        function onMidiError(type, text) {
            dialog.icon = AppDialog.Icon.Error
            dialog.buttons = AppDialog.Button.Ok
            dialog.titleText = ""
            dialog.message = text
            dialog.open()
        }
    }
}

pragma Singleton
import QtQuick 2.15
import SharedWindowHost 1.0
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import AppColors 1.0
import AppGlobalVaribles 1.0
import Translator 1.0
import "Controls"
import "Links.js" as Links

// Offers a newer program version with its release notes; answers Update, Cancel or Skip.
DialogFrame {
    id: dialog
    objectName: "updateMessageDialog"
    // Opens inside the main window, which owns it from its creation.
    parent: SharedWindowHost.contentItem

    enum Answer { Update, Cancel, Skip }

    property string titleText: qsTr("Question") + Translator.emptyString
    property string message: ""
    property bool answered: false
    readonly property bool hasNotes: AppGlobalVaribles.releaseNotes !== ""

    signal sendAnswer(int answer)

    frameTitle: titleText
    width: Math.min(hasNotes ? 640 : 420, roomWidth)
    height: Math.min(hasNotes ? 480 : 170, roomHeight)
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
            sendAnswer(UpdateMessageDialog.Cancel)
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        Label {
            objectName: "updateMessageText"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            // The version text comes from the server: shown as it is, never as markup.
            textFormat: Text.PlainText
            font.pixelSize: 16
            font.weight: Font.DemiBold
            color: AppColors.onBackground
            text: dialog.message
        }
        ScrollView {
            objectName: "releaseNotesView"
            visible: dialog.hasNotes
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            ScrollBar.horizontal.policy: ScrollBar.AlwaysOff
            TextArea {
                objectName: "releaseNotesText"
                readOnly: true
                wrapMode: Text.Wrap
                textFormat: TextEdit.PlainText
                font.pixelSize: 14
                color: AppColors.onSurface
                background: Rectangle { color: AppColors.surface }
                text: AppGlobalVaribles.releaseNotes
            }
        }
        Label {
            objectName: "moreDetailsLink"
            visible: dialog.hasNotes
            font.pixelSize: 14
            font.underline: true
            color: AppColors.primary
            text: qsTr("More details on the website") + Translator.emptyString
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: Qt.openUrlExternally(Links.downloadPage(AppGlobalVaribles.translatorName))
            }
        }
    }

    buttonItems: [
        AppButton {
            objectName: "updateButton"
            text: qsTr("Update") + Translator.emptyString
            onClicked: dialog.answer(UpdateMessageDialog.Update)
        },
        AppButton {
            objectName: "skipButton"
            text: qsTr("Skip") + Translator.emptyString
            onClicked: dialog.answer(UpdateMessageDialog.Skip)
        },
        AppButton {
            objectName: "cancelButton"
            text: qsTr("Cancel") + Translator.emptyString
            onClicked: dialog.answer(UpdateMessageDialog.Cancel)
        }
    ]
}

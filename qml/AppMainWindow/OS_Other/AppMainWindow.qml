import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Window 2.15
import AppGlobalVaribles 1.0
import Translator 1.0

ApplicationWindow {
    id: mainWindow
    objectName: "mainWindow"
    width: 1280
    minimumWidth: 1024
    height: 720
    minimumHeight: 600
    visible: true
    title: AppGlobalVaribles.appName + " " + (AppGlobalVaribles.appVersionLabel === ""
                                              ? AppGlobalVaribles.appVersionShort
                                              : AppGlobalVaribles.appVersionLong)

    Dialog {
        id: fatalErrorDialog
        objectName: "fatalErrorDialog"
        anchors.centerIn: parent
        modal: true
        title: qsTr("Fatal error") + Translator.emptyString
        width: Math.min(480, mainWindow.width - 40)
        visible: AppGlobalVaribles.isFatalError
        closePolicy: Popup.NoAutoClose
        Label {
            objectName: "fatalErrorText"
            width: parent.width
            wrapMode: Text.WordWrap
            text: AppGlobalVaribles.fatalErrorText
        }
        footer: DialogButtonBox {
            Button {
                objectName: "fatalErrorOkButton"
                text: qsTr("Ok") + Translator.emptyString
                focus: true
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
            }
        }
        onAccepted: Qt.quit()
        onRejected: Qt.quit()
    }
}

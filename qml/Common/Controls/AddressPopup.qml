import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import AppColors 1.0
import Translator 1.0

// Opens a web page in the browser and shows its address beside, selectable and with a
// Copy button: where no browser opens (none installed), the user can still take it.
Popup {
    id: popup
    objectName: "addressPopup"

    property string address: ""
    // Whether the system accepted to open the page (it may still find no browser).
    property bool browserStarted: false
    property bool copied: false

    function show(url) {
        address = url
        copied = false
        browserStarted = Qt.openUrlExternally(url)
        open()
    }

    padding: 16
    modal: false
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    background: Rectangle {
        color: AppColors.surface
        border.width: 1
        border.color: AppColors.primary
        radius: 2
    }

    contentItem: ColumnLayout {
        spacing: 10

        Label {
            objectName: "addressPopupText"
            Layout.maximumWidth: 480
            wrapMode: Text.Wrap
            font.pixelSize: 14
            color: AppColors.onSurface
            text: (popup.browserStarted
                   ? qsTr("The page opens in your web browser. If it does not, copy its address:")
                   : qsTr("No web browser could be started. Copy the page's address:")) + Translator.emptyString
        }

        RowLayout {
            spacing: 8
            TextField {
                id: field
                objectName: "addressPopupField"
                Layout.preferredWidth: Math.max(implicitWidth, 340)
                readOnly: true
                selectByMouse: true
                font.pixelSize: 14
                text: popup.address
            }
            AppButton {
                objectName: "addressPopupCopy"
                text: (popup.copied ? qsTr("Copied") : qsTr("Copy")) + Translator.emptyString
                onClicked: {
                    field.selectAll()
                    field.copy()
                    field.deselect()
                    popup.copied = true
                }
            }
            AppButton {
                objectName: "addressPopupClose"
                text: qsTr("Close") + Translator.emptyString
                onClicked: popup.close()
            }
        }
    }
}

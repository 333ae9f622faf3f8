import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import OperationProgress 1.0
import Translator 1.0

// A progress window with one bar: the progress of the pedal operation under way.
// A value of 1 or more lets the user close it.
DialogFrame {
    id: window

    property string message: OperationProgress.message
    property real value: OperationProgress.value
    property bool closeEnabled: false

    width: 400
    height: 140
    bodyMargins: 12
    closePolicy: closeEnabled ? Popup.CloseOnEscape : Popup.NoAutoClose

    onValueChanged: if (value >= 1) closeEnabled = true

    ProgressBlock {
        objectName: window.objectName
        width: parent.width
        message: window.message
        value: window.value
    }

    buttonItems: AppButton {
        objectName: window.objectName + "OkButton"
        text: qsTr("Ok") + Translator.emptyString
        enabled: window.closeEnabled
        onClicked: window.close()
    }
}

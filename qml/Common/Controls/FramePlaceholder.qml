import QtQuick 2.15
import QtQuick.Controls 2.15
import AppColors 1.0
import Translator 1.0

// Page of a frame whose tools are not part of this version: its name and a short note.
Item {
    id: placeholder
    property string title: ""

    Column {
        anchors.centerIn: parent
        spacing: 8
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            font.pixelSize: 24
            color: AppColors.onBackground
            text: placeholder.title
        }
        Label {
            objectName: "placeholderNote"
            anchors.horizontalCenter: parent.horizontalCenter
            font.pixelSize: 15
            color: AppColors.onBackgroundInactive
            text: qsTr("Not available in this version") + Translator.emptyString
        }
    }
}

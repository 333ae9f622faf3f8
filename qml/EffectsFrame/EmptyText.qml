import QtQuick 2.15
import QtQuick.Controls 2.15
import AppColors 1.0
import Translator 1.0

Label {
    objectName: "emptyText"
    anchors.centerIn: parent
    font.pixelSize: 24
    color: AppColors.onBackgroundInactive
    text: qsTr("No data to display, check filters") + Translator.emptyString
}

import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import AppColors 1.0

// A message above a progress bar. The bar moves without an end while the value is exactly 0
// (when allowed) and shows the completed share otherwise.
ColumnLayout {
    id: block
    property string message: ""
    property real value: 0
    property bool indeterminateAtZero: true
    property alias bar: progressBar
    spacing: 8

    Label {
        objectName: block.objectName + "Message"
        Layout.fillWidth: true
        elide: Text.ElideMiddle
        font.pixelSize: 14
        color: AppColors.onBackground
        text: block.message
    }
    ProgressBar {
        id: progressBar
        objectName: block.objectName + "Bar"
        Layout.fillWidth: true
        from: 0
        to: 1
        indeterminate: block.indeterminateAtZero && block.value === 0
        value: Math.max(0, Math.min(1, block.value))
    }
}

import QtQuick 2.15
import QtQuick.Controls 2.15
import AppSettings 1.0
import Translator 1.0

// A drop-down list bound to one setting. Its entries come from entries(), which is
// called again when the language changes; the selection is kept.
ComboBox {
    id: control

    property string settingName: ""
    // Returns the translated entry texts.
    property var entries: function () { return [] }
    // Measures the list's width: this text plus room for the arrow.
    property string widthText: "Светлая"
    property bool initialised: false
    property bool rebuilding: false
    // The user picked another entry (after creation).
    signal changedByUser(int index)
    // The list has taken its index at creation.
    signal ready(int index)

    implicitWidth: widthMeter.advanceWidth + 45
    font.pixelSize: 14

    TextMetrics {
        id: widthMeter
        font: control.font
        text: control.widthText
    }

    function rebuild() {
        var selected = currentIndex
        rebuilding = true
        model = entries()
        currentIndex = selected
        rebuilding = false
    }

    // The index shown at creation; a list may choose differently from the stored value.
    function initialIndex() {
        return AppSettings[settingName]
    }

    Component.onCompleted: {
        rebuilding = true
        model = entries()
        currentIndex = control.initialIndex()
        rebuilding = false
        initialised = true
        ready(currentIndex)
    }

    onCurrentIndexChanged: {
        if (!initialised || rebuilding || currentIndex < 0)
            return
        if (settingName !== "")
            AppSettings[settingName] = currentIndex
        changedByUser(currentIndex)
    }

    Connections {
        target: Translator
        function onTranslatorChanged() { control.rebuild() }
    }
}

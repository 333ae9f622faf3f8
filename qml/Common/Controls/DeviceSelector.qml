import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Window 2.15
import AppColors 1.0
import AppGlobalVaribles 1.0
import AppSettings 1.0
import DeviceManager 1.0

// Chooses the pedal model. Follows the device search: a pedal that connects is selected.
ComboBox {
    id: selector

    readonly property bool connected: currentValue === true

    model: DeviceManager.deviceModel
    textRole: "name"
    valueRole: "isConnected"
    font.pixelSize: 14

    // The stored model is chosen once the list is there; until then index changes are not the user's.
    property bool ready: false

    onCurrentIndexChanged: {
        if (!ready || currentIndex < 0)
            return
        AppGlobalVaribles.currentDeviceIndex = currentIndex
        AppSettings.lastSelectedDevice = currentIndex
    }
    onConnectedChanged: if (ready) AppGlobalVaribles.isDeviceConnected = connected

    Component.onCompleted: {
        currentIndex = Math.max(0, Math.min(AppSettings.lastSelectedDevice, count - 1))
        ready = true
        AppGlobalVaribles.currentDeviceIndex = currentIndex
        AppSettings.lastSelectedDevice = currentIndex
        AppGlobalVaribles.isDeviceConnected = connected
    }

    Connections {
        target: DeviceManager
        function onDeviceListChanged(deviceNumber) {
            if (deviceNumber >= 0 && deviceNumber < selector.count)
                selector.currentIndex = deviceNumber
        }
    }

    delegate: ItemDelegate {
        width: selector.width
        height: 32
        highlighted: selector.highlightedIndex === index
        text: model.name
        font.pixelSize: 14
        background: Rectangle {
            color: model.isConnected ? AppColors.primary
                                     : (highlighted ? Qt.rgba(0.5, 0.5, 0.5, 0.25) : "transparent")
        }
    }

    popup: Popup {
        objectName: "deviceSelectorPopup"
        y: selector.height
        width: selector.width
        padding: 1
        // Never taller than the window below the list's top, less a margin.
        height: Math.min(contentItem.implicitHeight + 2,
                         (selector.Window.height || 600) - selector.mapToItem(null, 0, selector.height).y - 60)
        contentItem: ListView {
            clip: true
            implicitHeight: contentHeight
            model: selector.popup.visible ? selector.delegateModel : null
            currentIndex: selector.highlightedIndex
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {
                policy: parent.contentHeight > parent.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            }
        }
        background: Rectangle {
            color: AppColors.surface
            border.width: 1
            border.color: AppColors.secondary
        }
    }
}

import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Controls.Universal 2.15
import QtQuick.Window 2.15
import AppColors 1.0
import AppGlobalVaribles 1.0
import AppSettings 1.0
import "../WindowGeometry.js" as WindowGeometry

// The program's window with the platform's own frame. It opens where it was left
// and keeps its normal geometry in the settings, also while maximised.
ApplicationWindow {
    id: mainWindow
    objectName: "mainWindow"

    enum State { Normal, Maximazed, LeftHalfed, RightHalfed }

    // The available desktop; a property so that the opening rules can be tried on any size.
    property int desktopWidth: Screen.desktopAvailableWidth
    property int desktopHeight: Screen.desktopAvailableHeight

    // Stored geometry (screen pixels) before the latest change, put back when the window is maximised.
    property var previousGeometry: ({ x: -1, y: -1, width: -1, height: -1 })
    property bool geometryApplied: false

    minimumWidth: Math.round(desktopWidth / 2)
    minimumHeight: Math.round(desktopHeight / 2)
    title: AppGlobalVaribles.appName + " " + (AppGlobalVaribles.appVersionLabel === ""
                                              ? AppGlobalVaribles.appVersionShort
                                              : AppGlobalVaribles.appVersionLong)
    color: AppColors.background
    background: Rectangle { color: AppColors.background }

    Universal.theme: AppColors.theme
    Universal.accent: AppColors.primary
    Universal.background: AppColors.background
    Universal.foreground: AppColors.onBackground

    // Screen pixels per window pixel: the store keeps screen pixels (see WindowGeometry.js).
    readonly property real pixelRatio: Screen.devicePixelRatio > 0 ? Screen.devicePixelRatio : 1
    function toStored(value) { return WindowGeometry.toStored(value, pixelRatio) }
    function fromStored(value) { return WindowGeometry.fromStored(value, pixelRatio) }

    function applyStoredGeometry() {
        var g = WindowGeometry.initial({ x: fromStored(AppSettings.windowX), y: fromStored(AppSettings.windowY),
                                         width: fromStored(AppSettings.windowWidth),
                                         height: fromStored(AppSettings.windowHeight),
                                         state: AppSettings.windowState },
                                       { width: desktopWidth, height: desktopHeight },
                                       { width: minimumWidth, height: minimumHeight },
                                       { width: maximumWidth, height: maximumHeight })
        x = g.x
        y = g.y
        width = g.width
        height = g.height
        AppSettings.windowX = toStored(g.x)
        AppSettings.windowY = toStored(g.y)
        AppSettings.windowWidth = toStored(g.width)
        AppSettings.windowHeight = toStored(g.height)
        AppSettings.windowState = g.state
        previousGeometry = { x: AppSettings.windowX, y: AppSettings.windowY,
                             width: AppSettings.windowWidth, height: AppSettings.windowHeight }
        geometryApplied = true
        wasEnlarged = g.state === WindowGeometry.stateMaximised
        if (wasEnlarged) {
            showMaximized()
        } else {
            showNormal()
            // Some platforms (the offscreen one among them) take a geometry set before the
            // window exists as their own pixels: set once more now that it exists.
            if (x !== g.x || y !== g.y || width !== g.width || height !== g.height) {
                x = g.x
                y = g.y
                width = g.width
                height = g.height
            }
        }
    }

    readonly property var geometryKeys: ({ windowX: "x", windowY: "y", windowWidth: "width", windowHeight: "height" })
    // Keys stored by the latest change and when, to undo a maximised geometry that
    // the windowing system reported before the state itself.
    property var lastStoredKeys: []
    property double lastStoreTime: 0

    // Geometry changes are stored once the window has settled, and only for a normal window:
    // the store keeps the normal geometry of a maximised or full-screen window.
    function storeGeometry() {
        if (!geometryApplied || visibility !== Window.Windowed)
            return
        var changed = []
        var previous = previousGeometry
        for (var key in geometryKeys) {
            var value = toStored(mainWindow[geometryKeys[key]])
            if (AppSettings[key] !== value) {
                previous[geometryKeys[key]] = AppSettings[key]
                AppSettings[key] = value
                changed.push(key)
            }
        }
        previousGeometry = previous
        if (changed.length > 0) {
            lastStoredKeys = changed
            lastStoreTime = Date.now()
        }
    }

    onXChanged: Qt.callLater(storeGeometry)
    onYChanged: Qt.callLater(storeGeometry)
    onWidthChanged: Qt.callLater(storeGeometry)
    onHeightChanged: Qt.callLater(storeGeometry)
    onVisibilityChanged: {
        if (!geometryApplied || !visible)
            return
        var state = WindowGeometry.stateOf(visibility, Window)
        AppSettings.windowState = state
        if (state === WindowGeometry.stateMaximised && Date.now() - lastStoreTime < 300) {
            for (var i = 0; i < lastStoredKeys.length; ++i) {
                var key = lastStoredKeys[i]
                if (AppSettings[key] === toStored(mainWindow[geometryKeys[key]]))
                    AppSettings[key] = previousGeometry[geometryKeys[key]]
            }
            lastStoredKeys = []
        }
        // Back from maximised or full screen: the normal geometry is the stored one.
        if (state === WindowGeometry.stateNormal && wasEnlarged)
            Qt.callLater(restoreNormalGeometry)
        wasEnlarged = state === WindowGeometry.stateMaximised || state === WindowGeometry.stateFullScreen
    }

    property bool wasEnlarged: false

    function restoreNormalGeometry() {
        if (visibility !== Window.Windowed)
            return
        x = fromStored(AppSettings.windowX)
        y = fromStored(AppSettings.windowY)
        width = fromStored(AppSettings.windowWidth)
        height = fromStored(AppSettings.windowHeight)
    }

    Component.onCompleted: applyStoredGeometry()
}

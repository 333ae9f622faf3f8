import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import AppMainWindow 1.0
import AppDialog 1.0
import AppGlobalVaribles 1.0
import AppSettings 1.0
import OperationProgress 1.0
import UpdateProgramWindow 1.0
import Translator 1.0
import "Common/Controls"
import "Common/Links.js" as Links
import "SettingsFrame"

AppMainWindow {
    id: appMainWindow

    property int currentFrame: 0
    readonly property Item effectsFrame: effectsFrameSlot.item
    property string activeFrameName: sideToolBar.frameName(0)
    // The platform, which decides how a newer version is installed; a test may set another.
    property string os: AppGlobalVaribles.os

    header: TopToolBar {
        id: topToolBar
        frameName: appMainWindow.activeFrameName
        frameToolBarShown: appMainWindow.currentFrame === 0 || appMainWindow.currentFrame === 2
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        SideToolBar {
            id: sideToolBar
            Layout.fillHeight: true
            currentFrame: appMainWindow.currentFrame
            onFrameSelected: {
                appMainWindow.currentFrame = index
                appMainWindow.activeFrameName = name
            }
            onAboutSelected: if (aboutFrame.item) aboutFrame.item.forgetCheck()
            onUpdateRequested: appMainWindow.updateProgram()
        }

        StackLayout {
            id: frameStack
            objectName: "frameStack"
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: appMainWindow.currentFrame
            visible: !AppGlobalVaribles.isFatalError

            // Shown first, so made with the window; named by its file all the same, so that its
            // types are read while the rest of the window is made.
            FrameSlot {
                id: effectsFrameSlot
                frame: 0
                source: "EffectsFrame/EffectsFrame.qml"
                onLoaded: {
                    item.toolBarParent = topToolBar.toolBarSlot
                    item.toolBarVisible = Qt.binding(function () { return appMainWindow.currentFrame === 0 })
                }
            }
            FrameSlot {
                frame: 1
                source: "FirmwareFrame/FirmwareFrame.qml"
            }
            FrameSlot {
                frame: 2
                source: "ExperimentalFrame/ExperimentalFrame.qml"
                onLoaded: {
                    item.toolBarParent = topToolBar.toolBarSlot
                    item.toolBarVisible = Qt.binding(function () { return appMainWindow.currentFrame === 2 })
                }
            }
            FrameSlot {
                frame: 3
                source: "CustomEffectsFrame/CustomEffectsFrame.qml"
            }
            FrameSlot {
                frame: 4
                source: "SettingsFrame/SettingsFrame.qml"
            }
            FrameSlot {
                id: aboutFrame
                frame: 5
                source: "AboutFrame/AboutFrame.qml"
            }
        }
    }

    Connections {
        target: aboutFrame.item
        function onUpdateRequested() { appMainWindow.updateProgram() }
    }

    // A frame that is made the first time it is shown and kept from then on: the window
    // shows sooner and holds less while the user has not opened it. Named by its file, so
    // that even its type is read only then.
    component FrameSlot: Loader {
        property int frame
        readonly property bool current: appMainWindow.currentFrame === frame
        active: false
        onCurrentChanged: if (current) active = true
        Component.onCompleted: if (current) active = true
    }

    DialogRequest { id: startupDialog }

    // The stored language and options take effect before the frames finish their start
    // (objects declared later complete first); the settings frame is made when first shown.
    StoredOptions {
        Component.onCompleted: apply()
    }

    function showFatalError() {
        startupDialog.show(AppDialog.Icon.Error, AppDialog.Button.Ok, "",
                           AppGlobalVaribles.fatalErrorText, function () { Qt.quit() })
        AppDialog.titleText = Qt.binding(function () { return qsTr("Fatal error") + Translator.emptyString })
    }

    // Failures of reopening the last effect lists, one dialog after the other.
    function showStartupListErrors() {
        var gen1 = AppGlobalVaribles.startupOpenFileGen1Error
        var gen2 = AppGlobalVaribles.startupOpenFileGen2Error
        if (gen1 && gen2) {
            AppSettings.lastUsedEffectListFileGen1 = ""
            AppSettings.lastUsedEffectListFileGen2 = ""
            startupDialog.error(AppGlobalVaribles.startupOpenFileGen1Text, function () {
                AppGlobalVaribles.startupOpenFileGen1Error = false
                if (AppGlobalVaribles.startupOpenFileGen2Error) {
                    startupDialog.error(AppGlobalVaribles.startupOpenFileGen2Text)
                    AppGlobalVaribles.startupOpenFileGen2Error = false
                }
            })
        } else if (gen1) {
            AppSettings.lastUsedEffectListFileGen1 = ""
            AppGlobalVaribles.startupOpenFileGen1Error = false
            startupDialog.error(AppGlobalVaribles.startupOpenFileGen1Text)
        } else if (gen2) {
            AppSettings.lastUsedEffectListFileGen2 = ""
            AppGlobalVaribles.startupOpenFileGen2Error = false
            startupDialog.error(AppGlobalVaribles.startupOpenFileGen2Text)
        }
    }

    function showStartupMessages() {
        if (AppGlobalVaribles.isFatalError)
            showFatalError()
        else
            showStartupListErrors()
    }

    Connections {
        target: AppGlobalVaribles
        function onIsFatalErrorChanged() {
            if (AppGlobalVaribles.isFatalError)
                appMainWindow.showFatalError()
        }
    }

    // Installing a newer version: unsaved lists first, then the platform's way: the program
    // downloads the installer on Windows, elsewhere the download page opens in the browser.
    function updateProgram() {
        effectsFrame.checkerSave.run(qsTr("Save the effect list before updating the program?") + Translator.emptyString, function () {
            if (appMainWindow.os === "Windows")
                UpdateProgramWindow.open()
            else
                Qt.openUrlExternally(Links.downloadPage(AppGlobalVaribles.translatorName))
        })
    }

    // The lists are checked for unsaved changes before the program ends.
    onClosing: {
        close.accepted = false
        // Never in the middle of a talk with the pedal (from any frame): its window says what is going on.
        if (OperationProgress.running || effectsFrame.operations.running)
            return
        effectsFrame.checkerSave.run(qsTr("Save the effect list before exiting?") + Translator.emptyString, function () { Qt.quit() })
    }

    // After every frame has finished its own start (the effect lists are reopened by then).
    Component.onCompleted: {
        Qt.callLater(showStartupMessages)
    }
}

import QtQuick 2.15
import QtQuick.Window 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import AppGlobalVaribles 1.0
import AppSettings 1.0
import DeviceManager 1.0
import DrumManager 1.0
import FirstFrame 1.0
import SharedWindowHost 1.0
import EffectManager 1.0
import ThreadManager 1.0
import WriteChecks 1.0
import Translator 1.0
import "../Common/Controls"

// The main screen: filters, the effect library for the selected model in one of three
// views, and the effect-list files. Its tool bar lives in the main window's top bar.
Item {
    id: frame
    objectName: "effectsFrame"

    // Where the frame's tool bar goes, and whether it shows.
    property Item toolBarParent: null
    property bool toolBarVisible: false

    property alias files: listFiles
    property alias checkerSave: checker

    readonly property bool normalMode: AppGlobalVaribles.isNormalMode
    readonly property bool grouped: AppSettings.effectsView !== AppSettings.Table
                                    && AppSettings.effectsView !== AppSettings.Flow
    // The library on screen: generation 1, or 2 (also before a model with a generation is chosen).
    readonly property int shownGeneration: AppGlobalVaribles.currentEffectGeneration === 1 ? 1 : 2
    readonly property var effectModel: EffectManager.effectModel
    // Keys act only while the frame is on screen and no window is open above it.
    // (Asked of the host: reading the windows' own states would make them all at start.)
    readonly property bool shortcutsEnabled: toolBarVisible && !SharedWindowHost.workWindowOpen
                                             && !(keptFilesDialog.made && keptFilesDialog.made.visible)

    // The selection against the pedal: memory fill, file count, and what stops a write.
    WriteChecks {
        id: writeChecks
        connected: AppGlobalVaribles.isDeviceConnected
        normalMode: frame.normalMode
        checkedEffects: frame.effectModel.checkedEffectsCount
        dependencyFiles: frame.effectModel.dependenciesFilesCount
        otherFilesOnPedal: frame.effectModel.otherFilesInFsCountOnline
        metadataFiles: DeviceManager.currentDeviceMetadataFilesCount
        writeDrums: AppGlobalVaribles.writeDrums
        drumsetFiles: DrumManager.drumsetFileCount(DeviceManager.currentDeviceDrumsetName)
        maxFiles: DeviceManager.currentDeviceMaxFilesInFs
        checkedPages: frame.effectModel.checkedEffectsPageSize
        checkedPagesOnline: frame.effectModel.checkedEffectsPageSizeOnline
        effectPages: DeviceManager.currentFsPageSize
        effectPagesOnline: DeviceManager.currentFsPageSizeOnline
        uploads: frame.effectModel.forUploadEffectsCountOnline
        deletions: frame.effectModel.forDeleteEffectsCountOnline
        updates: frame.effectModel.forUpdateEffectsCountOnline
        listRewriteNeeded: frame.effectModel.effectListRewriteNeeded
        importFailed: ThreadManager.importOutcome === ThreadManager.ImportFailed
    }
    property alias writeChecks: writeChecks
    readonly property real memoryFill: writeChecks.memoryFill
    readonly property bool memoryExceeded: writeChecks.memoryExceeded
    readonly property int fileCount: writeChecks.fileCount
    readonly property bool fileLimitExceeded: writeChecks.fileLimitExceeded

    // Import and write buttons of the tool bar.
    property bool operationsAvailable: true
    property Component operationButtons: Component {
        Row {
            spacing: 2
            PedalToolButton {
                objectName: "importButtonSlot"
                iconSource: "qrc:/icons/import_24.png"
                busy: operations.running
                unavailableReason: operations.importUnavailableReason
                tip: qsTr("Import list of installed effects from device (%1)").arg("Ctrl+R") + Translator.emptyString
                onClicked: operations.importEffects()
            }
            PedalToolButton {
                objectName: "writeButtonSlot"
                iconSource: "qrc:/icons/write_24.png"
                busy: operations.running
                unavailableReason: operations.writeUnavailableReason
                tip: qsTr("Write effects to device (%1)").arg("Ctrl+W") + Translator.emptyString
                onClicked: operations.writeEffects()
            }
            PedalFilesButtons { operations: frame.operations; window: frame.files.window }
            UndoLastWriteButton { operations: frame.operations }
        }
    }
    DeviceOperations {
        id: operations
        frame: frame
        files: listFiles
        keptFilesDialog: keptFilesDialog
        checks: writeChecks
    }
    MadeWhenUsed { id: keptFilesDialog; objectName: "keptFilesDialogHolder"; owner: frame; component: KeptFilesDialog {} }
    property alias operations: operations
    Shortcut {
        sequence: "Ctrl+R"
        enabled: frame.shortcutsEnabled && operations.importUnavailableReason === "" && !operations.running
        onActivated: operations.importEffects()
    }
    Shortcut {
        sequence: "Ctrl+W"
        enabled: frame.shortcutsEnabled && operations.writeUnavailableReason === "" && !operations.running
        onActivated: operations.writeEffects()
    }

    // The views of the library are made right after the window's first frame: the window
    // shows sooner, saying meanwhile that the library is on its way. Its counters are right
    // from the start; the filter column's headings too, its switches come with the views.
    FirstFrame {
        id: firstFrame
        window: frame.Window.window
    }
    readonly property bool libraryShown: firstFrame.drawn

    // Number of effects that pass the filters, for the empty-state text.
    property int visibleEffects: 0
    function countVisible() {
        var proxy = EffectManager.effectFiltredByDeviceAndTypeProxyModel
        visibleEffects = proxy ? proxy.rowCount() : 0
    }
    Connections {
        target: EffectManager.effectFiltredByDeviceAndTypeProxyModel
        function onRowsInserted() { frame.countVisible() }
        function onRowsRemoved() { frame.countVisible() }
        function onModelReset() { frame.countVisible() }
        function onLayoutChanged() { frame.countVisible() }
    }

    ListFiles { id: listFiles; window: frame.Window.window }
    CheckerSave { id: checker; files: listFiles }

    // Tool bar actions.
    function newList() {
        var gen = listFiles.currentGeneration()
        if (AppGlobalVaribles.currentEffectListEdited)
            listFiles.saveRequest(function () { listFiles.clear(gen) })
        else
            listFiles.clear(gen)
    }

    function openList() {
        var gen = listFiles.currentGeneration()
        var ask = function () {
            listFiles.dialogs().askOpen(listFiles.folderOf(gen), function (url) { listFiles.read(url, gen) })
        }
        if (AppGlobalVaribles.currentEffectListEdited)
            listFiles.saveRequest(ask)
        else
            ask()
    }

    function saveList() {
        if (!AppGlobalVaribles.currentEffectListEdited)
            return
        listFiles.saveOrAsk(listFiles.currentGeneration(), function () {})
    }

    function saveListAs() {
        listFiles.saveAs(listFiles.currentGeneration(), function () {})
    }

    // Edited-flag bookkeeping: the user's edits; an import's own changes are judged when it ends.
    Connections {
        target: EffectManager.effectModel
        function onDataChanged(topLeft, bottomRight, roles) {
            if (!operations.importRunning && EffectManager.isCkeckedOrLockedRoles(roles))
                listFiles.markEdited()
        }
    }
    Connections {
        target: EffectManager.filterTypeModel
        function onDataChanged() { listFiles.markEdited() }
    }
    Connections {
        target: EffectManager.filterDeviceModel
        function onDataChanged() { listFiles.markEdited() }
    }
    Connections {
        target: EffectManager
        function onEffectModelChanged() {
            listFiles.updateMirror()
            frame.countVisible()
        }
    }
    Connections {
        target: AppGlobalVaribles
        // A new generation swaps the library, which recounts by itself; recounting the
        // outgoing library for a model it does not serve would only redraw its cards.
        function onCurrentDeviceIndexChanged() {
            if (DeviceManager.currentDeviceEffectGeneration === AppGlobalVaribles.currentEffectGeneration)
                EffectManager.recountCheckedEffectsPageSize()
        }
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        FilterColumn {
            Layout.fillHeight: true
            Layout.preferredWidth: 220
            shortcutsEnabled: frame.shortcutsEnabled
            switchesMade: frame.libraryShown
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            Item {
                id: viewArea
                objectName: "viewArea"
                Layout.fillWidth: true
                Layout.fillHeight: true

                Loader {
                    id: viewLoader
                    anchors.fill: parent
                    anchors.margins: 6
                    active: !frame.grouped && frame.libraryShown
                    // Named by their files, so that even the views' types are read only when made.
                    source: AppSettings.effectsView === AppSettings.Table ? "EffectsTable.qml" : "FlowView.qml"
                    onLoaded: {
                        if (item.hoverAllowed !== undefined)
                            item.hoverAllowed = Qt.binding(function () { return frame.shortcutsEnabled })
                        if (item.visibleEffects !== undefined)
                            item.visibleEffects = Qt.binding(function () { return frame.visibleEffects })
                    }
                }

                // The grouped view is built once per effect generation and kept while it is the
                // chosen view: a change of pedal model between generations then shows the other
                // generation's view instead of building its hundreds of cards again.
                Repeater {
                    model: [1, 2]
                    delegate: Loader {
                        id: slot
                        readonly property int generation: modelData
                        readonly property bool current: frame.grouped && frame.shownGeneration === generation
                                                        && frame.libraryShown
                        // Kept once shown for a chosen pedal model: the view built at start,
                        // before the stored model is chosen, goes if that model is of the other
                        // generation.
                        readonly property bool chosen: current && AppGlobalVaribles.currentEffectGeneration !== 0
                        property bool kept: false
                        anchors.fill: parent
                        anchors.margins: 6
                        visible: current
                        active: current || (frame.grouped && kept)
                        onLoaded: {
                            item.current = Qt.binding(function () { return slot.current })
                            item.visibleEffects = Qt.binding(function () { return frame.visibleEffects })
                            item.hoverAllowed = Qt.binding(function () { return frame.shortcutsEnabled })
                            kept = chosen
                        }
                        onChosenChanged: if (chosen && item) kept = true
                        onActiveChanged: if (!active) kept = false
                        // Named by its file (the view's and the cards' types are read only when
                        // first made); the generation is given before the view picks its models.
                        Component.onCompleted: setSource("GroupedView.qml", {
                                                             generation: slot.generation,
                                                             current: slot.current,
                                                             visibleEffects: frame.visibleEffects,
                                                             hoverAllowed: frame.shortcutsEnabled
                                                         })
                    }
                }

                EmptyText {
                    objectName: "libraryLoadingText"
                    visible: !frame.libraryShown
                    text: qsTr("Loading the library…") + Translator.emptyString
                }

                // Ctrl and the wheel change the scale of the view.
                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: Qt.NoButton
                    onWheel: {
                        if (wheel.modifiers & Qt.ControlModifier) {
                            bottomBar.viewControls.zoom(wheel.angleDelta.y > 0 ? 0.1 : -0.1)
                            wheel.accepted = true
                        } else {
                            wheel.accepted = false
                        }
                    }
                }
            }

            BottomBar {
                id: bottomBar
                checks: writeChecks
                Layout.fillWidth: true
                Layout.preferredHeight: implicitHeight
                viewControls.shortcutsEnabled: frame.shortcutsEnabled
            }
        }
    }


    EffectsToolBar {
        parent: frame.toolBarParent
        anchors.fill: parent
        visible: frame.toolBarVisible
        frame: frame
    }

    Component.onCompleted: {
        countVisible()
        listFiles.reopenAtStart()
    }
}

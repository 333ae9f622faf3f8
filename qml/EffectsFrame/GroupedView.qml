import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Window 2.15
import AppColors 1.0
import AppGlobalVaribles 1.0
import AppSettings 1.0
import EffectManager 1.0
import Translator 1.0
import "../Common/Controls"

// The visible effects of one effect generation in one section per effect type.
ListView {
    id: view
    // Only the view on screen carries names, so a search by name finds what the user sees.
    objectName: current ? "groupedView" : ""

    // The generation shown, and whether it is the current one (the view is on screen).
    property int generation: 2
    property bool current: true

    property real scale_: AppSettings.effectGroupScale
    // Cards light up under the pointer only while no window is open above the view.
    property bool hoverAllowed: true
    readonly property real spacing_: 12
    readonly property real minCellWidth: 90 + 128 * scale_
    readonly property real cellHeight: 40 + 96 * scale_
    readonly property int columns: Math.max(1, Math.floor((width - 10 + spacing_) / (minCellWidth + spacing_)))
    readonly property real cellWidth: Math.floor((width - 10 - (columns - 1) * spacing_) / columns)
    // Sections with at least one visible effect.
    property int shownSections: 0

    clip: true
    model: EffectManager.filterFilteredByTypeModelOf(generation)
    readonly property var groupModels: EffectManager.effectFilteredByTypeModelsOf(generation)
    boundsBehavior: Flickable.StopAtBounds
    cacheBuffer: 800
    ScrollBar.vertical: ScrollBar {
        width: 10
        policy: ScrollBar.AlwaysOn
    }

    component GroupButton: CardButton {
        property alias iconSource: glyph.source
        property string tip
        implicitWidth: 26
        implicitHeight: 26
        padding: 5
        contentItem: TintedIcon { id: glyph; color: AppColors.onSurface }
        ToolTip.visible: hovered
        ToolTip.text: tip
        ToolTip.delay: AppGlobalVaribles.toolTipDelay
        ToolTip.timeout: AppGlobalVaribles.toolTipTimeout
    }

    // Cards are made when their row comes near the part of the list on screen, not when their
    // section is made: a section may be taller than the window. Rows on screen are made at once,
    // the next row above and below in the background, the rest when scrolled to. Nothing ahead
    // until the view's first frame is drawn.
    property real madeAhead: 0
    Connections {
        target: view.Window.window
        enabled: view.madeAhead === 0
        function onAfterAnimating() {
            view.madeAhead = Qt.binding(function () { return view.cellHeight + view.spacing_ })
        }
    }

    delegate: Column {
        id: section
        readonly property int groupNumber: model.number
        readonly property var groupModel: view.groupModels[groupNumber]
        readonly property int effectCount: cards.count
        // The list makes a section at the top and moves it into place afterwards; its cards
        // follow its place only from then on (the first section is in place when made).
        // A section truly at the top (under empty ones) is not moved: it counts as placed a
        // moment later (called by method, so not at all if the section is gone by then).
        property bool placed: index === 0
        function place() { placed = true }
        onYChanged: placed = true
        Component.onCompleted: if (!placed) Qt.callLater(section.place)
        objectName: view.current ? "group_" + model.name : ""
        width: view.width - 10
        visible: effectCount > 0
        // Not "visible ? ...": that is false for every section while the view is off screen,
        // and the list would then take all sections (and all their cards) for on screen.
        height: effectCount > 0 ? implicitHeight : 0
        spacing: 8
        bottomPadding: 12

        Rectangle {
            id: heading
            width: parent.width
            height: 34
            color: AppColors.surface
            Row {
                anchors.left: parent.left
                anchors.leftMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                GroupButton {
                    objectName: "selectGroupButton"
                    iconSource: "qrc:/icons/select_all_16.png"
                    tip: qsTr("Select all effects in group") + Translator.emptyString
                    onClicked: EffectManager.selectAllVisibleEffectsInGroup(section.groupNumber)
                }
                GroupButton {
                    objectName: "unselectGroupButton"
                    iconSource: "qrc:/icons/unselect_all_16.png"
                    tip: qsTr("Unselect all effects in group") + Translator.emptyString
                    onClicked: EffectManager.unselectAllVisibleEffectsInGroup(section.groupNumber)
                }
                GroupButton {
                    objectName: "lockGroupButton"
                    iconSource: "qrc:/icons/lock_20.png"
                    tip: qsTr("Lock all effects in group") + Translator.emptyString
                    onClicked: EffectManager.lockAllVisibleEffectsInGroup(section.groupNumber)
                }
                GroupButton {
                    objectName: "unlockGroupButton"
                    iconSource: "qrc:/icons/unlock_20.png"
                    tip: qsTr("Unlock all effects in group") + Translator.emptyString
                    onClicked: EffectManager.unlockAllVisibleEffectsInGroup(section.groupNumber)
                }
                Label {
                    objectName: "groupTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    leftPadding: 8
                    font.pixelSize: Math.max(Math.min(21, 13 * view.scale_), 14)
                    font.weight: Font.DemiBold
                    color: AppColors.onSurface
                    text: EffectManager.shownFilterName(model.name) + Translator.emptyString
                }
            }
        }

        Grid {
            columns: view.columns
            spacing: view.spacing_
            Repeater {
                id: cards
                model: section.groupModel
                delegate: Item {
                    id: cell
                    // Whether the cell's row lies on screen or up to MARGIN from it. Computed in one
                    // go from the places of the section and the list: a derived value may be read
                    // stale while they change.
                    function within(margin) {
                        var top = section.y + heading.height + section.spacing
                                  + Math.floor(index / view.columns) * (view.cellHeight + view.spacing_)
                        return section.placed && top + view.cellHeight > view.contentY - margin
                               && top < view.contentY + view.height + margin
                    }
                    readonly property bool onScreen: within(0)
                    readonly property bool near: within(view.madeAhead)
                    // Once made or shown, a card and its picture stay.
                    property bool made: false
                    property bool shown: false
                    onNearChanged: if (near) made = true
                    onOnScreenChanged: if (onScreen) shown = true
                    Component.onCompleted: {
                        made = near
                        shown = onScreen
                    }
                    width: view.cellWidth
                    height: view.cellHeight

                    Loader {
                        anchors.fill: parent
                        active: cell.made
                        // The cards on screen come with the frame; the others in the background.
                        asynchronous: !cell.onScreen
                        sourceComponent: EffectCard {
                            named: view.current
                            effect: model
                            scale_: view.scale_
                            pictureShown: cell.shown
                            hoverAllowed: view.hoverAllowed
                        }
                    }
                }
            }
        }
    }

    // Number of visible effects, kept by the frame.
    property int visibleEffects: 0
    EmptyText { visible: view.visibleEffects === 0 }
}

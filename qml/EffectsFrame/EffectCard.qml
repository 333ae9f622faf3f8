import QtQuick 2.15
import QtQuick.Controls 2.15
import AppColors 1.0
import AppGlobalVaribles 1.0
import EffectProperty 1.0
import Translator 1.0
import "EffectLogic.js" as Logic
import "../Common/Controls"

// One effect as a card: icon, name, pending action, lock and properties buttons, and the
// version and size of the file. A click selects or unselects it.
Rectangle {
    id: card

    // The delegate's model object (the effect's roles) and the card scale.
    property var effect
    property real scale_: 1
    // A card of a view kept off screen carries no name (see GroupedView).
    property bool named: true
    // The picture is read when the card is first shown (a view may make cards ahead).
    property bool pictureShown: true
    property bool normalMode: AppGlobalVaribles.isNormalMode
    readonly property var settings: ({ checkNewer: AppGlobalVaribles.checkForNewerVersionOfEffects,
                                       checkSmaller: AppGlobalVaribles.checkForSmallerSizeEffects })
    // Off while a window is open above the view, so that a card the window covered does not
    // keep its lit border after the window closes; the next pointer move lights it again.
    property bool hoverAllowed: true
    readonly property bool highlighted: hoverAllowed && (cardArea.containsMouse || lockButton.hovered
                                                         || propertiesButton.hovered || versionButton.hovered
                                                         || sizeButton.hovered)
    readonly property bool selectedAndAvailable: effect.checked && effect.available
    // The pending action's icon (installed, upload, update, delete), empty for none. The badge
    // shows by this value, not by its own source, which a freshly made card reports too late.
    readonly property string badgeSource: Logic.badge(effect, normalMode)
    // The file name takes its own line above the picture, which then fits below it.
    readonly property bool fileNameShown: AppGlobalVaribles.isDebug || !effect.isFromResource

    objectName: named ? "effectCard_" + effect.name : ""
    color: AppColors.surface
    radius: 4
    border.width: highlighted ? 2 : 1
    border.color: highlighted ? AppColors.primary : Qt.rgba(0.5, 0.5, 0.5, 0.3)

    MouseArea {
        id: cardArea
        objectName: "cardArea"
        anchors.fill: parent
        hoverEnabled: card.hoverAllowed
        onClicked: Logic.toggleChecked(card.effect)
    }

    Column {
        id: body
        anchors.top: parent.top
        anchors.topMargin: card.fileNameShown ? fileName.height + 2 : 0
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 0

        Item {
            objectName: "effectPicture"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 128 * card.scale_
            // What the name and the values leave (the picture keeps its proportions inside).
            height: Math.max(0, Math.min(96 * card.scale_, card.height - body.anchors.topMargin - nameLabel.height
                                                            - valueRow.height - 2))
            TintedIcon {
                id: icon
                objectName: "effectIcon"
                anchors.fill: parent
                source: card.pictureShown ? Logic.iconSource(card.effect) : ""
                // Read at the height it has at scale 1. Given both sides, Qt scales a picture until
                // it covers both, so a narrow one was read 128 wide and half as high again as shown.
                sourceSize.height: 96
                // Decoded off the interface thread: the view is built and drawn without waiting.
                asynchronous: true
                color: card.selectedAndAvailable ? AppColors.onSurface : AppColors.onSurfaceInactive
            }
            Image {
                objectName: "unavailableMark"
                anchors.fill: parent
                visible: !card.effect.available
                source: visible ? "qrc:/icons/unavailable_96.png" : ""
                fillMode: Image.PreserveAspectFit
            }
        }
        Text {
            id: nameLabel
            objectName: "effectName"
            anchors.horizontalCenter: parent.horizontalCenter
            width: card.width - 8
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            font.pixelSize: Math.max(Math.min(20, 12 * card.scale_), 13)
            color: card.selectedAndAvailable ? AppColors.onSurface : AppColors.onSurfaceInactive
            text: card.effect.name
        }
        Row {
            id: valueRow
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8
            ValueButton {
                id: versionButton
                objectName: "versionButton"
                pending: Logic.versionPending(card.effect, card.settings)
                skipped: card.effect.skipVersionUpdate
                text: Logic.versionText(card.effect, card.normalMode, card.settings)
                ToolTip.text: (pending ? qsTr("Version: %1, available version: %2").arg(card.effect.versionInDevice)
                                                                                 .arg(card.effect.currentEffectFileVersion)
                                       : qsTr("Version: %1").arg(text)) + Translator.emptyString
                onClicked: Logic.clickVersion(card.effect, card.settings)
            }
            ValueButton {
                id: sizeButton
                objectName: "sizeButton"
                pending: Logic.sizePending(card.effect, card.settings)
                skipped: card.effect.skipSmallSizeUpdate
                readonly property var pages: Logic.pageSizeText(card.effect, card.normalMode, card.settings)
                text: "S: " + pages
                ToolTip.text: (pending ? qsTr("Page size: %1, available: %2").arg(card.effect.pageSizeInDevice)
                                                                             .arg(card.effect.currentEffectFilePageSize)
                                       : qsTr("Page size: %1").arg(pages)) + Translator.emptyString
                onClicked: Logic.clickPageSize(card.effect, card.settings)
            }
        }
    }

    Text {
        id: fileName
        objectName: "effectFileName"
        anchors.top: parent.top
        anchors.topMargin: 2
        anchors.horizontalCenter: parent.horizontalCenter
        width: card.width - 64
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideMiddle
        visible: card.fileNameShown
        font.pixelSize: 10
        color: AppColors.onSurfaceInactive
        text: card.effect.currentEffectFileName
    }

    // Pending action, bottom left.
    TintedIcon {
        objectName: "actionBadge"
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: 6
        width: 20
        height: 20
        visible: card.badgeSource !== ""
        source: card.badgeSource
        color: card.effect.action === Logic.DeleteAction && card.normalMode ? AppColors.error : AppColors.primary
    }

    component CornerButton: CardButton {
        property alias iconSource: glyph.source
        property color iconColor: AppColors.onSurface
        width: 28
        height: 28
        padding: 4
        hoverEnabled: card.hoverAllowed
        focusPolicy: Qt.NoFocus
        contentItem: TintedIcon {
            id: glyph
            color: parent.enabled ? parent.iconColor : AppColors.onSurfaceInactive
        }
    }

    CornerButton {
        id: lockButton
        objectName: "lockButton"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.margins: 2
        enabled: card.effect.available
        iconSource: card.effect.locked ? "qrc:/icons/lock_20.png" : "qrc:/icons/unlock_20.png"
        iconColor: card.effect.locked ? AppColors.primary : AppColors.onSurfaceInactive
        onClicked: Logic.toggleLocked(card.effect)
    }

    CornerButton {
        id: propertiesButton
        objectName: "propertiesButton"
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 2
        iconSource: "qrc:/icons/properties_20.png"
        iconColor: AppColors.onSurfaceInactive
        onClicked: {
            EffectProperty.name = card.effect.name
            EffectProperty.type = card.effect.type
            EffectProperty.from = Logic.modelList(card.effect.devicesContain)
            EffectProperty.description = card.effect.description
            EffectProperty.descriptionVisible = true
            var p = propertiesButton.mapToItem(EffectProperty.parent, propertiesButton.width / 2, propertiesButton.height / 2)
            EffectProperty.showAt(p.x, p.y)
        }
    }

    component ValueButton: CardButton {
        property bool pending: false
        property bool skipped: false
        // As wide as a tool button of the style at least, so the two values keep their places.
        implicitWidth: Math.max(68, implicitContentWidth + leftPadding + rightPadding)
        height: 22
        padding: 2
        hoverEnabled: card.hoverAllowed
        focusPolicy: Qt.NoFocus
        font.pixelSize: 12
        contentItem: Text {
            text: parent.text
            font.pixelSize: 12
            font.strikeout: parent.pending && parent.skipped
            color: parent.pending ? AppColors.primary : AppColors.onSurface
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        ToolTip.visible: card.normalMode && hovered
        ToolTip.delay: AppGlobalVaribles.toolTipDelay
        ToolTip.timeout: AppGlobalVaribles.toolTipTimeout
    }
}

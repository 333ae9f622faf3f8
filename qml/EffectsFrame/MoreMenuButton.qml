import QtQuick 2.15
import QtQuick.Controls 2.15
import Translator 1.0

// The tool bar's "More" button: a menu of the pedal tasks used now and then, so that the tool
// bar keeps to the width of the smallest window. Each entry is a component of its own, declared
// inside this button; an entry with an "ownerMenu" property is given the menu, to close it
// before its task starts.
ToolBarButton {
    id: more

    default property alias entries: moreMenu.contentData

    icon.source: "qrc:/icons/more_24.png"
    tip: qsTr("More pedal tasks") + Translator.emptyString
    onClicked: moreMenu.visible ? moreMenu.close() : moreMenu.open()

    property Menu menu: Menu {
        id: moreMenu
        objectName: more.objectName + "Menu"
        parent: more
        y: more.height
        onAboutToShow: {
            for (var i = 0; i < count; ++i) {
                var entry = itemAt(i)
                if (entry && entry.ownerMenu !== undefined)
                    entry.ownerMenu = moreMenu
            }
        }
    }
}

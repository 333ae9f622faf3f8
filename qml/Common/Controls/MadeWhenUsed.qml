import QtQuick 2.15

// An object hidden at start (a pop-up, a question, a menu), made from `component` the first time
// `object()` is called and kept from then on: the window shows sooner, and only what is used is made.
// `made` is null until then; a binding that reads the object's state reads it through `made`.
QtObject {
    id: holder

    property Component component
    // The item it is made in: its window and theme come from there.
    property Item parentItem: null
    property var made: null

    function object() {
        if (!made) {
            made = component.createObject(parentItem)
            if (!made)
                console.warn(component.errorString())
        }
        return made
    }
}

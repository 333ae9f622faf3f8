import QtQuick 2.15

// An object hidden at start (a pop-up, a question, a menu, a dialog), made the first time `object()`
// is called and kept from then on: the window shows sooner, and only what is used is made.
// `made` is null until then; a binding that reads the object's state reads it through `made`.
QtObject {
    id: holder

    // What to make: a component, or the file of one, which is then read only when made (with the
    // modules it imports).
    property Component component
    property url source
    // The object it is made in (an item gives it its window and theme), and its first property values.
    property QtObject owner: null
    property var properties: ({})
    property var made: null

    function object() {
        if (!made) {
            var from = component ? component : Qt.createComponent(source)
            made = from.createObject(owner, properties)
            if (!made)
                console.warn(from.errorString())
        }
        return made
    }
}

#pragma once
// Drives real QML from QtTest: loads components, finds items by objectName and
// clicks them the way a user does.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class QQmlApplicationEngine;
class QQmlEngine;
class QQuickItem;
class QQuickWindow;

namespace QmlDriver {
// Registers the shared windows and types and publishes the controllers, once per process.
void registerAll();
// Creates an object from inline QML (imports included by the caller); nullptr and a warning on error.
QObject *create(QQmlEngine *engine, const QByteArray &qml, QObject *parent = nullptr);
// The composite singleton NAME (for example "AppSettings") of this engine.
QObject *singleton(QQmlEngine *engine, const QString &name);
// First descendant object (QObject children, items and popups) named NAME.
QObject *find(QObject *root, const QString &name);
QQuickItem *findItem(QObject *root, const QString &name);
// Left click at the centre of a visible item; false when it cannot be clicked.
bool click(QQuickItem *item, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Loads the program's main window into ENGINE, waits until it is shown and laid out;
// nullptr (and a warning) when it does not load.
QQuickWindow *loadMainWindow(QQmlApplicationEngine *engine);
// Lets the window lay out and render pending changes (layouts position items late).
void settle(QQuickWindow *window);
// True when the item and all its ancestors are visible and it has a size.
bool isShown(QQuickItem *item);
}

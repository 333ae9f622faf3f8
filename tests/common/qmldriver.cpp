#include "qmldriver.h"

#include "app/QmlRegistration.h"

#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtTest>
#include <QtQuickTest/quicktest.h>

namespace QmlDriver {

void registerAll()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    QQuickStyle::setStyle(QStringLiteral("Universal")); // as the program does
    QmlRegistration::registerTypes();
    QmlRegistration::publishControllers();
}

QObject *create(QQmlEngine *engine, const QByteArray &qml, QObject *parent)
{
    QQmlComponent component(engine);
    component.setData(qml, QUrl(QStringLiteral("qrc:/qml/test.qml")));
    QObject *object = component.create();
    if (!object) {
        qWarning("%s", qPrintable(component.errorString()));
        return nullptr;
    }
    if (parent)
        object->setParent(parent);
    return object;
}

QObject *singleton(QQmlEngine *engine, const QString &name)
{
    const QByteArray qml = "import QtQuick 2.15\nimport " + name.toUtf8()
                           + " 1.0\nQtObject { property QtObject target: " + name.toUtf8() + " }\n";
    QObject *holder = create(engine, qml);
    if (!holder)
        return nullptr;
    QObject *target = holder->property("target").value<QObject *>();
    delete holder;
    return target;
}

static QObject *findIn(QObject *node, const QString &name, int depth)
{
    if (!node || depth > 64)
        return nullptr;
    if (node->objectName() == name)
        return node;
    for (QObject *child : node->children())
        if (QObject *hit = findIn(child, name, depth + 1))
            return hit;
    // Most visual children are QObject children too and were searched above; visiting
    // them again would double the work at every level of the tree.
    if (auto *item = qobject_cast<QQuickItem *>(node))
        for (QQuickItem *child : item->childItems())
            if (child->parent() != node)
                if (QObject *hit = findIn(child, name, depth + 1))
                    return hit;
    if (auto *window = qobject_cast<QQuickWindow *>(node))
        return findIn(window->contentItem(), name, depth + 1);
    return nullptr;
}

QObject *find(QObject *root, const QString &name) { return findIn(root, name, 0); }

QQuickItem *findItem(QObject *root, const QString &name)
{
    return qobject_cast<QQuickItem *>(find(root, name));
}

QQuickWindow *loadMainWindow(QQmlApplicationEngine *engine)
{
    engine->load(QUrl(QStringLiteral("qrc:/qml/main.qml")));
    if (engine->rootObjects().size() != 1) {
        qWarning("the main window did not load");
        return nullptr;
    }
    auto *window = qobject_cast<QQuickWindow *>(engine->rootObjects().first());
    if (!window || !QTest::qWaitForWindowExposed(window)) {
        qWarning("the main window is not shown");
        return nullptr;
    }
    settle(window);
    // The effects frame makes the views of the library right after the first frame.
    QObject *effectsFrame = findItem(window, QStringLiteral("effectsFrame"));
    if (effectsFrame && !QTest::qWaitFor([effectsFrame] { return effectsFrame->property("libraryShown").toBool(); },
                                         10000)) {
        qWarning("the effects frame does not show the library");
        return nullptr;
    }
    settle(window);
    return window;
}

void settle(QQuickWindow *window)
{
    if (!window)
        return;
    // Waited for with qWaitFor: a spy's own wait returns at once once the program has asked
    // to quit (a test of the exit question), and the frame would not come.
    for (int i = 0; i < 2; ++i) {
        QSignalSpy swapped(window, &QQuickWindow::frameSwapped);
        window->update();
        if (!QTest::qWaitFor([&swapped] { return !swapped.isEmpty(); }, 200))
            break;
    }
}

bool isShown(QQuickItem *item)
{
    if (item && item->window()) {
        // Layouts place their children when polished; wait for every pending polish above.
        for (QQuickItem *p = item; p; p = p->parentItem())
            QQuickTest::qWaitForItemPolished(p, 1000);
        settle(item->window());
    }
    if (!item || item->width() <= 0 || item->height() <= 0)
        return false;
    for (QQuickItem *p = item; p; p = p->parentItem())
        if (!p->isVisible())
            return false;
    return item->window() != nullptr;
}

bool click(QQuickItem *item, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    if (!isShown(item))
        return false;
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(item->window(), button, modifiers, centre.toPoint());
    return true;
}

}

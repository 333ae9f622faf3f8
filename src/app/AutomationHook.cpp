#include "app/AutomationHook.h"

#ifndef NDEBUG

#include "app/AppGlobalVariables.h"
#include "device/DeviceManager.h"
#include "models/EffectManager.h"
#include "operations/ThreadManager.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QJSValue>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTimer>
#include <QVector>
#include <QWidget>

#include <memory>
#include <utility>

namespace {

// Breadth first over visual children and plain children; an item is often both,
// so each object is looked at once (the grouped view alone holds thousands).
QObject *findNamed(QVector<QObject *> queue, const QString &name)
{
    QSet<QObject *> seen;
    for (int next = 0; next < queue.size(); ++next) {
        QObject *object = queue.at(next);
        if (!object || seen.contains(object))
            continue;
        seen.insert(object);
        if (object->objectName() == name)
            return object;
        if (auto *item = qobject_cast<QQuickItem *>(object))
            for (QQuickItem *child : item->childItems())
                queue.append(child);
        for (QObject *child : object->children())
            queue.append(child);
    }
    return nullptr;
}

bool isShown(QQuickItem *item)
{
    for (QQuickItem *it = item; it; it = it->parentItem())
        if (!it->isVisible())
            return false;
    return item->window() && item->width() > 0 && item->height() > 0;
}

class Automation : public QObject
{
public:
    Automation(QQmlApplicationEngine *engine, const QString &path)
        : QObject(engine), m_engine(engine)
    {
        QLocalServer::removeServer(path);
        connect(&m_server, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket *socket = m_server.nextPendingConnection()) {
                connect(socket, &QLocalSocket::readyRead, this, [this, socket] { serve(socket); });
                connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        if (!m_server.listen(path))
            qWarning("automation socket %s: %s", qPrintable(path), qPrintable(m_server.errorString()));
    }

private:
    // How long a click waits for a frame before it is delivered anyway.
    static constexpr int frameWaitMs = 2000;

    void serve(QLocalSocket *socket)
    {
        // Requests after a click wait until it has landed, so that they see what it did.
        if (m_clicksPending > 0) {
            if (!m_waiting.contains(socket))
                m_waiting.append(socket);
            return;
        }
        while (socket->canReadLine()) {
            const QJsonObject request = QJsonDocument::fromJson(socket->readLine()).object();
            QJsonObject reply = handle(request);
            socket->write(QJsonDocument(reply).toJson(QJsonDocument::Compact) + '\n');
            socket->flush();
        }
    }

    QObject *target(const QString &name) const
    {
        if (name == QLatin1String("AppGlobalVaribles"))
            return AppGlobalVariables::instance();
        if (name == QLatin1String("DeviceManager"))
            return DeviceManager::instance();
        if (name == QLatin1String("EffectManager"))
            return EffectManager::instance();
        if (name == QLatin1String("ThreadManager"))
            return ThreadManager::instance();
        // Open popups (the shared dialogs and progress windows among them) live in
        // the window's overlay, below the scene's root item rather than the window object.
        QVector<QObject *> roots;
        for (QObject *root : m_engine->rootObjects()) {
            roots.append(root);
            if (auto *window = qobject_cast<QQuickWindow *>(root))
                roots.append(window->contentItem());
        }
        return findNamed(roots, name);
    }

    static QJsonObject failure(const QString &text)
    {
        return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), text}};
    }
    static QJsonObject success(const QJsonValue &value = QJsonValue())
    {
        return {{QStringLiteral("ok"), true}, {QStringLiteral("value"), value}};
    }

    QQuickWindow *mainWindow() const
    {
        for (QObject *root : m_engine->rootObjects())
            if (auto *window = qobject_cast<QQuickWindow *>(root))
                return window;
        return nullptr;
    }

    QJsonObject handle(const QJsonObject &request)
    {
        const QString op = request.value(QStringLiteral("op")).toString();
        if (op == QLatin1String("key"))
            return pressKey(request);
        if (op == QLatin1String("typeInDialog"))
            return typeInDialog(request);
        const QString name = request.value(QStringLiteral("target")).toString();
        QObject *object = target(name);
        if (op == QLatin1String("exists"))
            return success(object != nullptr);
        if (!object)
            return failure(QStringLiteral("no object named ") + name);
        if (op == QLatin1String("get")) {
            const QVariant value = object->property(request.value(QStringLiteral("property")).toString().toUtf8());
            if (!value.isValid())
                return failure(QStringLiteral("no such property"));
            return success(QJsonValue::fromVariant(value.canConvert<QJSValue>() ? value.value<QJSValue>().toVariant()
                                                                                  : value));
        }
        if (op == QLatin1String("set")) {
            const QByteArray property = request.value(QStringLiteral("property")).toString().toUtf8();
            if (!object->setProperty(property, request.value(QStringLiteral("value")).toVariant()))
                return failure(QStringLiteral("property not set"));
            return success();
        }
        if (op == QLatin1String("call"))
            return call(object, request);
        if (op == QLatin1String("visible")) {
            // Popups and windows are not items; they say themselves whether they are open.
            auto *item = qobject_cast<QQuickItem *>(object);
            return success(item ? isShown(item) : object->property("visible").toBool());
        }
        if (op == QLatin1String("click"))
            return click(object);
        if (op == QLatin1String("rows"))
            return rows(object, request);
        return failure(QStringLiteral("unknown request ") + op);
    }

    // Methods are called through the script engine, which converts the arguments to
    // what C++ slots and QML functions declare.
    QJsonObject call(QObject *object, const QJsonObject &request)
    {
        QJSValue self = m_engine->newQObject(object);
        QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
        QJSValue method = self.property(request.value(QStringLiteral("method")).toString());
        if (!method.isCallable())
            return failure(QStringLiteral("no such method"));
        QJSValueList arguments;
        for (const QJsonValue &argument : request.value(QStringLiteral("args")).toArray())
            arguments << m_engine->toScriptValue(argument.toVariant());
        const QJSValue result = method.callWithInstance(self, arguments);
        if (result.isError())
            return failure(result.toString());
        return success(QJsonValue::fromVariant(result.toVariant()));
    }

    // Clicks and keys are delivered after the reply: what they start may run a
    // local event loop for a long time (a pedal operation behind its progress
    // window), and the driver keeps asking questions meanwhile. A click waits for
    // the next frame, as a user's would: a window that has just opened has its
    // layouts arranged only when it is drawn.
    QJsonObject click(QObject *object)
    {
        auto *item = qobject_cast<QQuickItem *>(object);
        if (!item || !isShown(item))
            return failure(QStringLiteral("not a shown item"));
        QPointer<QQuickItem> target(item);
        QQuickWindow *window = item->window();
        auto delivered = std::make_shared<bool>(false);
        ++m_clicksPending;
        const auto deliver = [this, target, delivered] {
            if (*delivered)
                return;
            *delivered = true;
            // The waiting requests are served once the click's own handling has run,
            // or from within the event loop that the handling starts.
            --m_clicksPending;
            QMetaObject::invokeMethod(this, &Automation::serveWaiting, Qt::QueuedConnection);
            if (target && target->window())
                clickAtCentre(target);
        };
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = connect(window, &QQuickWindow::frameSwapped, this, [deliver, connection] {
            disconnect(*connection);
            deliver();
        }, Qt::QueuedConnection);
        // A window that draws nothing (hidden, or never exposed) still gets the click.
        QTimer::singleShot(frameWaitMs, this, deliver);
        window->update();
        return success();
    }

    void serveWaiting()
    {
        const QVector<QPointer<QLocalSocket>> waiting = std::exchange(m_waiting, {});
        for (const QPointer<QLocalSocket> &socket : waiting)
            if (socket)
                serve(socket);
    }

    static void clickAtCentre(QQuickItem *target)
    {
        const QPointF point = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QQuickWindow *window = target->window();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, point, point, window->mapToGlobal(point.toPoint()), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QGuiApplication::sendEvent(window, &event);
        }
    }

    // The rows of an item model held in a property of the target, with the named
    // roles of each row: {"op": "rows", "target": "EffectManager",
    // "property": "effectModel", "roles": ["name", "checked"]}.
    QJsonObject rows(QObject *object, const QJsonObject &request)
    {
        const QVariant held = object->property(request.value(QStringLiteral("property")).toString().toUtf8());
        auto *model = qobject_cast<QAbstractItemModel *>(held.value<QObject *>());
        if (!model)
            return failure(QStringLiteral("no item model in that property"));
        const QHash<int, QByteArray> names = model->roleNames();
        QVector<QPair<QString, int>> roles;
        for (const QJsonValue &wanted : request.value(QStringLiteral("roles")).toArray()) {
            const int role = names.key(wanted.toString().toUtf8(), -1);
            if (role < 0)
                return failure(QStringLiteral("no role named ") + wanted.toString());
            roles.append({wanted.toString(), role});
        }
        QJsonArray table;
        for (int row = 0; row < model->rowCount(); ++row) {
            QJsonObject values;
            for (const auto &role : roles)
                values.insert(role.first, QJsonValue::fromVariant(model->index(row, 0).data(role.second)));
            table.append(values);
        }
        return success(table);
    }

    // A key as written in a key sequence ("Down", "Return", "Ctrl+S"), sent to the main window.
    QJsonObject pressKey(const QJsonObject &request)
    {
        const QKeySequence sequence(request.value(QStringLiteral("key")).toString());
        QQuickWindow *window = mainWindow();
        if (sequence.isEmpty() || !window)
            return failure(QStringLiteral("no key or no window"));
        const int combined = sequence[0];
        const auto modifiers = Qt::KeyboardModifiers(combined & Qt::KeyboardModifierMask);
        const int key = combined & ~Qt::KeyboardModifierMask;
        const QString text = request.value(QStringLiteral("text")).toString();
        QPointer<QQuickWindow> target(window);
        QMetaObject::invokeMethod(this, [target, key, modifiers, text] {
            if (!target)
                return;
            for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QKeyEvent event(type, key, modifiers, text);
                QGuiApplication::sendEvent(target, &event);
            }
        }, Qt::QueuedConnection);
        return success();
    }

    // The field that takes the typing in the open dialog of Qt's own: the one with the
    // focus, else the dialog's first line edit (the offscreen platform activates no window).
    static QWidget *dialogField()
    {
        if (QWidget *focused = QApplication::focusWidget())
            return focused;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QDialog *>(window);
            if (!dialog || !dialog->isVisible())
                continue;
            if (auto *edit = qobject_cast<QLineEdit *>(dialog->focusWidget()))
                return edit;
            if (auto *edit = dialog->findChild<QLineEdit *>())
                return edit;
        }
        return nullptr;
    }

    // Text typed into the field that has the focus in a dialog of Qt's own (a file dialog
    // where the desktop has none), then Return, as the user confirms it.
    QJsonObject typeInDialog(const QJsonObject &request)
    {
        QPointer<QWidget> field = dialogField();
        if (!field)
            return failure(QStringLiteral("no dialog with a text field is open"));
        const QString text = request.value(QStringLiteral("text")).toString();
        QMetaObject::invokeMethod(this, [field, text] {
            if (!field)
                return;
            // Select all first, so the typed text replaces a suggested one.
            for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QKeyEvent event(type, Qt::Key_A, Qt::ControlModifier);
                QApplication::sendEvent(field, &event);
            }
            for (const QChar character : text) {
                for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                    QKeyEvent event(type, 0, Qt::NoModifier, QString(character));
                    QApplication::sendEvent(field, &event);
                }
            }
            for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                if (!field)
                    return;
                QKeyEvent event(type, Qt::Key_Return, Qt::NoModifier);
                QApplication::sendEvent(field, &event);
            }
        }, Qt::QueuedConnection);
        return success();
    }

    QQmlApplicationEngine *m_engine;
    QLocalServer m_server;
    int m_clicksPending = 0;
    QVector<QPointer<QLocalSocket>> m_waiting;
};

}

void AutomationHook::startIfRequested(QQmlApplicationEngine *engine)
{
    const QString path = qEnvironmentVariable("STOMPVAULT_AUTOMATION_SOCKET");
    if (!path.isEmpty())
        new Automation(engine, path);
}

#else

void AutomationHook::startIfRequested(QQmlApplicationEngine *) {}

#endif

#include "AutomationHook.h"

#ifndef NDEBUG

#include "AppGlobalVaribles.h"
#include "DeviceManager.h"
#include "EffectManager.h"
#include "ThreadManager.h"

#include <QGuiApplication>
#include <QJSValue>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

QObject *findNamed(QObject *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    if (auto *item = qobject_cast<QQuickItem *>(root)) {
        for (QQuickItem *child : item->childItems())
            if (QObject *found = findNamed(child, name))
                return found;
    }
    for (QObject *child : root->children())
        if (QObject *found = findNamed(child, name))
            return found;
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
    void serve(QLocalSocket *socket)
    {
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
            return AppGlobalVaribles::instance();
        if (name == QLatin1String("DeviceManager"))
            return DeviceManager::instance();
        if (name == QLatin1String("EffectManager"))
            return EffectManager::instance();
        if (name == QLatin1String("ThreadManager"))
            return ThreadManager::instance();
        for (QObject *root : m_engine->rootObjects())
            if (QObject *found = findNamed(root, name))
                return found;
        return nullptr;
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

    QJsonObject click(QObject *object)
    {
        auto *item = qobject_cast<QQuickItem *>(object);
        if (!item || !isShown(item))
            return failure(QStringLiteral("not a shown item"));
        const QPointF point = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QQuickWindow *window = item->window();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, point, point, window->mapToGlobal(point.toPoint()), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QGuiApplication::sendEvent(window, &event);
        }
        return success();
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
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, key, modifiers, text);
            QGuiApplication::sendEvent(window, &event);
        }
        return success();
    }

    QQmlApplicationEngine *m_engine;
    QLocalServer m_server;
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

#include "app/SharedWindowHost.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

SharedWindowHost::SharedWindowHost(QQmlEngine *engine, QObject *parent)
    : QObject(parent), m_engine(engine)
{
}

QQuickItem *SharedWindowHost::contentItem() const
{
    if (!m_engine)
        return nullptr;
    // The window exists (and knows its engine) from the moment the main window's creation
    // begins, before any of its parts asks for a shared window.
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        auto *quickWindow = qobject_cast<QQuickWindow *>(window);
        if (quickWindow && !quickWindow->transientParent() && qmlEngine(quickWindow) == m_engine)
            return quickWindow->contentItem();
    }
    return nullptr;
}

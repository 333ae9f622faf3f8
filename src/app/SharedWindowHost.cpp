/*
 * Gives shared windows the content item of the top-level window of this object's engine, and
 * tracks the set of open work windows. workWindowOpenChanged fires only when the set goes from
 * empty to non-empty or back, whether a window is closed or destroyed.
 */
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
        // Skipping windows with a transient parent leaves only the main window, and matching the
        // engine keeps each engine to its own window when several exist.
        if (quickWindow && !quickWindow->transientParent() && qmlEngine(quickWindow) == m_engine)
            return quickWindow->contentItem();
    }
    return nullptr;
}

bool SharedWindowHost::workWindowOpen() const
{
    return !m_openWorkWindows.isEmpty();
}

void SharedWindowHost::setWorkWindowOpen(QObject *window, bool open)
{
    // Ignores null and repeated calls, so opening a window twice adds no second destroyed
    // connection.
    if (!window || open == m_openWorkWindows.contains(window))
        return;
    const bool wasOpen = workWindowOpen();
    if (open) {
        m_openWorkWindows.insert(window);
        connect(window, &QObject::destroyed, this, [this, window] { forget(window); });
    } else {
        // Drops the destroyed connection so that a later destruction does not reach forget.
        disconnect(window, &QObject::destroyed, this, nullptr);
        m_openWorkWindows.remove(window);
    }
    if (wasOpen != workWindowOpen())
        emit workWindowOpenChanged();
}

void SharedWindowHost::forget(QObject *window)
{
    // Remove reports whether the window was still tracked, so the signal fires only when this
    // removal empties the set.
    if (m_openWorkWindows.remove(window) && m_openWorkWindows.isEmpty())
        emit workWindowOpenChanged();
}

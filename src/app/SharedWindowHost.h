#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>

class QQmlEngine;
class QQuickItem;

// The item the shared dialogs and progress windows open in: the content item of the window
// that the same engine shows. Each of those windows names it as its parent when it is
// created, so it belongs to the main window from the start.
class SharedWindowHost : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QQuickItem *contentItem READ contentItem CONSTANT)
    // Whether one of the windows that stand above a frame's work (the message dialog, the
    // progress windows) is open. Known without making them: they report when they open and close.
    Q_PROPERTY(bool workWindowOpen READ workWindowOpen NOTIFY workWindowOpenChanged)

public:
    explicit SharedWindowHost(QQmlEngine *engine, QObject *parent = nullptr);

    // Null while the engine shows no window.
    QQuickItem *contentItem() const;

    bool workWindowOpen() const;
    // Called by such a window as it opens and closes; a window destroyed while open counts no more.
    Q_INVOKABLE void setWorkWindowOpen(QObject *window, bool open);

signals:
    void workWindowOpenChanged();

private:
    void forget(QObject *window);

    QPointer<QQmlEngine> m_engine;
    QSet<QObject *> m_openWorkWindows;
};

#pragma once

#include <QObject>
#include <QPointer>

class QQmlEngine;
class QQuickItem;

// The item the shared dialogs and progress windows open in: the content item of the window
// that the same engine shows. Each of those windows names it as its parent when it is
// created, so it belongs to the main window from the start.
class SharedWindowHost : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QQuickItem *contentItem READ contentItem CONSTANT)

public:
    explicit SharedWindowHost(QQmlEngine *engine, QObject *parent = nullptr);

    // Null while the engine shows no window.
    QQuickItem *contentItem() const;

private:
    QPointer<QQmlEngine> m_engine;
};

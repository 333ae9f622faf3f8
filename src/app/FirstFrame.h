#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>

class QQuickWindow;

// Tells the interface that a window has put its first frame on screen, so that what can
// wait (the views of the effect library) is made right after it. Where the scene is drawn
// on a thread of its own, the frame is reported from there: it arrives here queued, on the
// interface's thread.
class FirstFrame : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QQuickWindow *window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(bool drawn READ drawn NOTIFY drawnChanged)

public:
    explicit FirstFrame(QObject *parent = nullptr);

    QQuickWindow *window() const;
    void setWindow(QQuickWindow *window);
    bool drawn() const;

signals:
    void windowChanged();
    void drawnChanged();

private:
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_swapped;
    bool m_drawn = false;
};

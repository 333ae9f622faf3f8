/*
 * Latches drawn to true at the first frame a set window swaps; once drawn, no later window is
 * watched.
 */
#include "app/FirstFrame.h"

#include <QQuickWindow>

FirstFrame::FirstFrame(QObject *parent) : QObject(parent)
{
}

QQuickWindow *FirstFrame::window() const
{
    return m_window;
}

void FirstFrame::setWindow(QQuickWindow *window)
{
    if (m_window == window)
        return;
    disconnect(m_swapped);
    m_window = window;
    if (m_window && !m_drawn) {
        // Queued so the report runs on this object's thread; it drops its own connection, and the
        // m_drawn check ignores frames already queued.
        m_swapped = connect(m_window, &QQuickWindow::frameSwapped, this, [this] {
            disconnect(m_swapped);
            if (m_drawn)
                return;
            m_drawn = true;
            emit drawnChanged();
        }, Qt::QueuedConnection);
    }
    emit windowChanged();
}

bool FirstFrame::drawn() const
{
    return m_drawn;
}

/*
 * Exposes the chosen screen's geometry as interface properties. The sixteen coordinate properties
 * read the four cached rectangles, and all of them share one geometryChanged signal. The screen
 * count and the current screen have signals of their own. The centre position is the only value
 * the interface writes, and writing it decides which screen the rectangles come from.
 */
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QScreen>

// Geometry of the screen a window is on, kept current when screens come and go or
// change; used by the frameless main window to place itself.
class AppScreenInfo : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int screens READ screens NOTIFY screensChanged)
    Q_PROPERTY(int centerWindowPositionHor READ centerWindowPositionHor WRITE setCenterWindowPositionHor NOTIFY centerWindowPositionHorChanged)
    Q_PROPERTY(QScreen *currentScreen READ currentScreen NOTIFY currentScreenChanged)
    Q_PROPERTY(int x READ x NOTIFY geometryChanged)
    Q_PROPERTY(int y READ y NOTIFY geometryChanged)
    Q_PROPERTY(int width READ width NOTIFY geometryChanged)
    Q_PROPERTY(int height READ height NOTIFY geometryChanged)
    Q_PROPERTY(int availableX READ availableX NOTIFY geometryChanged)
    Q_PROPERTY(int availableY READ availableY NOTIFY geometryChanged)
    Q_PROPERTY(int availableWidth READ availableWidth NOTIFY geometryChanged)
    Q_PROPERTY(int availableHeight READ availableHeight NOTIFY geometryChanged)
    Q_PROPERTY(int virtualX READ virtualX NOTIFY geometryChanged)
    Q_PROPERTY(int virtualY READ virtualY NOTIFY geometryChanged)
    Q_PROPERTY(int virtualWidth READ virtualWidth NOTIFY geometryChanged)
    Q_PROPERTY(int virtualHeight READ virtualHeight NOTIFY geometryChanged)
    Q_PROPERTY(int availableVirtualX READ availableVirtualX NOTIFY geometryChanged)
    Q_PROPERTY(int availableVirtualY READ availableVirtualY NOTIFY geometryChanged)
    Q_PROPERTY(int availableVirtualWidth READ availableVirtualWidth NOTIFY geometryChanged)
    Q_PROPERTY(int availableVirtualHeight READ availableVirtualHeight NOTIFY geometryChanged)

public:
    // Connects to the application's screen signals, so the application object must exist first.
    explicit AppScreenInfo(QObject *parent = nullptr);

    // The count is asked for on each read, not cached; screensChanged tells when it may differ.
    int screens() const;
    int centerWindowPositionHor() const { return m_centerWindowPositionHor; }
    void setCenterWindowPositionHor(int value);
    // Null when no screen has been chosen or the chosen one was destroyed.
    QScreen *currentScreen() const { return m_currentScreen; }

    // These read the cached rectangles, so they are 0 until a screen has been read.
    int x() const { return m_geometry.x(); }
    int y() const { return m_geometry.y(); }
    int width() const { return m_geometry.width(); }
    int height() const { return m_geometry.height(); }
    // The available geometry leaves out the areas the window system reserves, such as taskbars.
    int availableX() const { return m_availableGeometry.x(); }
    int availableY() const { return m_availableGeometry.y(); }
    int availableWidth() const { return m_availableGeometry.width(); }
    int availableHeight() const { return m_availableGeometry.height(); }
    // The virtual geometry spans the whole desktop that this screen belongs to.
    int virtualX() const { return m_virtualGeometry.x(); }
    int virtualY() const { return m_virtualGeometry.y(); }
    int virtualWidth() const { return m_virtualGeometry.width(); }
    int virtualHeight() const { return m_virtualGeometry.height(); }
    int availableVirtualX() const { return m_availableVirtualGeometry.x(); }
    int availableVirtualY() const { return m_availableVirtualGeometry.y(); }
    int availableVirtualWidth() const { return m_availableVirtualGeometry.width(); }
    int availableVirtualHeight() const { return m_availableVirtualGeometry.height(); }

    // The horizontal coordinate from which to judge which screen a window spanning
    // x to x + width (at height 0) is on, among the attached screens.
    Q_INVOKABLE int getWindowStartPosition(int x, int width) const;
    // The same among the given screen rectangles.
    static int windowStartPosition(const QList<QRect> &screens, int x, int width);

signals:
    void screensChanged();
    void centerWindowPositionHorChanged();
    void currentScreenChanged();
    // One signal for all sixteen coordinates, emitted once per refresh in which any of them
    // changed.
    void geometryChanged();

private:
    void onScreensChanged();
    void pickCurrentScreen();
    void setCurrentScreen(QScreen *screen);
    void updateGeometry();

    // Stays at -1 until the interface writes a position.
    int m_centerWindowPositionHor = -1;
    // A QPointer, so the screen is read as null once Qt destroys it; both the screen choice and
    // the refresh rely on that.
    QPointer<QScreen> m_currentScreen;
    QRect m_geometry;
    QRect m_availableGeometry;
    QRect m_virtualGeometry;
    QRect m_availableVirtualGeometry;
};

/*
 * Chooses one attached screen, the one under a window's horizontal centre, and copies its four
 * geometries (full, available, virtual and available virtual) into cached fields. geometryChanged
 * is emitted only when at least one of them differs. Adding or removing a screen and a change of
 * primary screen make it pick again. The chosen screen's own geometry and orientation signals
 * refresh the cache. windowStartPosition is a static function of plain rectangles, so its choice
 * can be checked without real screens.
 */
#include "app/AppScreenInfo.h"

#include "base/PropertySetter.h"

#include <QGuiApplication>
#include <QScreen>

// The primary screen is used at first, because the centre position is still -1 until the interface
// sets it.
AppScreenInfo::AppScreenInfo(QObject *parent) : QObject(parent)
{
    connect(qApp, &QGuiApplication::screenAdded, this, &AppScreenInfo::onScreensChanged);
    connect(qApp, &QGuiApplication::screenRemoved, this, &AppScreenInfo::onScreensChanged);
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, [this] {
        pickCurrentScreen();
        updateGeometry();
    });
    setCurrentScreen(QGuiApplication::primaryScreen());
    updateGeometry();
}

int AppScreenInfo::screens() const
{
    return QGuiApplication::screens().size();
}

void AppScreenInfo::setCenterWindowPositionHor(int value)
{
    // A new screen is picked only when the position actually changed.
    if (Property::assign(this, m_centerWindowPositionHor, value, &AppScreenInfo::centerWindowPositionHorChanged))
        pickCurrentScreen();
}

void AppScreenInfo::onScreensChanged()
{
    emit screensChanged();
    pickCurrentScreen();
    updateGeometry();
}

void AppScreenInfo::pickCurrentScreen()
{
    // Only the top row (y 0) is tested: with screens spanning 0–1919 and 1920–3839, a centre of
    // 2500 picks the second one.
    QScreen *screen = QGuiApplication::screenAt(QPoint(m_centerWindowPositionHor, 0));
    // A removed current screen must not be kept: fall back to the primary one.
    if (!screen && !QGuiApplication::screens().contains(m_currentScreen.data()))
        screen = QGuiApplication::primaryScreen();
    // The same screen is not set again, so its connections are not rebuilt and no signals are
    // emitted.
    if (screen && screen != m_currentScreen)
        setCurrentScreen(screen);
}

void AppScreenInfo::setCurrentScreen(QScreen *screen)
{
    // Drops every connection from the old screen to this object, so that screen's geometry changes
    // no longer refresh the cache.
    if (m_currentScreen)
        disconnect(m_currentScreen, nullptr, this, nullptr);
    m_currentScreen = screen;
    if (screen) {
        connect(screen, &QScreen::geometryChanged, this, &AppScreenInfo::updateGeometry);
        connect(screen, &QScreen::availableGeometryChanged, this, &AppScreenInfo::updateGeometry);
        connect(screen, &QScreen::virtualGeometryChanged, this, &AppScreenInfo::updateGeometry);
        connect(screen, &QScreen::orientationChanged, this, &AppScreenInfo::updateGeometry);
        connect(screen, &QScreen::primaryOrientationChanged, this, &AppScreenInfo::updateGeometry);
    }
    // This is emitted even when the new screen is null.
    emit currentScreenChanged();
    updateGeometry();
}

void AppScreenInfo::updateGeometry()
{
    // With no screen, the last geometry read is kept.
    if (!m_currentScreen)
        return;
    const QRect geometry = m_currentScreen->geometry();
    const QRect available = m_currentScreen->availableGeometry();
    const QRect virtualGeometry = m_currentScreen->virtualGeometry();
    const QRect availableVirtual = m_currentScreen->availableVirtualGeometry();
    if (geometry == m_geometry && available == m_availableGeometry && virtualGeometry == m_virtualGeometry
        && availableVirtual == m_availableVirtualGeometry)
        return;
    m_geometry = geometry;
    m_availableGeometry = available;
    m_virtualGeometry = virtualGeometry;
    m_availableVirtualGeometry = availableVirtual;
    emit geometryChanged();
}

// Uses the geometry of every screen now attached.
int AppScreenInfo::getWindowStartPosition(int x, int width) const
{
    QList<QRect> rects;
    for (const QScreen *screen : QGuiApplication::screens())
        rects.append(screen->geometry());
    return windowStartPosition(rects, x, width);
}

// Only the row at y 0 is tested. On a single screen spanning 0–1919: x 1800 and width 100 gives
// 1850 (both ends on screen). x 0 and width 1920 gives 0, because 1920 is off the screen. x -200
// and width 400 gives 200 (right end only). x 3000 gives -1.
int AppScreenInfo::windowStartPosition(const QList<QRect> &screens, int x, int width)
{
    const auto onScreen = [&screens](int position) {
        for (const QRect &rect : screens)
            if (rect.contains(position, 0))
                return true;
        return false;
    };
    const bool left = onScreen(x);
    const bool right = onScreen(x + width);
    if (left && right)
        return x + width / 2;
    if (left)
        return x;
    if (right)
        return x + width;
    return -1;
}

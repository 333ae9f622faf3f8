/*
 * Tests AppScreenInfo in two ways. A data table drives the static windowStartPosition over given
 * screen rectangles. The other tests run against the real primary screen: the geometry getters,
 * the signals of the centre position, and getWindowStartPosition.
 */
#include "app/AppScreenInfo.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

class AppScreenInfoTest : public QObject
{
    Q_OBJECT

private slots:
    void windowStartPosition_data()
    {
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("expected");
        const QList<QRect> one{QRect(0, 0, 1920, 1080)};
        const QList<QRect> two{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1920, 1080)};
        // The rows expect the window's centre (x + width / 2) when both ends lie on screens. When
        // one end is off, the end that is on a screen is expected. When both ends are off, or
        // there are no screens, -1 is expected. Example: x 1800, width 800 gives 2200.
        QTest::newRow("two screens, both ends on screens") << two << 1800 << 800 << 2200;
        QTest::newRow("one screen, right end off") << one << 1800 << 800 << 1800;
        QTest::newRow("one screen, left end off") << one << -300 << 800 << 500;
        QTest::newRow("both ends off") << one << -900 << 800 << -1;
        // 100 + 801 / 2 uses integer division: 100 + 400 = 500.
        QTest::newRow("odd width rounds down") << one << 100 << 801 << 500;
        QTest::newRow("no screens") << QList<QRect>() << 0 << 100 << -1;
    }
    void windowStartPosition()
    {
        QFETCH(QList<QRect>, screens);
        QFETCH(int, x);
        QFETCH(int, width);
        QFETCH(int, expected);
        QCOMPARE(AppScreenInfo::windowStartPosition(screens, x, width), expected);
    }

    void followsThePrimaryScreen()
    {
        QScreen *primary = QGuiApplication::primaryScreen();
        QVERIFY(primary);
        AppScreenInfo info;
        QCOMPARE(info.screens(), QGuiApplication::screens().size());
        QCOMPARE(info.currentScreen(), primary);
        // No centre position has been set yet, so the getter reports -1.
        QCOMPARE(info.centerWindowPositionHor(), -1);
        const QRect g = primary->geometry();
        const QRect a = primary->availableGeometry();
        const QRect v = primary->virtualGeometry();
        const QRect av = primary->availableVirtualGeometry();
        QCOMPARE(QRect(info.x(), info.y(), info.width(), info.height()), g);
        QCOMPARE(QRect(info.availableX(), info.availableY(), info.availableWidth(), info.availableHeight()), a);
        QCOMPARE(QRect(info.virtualX(), info.virtualY(), info.virtualWidth(), info.virtualHeight()), v);
        QCOMPARE(QRect(info.availableVirtualX(), info.availableVirtualY(), info.availableVirtualWidth(),
                       info.availableVirtualHeight()), av);
    }

    void centerPositionSignalsOnlyOnChange()
    {
        AppScreenInfo info;
        QSignalSpy changed(&info, &AppScreenInfo::centerWindowPositionHorChanged);
        QSignalSpy screenChanged(&info, &AppScreenInfo::currentScreenChanged);
        const int middle = QGuiApplication::primaryScreen()->geometry().center().x();
        info.setCenterWindowPositionHor(middle);
        info.setCenterWindowPositionHor(middle);
        // The second call with the same value emits nothing, so only one signal is counted.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(info.centerWindowPositionHor(), middle);
        // Off every screen: the current screen stays.
        info.setCenterWindowPositionHor(-5000);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(info.currentScreen(), QGuiApplication::primaryScreen());
        QCOMPARE(screenChanged.count(), 0);
    }

    void startPositionOnTheAttachedScreen()
    {
        const QRect g = QGuiApplication::primaryScreen()->geometry();
        AppScreenInfo info;
        // With both ends on the primary screen, the centre g.x() + 10 + 50 is expected; with the
        // right end off, the left end; with both off, -1.
        QCOMPARE(info.getWindowStartPosition(g.x() + 10, 100), g.x() + 60);
        QCOMPARE(info.getWindowStartPosition(g.right() - 10, 100), g.right() - 10);
        QCOMPARE(info.getWindowStartPosition(g.x() - 1000, 100), -1);
    }
};

QTEST_MAIN(AppScreenInfoTest)
#include "tst_appscreeninfo.moc"

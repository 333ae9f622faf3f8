// The layout of the effects frame as a user meets it in English and Russian, wide and at
// 800x600: the bottom bar's counters are never cut (a second line takes them), the side
// bar's tool tips leave the other buttons free, and the top bar's texts read well in both
// themes.
#include "app/AppGlobalVariables.h"
#include "device/DeviceManager.h"
#include "models/EffectManager.h"
#include "models/EffectModel.h"
#include "midi/MidiTiming.h"
#include "effectsframestart.h"
#include "guitestmain.h"
#include "libraryonpedal.h"
#include "mainwindowfixture.h"
#include "qmldriver.h"
#include "testsupport.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QtTest>
#include <cmath>

using namespace LibraryOnPedal;

namespace {

// Maps the item's own bounds into window scene coordinates, so that items under different parents
// can be compared with contains() and intersects().
QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Relative luminance of an sRGB colour: each channel is linearised, dividing values at or below
// 0.03928 by 12.92 and raising the others to 2.4, then weighted with green heaviest, so white
// gives 1 and black gives 0.
double luminance(const QColor &colour)
{
    auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

// The contrast ratio of two colours, 1 (none) to 21 (black on white).
double contrast(const QColor &a, const QColor &b)
{
    // Argument order does not matter, because max and min pick the lighter and the darker colour;
    // equal colours give (l+0.05)/(l+0.05) = 1.
    const double la = luminance(a);
    const double lb = luminance(b);
    // Worked example: white on black gives (1 + 0.05) / (0 + 0.05) = 21, the top of the range.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}

// Qt Test runs each private slot as a test, calling initTestCase once and init and cleanup around
// every test and every data row.
class TestFrameLayout : public QObject, protected MainWindowFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void bottomBarCountersAreWhole_data();
    void bottomBarCountersAreWhole();
    void sideToolTipsLeaveTheOtherButtonsFree();
    void topBarTextsRead_data();
    void topBarTextsRead();

private:
    QSettings *store() { return AppGlobalVariables::instance()->settings(); }
    bool plugPedal();

    // Installed before the device search makes its MIDI link.
    LoopbackPedal m_pedal;
};

void TestFrameLayout::initTestCase()
{
    QVERIFY(TestSupport::mountDataFiles());
    MidiTiming::setScale(0.05);
    QmlDriver::registerAll();
}

// Each test starts from freshly written settings and a reset state; the tests then overwrite
// single keys before loadMainWindow so that the window starts with them.
void TestFrameLayout::init()
{
    EffectsFrameStart::writeSettings(store(), 1);
    EffectsFrameStart::resetState();
}

// The pedal is unplugged before the window goes, and the language index is put back to 0, the
// value the English rows use, so a Russian row does not carry over.
void TestFrameLayout::cleanup()
{
    QVERIFY(EffectsFrameStart::unplugAndWait(m_pedal));
    unloadMainWindow();
    store()->setValue("main/translatorIndex", 0);
}

// A G1 Four carrying a few library effects; returns when the frame has read it.
bool TestFrameLayout::plugPedal()
{
    // True only when the plug succeeded and the application then reports normal mode; && skips the
    // mode check when plugging failed.
    return EffectsFrameStart::plugG1Four(m_pedal, pedalWith(DeviceManager::G1_Four, availableRows(3)),
                                         shared("ReadProgressWindow"))
           && AppGlobalVariables::instance()->isNormalMode();
}

void TestFrameLayout::bottomBarCountersAreWhole_data()
{
    QTest::addColumn<bool>("russian");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("selectAll"); // Ctrl+A: every count at its longest

    // Two languages times two sizes times two selections give eight rows, named like "ru 800x600
    // all selected".
    for (bool russian : {false, true})
        for (QSize size : {QSize(1280, 800), QSize(800, 600)})
            for (bool selectAll : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2x%3%4")
                                             .arg(russian ? "ru" : "en")
                                             .arg(size.width())
                                             .arg(size.height())
                                             .arg(selectAll ? " all selected" : "")))
                    << russian << size << selectAll;
}

void TestFrameLayout::bottomBarCountersAreWhole()
{
    QFETCH(bool, russian);
    QFETCH(QSize, size);
    QFETCH(bool, selectAll);
    store()->setValue("main/translatorIndex", russian ? 1 : 0);
    store()->setValue("window/windowWidth", size.width());
    store()->setValue("window/windowHeight", size.height());
    QVERIFY(loadMainWindow());
    QVERIFY(plugPedal());
    if (selectAll)
        QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
    // With Ctrl+A more than 100 effects must be checked; without it any count above 0 will do,
    // since the pedal carries three library effects.
    QTRY_VERIFY(EffectManager::instance()->effectModel()->checkedEffectsCount() > (selectAll ? 100 : 0));
    // Confirms that the stored width was applied, so that the 800x600 rows really test the narrow
    // layout.
    QCOMPARE(m_window->width(), size.width());

    QQuickItem *bar = item("effectsBottomBar");
    QVERIFY(QmlDriver::isShown(bar));
    const QRectF barRect = sceneRect(bar);
    QQuickItem *controls = item("viewControls");
    QQuickItem *file = item("fileNameLabel");
    QVERIFY(QmlDriver::isShown(controls) && QmlDriver::isShown(file));
    // Each counter must be whole, lie inside the bar and stay clear of the view controls and the
    // file name.
    for (const char *name : {"pagesLabel", "pendingLabel"}) {
        QQuickItem *label = item(QLatin1String(name));
        QVERIFY2(QmlDriver::isShown(label), name);
        const QString text = label->property("text").toString();
        QVERIFY2(!label->property("truncated").toBool(), qPrintable(text));
        const QRectF rect = sceneRect(label);
        QVERIFY2(barRect.contains(rect), qPrintable(text));
        QVERIFY2(!rect.intersects(sceneRect(controls)), qPrintable(text));
        QVERIFY2(!rect.intersects(sceneRect(file)), qPrintable(text));
    }
    QVERIFY(!sceneRect(item("pagesLabel")).intersects(sceneRect(item("pendingLabel"))));
    // Every count is on show (the heading of the pending ones may give way on a short line).
    const EffectModel *model = EffectManager::instance()->effectModel();
    const QString pending = item("pendingLabel")->property("text").toString();
    // Each of the upload, delete and update counts must appear followed by a slash, so none of
    // them was dropped to fit the line.
    for (int count : {model->forUploadEffectsCountOnline(), model->forDeleteEffectsCountOnline(),
                      model->forUpdateEffectsCountOnline()})
        QVERIFY2(pending.contains(QString::number(count) + "/"), qPrintable(pending));
    // The upload count must stand beside its page total, for example "2/37" for two effects taking
    // 37 pages.
    QVERIFY2(pending.contains(QStringLiteral("%1/%2").arg(model->forUploadEffectsCountOnline())
                                  .arg(model->forUploadEffectsPageSizeOnline())), qPrintable(pending));
    // The pages label pairs the checked effects' pages with the pedal's file system pages, in the
    // form "used/total".
    QVERIFY(item("pagesLabel")->property("text").toString().contains(
        QStringLiteral("%1/%2").arg(model->checkedEffectsPageSizeOnline()).arg(DeviceManager::instance()->currentFsPageSizeOnline())));
    // The bar keeps the views' room: two lines at most.
    QVERIFY(bar->height() <= 64);
    // A second line must not push the bar below the window's lower edge.
    QVERIFY(barRect.bottom() <= m_window->height());
}

void TestFrameLayout::sideToolTipsLeaveTheOtherButtonsFree()
{
    QVERIFY(loadMainWindow());
    QQuickItem *sideBar = item("sideToolBar");
    QVERIFY(QmlDriver::isShown(sideBar));
    // The buttons on show (their tool tips are made when first pointed at).
    QList<QQuickItem *> buttons;
    // Breadth-first walk: takeFirst and appending children reach every descendant of the side bar,
    // and only visible items whose class name starts with SideToolButton are kept.
    QList<QQuickItem *> pending{sideBar};
    while (!pending.isEmpty()) {
        QQuickItem *next = pending.takeFirst();
        pending << next->childItems();
        if (QString::fromLatin1(next->metaObject()->className()).startsWith(QLatin1String("SideToolButton"))
            && QmlDriver::isShown(next))
            buttons << next;
    }
    QVERIFY(buttons.size() >= 4);
    for (QQuickItem *button : buttons) {
        // No tip exists before the pointer arrives, so the tip found afterwards can only belong to
        // this hover.
        QVERIFY(!button->findChild<QObject *>(QStringLiteral("sideToolTip")));
        QTest::mouseMove(m_window, sceneRect(button).center().toPoint());
        QObject *tip = nullptr;
        QTRY_VERIFY((tip = button->findChild<QObject *>(QStringLiteral("sideToolTip")))
                    && tip->property("opened").toBool());
        auto *content = tip->property("contentItem").value<QQuickItem *>();
        QVERIFY(content && content->parentItem());
        // The popup itself is not a QQuickItem, so its on-screen rectangle is taken from its
        // content item's parent.
        const QRectF tipRect = sceneRect(content->parentItem());
        QVERIFY(tipRect.width() > 0);
        QCOMPARE(tip->property("text").toString(), button->property("text").toString());
        for (QQuickItem *other : buttons)
            QVERIFY2(other == button || !tipRect.intersects(sceneRect(other)),
                     qPrintable(button->property("text").toString() + " covers " + other->property("text").toString()));
        // Level with its own button, beside the bar.
        QVERIFY(tipRect.left() >= sceneRect(sideBar).right());
        // The tip and the button must overlap vertically, which keeps the tip level with its own
        // button.
        QVERIFY(tipRect.top() < sceneRect(button).bottom() && tipRect.bottom() > sceneRect(button).top());
        // Moving the pointer to the window's centre closes this tip before the next button is
        // hovered; an open tip could otherwise cover it.
        QTest::mouseMove(m_window, QPoint(m_window->width() / 2, m_window->height() / 2));
        QTRY_VERIFY(!tip->property("visible").toBool());
    }
}

void TestFrameLayout::topBarTextsRead_data()
{
    QTest::addColumn<int>("theme");
    QTest::newRow("light") << 0;
    QTest::newRow("dark") << 1;
}

void TestFrameLayout::topBarTextsRead()
{
    QFETCH(int, theme);
    // Theme 0 is the light row and theme 1 the dark one.
    store()->setValue("main/themeIndex", theme);
    QVERIFY(loadMainWindow());
    const QColor background = item("topToolBar")->property("color").value<QColor>();
    QVERIFY(background.isValid());
    for (const char *name : {"memoryLabel", "selectedLabel"}) {
        QQuickItem *label = item(QLatin1String(name));
        QVERIFY2(QmlDriver::isShown(label), name);
        // Both labels are measured against the top bar's own colour, not the window's.
        const double ratio = contrast(label->property("color").value<QColor>(), background);
        // The usual minimum for small text.
        QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1: %2").arg(name).arg(ratio)));
    }
    QQuickItem *gauge = item("memoryGauge");
    // The gauge's text lies on the same bar and must meet the same 4.5 ratio.
    QVERIFY(contrast(gauge->property("textColor").value<QColor>(), background) >= 4.5);
}

STOMPVAULT_GUI_TEST_MAIN(TestFrameLayout)

#include "tst_framelayout.moc"

// The grouped view of the effects frame across pedal models of both generations: one view
// per generation, built when first shown and kept while the grouped view is chosen; only the
// view on screen carries names; the library that goes off screen is not recounted.
#include "app/AppGlobalVariables.h"
#include "device/DeviceManager.h"
#include "models/EffectLibrarySet.h"
#include "models/EffectManager.h"
#include "models/EffectModel.h"
#include "models/FilterModel.h"
#include "guitestmain.h"
#include "mainwindowfixture.h"
#include "qmldriver.h"
#include "testsupport.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

namespace {

bool hasProperty(const QObject *object, const char *name)
{
    return object->metaObject()->indexOfProperty(name) >= 0;
}

// Descendant items that have the QML property NAME (cards have "named", grouped views "groupModels").
QList<QQuickItem *> itemsWith(QQuickItem *root, const char *name)
{
    QList<QQuickItem *> found;
    for (QQuickItem *child : root->childItems()) {
        if (hasProperty(child, name))
            found << child;
        found << itemsWith(child, name);
    }
    return found;
}

// Descendant items whose name starts with PREFIX.
QList<QQuickItem *> itemsNamed(QQuickItem *root, const QString &prefix)
{
    QList<QQuickItem *> found;
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName().startsWith(prefix))
            found << child;
        found << itemsNamed(child, prefix);
    }
    return found;
}

// The rectangle of ITEM in the coordinates of VIEW.
QRectF placeIn(QQuickItem *item, QQuickItem *view)
{
    return item->mapRectToItem(view, QRectF(0, 0, item->width(), item->height()));
}

// The card a cell of the grouped view holds, or nullptr while it holds none.
QQuickItem *cardOf(QQuickItem *cell)
{
    const QList<QQuickItem *> cards = itemsWith(cell, "named");
    return cards.isEmpty() ? nullptr : cards.first();
}

QString pictureOf(QQuickItem *card)
{
    QQuickItem *picture = QmlDriver::findItem(card, QStringLiteral("effectIcon"));
    return picture ? picture->property("source").toUrl().toString() : QStringLiteral("(no picture item)");
}

// What the cells of VIEW hold against where they are: a cell on screen holds a card with its
// picture; with FAR, a cell more than a screen below or above holds none (a card once made
// stays, so this holds until the view is scrolled). Empty when all is well.
QString cellsAgainstScreen(QQuickItem *view, bool far)
{
    const qreal screen = view->height();
    for (QQuickItem *cell : itemsWith(view, "onScreen")) {
        const QRectF place = placeIn(cell, view);
        QQuickItem *card = cardOf(cell);
        const QString where = QStringLiteral(" at %1").arg(place.top());
        if (place.bottom() > 0 && place.top() < screen) {
            if (!card)
                return QStringLiteral("no card on screen") + where;
            if (pictureOf(card).isEmpty())
                return card->objectName() + QStringLiteral(" on screen without its picture") + where;
        } else if (far && card && (place.top() > 2 * screen || place.bottom() < -screen)) {
            return card->objectName() + QStringLiteral(" made far off screen") + where;
        }
    }
    return {};
}

}

class TestGroupedView : public QObject, protected MainWindowFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void firstFrameSaysTheLibraryIsComing_data();
    void firstFrameSaysTheLibraryIsComing();
    void startBuildsOnlyTheStoredModelsView_data();
    void startBuildsOnlyTheStoredModelsView();
    void oneViewPerGenerationIsKept();
    void otherViewsFreeTheGroupedViews();
    void outgoingLibraryIsNotRecounted_data();
    void outgoingLibraryIsNotRecounted();
    void cardsAreMadeWhenTheyComeNear();
    void cardsOfTheOnlyTypeShownAreMade();
    void picturesAreReadAtTheSizeShown();

private:
    bool load();
    void select(int model) { item("deviceSelector")->setProperty("currentIndex", model); }
    QList<QQuickItem *> groupedViews() { return itemsWith(m_window->contentItem(), "groupModels"); }

};

void TestGroupedView::initTestCase()
{
    QVERIFY(TestSupport::mountDataFiles());
    QmlDriver::registerAll();
}

void TestGroupedView::init()
{
    QSettings *store = AppGlobalVariables::instance()->settings();
    store->clear();
    store->setValue("main/lastActiveDevice", int(DeviceManager::G1_Four));
    store->setValue("main/checkUpdatesOnStartup", false);
    store->setValue("EffectsFrame/effectsView", 0);
    store->setValue("window/windowX", 0);
    store->setValue("window/windowY", 30);
    store->setValue("window/windowWidth", 1280);
    store->setValue("window/windowHeight", 800);
    AppGlobalVariables::instance()->setCurrentDeviceIndex(DeviceManager::G1_Four);
}

void TestGroupedView::cleanup()
{
    EffectManager::instance()->filterTypeModel()->setAllFilters(true);
    unloadMainWindow();
}

bool TestGroupedView::load()
{
    return loadMainWindow();
}

void TestGroupedView::firstFrameSaysTheLibraryIsComing_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<QString>("viewName");
    QTest::newRow("grouped") << 0 << "groupedView";
    QTest::newRow("flow") << 1 << "flowView";
    QTest::newRow("table") << 2 << "effectsTable";
}

void TestGroupedView::firstFrameSaysTheLibraryIsComing()
{
    QFETCH(int, view);
    QFETCH(QString, viewName);
    AppGlobalVariables::instance()->settings()->setValue("EffectsFrame/effectsView", view);

    m_engine = new QQmlApplicationEngine();
    m_engine->load(QUrl(QStringLiteral("qrc:/qml/main.qml")));
    QCOMPARE(m_engine->rootObjects().size(), 1);
    m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
    QVERIFY(m_window);

    // What the first frame shows, noted as it is drawn.
    int frames = 0;
    bool loadingTextShown = false;
    bool viewMade = true;
    QString pages;
    QObject::connect(m_window, &QQuickWindow::frameSwapped, m_window, [&] {
        if (frames++ > 0)
            return;
        QQuickItem *text = item(QStringLiteral("libraryLoadingText"));
        loadingTextShown = text && text->isVisible() && text->property("text").toString() == "Loading the library…";
        viewMade = item(viewName) != nullptr;
        QQuickItem *pagesLabel = item(QStringLiteral("pagesLabel"));
        pages = pagesLabel ? pagesLabel->property("text").toString() : QString();
    }, Qt::DirectConnection);
    QTRY_VERIFY(frames > 0);
    QVERIFY(loadingTextShown);
    QVERIFY(!viewMade);
    QVERIFY(!pages.isEmpty());

    // The view follows at once, the text goes, and the counters were right from the start.
    QTRY_VERIFY(item(viewName));
    QVERIFY(QmlDriver::isShown(item(viewName)));
    QVERIFY(!QmlDriver::isShown(item(QStringLiteral("libraryLoadingText"))));
    QCOMPARE(item(QStringLiteral("pagesLabel"))->property("text").toString(), pages);
    if (view == 0)
        QVERIFY(!itemsNamed(item(viewName), QStringLiteral("effectCard_")).isEmpty());
}

void TestGroupedView::startBuildsOnlyTheStoredModelsView_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("generation");

    QTest::newRow("MS-50G") << int(DeviceManager::MS_50G) << 1;
    QTest::newRow("G1 Four") << int(DeviceManager::G1_Four) << 2;
}

void TestGroupedView::startBuildsOnlyTheStoredModelsView()
{
    QFETCH(int, stored);
    QFETCH(int, generation);

    // The program starts with no generation until the selector chooses the stored model.
    AppGlobalVariables *globals = AppGlobalVariables::instance();
    globals->setCurrentDeviceIndex(0);
    globals->setCurrentEffectGeneration(0);
    AppGlobalVariables::instance()->settings()->setValue("main/lastActiveDevice", stored);
    QVERIFY(load());
    QCOMPARE(int(globals->currentEffectGeneration()), generation);
    QTRY_COMPARE(groupedViews().size(), 1);
    QCOMPARE(groupedViews().first()->property("generation").toInt(), generation);
    QVERIFY(QmlDriver::isShown(item("groupedView")));
}

void TestGroupedView::oneViewPerGenerationIsKept()
{
    QVERIFY(load());
    QPointer<QQuickItem> second = item("groupedView");
    QVERIFY(second);
    QCOMPARE(second->property("generation").toInt(), 2);
    QVERIFY(QmlDriver::isShown(second));
    QCOMPARE(groupedViews().size(), 1); // the other generation is built when first shown

    select(DeviceManager::MS_50G);
    QTRY_VERIFY(item("groupedView") && item("groupedView") != second);
    QPointer<QQuickItem> first = item("groupedView");
    QCOMPARE(first->property("generation").toInt(), 1);
    QVERIFY(QmlDriver::isShown(first));
    QVERIFY(second); // kept, off screen
    QVERIFY(!second->isVisible());

    // Every named card is one of the view on screen; the cards kept off screen carry no name.
    const QList<QQuickItem *> named = itemsNamed(m_window->contentItem(), QStringLiteral("effectCard_"));
    QVERIFY(!named.isEmpty());
    for (QQuickItem *card : named)
        QVERIFY2(first->isAncestorOf(card), qPrintable(card->objectName()));
    const QList<QQuickItem *> kept = itemsWith(second, "named");
    QVERIFY(!kept.isEmpty());
    for (QQuickItem *card : kept)
        QVERIFY(card->objectName().isEmpty());
    // Off screen the view keeps the sections it had; it does not take every section for visible
    // and build every card of the library.
    const int libraryEffects = EffectManager::instance()->librarySet(2)->effectModel->rowCount();
    QVERIFY2(kept.size() < libraryEffects, qPrintable(QString::number(kept.size())));

    // Back to the second generation: the same view, named again; the first one is kept now.
    select(DeviceManager::G1_Four);
    QTRY_COMPARE(item("groupedView"), second.data());
    QVERIFY(QmlDriver::isShown(second));
    QVERIFY(first && !first->isVisible());
    QCOMPARE(groupedViews().size(), 2);
    for (QQuickItem *card : itemsNamed(m_window->contentItem(), QStringLiteral("effectCard_")))
        QVERIFY2(second->isAncestorOf(card), qPrintable(card->objectName()));
}

void TestGroupedView::otherViewsFreeTheGroupedViews()
{
    QVERIFY(load());
    QPointer<QQuickItem> second = item("groupedView");
    select(DeviceManager::MS_50G);
    QTRY_COMPARE(groupedViews().size(), 2);
    QPointer<QQuickItem> first = item("groupedView");

    QVERIFY(QmlDriver::click(item("flowViewButton")));
    QTRY_VERIFY(item("flowView"));
    QTRY_VERIFY(!first && !second);
    QVERIFY(groupedViews().isEmpty());

    // Chosen again, only the current generation's view is built.
    QVERIFY(QmlDriver::click(item("groupViewButton")));
    QTRY_VERIFY(item("groupedView"));
    QCOMPARE(item("groupedView")->property("generation").toInt(), 1);
    QCOMPARE(groupedViews().size(), 1);
    QVERIFY(!item("flowView"));
}

void TestGroupedView::outgoingLibraryIsNotRecounted_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<bool>("sameGeneration");

    QTest::newRow("G1 Four to G5n") << int(DeviceManager::G5n) << true;
    QTest::newRow("G1 Four to MS-50G") << int(DeviceManager::MS_50G) << false;
}

void TestGroupedView::outgoingLibraryIsNotRecounted()
{
    QFETCH(int, model);
    QFETCH(bool, sameGeneration);

    QVERIFY(load());
    EffectManager *manager = EffectManager::instance();
    EffectModel *outgoing = manager->librarySet(2)->effectModel;
    QSignalSpy recounts(manager, &EffectManager::checkedEffectsPageSizeChanged);
    QSignalSpy outgoingChanges(outgoing, &QAbstractItemModel::dataChanged);

    select(model);
    QCOMPARE(AppGlobalVariables::instance()->currentDeviceIndex(), model);
    // One recount for the model chosen: by the frame within a generation, by the library switch across.
    QCOMPARE(recounts.count(), 1);
    if (sameGeneration) {
        QCOMPARE(manager->effectModel(), outgoing);
    } else {
        QCOMPARE(manager->effectModel(), manager->librarySet(1)->effectModel);
        QCOMPARE(outgoingChanges.count(), 0);
    }
}

STOMPVAULT_GUI_TEST_MAIN(TestGroupedView)

void TestGroupedView::cardsAreMadeWhenTheyComeNear()
{
    QVERIFY(load());
    QQuickItem *view = item("groupedView");
    QVERIFY(QmlDriver::isShown(view));
    const int libraryEffects = EffectManager::instance()->librarySet(2)->effectModel->rowCount();
    QVERIFY(view->property("contentHeight").toReal() > 5 * view->height());

    // The start makes the cards on screen with their pictures...
    QPointer<QQuickItem> first = item("effectCard_Comp");
    QVERIFY(first);
    QVERIFY(!pictureOf(first).isEmpty());
    QVERIFY(!itemsWith(view, "onScreen").isEmpty());
    QCOMPARE(cellsAgainstScreen(view, true), QString());
    // ...and the next row in the background, without pictures until shown; a section taller
    // than the window does not make all of its cards.
    auto madeAhead = [view] {
        QList<QQuickItem *> cards;
        for (QQuickItem *cell : itemsWith(view, "onScreen"))
            if (QQuickItem *card = cardOf(cell))
                if (placeIn(cell, view).top() >= view->height())
                    cards << card;
        return cards;
    };
    QTRY_VERIFY(!madeAhead().isEmpty());
    for (QQuickItem *card : madeAhead())
        QVERIFY2(pictureOf(card).isEmpty(), qPrintable(card->objectName()));
    QCOMPARE(cellsAgainstScreen(view, true), QString());
    const int madeAtStart = itemsNamed(view, QStringLiteral("effectCard_")).size();
    QVERIFY2(madeAtStart < libraryEffects / 2, qPrintable(QString::number(madeAtStart)));

    // Scrolled down, the cards that come on screen are made with their pictures.
    for (qreal to : {1.5 * view->height(), 4.0 * view->height()}) {
        view->setProperty("contentY", to);
        QmlDriver::settle(m_window);
        QCOMPARE(cellsAgainstScreen(view, false), QString());
    }
    QVERIFY(itemsNamed(view, QStringLiteral("effectCard_")).size() > madeAtStart);

    // Back at the top the first card is the one made at start.
    view->setProperty("contentY", 0);
    QmlDriver::settle(m_window);
    QCOMPARE(cellsAgainstScreen(view, false), QString());
    QVERIFY(first);
    QCOMPARE(item("effectCard_Comp"), first.data());
}

void TestGroupedView::cardsOfTheOnlyTypeShownAreMade()
{
    // The section of the one type left comes to the top of the list, under the empty ones.
    QVERIFY(load());
    QQuickItem *view = item("groupedView");
    QVERIFY(QmlDriver::click(item("typeNoneButton")));
    QVERIFY(QmlDriver::click(item("typeFilter_Reverb")));
    QTRY_VERIFY(item("group_Reverb") && QmlDriver::isShown(item("group_Reverb")));
    QVERIFY(qAbs(placeIn(item("group_Reverb"), view).top()) < 1);
    QTRY_VERIFY(!itemsNamed(item("group_Reverb"), QStringLiteral("effectCard_")).isEmpty());
    QTRY_COMPARE(cellsAgainstScreen(view, true), QString());
    for (QQuickItem *card : itemsNamed(view, QStringLiteral("effectCard_")))
        QVERIFY2(item("group_Reverb")->isAncestorOf(card), qPrintable(card->objectName()));
}

// A card's picture is held at the height it has at scale 1 with the proportions of its file,
// not scaled up until it covers a wider box: held larger, each picture took over twice the memory.
void TestGroupedView::picturesAreReadAtTheSizeShown()
{
    QVERIFY(load());
    QQuickItem *view = item("groupedView");
    QTRY_COMPARE(cellsAgainstScreen(view, false), QString());
    int checked = 0;
    for (QQuickItem *card : itemsNamed(view, QStringLiteral("effectCard_"))) {
        QQuickItem *picture = QmlDriver::findItem(card, QStringLiteral("effectIcon"));
        QVERIFY(picture);
        if (pictureOf(card).isEmpty())
            continue; // made ahead, not shown yet
        ++checked;
        const int ready = 1; // Image.Ready
        QTRY_COMPARE(picture->property("status").toInt(), ready);
        // The picture's file, through the resource path its source names.
        const QString source = picture->property("source").toUrl().toString();
        QVERIFY2(source.startsWith(QLatin1String("qrc:/")), qPrintable(source));
        const QSize file = QImageReader(source.mid(3)).size();
        QVERIFY2(file.isValid(), qPrintable(source));
        // The size of the image as read (an image's implicit size is its picture's).
        const QSizeF held(picture->implicitWidth(), picture->implicitHeight());
        QCOMPARE(held.height(), 96.0);
        QVERIFY2(qAbs(held.width() - file.width() * 96.0 / file.height()) <= 1,
                 qPrintable(QStringLiteral("%1: %2x%3 held, %4x%5 in the file").arg(card->objectName())
                                .arg(held.width()).arg(held.height()).arg(file.width()).arg(file.height())));
    }
    QVERIFY2(checked >= 8, qPrintable(QString::number(checked)));
}

#include "tst_groupedview.moc"

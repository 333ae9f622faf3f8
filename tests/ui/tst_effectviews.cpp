// What the three effect views show of a few effects against a simulated pedal, through a
// user's sequence of view switches (Ctrl+1/2/3), clicks, a write and an import: each view
// shows each card's or row's current state at once (selected, installed, to upload, to
// delete), the table's check box toggles the effect, and a card is lit only while the
// pointer is on it.
#include "app/AppGlobalVariables.h"
#include "device/DeviceManager.h"
#include "library/Effect.h"
#include "models/EffectManager.h"
#include "models/EffectModel.h"
#include "models/EffectProxyTableModel.h"
#include "midi/MidiTiming.h"
#include "effectsframestart.h"
#include "guitestmain.h"
#include "libraryonpedal.h"
#include "mainwindowfixture.h"
#include "qmldriver.h"
#include "testsupport.h"

#include <QQmlApplicationEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QtTest>

using namespace LibraryOnPedal;

namespace {

// What the user sees of one effect: selected or not, and the pedal mark shown beside it.
struct Seen
{
    bool selected = false;
    QString mark; // "installed", "upload", "update", "delete" or "" for none
    bool operator==(const Seen &other) const { return selected == other.selected && mark == other.mark; }
};

QString markOf(const QString &source)
{
    if (source.isEmpty())
        return {};
    if (source.endsWith("check_20.png"))
        return QStringLiteral("installed");
    if (source.endsWith("upload_20.png"))
        return QStringLiteral("upload");
    if (source.endsWith("update_20.png"))
        return QStringLiteral("update");
    if (source.endsWith("delete_20.png"))
        return QStringLiteral("delete");
    return QStringLiteral("unknown ") + source;
}

char *describe(const Seen &seen)
{
    return qstrdup(qPrintable(QStringLiteral("%1, mark \"%2\"").arg(seen.selected ? "selected" : "not selected",
                                                                   seen.mark)));
}

}

namespace QTest {
template <>
char *toString(const Seen &seen)
{
    return describe(seen);
}
}

class TestEffectViews : public QObject, protected MainWindowFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void everyViewShowsTheCurrentState();
    void versionAndSizeAreTheSameInCardsAndTable();
    void tableOpensWithItsRows_data();
    void tableOpensWithItsRows();
    void cardIsLitOnlyUnderThePointer();
    void tableHeadingsFollowTheLanguage_data();
    void tableHeadingsFollowTheLanguage();
    void cardPartsDoNotOverlap_data();
    void cardPartsDoNotOverlap();

private:
    enum View { Grouped, Flow, Table };
    QSettings *store() { return AppGlobalVariables::instance()->settings(); }
    EffectModel *model() { return EffectManager::instance()->effectModel(); }
    QString name(int row) { return model()->effect(row)->name(); }
    bool plugPedalWith(const QVector<int> &rows);
    void switchTo(View view);
    // What the view on screen shows of the effect in ROW; waits until the view has built it.
    Seen seenIn(View view, int row);
    QQuickItem *card(int row);
    QQuickItem *tableCell(int row, int column);
    // Checks the three effects as the view shows them against what is expected (call through EXPECT).
    void expect(View view, const QVector<Seen> &expected);

    // Installed before the device search makes its MIDI link.
    LoopbackPedal m_pedal;
    QVector<int> m_rows;
};

void TestEffectViews::initTestCase()
{
    QVERIFY(TestSupport::mountDataFiles());
    MidiTiming::setScale(0.05);
    QmlDriver::registerAll();
}

void TestEffectViews::init()
{
    EffectsFrameStart::writeSettings(store(), int(Grouped));
    EffectsFrameStart::resetState();
    // The first effects of the library: at the top of every view.
    m_rows = availableRows(3);
    QCOMPARE(m_rows.size(), 3);
}

void TestEffectViews::cleanup()
{
    QVERIFY(EffectsFrameStart::unplugAndWait(m_pedal));
    unloadMainWindow();
}

bool TestEffectViews::plugPedalWith(const QVector<int> &rows)
{
    return EffectsFrameStart::plugG1Four(m_pedal, pedalWith(DeviceManager::G1_Four, rows), shared("ReadProgressWindow"))
           && checkedRows() == rows;
}

void TestEffectViews::switchTo(View view)
{
    const Qt::Key keys[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3};
    QTest::keyClick(m_window, keys[view], Qt::ControlModifier);
    const char *names[] = {"groupedView", "flowView", "effectsTable"};
    QTRY_VERIFY(QmlDriver::isShown(item(QLatin1String(names[view]))));
}

QQuickItem *TestEffectViews::card(int row)
{
    return item(QStringLiteral("effectCard_") + name(row));
}

QQuickItem *TestEffectViews::tableCell(int row, int column)
{
    const QAbstractItemModel *table = EffectManager::instance()->effectFilteredByDeviceAndTypeTableProxyModel();
    for (int r = 0; r < table->rowCount(); ++r)
        if (table->index(r, 0).data(EffectModel::NameRole).toString() == name(row))
            return item(QStringLiteral("cell_%1_%2").arg(r).arg(column));
    return nullptr;
}

Seen TestEffectViews::seenIn(View view, int row)
{
    Seen seen;
    if (view == Table) {
        QQuickItem *cell = nullptr;
        // The table lays its rows out when it is first drawn.
        if (!QTest::qWaitFor([&] { return (cell = tableCell(row, 0)) != nullptr; }, 5000)) {
            seen.mark = QStringLiteral("no row");
            return seen;
        }
        auto *box = qobject_cast<QQuickItem *>(QmlDriver::find(cell, QStringLiteral("selectBox")));
        auto *mark = qobject_cast<QQuickItem *>(QmlDriver::find(cell, QStringLiteral("pedalMark")));
        if (!box || !mark || !QmlDriver::isShown(box)) {
            seen.mark = QStringLiteral("no check box");
            return seen;
        }
        seen.selected = box->property("checked").toBool();
        seen.mark = mark->isVisible() ? markOf(mark->property("source").toUrl().toString()) : QString();
        return seen;
    }
    QQuickItem *shown = nullptr;
    if (!QTest::qWaitFor([&] { return (shown = card(row)) != nullptr && QmlDriver::isShown(shown); }, 5000)) {
        seen.mark = QStringLiteral("no card");
        return seen;
    }
    auto *badge = qobject_cast<QQuickItem *>(QmlDriver::find(shown, QStringLiteral("actionBadge")));
    auto *nameLabel = qobject_cast<QQuickItem *>(QmlDriver::find(shown, QStringLiteral("effectName")));
    if (!badge || !nameLabel) {
        seen.mark = QStringLiteral("no badge");
        return seen;
    }
    // A selected card's name is in the full text colour, the others' dimmed.
    QObject *colors = shared("AppColors");
    seen.selected = nameLabel->property("color").value<QColor>() == colors->property("onSurface").value<QColor>();
    seen.mark = badge->isVisible() ? markOf(badge->property("source").toUrl().toString()) : QString();
    return seen;
}

void TestEffectViews::expect(View view, const QVector<Seen> &expected)
{
    const char *names[] = {"grouped", "flow", "table"};
    for (int i = 0; i < m_rows.size(); ++i) {
        const Seen seen = seenIn(view, m_rows[i]);
        if (!(seen == expected[i]))
            qWarning("%s view, %s", names[view], qPrintable(name(m_rows[i])));
        QCOMPARE(seen, expected[i]);
    }
    // No card is lit: the pointer is not on the view.
    if (view != Table)
        for (int row : m_rows)
            QVERIFY2(!card(row)->property("highlighted").toBool(), qPrintable(name(row)));
}

// A failed check inside expect() ends the test function too.
#define EXPECT(view, ...)                                                                                              \
    do {                                                                                                               \
        expect(view, __VA_ARGS__);                                                                                     \
        if (QTest::currentTestFailed())                                                                                \
            return;                                                                                                    \
    } while (false)

void TestEffectViews::everyViewShowsTheCurrentState()
{
    const Seen installed{true, "installed"};
    const Seen toUpload{true, "upload"};
    const Seen toDelete{false, "delete"};
    const Seen none{false, ""};

    QVERIFY(loadMainWindow());
    QVERIFY(plugPedalWith({m_rows[0], m_rows[1]}));
    EXPECT(Grouped, {installed, installed, none});

    // Cards clicked in the grouped view: one more to upload, one to take off the pedal.
    QVERIFY(QmlDriver::click(card(m_rows[2])));
    QVERIFY(QmlDriver::click(card(m_rows[1])));
    QTest::mouseMove(m_window, QPoint(5, 5));
    const QVector<Seen> edited{installed, toDelete, toUpload};
    EXPECT(Grouped, edited);

    for (View view : {Flow, Table, Grouped, Table, Flow, Grouped})
    {
        switchTo(view);
        EXPECT(view, edited);
    }

    // The table's check box toggles the effect both ways.
    switchTo(Table);
    auto box = [this] {
        return qobject_cast<QQuickItem *>(QmlDriver::find(tableCell(m_rows[1], 0), QStringLiteral("selectBox")));
    };
    QVERIFY(QmlDriver::click(box()));
    QTest::mouseMove(m_window, QPoint(5, 5));
    QVERIFY(model()->effect(m_rows[1])->checked());
    EXPECT(Table, {installed, installed, toUpload});
    QVERIFY(QmlDriver::click(box()));
    QTest::mouseMove(m_window, QPoint(5, 5));
    QVERIFY(!model()->effect(m_rows[1])->checked());
    EXPECT(Table, edited);
    switchTo(Flow);
    EXPECT(Flow, edited);

    // The write installs one and removes the other; every view shows the pedal as it is now.
    QObject *progress = shared("WriteDoubleProgressWindow");
    QSignalSpy writeClosed(progress, SIGNAL(closed()));
    QTest::keyClick(m_window, Qt::Key_W, Qt::ControlModifier);
    QTRY_COMPARE_WITH_TIMEOUT(writeClosed.count(), 1, 30000);
    QVERIFY(!shared("AppDialog")->property("visible").toBool());
    const QVector<Seen> written{installed, none, installed};
    EXPECT(Flow, written);
    for (View view : {Table, Grouped})
    {
        switchTo(view);
        EXPECT(view, written);
    }

    // An import reads the same back; the views agree again.
    QSignalSpy readClosed(shared("ReadProgressWindow"), SIGNAL(closed()));
    QTest::keyClick(m_window, Qt::Key_R, Qt::ControlModifier);
    QTRY_COMPARE_WITH_TIMEOUT(readClosed.count(), 1, 30000);
    QCOMPARE(checkedRows(), (QVector<int>{m_rows[0], m_rows[2]}));
    EXPECT(Grouped, written);
    for (View view : {Table, Flow, Grouped})
    {
        switchTo(view);
        EXPECT(view, written);
    }
}

// The version and size a card shows and the table's cells show come from the library's one
// rule: the model's display columns give the same texts, the pedal's copy where it is kept.
void TestEffectViews::versionAndSizeAreTheSameInCardsAndTable()
{
    QVERIFY(loadMainWindow());
    QVERIFY(plugPedalWith({m_rows[0], m_rows[1]}));
    // The pedal's copies differ from the library's files, so that each text tells which one is shown.
    QVERIFY(model()->setData(model()->index(m_rows[1]), QStringLiteral("0.40"), EffectModel::VersionInDeviceRole));
    QVERIFY(model()->setData(model()->index(m_rows[1]), 97u, EffectModel::PageSizeInDeviceRole));
    // One to take off the pedal, one to upload.
    QVERIFY(QmlDriver::click(card(m_rows[1])));
    QVERIFY(QmlDriver::click(card(m_rows[2])));
    QTest::mouseMove(m_window, QPoint(5, 5));
    QCOMPARE(model()->effect(m_rows[1])->action(), Effect::DeleteAction);
    QCOMPARE(model()->effect(m_rows[2])->action(), Effect::UploadAction);

    auto modelText = [this](int row, int column) {
        return model()->data(model()->index(row, column), EffectModel::DisplayRole).toString();
    };
    QHash<int, QPair<QString, QString>> cards;
    for (int row : m_rows) {
        QQuickItem *shown = nullptr;
        QTRY_VERIFY((shown = card(row)) != nullptr && QmlDriver::isShown(shown));
        QObject *version = QmlDriver::find(shown, QStringLiteral("versionButton"));
        QObject *size = QmlDriver::find(shown, QStringLiteral("sizeButton"));
        QVERIFY(version && size);
        cards[row] = {version->property("text").toString(), size->property("text").toString()};
        QCOMPARE(cards[row].first, modelText(row, EffectManager::VersionColumn));
        QCOMPARE(cards[row].second, QStringLiteral("S: ") + modelText(row, EffectManager::PageSizeColumn));
    }
    // The effect to delete shows what the pedal holds, the one to upload the library's file.
    QCOMPARE(cards[m_rows[1]].first, QStringLiteral("0.40"));
    QCOMPARE(cards[m_rows[1]].second, QStringLiteral("S: 97"));
    const Effect *upload = model()->effect(m_rows[2]);
    QCOMPARE(cards[m_rows[2]].first, upload->currentEffectFile()->version());
    QCOMPARE(cards[m_rows[2]].second, QStringLiteral("S: %1").arg(upload->currentEffectFile()->pageSize()));

    switchTo(Table);
    for (int row : m_rows) {
        QQuickItem *versionCell = nullptr;
        QTRY_VERIFY((versionCell = tableCell(row, EffectManager::VersionColumn)) != nullptr);
        QQuickItem *sizeCell = tableCell(row, EffectManager::PageSizeColumn);
        QVERIFY(sizeCell);
        QObject *version = QmlDriver::find(versionCell, QStringLiteral("cellText"));
        QObject *size = QmlDriver::find(sizeCell, QStringLiteral("cellText"));
        QVERIFY(version && size);
        QCOMPARE(version->property("text").toString(), cards[row].first);
        QCOMPARE(QStringLiteral("S: ") + size->property("text").toString(), cards[row].second);
    }
}

void TestEffectViews::tableOpensWithItsRows_data()
{
    QTest::addColumn<int>("startView");
    QTest::newRow("from the grouped view") << int(Grouped);
    QTest::newRow("from the flow view") << int(Flow);
    QTest::newRow("as the stored view") << int(Table);
}

void TestEffectViews::tableOpensWithItsRows()
{
    QFETCH(int, startView);
    store()->setValue("EffectsFrame/effectsView", startView);
    QVERIFY(model()->setData(model()->index(m_rows[1]), true, EffectModel::CheckedRole));
    QVERIFY(loadMainWindow());
    if (startView != Table)
        switchTo(Table);
    QmlDriver::settle(m_window);
    // No filter touched: the rows are there, with their check boxes, at once.
    const QAbstractItemModel *table = EffectManager::instance()->effectFilteredByDeviceAndTypeTableProxyModel();
    QVERIFY(table->rowCount() > 10);
    for (int column = 0; column < EffectProxyTableModel::TableColumnCount; ++column)
        QVERIFY2(QmlDriver::isShown(item(QStringLiteral("cell_0_%1").arg(column))), qPrintable(QString::number(column)));
    // Not connected: the box alone tells the selection, no pedal mark.
    EXPECT(Table, {Seen{false, ""}, Seen{true, ""}, Seen{false, ""}});
    QCOMPARE(item("cell_0_2")->property("visible").toBool(), true);
}

void TestEffectViews::cardIsLitOnlyUnderThePointer()
{
    store()->setValue("EffectsFrame/effectsView", int(Flow));
    QVERIFY(loadMainWindow());
    QQuickItem *first = card(m_rows[0]);
    QQuickItem *second = card(m_rows[1]);
    QVERIFY(QmlDriver::isShown(first) && QmlDriver::isShown(second));
    auto centre = [](QQuickItem *item) {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    };
    QTest::mouseMove(m_window, centre(first));
    QTRY_VERIFY(first->property("highlighted").toBool());
    QCOMPARE(QQmlProperty::read(first, "border.width").toInt(), 2);
    QVERIFY(!second->property("highlighted").toBool());

    // A dialog opens above the card under the pointer (as Ctrl+W does): the card, covered by
    // the dialog, is not lit even though the pointer rests on it.
    QObject *dialog = shared("AppDialog");
    dialog->setProperty("message", QStringLiteral("A message"));
    QVERIFY(QMetaObject::invokeMethod(dialog, "open"));
    QTRY_VERIFY(dialog->property("opened").toBool());
    QmlDriver::settle(m_window);
    QVERIFY(!first->property("highlighted").toBool());
    // The pointer goes to the dialog's button and answers it: no card is lit afterwards.
    QQuickItem *ok = QmlDriver::findItem(dialog, QStringLiteral("okButton"));
    QVERIFY(QmlDriver::isShown(ok));
    QTest::mouseMove(m_window, centre(ok));
    QVERIFY(!first->property("highlighted").toBool());
    QVERIFY(QmlDriver::click(ok));
    QTRY_VERIFY(!dialog->property("visible").toBool());
    QmlDriver::settle(m_window);
    for (int row : m_rows)
        QVERIFY2(!card(row)->property("highlighted").toBool(), qPrintable(name(row)));
    QCOMPARE(QQmlProperty::read(first, "border.width").toInt(), 1);

    // Back on the card, it lights up again.
    QTest::mouseMove(m_window, centre(second));
    QTRY_VERIFY(second->property("highlighted").toBool());
    QVERIFY(!first->property("highlighted").toBool());
}

void TestEffectViews::tableHeadingsFollowTheLanguage_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("nameHeading");
    QTest::newRow("Russian to English") << 1 << 0 << QStringLiteral("Name");
    QTest::newRow("English to Russian") << 0 << 1 << QStringLiteral("Название");
}

void TestEffectViews::tableHeadingsFollowTheLanguage()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, nameHeading);
    store()->setValue("main/translatorIndex", from);
    store()->setValue("EffectsFrame/effectsView", int(Table));
    QVERIFY(loadMainWindow());
    QQuickItem *header = item("tableHeader");
    QVERIFY(QmlDriver::isShown(header));
    auto headingTexts = [header] {
        QStringList texts;
        for (QQuickItem *cell : header->childItems())
            for (QQuickItem *label : cell->childItems())
                texts << label->property("text").toString();
        return texts;
    };
    const QStringList before = headingTexts();
    QCOMPARE(before.size(), int(EffectProxyTableModel::TableColumnCount));
    QVERIFY(!before.contains(nameHeading));
    // As the settings frame switches the language.
    auto switchLanguage = [this](int index) {
        shared("AppSettings")->setProperty("translatorIndex", index);
        QMetaObject::invokeMethod(shared("Translator"), "setTranslation",
                                  Q_ARG(QString, index == 1 ? QStringLiteral("ru_RU") : QStringLiteral("en_EN")));
    };
    switchLanguage(to);
    QTRY_COMPARE(headingTexts().value(2), nameHeading);
    // Every heading changed, the box column's too.
    const QStringList after = headingTexts();
    for (int column = 0; column < after.size(); ++column)
        QVERIFY2(after[column] != before[column], qPrintable(after[column]));
    switchLanguage(0);
}

void TestEffectViews::cardPartsDoNotOverlap_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<double>("scale");
    for (double scale : {0.5, 1.0, 1.5}) {
        QTest::newRow(qPrintable(QStringLiteral("grouped %1").arg(scale))) << int(Grouped) << scale;
        QTest::newRow(qPrintable(QStringLiteral("flow %1").arg(scale))) << int(Flow) << scale;
    }
}

void TestEffectViews::cardPartsDoNotOverlap()
{
    QFETCH(int, view);
    QFETCH(double, scale);
    store()->setValue("EffectsFrame/effectsView", view);
    store()->setValue(view == Flow ? "EffectsFrame/effectFlowScale" : "EffectsFrame/effectGroupScale", scale);
    QVERIFY(loadMainWindow());
    QQuickItem *shown = card(m_rows[0]);
    QVERIFY(QmlDriver::isShown(shown));
    auto rectOf = [shown](const char *name) {
        auto *part = qobject_cast<QQuickItem *>(QmlDriver::find(shown, QLatin1String(name)));
        return part ? part->mapRectToItem(shown, QRectF(0, 0, part->width(), part->height())) : QRectF();
    };
    const QRectF cardRect(0, 0, shown->width(), shown->height());
    const QRectF fileName = rectOf("effectFileName");
    const QRectF picture = rectOf("effectPicture");
    const QRectF effectName = rectOf("effectName");
    const QRectF version = rectOf("versionButton");
    QVERIFY(picture.height() > 0);
    // The file name (shown in this build) is a line of its own above the picture.
    auto *fileNameItem = qobject_cast<QQuickItem *>(QmlDriver::find(shown, QStringLiteral("effectFileName")));
    if (fileNameItem->isVisible())
        QVERIFY2(fileName.bottom() <= picture.top(), qPrintable(QStringLiteral("%1 > %2").arg(fileName.bottom()).arg(picture.top())));
    QVERIFY(picture.bottom() <= effectName.top() + 0.5);
    QVERIFY(effectName.bottom() <= version.top() + 0.5);
    QVERIFY2(cardRect.contains(version), qPrintable(QStringLiteral("%1 > %2").arg(version.bottom()).arg(cardRect.bottom())));
}

STOMPVAULT_GUI_TEST_MAIN(TestEffectViews)

#include "tst_effectviews.moc"

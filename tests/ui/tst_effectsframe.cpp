// The effects frame in the real main window: clicks on cards and table cells, filters,
// the list files with their dialogs, the unsaved-changes check and reopening at start.
#include "app/AppGlobalVariables.h"
#include "models/EffectManager.h"
#include "models/EffectModel.h"
#include "models/FilterModel.h"
#include "models/FilterProxyModel.h"
#include "effectsframestart.h"
#include "guitestmain.h"
#include "mainwindowfixture.h"
#include "qmldriver.h"
#include "testsupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// Qt Test case that drives the real main window: QtTest runs each private slot as a test, calling
// init before and cleanup after each one (once per data row for slots with a _data companion). The
// helpers read the shared effect model and settings singletons directly, and the window, its items
// and its shared dialogs come from MainWindowFixture.
class TestEffectsFrame : public QObject, protected MainWindowFixture
{
    Q_OBJECT
private slots:
    // Runs once before every test: the data files must be mounted and the QML helpers registered
    // before any window is loaded.
    void initTestCase();
    // Runs before each test and each data row, because the model, filters and globals are
    // singletons that keep what the previous test left.
    void init();
    // Runs after each test, so every test loads a fresh window that reads its own settings.
    void cleanup();
    void cardClick_data();
    void cardClick();
    void editingMarksListEdited();
    void tableClicks_data();
    void tableClicks();
    void filterAllAndNone();
    void shortcutsWaitForWorkWindows_data();
    void shortcutsWaitForWorkWindows();
    void viewSwitchAndScale();
    void narrowTableScrollsSideways();
    void saveAsAddsExtensionOnce_data();
    void saveAsAddsExtensionOnce();
    void newOnUneditedListAsksNothing();
    void newOnEditedListAsksFirst();
    void unsavedChangesAtExit_data();
    void unsavedChangesAtExit();
    void brokenFirstListIsReportedAlone();
    void bothBrokenListsAreReportedInTurn();

private:
    // Writes the starting view before loading: 0 opens the grouped view, 1 the flow of cards and 2
    // the table, as viewSwitchAndScale shows. Returns the fixture's window, checked by the caller
    // with QVERIFY.
    QQuickWindow *load(int view);
    // The application's own settings object, so values written here are what the window reads when
    // it loads.
    QSettings *store() { return AppGlobalVariables::instance()->settings(); }
    EffectModel *model() { return EffectManager::instance()->effectModel(); }
    // Linear search over column 0 of the whole source model by NameRole; returns an invalid index
    // when no effect has that name, and data() on it then reads as false.
    QModelIndex effect(const QString &name);
    // Counts checked rows across the whole model, not only the filtered view, so it also sees
    // effects that the filters hide.
    int checkedCount()
    {
        int count = 0;
        for (int row = 0; row < model()->rowCount(); ++row)
            count += model()->index(row, 0).data(EffectModel::CheckedRole).toBool() ? 1 : 0;
        return count;
    }
    bool isChecked(const QString &name) { return effect(name).data(EffectModel::CheckedRole).toBool(); }
    bool isLocked(const QString &name) { return effect(name).data(EffectModel::LockedRole).toBool(); }
    // Polls the shared AppDialog's opened property for up to 2 s while processing events; false on
    // timeout.
    bool dialogOpened();
    // Finds the child item with the object name BUTTON in the shared dialog and clicks it; false
    // if the dialog never opened or the click did not happen.
    bool answer(const char *button);
    // Accepts the save or open dialog with FILE, as the user choosing it.
    void choose(const char *dialog, const QString &file);

    // Temporary folder that lives as long as the test object, so every saved or broken list file
    // of the case goes there and is removed with it.
    QTemporaryDir m_folder;
};

void TestEffectsFrame::initTestCase()
{
    QVERIFY(TestSupport::mountDataFiles());
    QmlDriver::registerAll();
    // The folder is made when the object is constructed; an invalid one would make every file path
    // below point nowhere.
    QVERIFY(m_folder.isValid());
}

void TestEffectsFrame::init()
{
    EffectsFrameStart::writeSettings(store(), 1);
    EffectsFrameStart::resetState();
    AppGlobalVariables *g = AppGlobalVariables::instance();
    // Tests lock or disable rows by hand; every row is made unlocked and available again so a
    // later test starts from a plain card.
    for (int row = 0; row < model()->rowCount(); ++row) {
        model()->setData(model()->index(row, 0), false, EffectModel::LockedRole);
        model()->setData(model()->index(row, 0), true, EffectModel::AvailableRole);
    }
    // Turns on every type and device filter, then updates the type-filtered model after both
    // changes so the flow and table show every effect.
    EffectManager::instance()->filterTypeModel()->setAllFilters(true);
    EffectManager::instance()->filterDeviceModel()->setAllFilters(true);
    EffectManager::instance()->filterFiltredByTypeModel()->updateAllFilters();
    // Clears both generations' file names, unsaved marks and startup error flags, which saves,
    // edits and loads in earlier tests would otherwise carry over.
    g->setEffectListFileGen1({});
    g->setEffectListFileGen2({});
    g->setEffectListEditedGen1(false);
    g->setEffectListEditedGen2(false);
    g->setCurrentEffectListEdited(false);
    g->setCurrentEffectListFile({});
    g->setStartupOpenFileGen1Error(false);
    g->setStartupOpenFileGen2Error(false);
}

void TestEffectsFrame::cleanup()
{
    unloadMainWindow();
}

QQuickWindow *TestEffectsFrame::load(int view)
{
    // Set before loadMainWindow because the window picks its view from this setting when it loads.
    store()->setValue("EffectsFrame/effectsView", view);
    loadMainWindow();
    return m_window;
}

QModelIndex TestEffectsFrame::effect(const QString &name)
{
    for (int row = 0; row < model()->rowCount(); ++row) {
        const QModelIndex index = model()->index(row, 0);
        if (index.data(EffectModel::NameRole).toString() == name)
            return index;
    }
    return {};
}

bool TestEffectsFrame::dialogOpened()
{
    QObject *dialog = shared("AppDialog");
    // The lambda captures the dialog pointer; qWaitFor keeps the event loop running while it
    // polls, so the QML side can open the dialog.
    return QTest::qWaitFor([dialog] { return dialog->property("opened").toBool(); }, 2000);
}

bool TestEffectsFrame::answer(const char *button)
{
    if (!dialogOpened())
        return false;
    return QmlDriver::click(QmlDriver::findItem(shared("AppDialog"), button));
}

void TestEffectsFrame::choose(const char *dialog, const QString &file)
{
    // QVERIFY and QTRY_VERIFY in this helper only return from choose on failure; the test is
    // already marked failed, and the caller goes on.
    QObject *fileDialog = QmlDriver::find(m_window, dialog);
    QVERIFY2(fileDialog, dialog);
    // The QML dialog reports visible first; the widget that the user types into appears after it.
    QTRY_VERIFY(fileDialog->property("visible").toBool());
    // Offscreen there is no native dialog: Qt's own is on screen; the file is typed there.
    QFileDialog *shown = nullptr;
    // The lambda is called inside QTRY_VERIFY, which evaluates it again on each retry, so the scan
    // of top-level widgets repeats until a visible QFileDialog exists; if several are visible, the
    // last one scanned is used.
    QTRY_VERIFY([&shown] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (qobject_cast<QFileDialog *>(widget) && widget->isVisible())
                shown = qobject_cast<QFileDialog *>(widget);
        return shown != nullptr;
    }());
    // The file name line edit inside the widget dialog, found by its object name.
    auto *field = shown->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY(field);
    // Cleared first so any name the dialog proposes does not get joined to the typed path.
    field->clear();
    QTest::keyClicks(field, file);
    // Return accepts the dialog as if the user pressed Save or Open.
    QTest::keyClick(field, Qt::Key_Return);
    // Waits until the dialog is hidden, so the caller's checks run after the accept has been
    // handled.
    QTRY_VERIFY(!shown->isVisible());
}

void TestEffectsFrame::cardClick_data()
{
    // Starting lock and availability of the "Comp" card, and whether a click on the card should
    // leave it checked.
    QTest::addColumn<bool>("locked");
    QTest::addColumn<bool>("available");
    QTest::addColumn<bool>("checkedAfter");

    // Only a card that is unlocked and available becomes checked; a locked or unavailable card
    // ignores the click.
    QTest::newRow("plain card selects") << false << true << true;
    QTest::newRow("locked card stays") << true << true << false;
    QTest::newRow("unavailable card stays") << false << false << false;
}

void TestEffectsFrame::cardClick()
{
    QFETCH(bool, locked);
    QFETCH(bool, available);
    QFETCH(bool, checkedAfter);

    // Set before load so the card is built with these states.
    model()->setData(effect("Comp"), locked, EffectModel::LockedRole);
    model()->setData(effect("Comp"), available, EffectModel::AvailableRole);
    QVERIFY(load(1));
    QQuickItem *card = item("effectCard_Comp");
    QVERIFY(card);
    QVERIFY(QmlDriver::click(QmlDriver::findItem(card, "cardArea")));
    // Polled, since the click reaches the model through the event loop.
    QTRY_COMPARE(isChecked("Comp"), checkedAfter);

    // The lock works only on an available effect.
    QQuickItem *lock = QmlDriver::findItem(card, "lockButton");
    // The lock button is enabled exactly when the effect is available.
    QCOMPARE(lock->isEnabled(), available);
    QVERIFY(QmlDriver::click(lock));
    // A fixed wait rather than a poll, because in the unavailable case nothing may change and
    // there is no end state to wait for.
    QTest::qWait(50);
    // On an available card the click flips the lock (the "locked card stays" row goes from locked
    // to unlocked); on an unavailable one it stays as it was.
    QCOMPARE(isLocked("Comp"), available ? !locked : locked);
}

void TestEffectsFrame::editingMarksListEdited()
{
    QVERIFY(load(1));
    // Two spaces after the colon; no file has been opened or saved at start.
    QCOMPARE(item("fileNameLabel")->property("text").toString(), QStringLiteral("File:  untitled"));
    QVERIFY(QmlDriver::click(QmlDriver::findItem(item("effectCard_Comp"), "cardArea")));
    AppGlobalVariables *g = AppGlobalVariables::instance();
    // A card click counts as an edit of the current list; only the generation-2 flag is set, so
    // the frame started on the generation-2 list.
    QTRY_VERIFY(g->currentEffectListEdited());
    QVERIFY(g->effectListEditedGen2());
    QVERIFY(!g->effectListEditedGen1());
    // A leading asterisk before the file name marks unsaved changes.
    QTRY_COMPARE(item("fileNameLabel")->property("text").toString(), QStringLiteral("File:  *untitled"));
    // One checked effect out of every effect in the model, e.g. "Selected: 1 of 40" for a
    // 40-effect library.
    QTRY_COMPARE(item("selectedLabel")->property("text").toString(),
                 QStringLiteral("Selected: 1 of %1").arg(model()->allEffectsCount()));
}

void TestEffectsFrame::tableClicks_data()
{
    // Column of the clicked cell in row 0: the rows use 1 for the lock cell, 2 for the name and 3
    // for the type.
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<bool>("available");
    QTest::addColumn<bool>("checkedAfter");
    QTest::addColumn<bool>("lockedAfter");

    QTest::newRow("name cell selects") << 2 << false << true << true << false;
    QTest::newRow("type cell selects") << 3 << false << true << true << false;
    QTest::newRow("locked row stays") << 2 << true << true << false << true;
    // A click on the lock cell flips the lock but never checks the row.
    QTest::newRow("lock cell locks") << 1 << false << true << false << true;
    QTest::newRow("lock cell unlocks") << 1 << true << true << false << false;
    // The lock cell does nothing on an unavailable row, as the lock button on a card does.
    QTest::newRow("unavailable row cannot lock") << 1 << false << false << false << false;
}

void TestEffectsFrame::tableClicks()
{
    QFETCH(int, column);
    QFETCH(bool, locked);
    QFETCH(bool, available);
    QFETCH(bool, checkedAfter);
    QFETCH(bool, lockedAfter);

    // The first row of the table is the first effect of the filtered model.
    QVERIFY(load(2));
    // Row 0 of the table proxy is read after load, so its name is the effect that the cell
    // cell_0_N shows.
    QAbstractItemModel *table = EffectManager::instance()->effectFilteredByDeviceAndTypeTableProxyModel();
    const QString name = table->index(0, 0).data(EffectModel::NameRole).toString();
    // Written to the source model, so the states reach the shown row through the proxy.
    model()->setData(effect(name), locked, EffectModel::LockedRole);
    model()->setData(effect(name), available, EffectModel::AvailableRole);
    QQuickItem *cell = nullptr;
    // The assignment sits inside QTRY_VERIFY so the lookup repeats until the cell item exists.
    QTRY_VERIFY((cell = item(QStringLiteral("cell_0_%1").arg(column))));
    QVERIFY(QmlDriver::click(cell));
    // Fixed wait, since several rows expect no change.
    QTest::qWait(50);
    QCOMPARE(isChecked(name), checkedAfter);
    QCOMPARE(isLocked(name), lockedAfter);
}

void TestEffectsFrame::filterAllAndNone()
{
    QVERIFY(load(1));
    QAbstractItemModel *types = EffectManager::instance()->filterTypeModel();
    QAbstractItemModel *flow = EffectManager::instance()->effectFiltredByDeviceAndTypeProxyModel();
    // With every type on, this is the full row count of the flow; the later checks compare against
    // it.
    const int all = flow->rowCount();
    QVERIFY(all > 0);
    QVERIFY(!QmlDriver::isShown(item("emptyText")));

    // "None" clears every type switch, so the flow empties and the empty-state text appears.
    QVERIFY(QmlDriver::click(item("typeNoneButton")));
    for (int row = 0; row < types->rowCount(); ++row)
        QVERIFY(!types->index(row, 0).data(FilterModel::CheckedRole).toBool());
    QTRY_COMPARE(flow->rowCount(), 0);
    QTRY_VERIFY(QmlDriver::isShown(item("emptyText")));
    QCOMPARE(item("emptyText")->property("text").toString(), QStringLiteral("No data to display, check filters"));
    // The switches follow the group.
    QQuickItem *dynamics = item("typeFilter_Dynamics");
    QVERIFY(dynamics);
    QVERIFY(!dynamics->property("checked").toBool());

    QVERIFY(QmlDriver::click(item("typeAllButton")));
    // "All" brings back exactly the full set of rows.
    QTRY_COMPARE(flow->rowCount(), all);
    QVERIFY(dynamics->property("checked").toBool());
    // A filter change is an edit of the list.
    QVERIFY(AppGlobalVariables::instance()->currentEffectListEdited());

    // One switch filters one type out.
    QVERIFY(QmlDriver::click(dynamics));
    QTRY_VERIFY(flow->rowCount() < all);
    QVERIFY(!types->index(0, 0).data(FilterModel::CheckedRole).toBool()
            || types->index(0, 0).data(FilterModel::NameRole).toString() != "Dynamics");
}

void TestEffectsFrame::shortcutsWaitForWorkWindows_data()
{
    // Object name of a shared window that covers the frame while it is open.
    QTest::addColumn<QByteArray>("window");
    QTest::newRow("message dialog") << QByteArray("AppDialog");
    QTest::newRow("import progress") << QByteArray("ReadProgressWindow");
    QTest::newRow("write progress") << QByteArray("WriteProgressWindow");
    QTest::newRow("two-step write progress") << QByteArray("WriteDoubleProgressWindow");
}

void TestEffectsFrame::shortcutsWaitForWorkWindows()
{
    QFETCH(QByteArray, window);
    QVERIFY(load(1));
    // Clears every check, so any later Ctrl+A effect shows as a nonzero count.
    for (int row = 0; row < model()->rowCount(); ++row)
        model()->setData(model()->index(row, 0), false, EffectModel::CheckedRole);
    QCOMPARE(checkedCount(), 0);
    QQuickItem *frame = item("effectsFrame");
    // Known without any of the windows (they are made when first used).
    QVERIFY(frame->property("shortcutsEnabled").toBool());

    // Each window is opened through its own open method, called by name; invokeMethod returns
    // false if there is none.
    QObject *shown = shared(window.constData());
    QVERIFY(shown);
    QVERIFY(QMetaObject::invokeMethod(shown, "open"));
    QTRY_VERIFY(shown->property("opened").toBool());
    // The frame turns its shortcuts off while such a window is open.
    QVERIFY(!frame->property("shortcutsEnabled").toBool());
    // Ctrl+A selects every visible effect, but not while the window is open above the frame.
    QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
    // Fixed wait: the key press must change nothing, so there is no state to poll for.
    QTest::qWait(50);
    QCOMPARE(checkedCount(), 0);

    // After close the frame takes its shortcuts back and Ctrl+A checks visible effects.
    QVERIFY(QMetaObject::invokeMethod(shown, "close"));
    QTRY_VERIFY(!shown->property("visible").toBool());
    QVERIFY(frame->property("shortcutsEnabled").toBool());
    QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
    QTRY_VERIFY(checkedCount() > 0);
}

void TestEffectsFrame::viewSwitchAndScale()
{
    // View 0 starts on the grouped view; the button moves to the flow (setting 1) and Ctrl+3 to
    // the table (setting 2).
    QVERIFY(load(0));
    QObject *settings = shared("AppSettings");
    QVERIFY(item("groupedView"));
    QVERIFY(QmlDriver::click(item("flowViewButton")));
    QTRY_VERIFY(item("flowView"));
    QCOMPARE(settings->property("effectsView").toInt(), 1);
    QTest::keyClick(m_window, Qt::Key_3, Qt::ControlModifier);
    QTRY_VERIFY(item("effectsTable"));
    QCOMPARE(settings->property("effectsView").toInt(), 2);

    // The scale of the view on screen moves by 0.1 and stays within 0.5 to 1.5.
    settings->setProperty("tableScale", 1.4);
    // Compared as qRound(scale × 10): 1.4 + 0.1 gives 15, so a tiny floating-point error does not
    // fail the check.
    QTest::keySequence(m_window, QKeySequence::ZoomIn);
    QTRY_COMPARE(qRound(settings->property("tableScale").toDouble() * 10), 15);
    // A second zoom-in from 1.5 stays at 15: the upper bound holds.
    QTest::keySequence(m_window, QKeySequence::ZoomIn);
    QTest::qWait(20);
    QCOMPARE(qRound(settings->property("tableScale").toDouble() * 10), 15);
    QTest::keySequence(m_window, QKeySequence::ZoomOut);
    QTRY_COMPARE(qRound(settings->property("tableScale").toDouble() * 10), 14);
    QCOMPARE(item("scaleLabel")->property("text").toString(), QStringLiteral("140%"));
    // Zooming in the table changed only tableScale; the flow's scale stays at 0.8.
    QCOMPARE(qRound(settings->property("effectFlowScale").toDouble() * 10), 8);
}

// In a narrow window the table's columns run past its edge: the horizontal bar stays
// in sight, and the header moves with the rows.
void TestEffectsFrame::narrowTableScrollsSideways()
{
    QVERIFY(load(2));
    QQuickItem *view = nullptr;
    QTRY_VERIFY((view = item("tableView")));
    QQuickItem *bar = item("tableHorizontalScrollBar");
    QVERIFY(bar);
    const int asNeeded = 0, alwaysOn = 2; // ScrollBar.Policy
    // At the default window size the columns fit, so the bar is only shown as needed.
    QTRY_COMPARE(bar->property("policy").toInt(), asNeeded);

    // At its minimum size the window is narrower than the columns, so the bar is set to always on.
    m_window->resize(m_window->minimumWidth(), m_window->minimumHeight());
    QTRY_VERIFY(view->property("contentWidth").toReal() > view->width());
    QTRY_COMPARE(bar->property("policy").toInt(), alwaysOn);
    QVERIFY(QmlDriver::isShown(bar));
    // How far the columns run past the view, e.g. contentWidth 1400 and width 1000 give 400;
    // scrolling by that much reaches the last column.
    const qreal overflow = view->property("contentWidth").toReal() - view->width();
    view->setProperty("contentX", overflow);
    // The header moves left by the same amount as the rows, here to x = -400.
    QTRY_COMPARE(item("tableHeader")->x(), -overflow);

    // Back at a size where the columns fit, the policy returns to as-needed.
    m_window->resize(1280, 800);
    QTRY_COMPARE(bar->property("policy").toInt(), asNeeded);
}

void TestEffectsFrame::saveAsAddsExtensionOnce_data()
{
    // The name typed into the save dialog and the file that should appear in the folder.
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");

    // The .stv extension is added when missing and not added a second time when present.
    QTest::newRow("no extension") << "mylist" << "mylist.stv";
    QTest::newRow("with extension") << "other.stv" << "other.stv";
}

void TestEffectsFrame::saveAsAddsExtensionOnce()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);

    QVERIFY(load(1));
    model()->setData(effect("Comp"), true, EffectModel::CheckedRole);
    QVERIFY(QmlDriver::click(item("saveAsButton")));
    // A full path in the temporary folder, so the file lands there whatever folder the dialog
    // opened in.
    choose("saveListDialog", m_folder.filePath(chosen));
    const QString path = m_folder.filePath(written);
    // Polled, since the save happens after the dialog closes.
    QTRY_VERIFY(QFile::exists(path));
    QVERIFY(!QFile::exists(path + ".stv"));
    AppGlobalVariables *g = AppGlobalVariables::instance();
    // The globals and settings hold file URLs, not local paths, so the path is turned into a URL
    // before comparing.
    const QString url = QUrl::fromLocalFile(path).toString();
    QCOMPARE(g->effectListFileGen2(), url);
    QCOMPARE(g->currentEffectListFile(), url);
    // A successful save clears the unsaved marks of generation 2 and of the current list.
    QVERIFY(!g->effectListEditedGen2());
    QVERIFY(!g->currentEffectListEdited());
    QCOMPARE(shared("AppSettings")->property("lastUsedEffectListFileGen2").toString(), url);
    // The label shows the base name: "mylist.stv" shows "mylist" and "other.stv" shows "other".
    QCOMPARE(item("fileNameLabel")->property("text").toString(), QStringLiteral("File:  ") + QFileInfo(written).baseName());
}

void TestEffectsFrame::newOnUneditedListAsksNothing()
{
    QVERIFY(load(1));
    // Saving first leaves a named but unedited list, so New has nothing to ask about.
    model()->setData(effect("Comp"), true, EffectModel::CheckedRole);
    QVERIFY(QmlDriver::click(item("saveAsButton")));
    choose("saveListDialog", m_folder.filePath("kept.stv"));
    QTRY_VERIFY(!AppGlobalVariables::instance()->currentEffectListEdited());

    QVERIFY(QmlDriver::click(item("newButton")));
    QTRY_VERIFY(!isChecked("Comp"));
    // A short wait gives a wrongly shown question time to appear before it is checked for.
    QTest::qWait(50);
    QVERIFY(!shared("AppDialog")->property("visible").toBool());
    // New also forgets the file, so the next start reopens nothing.
    QVERIFY(AppGlobalVariables::instance()->effectListFileGen2().isEmpty());
    QVERIFY(shared("AppSettings")->property("lastUsedEffectListFileGen2").toString().isEmpty());
    QCOMPARE(item("fileNameLabel")->property("text").toString(), QStringLiteral("File:  untitled"));
}

void TestEffectsFrame::newOnEditedListAsksFirst()
{
    QVERIFY(load(1));
    // The card click makes the list edited, so New has to ask first.
    QVERIFY(QmlDriver::click(QmlDriver::findItem(item("effectCard_Comp"), "cardArea")));
    QTRY_VERIFY(AppGlobalVariables::instance()->currentEffectListEdited());

    QVERIFY(QmlDriver::click(item("newButton")));
    QVERIFY(dialogOpened());
    QObject *dialog = shared("AppDialog");
    QCOMPARE(dialog->property("message").toString(), QStringLiteral("Save changes to the file?"));
    QCOMPARE(dialog->property("titleText").toString(), QStringLiteral("Save file"));
    QCOMPARE(dialog->property("buttons").toInt(), 8 | 16 | 32);
    // Cancel leaves the selection and the edit as they were.
    QVERIFY(answer("cancelButton"));
    QTest::qWait(50);
    QVERIFY(isChecked("Comp"));

    QVERIFY(QmlDriver::click(item("newButton")));
    // "Don't save" lets New go ahead: the selection is cleared and the unsaved mark goes.
    QVERIFY(answer("dontSaveButton"));
    QTRY_VERIFY(!isChecked("Comp"));
    QVERIFY(!AppGlobalVariables::instance()->currentEffectListEdited());
}

void TestEffectsFrame::unsavedChangesAtExit_data()
{
    // Exit setting of the current run: the rows use 0 to autosave, 1 to ask and 2 to do nothing.
    QTest::addColumn<int>("mode");
    // No question is shown in the autosave and do-nothing modes.
    QTest::addColumn<QString>("button"); // answer to the question, empty when none is asked
    QTest::addColumn<bool>("quits");
    QTest::addColumn<bool>("autosaved");

    QTest::newRow("autosave") << 0 << "" << true << true;
    QTest::newRow("ask, don't save") << 1 << "dontSaveButton" << true << false;
    QTest::newRow("ask, cancel") << 1 << "cancelButton" << false << false;
    QTest::newRow("nothing") << 2 << "" << true << false;
}

void TestEffectsFrame::unsavedChangesAtExit()
{
    QFETCH(int, mode);
    QFETCH(QString, button);
    QFETCH(bool, quits);
    QFETCH(bool, autosaved);

    // Removed first so the exists() check below only sees a file written by this run.
    const QString autosave = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                             + "/Stompvault/autosave_gen2.stv";
    QFile::remove(autosave);
    // Written before load so the window reads the mode when it starts.
    store()->setValue("effectFileSaveSettings/saveEffectListFileAtExitProgram", mode);
    QVERIFY(load(1));
    QVERIFY(QmlDriver::click(QmlDriver::findItem(item("effectCard_Comp"), "cardArea")));
    QTRY_VERIFY(AppGlobalVariables::instance()->effectListEditedGen2());

    // The spy catches the engine's quit signal, which is sent only once the exit check lets the
    // window go.
    QSignalSpy quit(m_engine, &QQmlEngine::quit);
    m_window->close();
    if (!button.isEmpty()) {
        QVERIFY(dialogOpened());
        const QString question = shared("AppDialog")->property("message").toString();
        // The question names the file (untitled.stv when none is open) and, at its end, the
        // generation.
        QVERIFY2(question.startsWith("Save the effect list before exiting?\nFile name: untitled.stv"), qPrintable(question));
        QVERIFY(question.endsWith("Effects generation: 2"));
        QVERIFY(answer(qPrintable(button)));
    }
    // When a quit is expected, poll for it; otherwise wait a fixed 100 ms so a late quit would
    // still be seen.
    if (quits)
        QTRY_COMPARE(quit.count(), 1);
    else
        QTest::qWait(100);
    QCOMPARE(quit.count(), quits ? 1 : 0);
    QCOMPARE(QFile::exists(autosave), autosaved);
    // The unsaved mark stays only when the exit was cancelled; it is cleared whenever the program
    // quits, saved or not.
    QCOMPARE(AppGlobalVariables::instance()->effectListEditedGen2(), !quits);
}

void TestEffectsFrame::brokenFirstListIsReportedAlone()
{
    // A good second-generation list and a broken first-generation one.
    model()->setData(effect("Comp"), true, EffectModel::CheckedRole);
    // A valid generation-2 list file holding "Comp"; the call returns the string "Ok" on success.
    const QString good = QUrl::fromLocalFile(m_folder.filePath("good.stv")).toString();
    QCOMPARE(EffectManager::instance()->saveEffectListToFile(good, 2), QStringLiteral("Ok"));
    // Cleared without any follow-up action, so "Comp" being checked after load can only come from
    // reopening good.stv.
    EffectManager::instance()->clearEffectList(2, EffectManager::NoneAction);
    QVERIFY(!isChecked("Comp"));
    QFile broken(m_folder.filePath("broken.stv"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("{ not a list");
    broken.close();
    // Both last-used lists are set before load, so the start reopens a broken generation-1 list
    // and a good generation-2 list.
    store()->setValue("effectFileSaveSettings/lastUsedEffectListFileGen1", QUrl::fromLocalFile(broken.fileName()).toString());
    store()->setValue("effectFileSaveSettings/lastUsedEffectListFileGen2", good);

    QVERIFY(load(1));
    QVERIFY(dialogOpened());
    const QString message = shared("AppDialog")->property("message").toString();
    // The report names only the broken file, followed by a newline and more text.
    QVERIFY2(message.startsWith("Error loading effects list file: broken.stv\n"), qPrintable(message));
    QVERIFY(answer("okButton"));
    // After OK no second report follows, since only one list failed.
    QTest::qWait(100);
    QVERIFY(!shared("AppDialog")->property("visible").toBool());

    AppGlobalVariables *g = AppGlobalVariables::instance();
    QCOMPARE(g->effectListFileGen2(), good);
    QCOMPARE(g->currentEffectListFile(), good);
    QVERIFY(isChecked("Comp"));
    // The error flag is cleared once the report has been answered, and only the broken list's
    // setting is emptied.
    QVERIFY(!g->startupOpenFileGen1Error());
    QObject *settings = shared("AppSettings");
    QVERIFY(settings->property("lastUsedEffectListFileGen1").toString().isEmpty());
    QCOMPARE(settings->property("lastUsedEffectListFileGen2").toString(), good);
}

void TestEffectsFrame::bothBrokenListsAreReportedInTurn()
{
    QStringList urls;
    // Two files that cannot be read as a list, one for each generation.
    for (const char *name : {"first.stv", "second.stv"}) {
        QFile broken(m_folder.filePath(name));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("[ 1, 2");
        broken.close();
        urls << QUrl::fromLocalFile(broken.fileName()).toString();
    }
    store()->setValue("effectFileSaveSettings/lastUsedEffectListFileGen1", urls[0]);
    store()->setValue("effectFileSaveSettings/lastUsedEffectListFileGen2", urls[1]);

    QVERIFY(load(1));
    QObject *settings = shared("AppSettings");
    // Both settings are cleared before the user answers anything.
    QVERIFY(dialogOpened());
    QVERIFY(settings->property("lastUsedEffectListFileGen1").toString().isEmpty());
    QVERIFY(settings->property("lastUsedEffectListFileGen2").toString().isEmpty());
    // The generation-1 file is reported first, then the generation-2 file, each in its own dialog.
    for (const char *name : {"first.stv", "second.stv"}) {
        QVERIFY(dialogOpened());
        const QString message = shared("AppDialog")->property("message").toString();
        QVERIFY2(message.startsWith(QStringLiteral("Error loading effects list file: %1\n").arg(name)), qPrintable(message));
        QVERIFY(answer("okButton"));
        // Gives the dialog time to close and reopen with the next report.
        QTest::qWait(50);
    }
    QTRY_VERIFY(!shared("AppDialog")->property("visible").toBool());
    AppGlobalVariables *g = AppGlobalVariables::instance();
    QVERIFY(!g->startupOpenFileGen1Error());
    QVERIFY(!g->startupOpenFileGen2Error());
    // The next start tries neither file.
    unloadMainWindow();
    store()->sync();
    QVERIFY(store()->value("effectFileSaveSettings/lastUsedEffectListFileGen1").toString().isEmpty());
    QVERIFY(store()->value("effectFileSaveSettings/lastUsedEffectListFileGen2").toString().isEmpty());
}

// The class is declared in this .cpp, so its moc output is included at the end of the file.
STOMPVAULT_GUI_TEST_MAIN(TestEffectsFrame)

#include "tst_effectsframe.moc"

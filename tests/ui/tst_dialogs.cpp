// The shared dialogs and progress windows, driven by clicks and keys in a real window.
#include "app/AppGlobalVariables.h"
#include "device/DeviceManager.h"
#include "guitestmain.h"
#include "qmldriver.h"
#include "testsupport.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

// Each slot ending in _data fills a QtTest table that the slot with the same name minus the suffix
// runs once per row. QtTest calls initTestCase once before every test and cleanup after each test
// function.
class TestDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void appDialogShowsButtonsInOrder_data();
    void appDialogShowsButtonsInOrder();
    void appDialogButtonAnswers_data();
    void appDialogButtonAnswers();
    void appDialogEscapeAnswersCancel();
    void appDialogTitleFollowsIcon_data();
    void appDialogTitleFollowsIcon();
    void pedalErrorOpensErrorDialog();
    void deviceModeInstruction_data();
    void deviceModeInstruction();
    void progressBarIndeterminateOnlyAtZero_data();
    void progressBarIndeterminateOnlyAtZero();
    void progressEscapeNeedsCloseEnabled_data();
    void progressEscapeNeedsCloseEnabled();
    void progressValueOneEnablesOk();
    void readProgressClosesAt100();
    void doubleProgressClosesWhenBottomDone();
    void updateMessageSizeFollowsNotes_data();
    void updateMessageSizeFollowsNotes();
    void updateMessageAnswers_data();
    void updateMessageAnswers();
    void effectPropertyTexts_data();
    void effectPropertyTexts();
    void effectPropertyStaysInsideWindow();
    void effectPropertyClosesOnClick();
    void dialogsFitASmallWindow_data();
    void dialogsFitASmallWindow();

private:
    // Popups are looked up by name as singletons of m_engine, so a test gets the same object each
    // time. Properties set by one test stay set for the next unless reset, which is why tests
    // restore the device index and release notes, and set every value they depend on before
    // opening.
    QObject *window(const char *name) { return QmlDriver::singleton(m_engine, name); }
    QQuickItem *item(QObject *root, const QString &name) { return QmlDriver::findItem(root, name); }
    // Returns true once the popup reports opened. It returns false if the QTest::qWaitFor timeout
    // (five seconds by default) runs out first.
    bool open(QObject *popup);
    // The key goes to the main window, not to the popup, so the popup only sees it through the
    // window's normal key delivery, as a user's key press would.
    void pressEscape() { QTest::keyClick(m_window, Qt::Key_Escape); }

    // Owned by the test object through its parent and set in initTestCase; both pointers stay null
    // until then.
    QQmlEngine *m_engine = nullptr;
    // The ApplicationWindow built from inline QML in initTestCase; every popup under test is
    // parented to its content item.
    QQuickWindow *m_window = nullptr;
};

// The main window's content area at its smallest (half of a 1366 by 740 desktop, less the top bar).
static const QSize kSmallContent(683, 314);

// Every singleton popup the tests touch: initTestCase checks each one's parent and cleanup closes
// each one. A popup added to the tests belongs here so it gets both.
static const char *kPopups[] = {"AppDialog", "EffectProperty", "WriteProgressWindow",
                                "WriteDoubleProgressWindow", "ReadProgressWindow",
                                "ReadAllPatchesProgressWindow", "UpdateMessageDialog", "DeviceModeDialog"};

void TestDialogs::initTestCase()
{
    TestSupport::mountDataFiles(); // pedal pictures
    // Registered before the engine and window are built, so the singleton names and the QML types
    // used below resolve.
    QmlDriver::registerAll();
    m_engine = new QQmlEngine(this);
    // A 1000 by 700 window, larger than kSmallContent; the points later passed to showAt and
    // clicked (900,650 and 950,650) lie inside it. It must be visible so qWaitForWindowExposed can
    // succeed.
    QObject *root = QmlDriver::create(m_engine, "import QtQuick 2.15\nimport QtQuick.Controls 2.15\n"
                                                "ApplicationWindow { width: 1000; height: 700; visible: true }");
    // A failed check here stops the whole run, because every later test needs the window and the
    // engine.
    QVERIFY(root);
    m_window = qobject_cast<QQuickWindow *>(root);
    QVERIFY(m_window);
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // Every shared window opens in the content item of the window its engine shows, with
    // nothing assigning its parent.
    for (const char *name : kPopups) {
        QObject *popup = window(name);
        QVERIFY2(popup, name);
        QCOMPARE(popup->property("parent").value<QQuickItem *>(), m_window->contentItem());
    }
}

void TestDialogs::cleanup()
{
    // Closes every popup whether or not the test opened it, so each test starts with nothing
    // shown.
    for (const char *name : kPopups)
        QMetaObject::invokeMethod(window(name), "close");
    // Only AppDialog's visibility is awaited; it is the popup most tests reopen at once.
    QTRY_VERIFY(!window("AppDialog")->property("visible").toBool());
}

bool TestDialogs::open(QObject *popup)
{
    // The popup's own QML open method is used, so this goes through the same path the application
    // takes.
    QMetaObject::invokeMethod(popup, "open");
    return QTest::qWaitFor([popup] { return popup->property("opened").toBool(); });
}

void TestDialogs::appDialogShowsButtonsInOrder_data()
{
    // Buttons is a bit mask: judging by the rows, 1 is Ok, 2 Yes, 4 No, 8 Save, 16 Don't Save and
    // 32 Cancel, so 63 sets all six.
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("save, don't save, cancel") << (8 | 16 | 32) << QStringList{"Save", "Don't Save", "Cancel"};
    QTest::newRow("default ok") << 1 << QStringList{"Ok"};
    // The mask 4 | 2 equals 6, the same value as 2 | 4. The row checks that on-screen order comes
    // from the dialog's fixed sequence (Yes before No), not from how the flags were written.
    QTest::newRow("no, yes given backwards") << (4 | 2) << QStringList{"Yes", "No"};
    QTest::newRow("all six") << 63 << QStringList{"Ok", "Yes", "No", "Save", "Don't Save", "Cancel"};
}

void TestDialogs::appDialogShowsButtonsInOrder()
{
    QFETCH(int, buttons);
    QFETCH(QStringList, shown);

    QObject *dialog = window("AppDialog");
    dialog->setProperty("buttons", buttons);
    dialog->setProperty("message", "Save changes to the file?");
    QVERIFY(open(dialog));

    QList<QQuickItem *> visible;
    // Every button must exist even when hidden; only the shown ones are collected.
    for (const char *name : {"okButton", "yesButton", "noButton", "saveButton", "dontSaveButton", "cancelButton"}) {
        QQuickItem *button = item(dialog, name);
        QVERIFY2(button, name);
        if (QmlDriver::isShown(button))
            visible << button;
    }
    // Sorting by left edge in scene coordinates makes the list read left to right as the user sees
    // it, whatever order the items have in the tree.
    std::sort(visible.begin(), visible.end(), [](QQuickItem *a, QQuickItem *b) {
        return a->mapToScene(QPointF()).x() < b->mapToScene(QPointF()).x();
    });
    QStringList texts;
    for (QQuickItem *button : visible) {
        texts << button->property("text").toString();
        // Every shown button keeps the same 120 by 28 size, whichever set is shown.
        QCOMPARE(button->width(), 120.0);
        QCOMPARE(button->height(), 28.0);
    }
    QCOMPARE(texts, shown);
}

void TestDialogs::appDialogButtonAnswers_data()
{
    // Answer codes follow the same sequence as the mask bits, so an answer n matches bit 1 << n.
    // For example, Cancel answers 5 and its bit is 1 << 5 = 32.
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("answer");

    QTest::newRow("ok") << "okButton" << 0;
    QTest::newRow("yes") << "yesButton" << 1;
    QTest::newRow("no") << "noButton" << 2;
    QTest::newRow("save") << "saveButton" << 3;
    QTest::newRow("don't save") << "dontSaveButton" << 4;
    QTest::newRow("cancel") << "cancelButton" << 5;
}

void TestDialogs::appDialogButtonAnswers()
{
    QFETCH(QString, button);
    QFETCH(int, answer);

    QObject *dialog = window("AppDialog");
    // With mask 63, every button is shown, so any row's button can be clicked.
    dialog->setProperty("buttons", 63);
    QVERIFY(open(dialog));
    // The spy is made after opening, so anything emitted while opening is not counted.
    QSignalSpy answers(dialog, SIGNAL(sendAnswer(int)));
    QVERIFY(QmlDriver::click(item(dialog, button)));
    QTRY_COMPARE(answers.count(), 1);
    QCOMPARE(answers.first().first().toInt(), answer);
    QTRY_VERIFY(!dialog->property("visible").toBool());
    // Closing after an answer adds no second answer.
    QTest::qWait(50);
    QCOMPARE(answers.count(), 1);
}

void TestDialogs::appDialogEscapeAnswersCancel()
{
    QObject *dialog = window("AppDialog");
    // Cancel is among the shown buttons here, and Escape must answer with its code 5.
    dialog->setProperty("buttons", 8 | 16 | 32);
    QVERIFY(open(dialog));
    QSignalSpy answers(dialog, SIGNAL(sendAnswer(int)));
    pressEscape();
    QTRY_COMPARE(answers.count(), 1);
    QCOMPARE(answers.first().first().toInt(), 5);
    // Checked right after the answer arrives: the dialog must already have stopped counting as
    // opened, even if it is still visible.
    QVERIFY(!dialog->property("opened").toBool());
}

void TestDialogs::appDialogTitleFollowsIcon_data()
{
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("titleText");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("iconFile");

    // With an empty titleText, the title comes from the icon (0 Information, 1 Error, 2 Question);
    // the last row shows that a given titleText wins while the icon still picks the picture.
    QTest::newRow("information") << 0 << "" << "Information" << "qrc:/icons/info_48.png";
    QTest::newRow("error") << 1 << "" << "Error" << "qrc:/icons/error_48.png";
    QTest::newRow("question") << 2 << "" << "Question" << "qrc:/icons/question_48.png";
    QTest::newRow("own title") << 1 << "Fatal error" << "Fatal error" << "qrc:/icons/error_48.png";
}

void TestDialogs::appDialogTitleFollowsIcon()
{
    QFETCH(int, icon);
    QFETCH(QString, titleText);
    QFETCH(QString, shown);
    QFETCH(QString, iconFile);

    QObject *dialog = window("AppDialog");
    dialog->setProperty("icon", icon);
    dialog->setProperty("titleText", titleText);
    QVERIFY(open(dialog));
    QCOMPARE(item(dialog, "titleLabel")->property("text").toString(), shown);
    QQuickItem *iconItem = item(dialog, "appDialogIcon");
    QCOMPARE(iconItem->property("source").toUrl().toString(), iconFile);
    QCOMPARE(iconItem->property("status").toInt(), 1); // Image.Ready: the icon exists
}

void TestDialogs::pedalErrorOpensErrorDialog()
{
    QObject *dialog = window("AppDialog");
    // Question icon and Save, Don't Save and Cancel are set first, so the test proves that the
    // error signal replaces both: the icon becomes 1 and only Ok shows.
    dialog->setProperty("icon", 2);
    dialog->setProperty("buttons", 8 | 16 | 32);
    // Nothing calls open here; the dialog must open itself in response to the DeviceManager
    // signal.
    emit DeviceManager::instance()->midiError(DeviceManager::Error, QStringLiteral("MIDI port lost"));
    QTRY_VERIFY(dialog->property("opened").toBool());
    QCOMPARE(dialog->property("icon").toInt(), 1);
    QCOMPARE(item(dialog, "appDialogMessage")->property("text").toString(), QStringLiteral("MIDI port lost"));
    QCOMPARE(item(dialog, "titleLabel")->property("text").toString(), QStringLiteral("Error"));
    QVERIFY(QmlDriver::isShown(item(dialog, "okButton")));
    QVERIFY(!QmlDriver::isShown(item(dialog, "saveButton")));
}

void TestDialogs::deviceModeInstruction_data()
{
    QTest::addColumn<int>("device");
    QTest::addColumn<bool>("firmwareMode");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("instruction");

    // The heading depends only on firmware mode, while the instruction depends on the device:
    // three device groups share three texts, and MS-60B+ has none.
    const QString fw = "Restart the device in firmware update mode:";
    const QString normal = "Restart the device in normal mode:";
    const QString upDown = "- while holding down the up and down buttons, connect the device to the computer using the USB cable";
    const QString both = "- while holding both footswitches, connect the device to the computer using the USB cable";
    const QString power = "- connect the device to the computer using the USB cable, while holding both footswitches FS1 and FS2 set the POWER switch to ON";
    QTest::newRow("normal mode, G3n") << int(DeviceManager::G3n) << false << normal
                                      << "- without pressing any buttons, connect the device to the computer using a USB cable";
    QTest::newRow("MS-70CDR") << int(DeviceManager::MS_70CDR) << true << fw << upDown;
    QTest::newRow("G1on") << int(DeviceManager::G1on) << true << fw << upDown;
    QTest::newRow("B1Xon") << int(DeviceManager::B1Xon) << true << fw << upDown;
    QTest::newRow("G1 Four") << int(DeviceManager::G1_Four) << true << fw << both;
    QTest::newRow("A1X Four") << int(DeviceManager::A1X_Four) << true << fw << both;
    QTest::newRow("B3n") << int(DeviceManager::B3n) << true << fw << power;
    QTest::newRow("G5n") << int(DeviceManager::G5n) << true << fw << power;
    // An empty instruction must also hide its line, as the test checks with isShown.
    QTest::newRow("MS-60B+") << int(DeviceManager::MS_60B_Plus) << true << fw << "";
}

void TestDialogs::deviceModeInstruction()
{
    QFETCH(int, device);
    QFETCH(bool, firmwareMode);
    QFETCH(QString, heading);
    QFETCH(QString, instruction);

    // Sets the global current device, which the dialog reads to pick its instruction; it is set
    // back to 0 at the end so later tests see the first device.
    AppGlobalVariables::instance()->setCurrentDeviceIndex(device);
    QObject *dialog = window("DeviceModeDialog");
    dialog->setProperty("isFWUpdateMode", firmwareMode);
    QVERIFY(open(dialog));
    QCOMPARE(dialog->property("width").toReal(), 560.0);
    QCOMPARE(dialog->property("height").toReal(), 360.0);
    QCOMPARE(item(dialog, "titleLabel")->property("text").toString(), QStringLiteral("Change device mode"));
    QCOMPARE(item(dialog, "deviceModeHeading")->property("text").toString(), heading);
    QQuickItem *line = item(dialog, "deviceModeInstruction");
    QCOMPARE(line->property("text").toString(), instruction);
    QCOMPARE(QmlDriver::isShown(line), !instruction.isEmpty());
    // The overlay shows only in firmware update mode.
    QCOMPARE(item(dialog, "deviceModeOverlay")->isVisible(), firmwareMode);
    QVERIFY(QmlDriver::click(item(dialog, "deviceModeOkButton")));
    QTRY_VERIFY(!dialog->property("visible").toBool());
    AppGlobalVariables::instance()->setCurrentDeviceIndex(0);
}

void TestDialogs::progressBarIndeterminateOnlyAtZero_data()
{
    QTest::addColumn<QString>("windowName");
    QTest::addColumn<QString>("valueProperty");
    QTest::addColumn<QString>("bar");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("indeterminate");

    // A bar is indeterminate only at exactly 0; 0.01 already shows real progress. The double
    // window's bottom bar is never indeterminate, even at 0.
    QTest::newRow("read 0") << "ReadProgressWindow" << "value" << "readProgressWindowBar" << 0.0 << true;
    QTest::newRow("read 0.01") << "ReadProgressWindow" << "value" << "readProgressWindowBar" << 0.01 << false;
    QTest::newRow("write 0") << "WriteProgressWindow" << "value" << "writeProgressWindowBar" << 0.0 << true;
    QTest::newRow("write 0.5") << "WriteProgressWindow" << "value" << "writeProgressWindowBar" << 0.5 << false;
    QTest::newRow("patches 0") << "ReadAllPatchesProgressWindow" << "value" << "readAllPatchesProgressWindowBar" << 0.0 << true;
    QTest::newRow("double top 0") << "WriteDoubleProgressWindow" << "valueTop" << "writeDoubleProgressTopBar" << 0.0 << true;
    QTest::newRow("double top 0.01") << "WriteDoubleProgressWindow" << "valueTop" << "writeDoubleProgressTopBar" << 0.01 << false;
    QTest::newRow("double bottom 0") << "WriteDoubleProgressWindow" << "valueBottom" << "writeDoubleProgressBottomBar" << 0.0 << false;
}

void TestDialogs::progressBarIndeterminateOnlyAtZero()
{
    QFETCH(QString, windowName);
    QFETCH(QString, valueProperty);
    QFETCH(QString, bar);
    QFETCH(double, value);
    QFETCH(bool, indeterminate);

    QObject *progress = window(qPrintable(windowName));
    // Setting 0.3 first makes the next assignment a real change. A QML property only notifies when
    // its value changes, and the singleton may still hold 0 from an earlier row, so writing 0
    // again would trigger nothing.
    progress->setProperty(qPrintable(valueProperty), 0.3);
    progress->setProperty(qPrintable(valueProperty), value);
    QVERIFY(open(progress));
    QQuickItem *barItem = item(progress, bar);
    QVERIFY(barItem);
    QCOMPARE(barItem->property("indeterminate").toBool(), indeterminate);
    QCOMPARE(barItem->property("value").toDouble(), value);
}

void TestDialogs::progressEscapeNeedsCloseEnabled_data()
{
    QTest::addColumn<QString>("windowName");
    QTest::addColumn<bool>("closeEnabled");

    // Each window gets one row with close disabled and one with it enabled; both rows use the same
    // value column.
    for (const char *name : {"ReadProgressWindow", "WriteProgressWindow", "ReadAllPatchesProgressWindow",
                             "WriteDoubleProgressWindow"}) {
        QTest::newRow(qPrintable(QString(name) + " disabled")) << QString(name) << false;
        QTest::newRow(qPrintable(QString(name) + " enabled")) << QString(name) << true;
    }
}

void TestDialogs::progressEscapeNeedsCloseEnabled()
{
    QFETCH(QString, windowName);
    QFETCH(bool, closeEnabled);

    QObject *progress = window(qPrintable(windowName));
    // Both values are reset because earlier tests leave the singletons at 1.0, which can enable
    // close on its own. On windows without a valueBottom property, QObject::setProperty adds a
    // dynamic property that the QML ignores.
    progress->setProperty("value", 0.0);
    progress->setProperty("valueBottom", 0.0);
    // Set after the values, because reaching 1.0 turns closeEnabled on, as readProgressClosesAt100
    // shows; setting it last keeps the row's choice.
    progress->setProperty("closeEnabled", closeEnabled);
    QVERIFY(open(progress));
    pressEscape();
    if (closeEnabled) {
        QTRY_VERIFY(!progress->property("visible").toBool());
    } else {
        // Gives the Escape handling time to act before checking that the window is still open.
        QTest::qWait(100);
        QVERIFY(progress->property("opened").toBool());
    }
}

void TestDialogs::progressValueOneEnablesOk()
{
    QObject *progress = window("WriteProgressWindow");
    progress->setProperty("closeEnabled", false);
    progress->setProperty("value", 0.0);
    QVERIFY(open(progress));
    QQuickItem *ok = item(progress, "writeProgressWindowOkButton");
    QVERIFY(ok);
    progress->setProperty("message", "Writing: file 3 of 4");
    // At 0.99 the Ok button must still be disabled; only 1.0 enables it.
    progress->setProperty("value", 0.99);
    QVERIFY(!ok->isEnabled());
    QCOMPARE(item(progress, "writeProgressWindowMessage")->property("text").toString(),
             QStringLiteral("Writing: file 3 of 4"));
    progress->setProperty("value", 1.0);
    QVERIFY(ok->isEnabled());
    // Reaching 1.0 enables Ok but does not close the window; only the click does.
    QVERIFY(progress->property("opened").toBool()); // the user closes it
    QVERIFY(QmlDriver::click(ok));
    QTRY_VERIFY(!progress->property("visible").toBool());
}

void TestDialogs::readProgressClosesAt100()
{
    QObject *progress = window("ReadProgressWindow");
    progress->setProperty("value", 0.0);
    progress->setProperty("closeEnabled", false);
    QVERIFY(open(progress));
    // A value of 1.0 turns closeEnabled on but leaves the window open.
    progress->setProperty("value", 1.0);
    QVERIFY(progress->property("closeEnabled").toBool());
    QVERIFY(progress->property("opened").toBool());
    // The read window closes itself only when the value reaches 100.
    progress->setProperty("value", 100.0);
    QTRY_VERIFY(!progress->property("visible").toBool());
}

void TestDialogs::doubleProgressClosesWhenBottomDone()
{
    QObject *progress = window("WriteDoubleProgressWindow");
    progress->setProperty("valueTop", 0.0);
    progress->setProperty("valueBottom", 0.0);
    progress->setProperty("closeEnabled", false);
    QVERIFY(open(progress));
    // Here the top value reaching 1.0 keeps the window open.
    progress->setProperty("valueTop", 1.0); // a finished step leaves the window open
    progress->setProperty("valueBottom", 0.7);
    // Waits so a close triggered by the values would have time to start before checking that the
    // window stays open.
    QTest::qWait(50);
    QVERIFY(progress->property("opened").toBool());
    // The bottom bar reaching 1.0 closes the window without any click.
    progress->setProperty("valueBottom", 1.0);
    QTRY_VERIFY(!progress->property("visible").toBool());
}

void TestDialogs::updateMessageSizeFollowsNotes_data()
{
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<bool>("notesShown");

    // Without notes the dialog is 420 by 170; any notes switch it to 640 by 480 with the notes
    // view shown.
    QTest::newRow("no notes") << "" << QSizeF(420, 170) << false;
    QTest::newRow("notes") << "- faster import\n- new pedal" << QSizeF(640, 480) << true;
}

void TestDialogs::updateMessageSizeFollowsNotes()
{
    QFETCH(QString, notes);
    QFETCH(QSizeF, size);
    QFETCH(bool, notesShown);

    // The release notes come from this global singleton, not from the dialog, so they are set
    // before opening.
    QObject *globals = QmlDriver::singleton(m_engine, "AppGlobalVaribles");
    globals->setProperty("releaseNotes", notes);
    QObject *dialog = window("UpdateMessageDialog");
    dialog->setProperty("message", "New version 2.4.0 available");
    QVERIFY(open(dialog));
    QCOMPARE(QSizeF(dialog->property("width").toReal(), dialog->property("height").toReal()), size);
    QCOMPARE(QmlDriver::isShown(item(dialog, "releaseNotesView")), notesShown);
    if (notesShown)
        QCOMPARE(item(dialog, "releaseNotesText")->property("text").toString(), notes);
    QCOMPARE(item(dialog, "updateMessageText")->property("text").toString(),
             QStringLiteral("New version 2.4.0 available"));
    // Cleared so later tests that open this dialog start without notes.
    globals->setProperty("releaseNotes", QString());
}

void TestDialogs::updateMessageAnswers_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("answer");

    // Update, Cancel and Skip answer 0, 1 and 2. The escape row has no button and expects the
    // Cancel code.
    QTest::newRow("update") << "updateButton" << 0;
    QTest::newRow("cancel") << "cancelButton" << 1;
    QTest::newRow("skip") << "skipButton" << 2;
    QTest::newRow("escape") << "" << 1;
}

void TestDialogs::updateMessageAnswers()
{
    QFETCH(QString, button);
    QFETCH(int, answer);

    QObject *dialog = window("UpdateMessageDialog");
    QVERIFY(open(dialog));
    QSignalSpy answers(dialog, SIGNAL(sendAnswer(int)));
    // An empty button name marks the Escape row.
    if (button.isEmpty())
        pressEscape();
    else
        QVERIFY(QmlDriver::click(item(dialog, button)));
    QTRY_COMPARE(answers.count(), 1);
    QCOMPARE(answers.first().first().toInt(), answer);
    QTRY_VERIFY(!dialog->property("visible").toBool());
}

void TestDialogs::effectPropertyTexts_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<bool>("descriptionVisible");
    QTest::addColumn<QString>("shownFrom");

    // The list of models is shown as given. An empty list and the value Other both show the same
    // fallback text, and the Other row also hides the description.
    QTest::newRow("models") << "MS-50G, G3n" << true << "MS-50G, G3n";
    QTest::newRow("empty list") << "" << true << "Nonstandard effect";
    QTest::newRow("other") << "Other" << false << "Nonstandard effect";
}

void TestDialogs::effectPropertyTexts()
{
    QFETCH(QString, from);
    QFETCH(bool, descriptionVisible);
    QFETCH(QString, shownFrom);

    QObject *popup = window("EffectProperty");
    popup->setProperty("name", "Comp");
    popup->setProperty("type", "Dynamics");
    popup->setProperty("from", from);
    // The popup shows the description only when descriptionVisible is true; the text alone does
    // not decide it.
    popup->setProperty("description", "A compressor.");
    popup->setProperty("descriptionVisible", descriptionVisible);
    QVERIFY(open(popup));
    QCOMPARE(item(popup, "effectPropertyTitle")->property("text").toString(), QStringLiteral("Comp properties:"));
    QCOMPARE(item(popup, "effectPropertyType")->property("text").toString(), QStringLiteral("Dynamics"));
    QCOMPARE(item(popup, "effectPropertyFrom")->property("text").toString(), shownFrom);
    QCOMPARE(QmlDriver::isShown(item(popup, "effectPropertyDescription")), descriptionVisible);
    QCOMPARE(popup->property("width").toReal(), 500.0);
}

void TestDialogs::effectPropertyStaysInsideWindow()
{
    QObject *popup = window("EffectProperty");
    // showAt takes QML var arguments, hence QVariant. The point 900,650 is near the window's
    // bottom right corner (the window is 1000 by 700), so the popup is placed with its bottom
    // right corner at the point. With the 500 width effectPropertyTexts expects, x becomes 400.
    QMetaObject::invokeMethod(popup, "showAt", Q_ARG(QVariant, 900), Q_ARG(QVariant, 650));
    QTRY_VERIFY(popup->property("opened").toBool());
    const qreal w = popup->property("width").toReal(), h = popup->property("height").toReal();
    QCOMPARE(popup->property("x").toReal(), 900 - w);
    QCOMPARE(popup->property("y").toReal(), 650 - h);
    QMetaObject::invokeMethod(popup, "close");
    QTRY_VERIFY(!popup->property("visible").toBool());

    // Here the popup fits, so its top left corner sits exactly on the point.
    QMetaObject::invokeMethod(popup, "showAt", Q_ARG(QVariant, 100), Q_ARG(QVariant, 80));
    QTRY_VERIFY(popup->property("opened").toBool());
    QCOMPARE(popup->property("x").toReal(), 100.0);
    QCOMPARE(popup->property("y").toReal(), 80.0);
}

void TestDialogs::effectPropertyClosesOnClick()
{
    QObject *popup = window("EffectProperty");
    QMetaObject::invokeMethod(popup, "showAt", Q_ARG(QVariant, 100), Q_ARG(QVariant, 80));
    QTRY_VERIFY(popup->property("opened").toBool());
    // A click anywhere on the popup, here on its title, closes it.
    QVERIFY(QmlDriver::click(item(popup, "effectPropertyTitle")));
    QTRY_VERIFY(!popup->property("visible").toBool());

    // Outside, over the dimmed window, too.
    QMetaObject::invokeMethod(popup, "showAt", Q_ARG(QVariant, 100), Q_ARG(QVariant, 80));
    QTRY_VERIFY(popup->property("opened").toBool());
    // The point 950,650 lies inside the main window and to the right of a popup placed at x 100
    // with a 500 width, so this click lands outside the popup.
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, QPoint(950, 650));
    QTRY_VERIFY(!popup->property("visible").toBool());
}

void TestDialogs::dialogsFitASmallWindow_data()
{
    QTest::addColumn<QString>("windowName");
    // Checks both that the frame fits the small window and that this button lies inside it, so the
    // user can still close the dialog.
    QTest::addColumn<QString>("button"); // must stay on screen

    QTest::newRow("update question with notes") << "UpdateMessageDialog" << "updateButton";
    QTest::newRow("device mode") << "DeviceModeDialog" << "deviceModeOkButton";
    QTest::newRow("message") << "AppDialog" << "okButton";
    QTest::newRow("double progress") << "WriteDoubleProgressWindow" << "writeDoubleProgressWindowOkButton";
}

void TestDialogs::dialogsFitASmallWindow()
{
    QFETCH(QString, windowName);
    QFETCH(QString, button);

    const QSize before = m_window->size();
    // At 683 by 314, a 640 by 480 update dialog with notes would be too tall, so it must shrink to
    // fit.
    m_window->resize(kSmallContent);
    // Waits for the content item to take the new size, because the popups lay out against it.
    QTRY_COMPARE(m_window->contentItem()->size().toSize(), kSmallContent);
    // Any notes put the update dialog in its larger layout; a 40 character line plus a newline
    // keeps the text short but not empty.
    QmlDriver::singleton(m_engine, "AppGlobalVaribles")->setProperty("releaseNotes", QString(40, QLatin1Char('n')) + "\n");
    QObject *popup = window(qPrintable(windowName));
    QVERIFY(open(popup));
    // The popup's contentItem is the visible frame whose scene rectangle is measured.
    QQuickItem *frame = qvariant_cast<QQuickItem *>(popup->property("contentItem"));
    QVERIFY(frame);
    // Lets layout and open transitions finish, so the measured positions are the final ones.
    QmlDriver::settle(m_window);
    const QRectF area = frame->mapRectToScene(QRectF(0, 0, frame->width(), frame->height()));
    const QRectF window(QPointF(), kSmallContent);
    // Both checks are computed before closing and restoring the window size, so a failing check
    // still leaves the window at its normal size for later tests.
    const bool fits = window.contains(area);
    const QRectF onScreen = item(popup, button)->mapRectToScene(QRectF(QPointF(), item(popup, button)->size()));
    QMetaObject::invokeMethod(popup, "close");
    m_window->resize(before);
    // On failure, the message gives the frame's scene position and size.
    QVERIFY2(fits, qPrintable(QStringLiteral("%1,%2 %3x%4").arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height())));
    QVERIFY(window.contains(onScreen));
}

STOMPVAULT_GUI_TEST_MAIN(TestDialogs)

#include "tst_dialogs.moc"

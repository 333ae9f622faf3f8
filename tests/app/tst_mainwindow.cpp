// Loads the real main QML file the way start-up does and drives the fatal-error path.
#include "app/AppGlobalVariables.h"
#include "app/QmlRegistration.h"
#include "guitestmain.h"
#include "qmldriver.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

// One engine and window, loaded once in initTestCase, serve every case; the fatal-error case is
// declared last because it ends with the engine's quit signal.
class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void titleFollowsVersion();
    void sharedWindowsBelongToMainWindow_data();
    void sharedWindowsBelongToMainWindow();
    void fatalErrorShownAndQuitsOnAnswer();

private:
    QQmlApplicationEngine *m_engine = nullptr;
    QQuickWindow *m_window = nullptr;
};

void TestMainWindow::initTestCase()
{
    // Types and controllers must be registered before main.qml is loaded, since the file refers to
    // them.
    QmlRegistration::registerTypes();
    QmlRegistration::publishControllers();
    m_engine = new QQmlApplicationEngine(this);
    m_engine->load(QUrl(QStringLiteral("qrc:/qml/main.qml")));
    // main.qml must produce exactly one root object, the window.
    QCOMPARE(m_engine->rootObjects().size(), 1);
    m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
    QVERIFY(m_window);
    // Waiting for exposure gives the popups a live window to be drawn in.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestMainWindow::titleFollowsVersion()
{
    AppGlobalVariables *g = AppGlobalVariables::instance();
    // With no label the title carries the short version; with a label, the long one.
    const QString expected = g->appVersionLabel().isEmpty()
                                 ? QStringLiteral("Stompvault 2.3.3")
                                 : QStringLiteral("Stompvault ") + g->appVersionLong();
    QCOMPARE(m_window->title(), expected);
}

void TestMainWindow::sharedWindowsBelongToMainWindow_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("show"); // the update window starts a download when shown
    for (const char *name : {"AppDialog", "WriteProgressWindow", "WriteDoubleProgressWindow",
                             "ReadProgressWindow", "ReadAllPatchesProgressWindow", "EffectProperty",
                             "DeviceModeDialog", "UpdateMessageDialog"})
        QTest::newRow(name) << QString::fromLatin1(name) << true;
    // The update window is only checked for its parent, never opened.
    QTest::newRow("UpdateProgramWindow") << QStringLiteral("UpdateProgramWindow") << false;
}

void TestMainWindow::sharedWindowsBelongToMainWindow()
{
    QFETCH(QString, name);
    QFETCH(bool, show);
    QObject *popup = QmlDriver::singleton(m_engine, name);
    QVERIFY(popup);
    // Each shared popup is parented to the main window's content item, not to a window of its own.
    QCOMPARE(popup->property("parent").value<QQuickItem *>(), m_window->contentItem());
    if (!show)
        return;

    // Shown, it is drawn inside the main window.
    QMetaObject::invokeMethod(popup, "open");
    // Opening may not finish at once, so the check is retried.
    QTRY_VERIFY(popup->property("opened").toBool());
    auto *frame = popup->property("contentItem").value<QQuickItem *>();
    QVERIFY(frame);
    QCOMPARE(frame->window(), m_window);
    QVERIFY(frame->isVisible());
    QMetaObject::invokeMethod(popup, "close");
    // Waits until the popup is hidden, so the next row starts from a closed state.
    QTRY_VERIFY(!popup->property("visible").toBool());
}

void TestMainWindow::fatalErrorShownAndQuitsOnAnswer()
{
    // A fatal error raised while the window is up is shown in the shared dialog as well.
    QObject *dialog = QmlDriver::singleton(m_engine, QStringLiteral("AppDialog"));
    QVERIFY(dialog);
    QVERIFY(!dialog->property("visible").toBool());

    // The spy is in place before the error is raised, so a quit from any step is counted.
    QSignalSpy quitSpy(m_engine, &QQmlEngine::quit);
    // The text is set before the flag, so the dialog already has it when it opens.
    AppGlobalVariables::instance()->setFatalErrorText(
        QStringLiteral("File \"drums.dat\" not found, reinstall application"));
    AppGlobalVariables::instance()->setIsFatalError(true);
    QTRY_VERIFY(dialog->property("opened").toBool());
    QObject *text = QmlDriver::find(dialog, QStringLiteral("appDialogMessage"));
    QVERIFY(text);
    QCOMPARE(text->property("text").toString(),
             QStringLiteral("File \"drums.dat\" not found, reinstall application"));

    // Any answer ends the program.
    QVERIFY(QmlDriver::click(QmlDriver::findItem(dialog, QStringLiteral("okButton"))));
    QTRY_COMPARE(quitSpy.count(), 1);
}

STOMPVAULT_GUI_TEST_MAIN(TestMainWindow)

#include "tst_mainwindow.moc"

// The about frame in the real main window, with a stand-in update checker: the manual
// check and its states, the answers to a found update, and the reset on reopening; the
// versions of the libraries in use; the donation page's address.
#include "app/AppGlobalVariables.h"
#include "browsercatcher.h"
#include "fakebackend.h"
#include "guitestmain.h"
#include "mainwindowfixture.h"
#include "qmldriver.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QSslSocket>
#include <QtTest>

#include <rtmidi/RtMidi.h>

// Each test starts from what init builds: cleared settings with an update server set, a freshly
// loaded main window, the about frame opened at stack index 5, and its threadManager pointed at a
// FakeBackend object whose log records the calls the frame makes. cleanup deletes that object and
// unloads the window, so no state of the frame carries over between tests.
class TestAboutFrame : public QObject, protected MainWindowFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void showsNameVersionAndLists();
    void checkFindingNothing();
    void checkFindingUpdate_data();
    void checkFindingUpdate();
    void checkWithoutUpdateServer();
    void librariesShowVersionsInUse();
    void donateShowsAddressToCopy_data();
    void donateShowsAddressToCopy();

private:
    // The button's text is how these tests read the check's state: idle, checking, nothing found,
    // update found, or no server.
    QString buttonText() { return item("checkUpdatesButton")->property("text").toString(); }
    // Raises the FakeBackend object's checkingResultSignal by name, as a finished check would. An
    // empty version reads as nothing found; a version with an address reads as an update.
    void emitResult(const QString &result, const QString &url);

    // Made in init and deleted in cleanup, so it is null between tests.
    QObject *m_fake = nullptr;
    // Installed once for the whole run. Its opened list gathers the addresses the app asks to
    // open, and init empties it before each test.
    BrowserCatcher m_browser;
};

void TestAboutFrame::initTestCase()
{
    QmlDriver::registerAll();
    m_browser.install();
}

void TestAboutFrame::init()
{
    // AppGlobalVariables is one shared object for the run, so its store and flags are reset here
    // rather than per window.
    QSettings *store = AppGlobalVariables::instance()->settings();
    store->clear();
    // The window must start no check of its own, because the tests compare the log against only
    // the checks they make.
    store->setValue("main/checkUpdatesOnStartup", false);
    // The stand-in answers the checks; the frame asks only where a server is configured.
    store->setValue("update/server", "https://updates.example.org");
    store->sync();
    // checkFindingUpdate leaves these set, and the shared object would carry them into the next
    // test.
    AppGlobalVariables::instance()->setAppUpdateAvailable(false);
    AppGlobalVariables::instance()->setAppUpdateUrl(QString());
    m_browser.opened.clear();
    QVERIFY(loadMainWindow());
    // Made on the window's engine once the window is loaded.
    m_fake = FakeBackend::create(m_engine);
    // The frame is made when first shown.
    QVERIFY(!item("aboutFrame"));
    QVERIFY(QmlDriver::click(item("aboutFrameButton")));
    // Index 5 is the about frame's place in the stack. QTRY waits in case the switch is not
    // immediate.
    QTRY_COMPARE(item("frameStack")->property("currentIndex").toInt(), 5);
    QVERIFY(item("aboutFrame"));
    // This can only be set now, because the frame exists only after it has been shown.
    item("aboutFrame")->setProperty("threadManager", QVariant::fromValue(m_fake));
}

void TestAboutFrame::cleanup()
{
    delete m_fake;
    m_fake = nullptr;
    unloadMainWindow();
}

void TestAboutFrame::emitResult(const QString &result, const QString &url)
{
    QMetaObject::invokeMethod(m_fake, "checkingResultSignal", Q_ARG(QString, result), Q_ARG(QString, url));
}

void TestAboutFrame::showsNameVersionAndLists()
{
    AppGlobalVariables *g = AppGlobalVariables::instance();
    QCOMPARE(item("aboutAppName")->property("text").toString(), g->appName());
    QCOMPARE(item("aboutVersion")->property("text").toString(), "Version: " + g->appVersionLong());
    QVERIFY(item("aboutDescription")->property("text").toString().contains("G1 Four, G1X Four"));
    QVERIFY(QmlDriver::isShown(item("aboutContacts")));
    QVERIFY(QmlDriver::isShown(item("aboutLibraries")));
    QCOMPARE(buttonText(), QStringLiteral("Check for updates"));
}

void TestAboutFrame::checkFindingNothing()
{
    QQuickItem *button = item("checkUpdatesButton");
    QVERIFY(QmlDriver::click(button));
    QCOMPARE(FakeBackend::log(m_fake), QStringList{"checkUpdate true"});
    QCOMPARE(buttonText(), QStringLiteral("Checking for updates..."));
    QVERIFY(item("checkUpdatesBusy")->property("running").toBool());

    // Set beforehand so the next checks prove that an empty result clears it back to false.
    AppGlobalVariables::instance()->setAppUpdateAvailable(true);
    emitResult(QString(), QString());
    QCOMPARE(buttonText(), QStringLiteral("No updates available"));
    QVERIFY(!button->isEnabled());
    QVERIFY(!item("checkUpdatesBusy")->property("running").toBool());
    QVERIFY(!AppGlobalVariables::instance()->appUpdateAvailable());
    // Finding nothing opens no update question.
    QVERIFY(!shared("UpdateMessageDialog")->property("visible").toBool());

    // Leaving the frame and opening it again allows another check.
    QVERIFY(QmlDriver::click(item("settingsFrameButton")));
    QVERIFY(QmlDriver::click(item("aboutFrameButton")));
    QTRY_VERIFY(button->isEnabled());
    QCOMPARE(buttonText(), QStringLiteral("Check for updates"));
    QVERIFY(QmlDriver::click(button));
    QCOMPARE(FakeBackend::log(m_fake), (QStringList{"checkUpdate true", "checkUpdate true"}));
    // A result that comes after the listener is gone changes nothing.
    emitResult(QString(), QString());
    // The empty result above ends the check started by the second click. This one arrives after
    // that, and if it were still heard the text would read "Install new version: 9.9.9".
    emitResult(QStringLiteral("9.9.9"), QStringLiteral("https://example.org/late"));
    QCOMPARE(buttonText(), QStringLiteral("No updates available"));
}

void TestAboutFrame::checkFindingUpdate_data()
{
    // Each row names the answer clicked, the skipUpdateBuildNumber expected afterwards, and
    // whether a page should open.
    QTest::addColumn<QString>("answer"); // the button of the update question
    QTest::addColumn<int>("skipped");
    QTest::addColumn<bool>("browser");
    // Only skip records a build, namely the 31 set in the test. Cancel and update leave the 0 that
    // follows the cleared settings.
    QTest::newRow("skip") << "skipButton" << 31 << false;
    QTest::newRow("cancel") << "cancelButton" << 0 << false;
    QTest::newRow("update") << "updateButton" << 0 << true;
}

void TestAboutFrame::checkFindingUpdate()
{
    QFETCH(QString, answer);
    QFETCH(int, skipped);
    QFETCH(bool, browser);

    // The build number that the skip answer must store.
    AppGlobalVariables::instance()->setNewAppVersionBuild(31);
    QVERIFY(QmlDriver::click(item("checkUpdatesButton")));
    emitResult(QStringLiteral("2.4.0"), QStringLiteral("https://example.org/setup-2.4.0.exe"));
    QVERIFY(AppGlobalVariables::instance()->appUpdateAvailable());
    QCOMPARE(AppGlobalVariables::instance()->appUpdateUrl(), QStringLiteral("https://example.org/setup-2.4.0.exe"));
    QCOMPARE(buttonText(), QStringLiteral("Install new version: 2.4.0"));
    QVERIFY(item("checkUpdatesButton")->isEnabled());

    QObject *question = shared("UpdateMessageDialog");
    // The question opens asynchronously after the result, so QTRY waits for it.
    QTRY_VERIFY(question->property("opened").toBool());
    QCOMPARE(question->property("message").toString(), QStringLiteral("New version 2.4.0 available"));
    QVERIFY(QmlDriver::click(QmlDriver::findItem(question, answer)));
    QTRY_VERIFY(!question->property("visible").toBool());
    QCOMPARE(QmlDriver::singleton(m_engine, "AppSettings")->property("skipUpdateBuildNumber").toInt(), skipped);
    QTRY_COMPARE(!m_browser.opened.isEmpty(), browser);

    // The button now installs instead of checking again.
    m_browser.opened.clear();
    QVERIFY(QmlDriver::click(item("checkUpdatesButton")));
    // The log still holds only the first check: clicking again opens the download page instead of
    // asking the backend.
    QCOMPARE(FakeBackend::log(m_fake), QStringList{"checkUpdate true"});
    QTRY_COMPARE(m_browser.opened.size(), 1);
    // The page opened is the download page, not the installer address stored above.
    QVERIFY(m_browser.opened.first().toString().contains("/en/download"));
}

void TestAboutFrame::checkWithoutUpdateServer()
{
    // Removed after the frame is built, so the button must read the setting when it is clicked.
    AppGlobalVariables::instance()->settings()->remove("update/server");
    QVERIFY(!AppGlobalVariables::instance()->isUpdateServerConfigured());
    // Kept so the test can show the version line is untouched by the failed check.
    const QString version = item("aboutVersion")->property("text").toString();
    QQuickItem *button = item("checkUpdatesButton");
    QVERIFY(QmlDriver::click(button));
    QCOMPARE(buttonText(), QStringLiteral("No update server is configured"));
    QVERIFY(!button->isEnabled());
    QVERIFY(!item("checkUpdatesBusy")->property("running").toBool());
    // Nothing to ask: no check is made, and the rest of the frame is as it was.
    QCOMPARE(FakeBackend::log(m_fake), QStringList{});
    QVERIFY(!AppGlobalVariables::instance()->appUpdateAvailable());
    QCOMPARE(item("aboutVersion")->property("text").toString(), version);
    QVERIFY(QmlDriver::isShown(item("aboutDescription")));
    QVERIFY(QmlDriver::isShown(item("aboutLibraries")));

    // Opening the frame again offers the check again.
    QVERIFY(QmlDriver::click(item("settingsFrameButton")));
    QVERIFY(QmlDriver::click(item("aboutFrameButton")));
    QTRY_VERIFY(button->isEnabled());
    QCOMPARE(buttonText(), QStringLiteral("Check for updates"));
}

void TestAboutFrame::librariesShowVersionsInUse()
{
    // What the running program reports, asked here from the libraries themselves.
    const QString tls = QSslSocket::supportsSsl() ? QSslSocket::sslLibraryVersionString() : QString();
    const QStringList expected{QStringLiteral("Qt ") + QString::fromLatin1(qVersion()),
                               tls.isEmpty() ? QStringLiteral("OpenSSL (not found: secure connections are unavailable)")
                                             : tls,
                               QStringLiteral("RtMidi ") + QString::fromStdString(RtMidi::getVersion()),
                               QStringLiteral("RadialBar")};
    // The rows are libraryName0 to libraryName3 in this order; QVERIFY2 prints the index of a
    // missing one.
    for (int i = 0; i < expected.size(); ++i) {
        QQuickItem *name = item(QStringLiteral("libraryName%1").arg(i));
        QVERIFY2(name, qPrintable(QString::number(i)));
        QVERIFY(QmlDriver::isShown(name));
        QCOMPARE(name->property("text").toString(), expected[i]);
    }
    // The versions the program was once built with are not claimed.
    const QString shown = item("libraryName0")->property("text").toString() + item("libraryName1")->property("text").toString();
    // Each check runs only when the running library differs from that version, so a real match
    // cannot fail it.
    if (QString::fromLatin1(qVersion()) != QLatin1String("5.15.2"))
        QVERIFY(!shown.contains("5.15.2"));
    if (!tls.contains("1.1.1q"))
        QVERIFY(!shown.contains("1.1.1q"));
}

void TestAboutFrame::donateShowsAddressToCopy_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("page");
    // The language is set as the translator name, and the donate page's path must follow it.
    QTest::newRow("English") << "en_EN" << "/en/donate";
    QTest::newRow("Russian") << "ru_RU" << "/ru/donate";
}

void TestAboutFrame::donateShowsAddressToCopy()
{
    QFETCH(QString, language);
    QFETCH(QString, page);

    // Saved here and restored at the end, because the translator name lives in the shared object.
    const QString before = AppGlobalVariables::instance()->translatorName();
    AppGlobalVariables::instance()->setTranslatorName(language);
    // Emptied so the later comparison proves it was the copy button that put the address there.
    QGuiApplication::clipboard()->clear();

    QVERIFY(QmlDriver::click(item("donateButton")));
    QTRY_COMPARE(m_browser.opened.size(), 1);
    const QString address = m_browser.opened.first().toString();
    QVERIFY2(address.endsWith(page), qPrintable(address));
    // The address is also on screen, to copy where no browser opens.
    QObject *popup = nullptr;
    // The assignment sits inside QTRY so the lookup is repeated until the popup exists and is
    // open.
    QTRY_VERIFY((popup = QmlDriver::find(m_window, "donationAddressPopup")) && popup->property("opened").toBool());
    QQuickItem *field = QmlDriver::findItem(popup, "addressPopupField");
    QVERIFY(field && QmlDriver::isShown(field));
    QCOMPARE(field->property("text").toString(), address);
    QVERIFY(field->property("readOnly").toBool());
    QVERIFY(QmlDriver::click(QmlDriver::findItem(popup, "addressPopupCopy")));
    // Retried in case the clipboard changes a little after the click.
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), address);
    QVERIFY(QmlDriver::click(QmlDriver::findItem(popup, "addressPopupClose")));
    QTRY_VERIFY(!popup->property("visible").toBool());
    AppGlobalVariables::instance()->setTranslatorName(before);
}

STOMPVAULT_GUI_TEST_MAIN(TestAboutFrame)

#include "tst_aboutframe.moc"

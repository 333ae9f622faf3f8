// Program updates in the real main window against the real update checker, which asks a
// local HTTP server: the check at start and its question, Skip and Update, the unsaved
// lists before updating, and the installer download window with its progress.
#include "app/AppGlobalVariables.h"
#include "models/EffectManager.h"
#include "models/EffectModel.h"
#include "LocalHttpServer.h"
#include "operations/ThreadManager.h"
#include "browsercatcher.h"
#include "mainwindowfixture.h"
#include "qmldriver.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The checker requests this path from the server in update/server; serveVersion sets what it
// answers.
const QByteArray versionPath = "/dist//linux/version.json";
const QByteArray installerPath = "/files/setup.exe";
// The build number the served description offers; the skip tests expect it to be stored as the
// skipped build.
const int newBuild = 31;
}

// Each slot loads its own main window and cleanup unloads it, while one server and one browser
// catcher serve the whole run.
class TestProgramUpdate : public QObject, protected MainWindowFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void startupCheckOffersNewVersion_data();
    void startupCheckOffersNewVersion();
    void noCheckWhenSwitchedOff();
    void skippedBuildIsNotOfferedAtStart();
    void manualCheckLaterDoesNotAskTheStartupQuestion();
    void versionTextIsShownAsPlainText();
    void refusedServerMakesTheCheckFail();
    void updateAsksForUnsavedListFirst_data();
    void updateAsksForUnsavedListFirst();
    void updateButtonOpensDownloadPage_data();
    void updateButtonOpensDownloadPage();
    void downloadWindowShowsPercent_data();
    void downloadWindowShowsPercent();
    void downloadWindowCompletesAndResets();
    void downloadErrorIsShown();

private:
    bool load();
    // Finds an item by name inside one of the shared popups.
    QQuickItem *itemIn(const char *window, const QString &name) { return QmlDriver::findItem(shared(window), name); }
    QSettings *store() { return AppGlobalVariables::instance()->settings(); }
    bool opened(const char *window);
    // The English download page was opened in the browser, or nothing was.
    void checkDownloadPage(bool shown);
    // Requests for the version description since the test began.
    int versionRequests() const { return m_server.requestsFor(versionPath).size() - m_versionRequestsBefore; }
    void serveVersion(int build, const QString &versionFull = QStringLiteral("2.4.0"));
    // Presses "Update program" as a Windows user does, with the installer at URL.
    bool pressUpdateOnWindows(const QString &url);
    // This is true only when the update button was clicked and the download window then opened
    // within 5 s.
    bool openDownloadWindow() { return pressUpdateOnWindows(installerUrl()) && opened("UpdateProgramWindow"); }
    QString installerUrl() const { return m_server.url(QString::fromLatin1(installerPath)).toString(); }

    // init points update/server at this server, so the real checker asks it and not the network.
    LocalHttpServer m_server;
    // Catches the addresses the program asks to open in a browser, in its opened list, so no real
    // browser starts.
    BrowserCatcher m_browser;
    // The request count when the slot began, so versionRequests ignores requests made by earlier
    // slots.
    int m_versionRequestsBefore = 0;
};

void TestProgramUpdate::initTestCase()
{
    QVERIFY(TestSupport::mountDataFiles());
    QmlDriver::registerAll();
    // The server listens once for the whole run; init only changes its answers.
    QVERIFY(m_server.listen());
    m_browser.install();
}

void TestProgramUpdate::init()
{
    // The wipe also removes the startup-check switch, so it is set back to off; slots that need
    // the check turn it on before load.
    store()->clear();
    store()->setValue("update/server", m_server.url(QString()).toString());
    store()->setValue("main/checkUpdatesOnStartup", false);
    // A fixed window position and size make every slot start with the same layout.
    store()->setValue("window/windowX", 0);
    store()->setValue("window/windowY", 30);
    store()->setValue("window/windowWidth", 1280);
    store()->setValue("window/windowHeight", 800);
    // Clearing the settings does not reset these globals, so update state, language and edited
    // flags from the previous slot are reset here.
    AppGlobalVariables *g = AppGlobalVariables::instance();
    g->setAppUpdateAvailable(false);
    g->setAppUpdateUrl(QString());
    g->setReleaseNotes(QString());
    g->setNewAppVersionBuild(0);
    g->setTranslatorName(QStringLiteral("en_EN"));
    g->setEffectListEditedGen1(false);
    g->setEffectListEditedGen2(false);
    g->setCurrentEffectListEdited(false);
    for (int gen = 1; gen <= 2; ++gen)
        EffectManager::instance()->clearEffectList(uchar(gen), EffectManager::NoneAction);
    serveVersion(newBuild);
    // The installer is 50000 bytes; downloadWindowCompletesAndResets expects exactly that size on
    // disk.
    m_server.setResponse(installerPath, 200, QByteArray(50000, 'i'));
    m_browser.opened.clear();
    m_versionRequestsBefore = m_server.requestsFor(versionPath).size();
}

void TestProgramUpdate::cleanup()
{
    unloadMainWindow();
    // A download still running belongs to no window any more.
    ThreadManager::instance()->cancelUpdate();
    // Waiting until no updater is left means the next slot starts with none.
    QTRY_VERIFY(!ThreadManager::instance()->updater());
}

bool TestProgramUpdate::load()
{
    return loadMainWindow();
}

void TestProgramUpdate::checkDownloadPage(bool shown)
{
    // English because init sets en_EN; the page must be the only address opened.
    if (shown) {
        QTRY_COMPARE(m_browser.opened.size(), 1);
        QVERIFY(m_browser.opened.first().toString().endsWith("/en/download"));
    } else {
        // When nothing should open, only 100 ms is waited, so an address opened later than that
        // would go unnoticed.
        QTest::qWait(100);
        QVERIFY(m_browser.opened.isEmpty());
    }
}

bool TestProgramUpdate::opened(const char *window)
{
    QObject *popup = shared(window);
    // A missing popup gives false at once; otherwise this waits up to 5000 ms for it to open.
    return popup && QTest::qWaitFor([popup] { return popup->property("opened").toBool(); }, 5000);
}

void TestProgramUpdate::serveVersion(int build, const QString &versionFull)
{
    AppGlobalVariables *g = AppGlobalVariables::instance();
    // os, architecture and label come from the running program itself, so the description differs
    // from it only in build and version text.
    const QJsonObject info{{"url", installerUrl()},
                           {"versionFull", versionFull},
                           {"os", g->os()},
                           {"architecture", g->appArchitecture()},
                           {"versionLabel", g->appVersionLabel()},
                           {"versionBuild", build}};
    m_server.setResponse(versionPath, 200, QJsonDocument(info).toJson());
}

bool TestProgramUpdate::pressUpdateOnWindows(const QString &url)
{
    // The update is put on offer before the window loads, and os is then set to Windows, which
    // gives the download window instead of the page.
    AppGlobalVariables::instance()->setAppUpdateUrl(url);
    AppGlobalVariables::instance()->setAppUpdateAvailable(true);
    if (!load())
        return false;
    m_window->setProperty("os", QStringLiteral("Windows"));
    // Settling applies the os change before the button is looked up and clicked.
    QmlDriver::settle(m_window);
    return QmlDriver::click(item("updateProgramButton"));
}

void TestProgramUpdate::startupCheckOffersNewVersion_data()
{
    QTest::addColumn<QString>("answer"); // button of the new-version question
    QTest::addColumn<int>("skipped");    // build stored as skipped afterwards
    QTest::addColumn<bool>("browser");   // whether the download page opened

    // Skip stores newBuild; Cancel and Update store 0, nothing skipped, and only Update opens the
    // download page.
    QTest::newRow("skip") << "skipButton" << newBuild << false;
    QTest::newRow("cancel") << "cancelButton" << 0 << false;
    QTest::newRow("update") << "updateButton" << 0 << true;
}

void TestProgramUpdate::startupCheckOffersNewVersion()
{
    QFETCH(QString, answer);
    QFETCH(int, skipped);
    QFETCH(bool, browser);

    store()->setValue("main/checkUpdatesOnStartup", true);
    QVERIFY(load());
    // The start-up check asks the server once and opens the question by itself.
    QVERIFY(opened("UpdateMessageDialog"));
    QCOMPARE(versionRequests(), 1);
    QObject *question = shared("UpdateMessageDialog");
    // "2.4.0" is the default versionFull that init serves.
    QCOMPARE(itemIn("UpdateMessageDialog", "updateMessageText")->property("text").toString(),
             QStringLiteral("New version 2.4.0 available"));
    AppGlobalVariables *g = AppGlobalVariables::instance();
    QVERIFY(g->appUpdateAvailable());
    QCOMPARE(g->appUpdateUrl(), installerUrl());
    QCOMPARE(g->newAppVersionBuild(), newBuild);
    QTRY_VERIFY(QmlDriver::isShown(item("updateProgramButton")));

    QVERIFY(QmlDriver::click(itemIn("UpdateMessageDialog", answer)));
    QTRY_VERIFY(!question->property("visible").toBool());
    QCOMPARE(shared("AppSettings")->property("skipUpdateBuildNumber").toInt(), skipped);
    checkDownloadPage(browser);
    // The skipped build is in the store the next start reads.
    unloadMainWindow();
    // The settings are synced first so the value read is the one a new start would find.
    store()->sync();
    QCOMPARE(store()->value("main/skipUpdateBuildNumber").toInt(), skipped);
}

void TestProgramUpdate::noCheckWhenSwitchedOff()
{
    QVERIFY(load());
    // Half a second gives a check that was wrongly started time to show up as a request or an
    // updater.
    QTest::qWait(500);
    QVERIFY(versionRequests() == 0);
    QVERIFY(!ThreadManager::instance()->updater());
    QVERIFY(!shared("UpdateMessageDialog")->property("visible").toBool());
    QVERIFY(!QmlDriver::isShown(item("updateProgramButton")));
}

void TestProgramUpdate::skippedBuildIsNotOfferedAtStart()
{
    store()->setValue("main/checkUpdatesOnStartup", true);
    store()->setValue("main/skipUpdateBuildNumber", newBuild);
    // Availability is set beforehand to show that a check finding only the skipped build clears
    // it.
    AppGlobalVariables::instance()->setAppUpdateAvailable(true);
    QVERIFY(load());
    QTRY_COMPARE(versionRequests(), 1);
    // The answer has come when the checker is gone.
    QTRY_VERIFY(!ThreadManager::instance()->updater());
    QTRY_VERIFY(!AppGlobalVariables::instance()->appUpdateAvailable());
    QVERIFY(AppGlobalVariables::instance()->appUpdateUrl().isEmpty());
    // A short wait so that a question opening late would still be caught.
    QTest::qWait(100);
    QVERIFY(!shared("UpdateMessageDialog")->property("visible").toBool());
    QVERIFY(!QmlDriver::isShown(item("updateProgramButton")));
}

void TestProgramUpdate::manualCheckLaterDoesNotAskTheStartupQuestion()
{
    // The start-up check finds nothing newer.
    serveVersion(1);
    store()->setValue("main/checkUpdatesOnStartup", true);
    QVERIFY(load());
    QTRY_COMPARE(versionRequests(), 1);
    // The start-up checker must be gone before the served build changes, or it could read the
    // newer one.
    QTRY_VERIFY(!ThreadManager::instance()->updater());

    // A newer version found by the about frame is offered once, by the about frame.
    serveVersion(newBuild);
    QVERIFY(QmlDriver::click(item("aboutFrameButton")));
    QVERIFY(QmlDriver::click(item("checkUpdatesButton")));
    QVERIFY(opened("UpdateMessageDialog"));
    // The spy is made after opening, so a count of one means exactly one answer, from this click.
    QSignalSpy answers(shared("UpdateMessageDialog"), SIGNAL(sendAnswer(int)));
    QVERIFY(QmlDriver::click(itemIn("UpdateMessageDialog", "skipButton")));
    QTRY_VERIFY(!shared("UpdateMessageDialog")->property("visible").toBool());
    QCOMPARE(answers.count(), 1);
    QCOMPARE(shared("AppSettings")->property("skipUpdateBuildNumber").toInt(), newBuild);
    // After the wait the question has not come back; the offer stays only on the about frame's
    // button.
    QTest::qWait(100);
    QVERIFY(!shared("UpdateMessageDialog")->property("visible").toBool());
    QCOMPARE(item("checkUpdatesButton")->property("text").toString(), QStringLiteral("Install new version: 2.4.0"));
}

void TestProgramUpdate::versionTextIsShownAsPlainText()
{
    // Markup in the server's version text is shown as it is: no bold, no picture fetched.
    const QString markup = QStringLiteral("<b>2.5</b><img src=\"%1\">").arg(m_server.url("/tracker.png").toString());
    serveVersion(newBuild, markup);
    QVERIFY(load());
    QVERIFY(QmlDriver::click(item("aboutFrameButton")));
    QVERIFY(QmlDriver::click(item("checkUpdatesButton")));
    QVERIFY(opened("UpdateMessageDialog"));
    QQuickItem *message = itemIn("UpdateMessageDialog", "updateMessageText");
    QCOMPARE(message->property("text").toString(), QStringLiteral("New version %1 available").arg(markup));
    QCOMPARE(message->property("textFormat").toInt(), 0); // Text.PlainText
    QVERIFY(QmlDriver::click(itemIn("UpdateMessageDialog", "cancelButton")));
    QTRY_VERIFY(!shared("UpdateMessageDialog")->property("visible").toBool());
    QQuickItem *buttonText = item("checkUpdatesButtonText");
    QVERIFY(buttonText);
    QCOMPARE(buttonText->property("text").toString(), QStringLiteral("Install new version: %1").arg(markup));
    QCOMPARE(buttonText->property("textFormat").toInt(), 0);
    QTest::qWait(200);
    // The markup's picture would have been fetched from the local server; no request for it means
    // the text was never rendered as markup.
    QVERIFY(m_server.requestsFor("/tracker.png").isEmpty());
}

void TestProgramUpdate::refusedServerMakesTheCheckFail()
{
    // A server that would get the password over plain http is never asked; the about frame says why.
    store()->setValue("update/server", QStringLiteral("http://192.0.2.1"));
    // Every request, not just version ones, is counted, so the check must not have reached this
    // server at all.
    const int before = m_server.requests().size();
    QVERIFY(load());
    QVERIFY(QmlDriver::click(item("aboutFrameButton")));
    QVERIFY(QmlDriver::click(item("checkUpdatesButton")));
    QTRY_COMPARE(item("checkUpdatesButton")->property("text").toString(),
                 QStringLiteral("Update check failed, check again"));
    QQuickItem *why = item("checkUpdatesError");
    QVERIFY(QmlDriver::isShown(why));
    QVERIFY2(why->property("text").toString().contains(QStringLiteral("does not use https")),
             qPrintable(why->property("text").toString()));
    QCOMPARE(why->property("textFormat").toInt(), 0);
    QVERIFY(!shared("UpdateMessageDialog")->property("visible").toBool());
    QCOMPARE(m_server.requests().size(), before);
    // The button stays enabled so the user can check again.
    QVERIFY(item("checkUpdatesButton")->property("enabled").toBool());
}

void TestProgramUpdate::updateAsksForUnsavedListFirst_data()
{
    QTest::addColumn<QString>("answer"); // button of the save question
    QTest::addColumn<bool>("browser");

    // Don't save lets the update go on to the download page; Cancel stops it and keeps the list
    // marked edited.
    QTest::newRow("don't save, then update") << "dontSaveButton" << true;
    QTest::newRow("cancel stops the update") << "cancelButton" << false;
}

void TestProgramUpdate::updateAsksForUnsavedListFirst()
{
    QFETCH(QString, answer);
    QFETCH(bool, browser);

    store()->setValue("main/checkUpdatesOnStartup", true);
    store()->setValue("effectFileSaveSettings/saveEffectListFileAtExitProgram", 1); // ask
    QVERIFY(load());
    QVERIFY(opened("UpdateMessageDialog"));
    // The user picks an effect while the question is open behind.
    EffectModel *model = EffectManager::instance()->effectModel();
    // Checking the first effect through the model is what marks the current list as edited.
    QVERIFY(model->setData(model->index(0), true, EffectModel::CheckedRole));
    QTRY_VERIFY(AppGlobalVariables::instance()->currentEffectListEdited());

    QVERIFY(QmlDriver::click(itemIn("UpdateMessageDialog", "updateButton")));
    QVERIFY(opened("AppDialog"));
    const QString question = shared("AppDialog")->property("message").toString();
    // The list was never saved, so the question names untitled.stv.
    QVERIFY2(question.startsWith("Save the effect list before updating the program?\nFile name: untitled.stv"), qPrintable(question));
    // Nothing opens before the save question is answered.
    QVERIFY(m_browser.opened.isEmpty());
    QVERIFY(QmlDriver::click(itemIn("AppDialog", answer)));
    checkDownloadPage(browser);
    if (!browser)
        QVERIFY(AppGlobalVariables::instance()->currentEffectListEdited());
}

void TestProgramUpdate::updateButtonOpensDownloadPage_data()
{
    QTest::addColumn<QString>("translator");
    QTest::addColumn<QString>("page");

    QTest::newRow("english") << "en_EN" << "/en/download";
    QTest::newRow("russian") << "ru_RU" << "/ru/download";
}

void TestProgramUpdate::updateButtonOpensDownloadPage()
{
    QFETCH(QString, translator);
    QFETCH(QString, page);

    AppGlobalVariables::instance()->setAppUpdateAvailable(true);
    QVERIFY(load());
    // The language is set after load, so the page is chosen when the button is pressed.
    AppGlobalVariables::instance()->setTranslatorName(translator);
    QVERIFY(QmlDriver::click(item("updateProgramButton")));
    QTRY_COMPARE(m_browser.opened.size(), 1);
    QVERIFY2(m_browser.opened.first().toString().endsWith(page), qPrintable(m_browser.opened.first().toString()));
    // Without os set to Windows, the button opens the page and does not show the download window.
    QVERIFY(!shared("UpdateProgramWindow")->property("visible").toBool());
}

void TestProgramUpdate::downloadWindowShowsPercent_data()
{
    QTest::addColumn<int>("arrived");
    QTest::addColumn<int>("announced");
    QTest::addColumn<QString>("message");

    // The percent is arrived over announced as a whole number: 65536 of 131072 gives 50%, 40000 of
    // 120000 gives 33.33, shown as 33%.
    QTest::newRow("half") << 64 * 1024 << 128 * 1024 << "Download: 50%";
    QTest::newRow("a third") << 40000 << 120000 << "Download: 33%";
}

void TestProgramUpdate::downloadWindowShowsPercent()
{
    QFETCH(int, arrived);
    QFETCH(int, announced);
    QFETCH(QString, message);

    // The server sends part of the installer and then holds the connection.
    LocalHttpServer::Response stalled;
    stalled.body = QByteArray(arrived, 's');
    // The announced length is larger than what is sent, so the download stays partway for the
    // checks below.
    stalled.announcedLength = announced;
    stalled.secondPartDelayMs = 300;
    m_server.setResponse(installerPath, stalled);
    // Clicking Cancel must emit the cancel signal exactly once.
    QSignalSpy cancels(ThreadManager::instance(), &ThreadManager::cancelUpdateSignal);

    QVERIFY(openDownloadWindow());
    QObject *window = shared("UpdateProgramWindow");
    QCOMPARE(itemIn("UpdateProgramWindow", "titleLabel")->property("text").toString(), QStringLiteral("Program update"));
    QCOMPARE(window->property("width").toInt(), 400);
    QCOMPARE(window->property("height").toInt(), 140);
    QQuickItem *text = itemIn("UpdateProgramWindow", "updateProgramProgressMessage");
    QTRY_COMPARE(text->property("text").toString(), message);
    QCOMPARE(itemIn("UpdateProgramWindow", "updateProgramProgressBar")->property("value").toDouble(),
             double(arrived) / announced);
    // The setup button stays hidden until the download completes.
    QVERIFY(!QmlDriver::isShown(itemIn("UpdateProgramWindow", "updateProgramSetupButton")));

    // Cancel stops the download and closes the window.
    QVERIFY(QmlDriver::click(itemIn("UpdateProgramWindow", "updateProgramCancelButton")));
    QTRY_VERIFY(!window->property("visible").toBool());
    QCOMPARE(cancels.count(), 1);
    QTRY_VERIFY(!ThreadManager::instance()->updater());
    // A cancelled download leaves no installer in the temporary folder.
    QVERIFY(!QFile::exists(QDir::tempPath() + "/Stompvault_2-setup.exe"));
    // Cancelling is not an error, so no error dialog opens.
    QVERIFY(!shared("AppDialog")->property("visible").toBool());
}

void TestProgramUpdate::downloadWindowCompletesAndResets()
{
    // Pressing the setup button must emit runSetupSignal, and the window must stay open.
    QSignalSpy setups(ThreadManager::instance(), &ThreadManager::runSetupSignal);
    QVERIFY(openDownloadWindow());
    QObject *window = shared("UpdateProgramWindow");
    QQuickItem *text = itemIn("UpdateProgramWindow", "updateProgramProgressMessage");
    QQuickItem *setup = itemIn("UpdateProgramWindow", "updateProgramSetupButton");
    QTRY_COMPARE(text->property("text").toString(), QStringLiteral("Download completed"));
    // The whole 50000-byte installer served by init is on disk.
    QCOMPARE(QFile(QDir::tempPath() + "/Stompvault_2-setup.exe").size(), 50000);
    QTRY_VERIFY(QmlDriver::isShown(setup));
    QVERIFY(QmlDriver::click(setup));
    QCOMPARE(setups.count(), 1);
    QVERIFY(window->property("opened").toBool());

    QVERIFY(QmlDriver::click(itemIn("UpdateProgramWindow", "updateProgramCancelButton")));
    QTRY_VERIFY(!window->property("visible").toBool());
    QTRY_VERIFY(!ThreadManager::instance()->updater());

    // Opened again, the window starts over before the new download reports anything.
    const int downloads = m_server.requestsFor(installerPath).size();
    QVERIFY(QMetaObject::invokeMethod(window, "open"));
    // Read at once after open with no wait, so the reset to 0% and a hidden setup button happens
    // when the window opens.
    QCOMPARE(text->property("text").toString(), QStringLiteral("Download: 0%"));
    QCOMPARE(itemIn("UpdateProgramWindow", "updateProgramProgressBar")->property("value").toDouble(), 0.0);
    QVERIFY(!setup->isVisible());
    QTRY_COMPARE(text->property("text").toString(), QStringLiteral("Download completed"));
    QCOMPARE(m_server.requestsFor(installerPath).size(), downloads + 1);
}

void TestProgramUpdate::downloadErrorIsShown()
{
    // Without an address the download cannot start.
    QVERIFY(pressUpdateOnWindows(QString()));
    QObject *window = shared("UpdateProgramWindow");
    QVERIFY(opened("AppDialog"));
    QObject *dialog = shared("AppDialog");
    QCOMPARE(itemIn("AppDialog", "titleLabel")->property("text").toString(), QStringLiteral("Update error"));
    // An empty update address ends in this error and the download window closes.
    QCOMPARE(dialog->property("message").toString(), QStringLiteral("The update address is empty"));
    QCOMPARE(dialog->property("icon").toInt(), 1);
    QTRY_VERIFY(!window->property("visible").toBool());
    QVERIFY(QmlDriver::click(itemIn("AppDialog", "okButton")));
    QTRY_VERIFY(!dialog->property("visible").toBool());
}

int main(int argc, char **argv)
{
    // The installer is downloaded into the temporary folder: this test's own.
    QTemporaryDir temp;
    // TMPDIR is set before the application starts, so QDir::tempPath in the slots gives the
    // temporary folder, which is removed when main returns.
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    QGuiApplication app(argc, argv);
    TestSupport::useProgramNames();
    TestProgramUpdate test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_programupdate.moc"

/*
 * Tests ThreadManager's update check and installer download end to end against a local HTTP
 * server. Each test builds its own ThreadManager, wires it with UpdaterSetup::connect, then drives
 * checkUpdate, update, cancelUpdate or runSetup and watches the results with QSignalSpy or
 * lambdas. Each test ends by checking that the Updater is released, either because updater()
 * returns null or because a QPointer to it clears. init and cleanup remove the update/server
 * setting, so only tests that set it reach a server. The credentials stored once in initTestCase
 * are expected in the download's authorization header.
 */
#include "app/AppGlobalVariables.h"
#include "app/UpdaterSetup.h"
#include "LocalHttpServer.h"
#include "operations/ThreadManager.h"
#include "update/Updater.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// The update checker as the user interface reaches it: through ThreadManager, with the
// program's own configuration (no update server is configured in test builds).
class ThreadManagerUpdateTest : public QObject
{
    Q_OBJECT

private:
    // The path where a download is expected to land: inside m_tmp, because initTestCase points
    // TMPDIR there.
    QString installerPath() const { return m_tmp.filePath(QStringLiteral("Stompvault_2-setup.exe")); }

    // The installer is fetched from the configured server only: the local one, for the downloads.
    void serveFromLocalServer(bool on)
    {
        // On: the server's base URL, built from an empty path. Off: the key is removed, so the
        // build has no server configured.
        QSettings *settings = AppGlobalVariables::instance()->settings();
        if (on)
            settings->setValue(QStringLiteral("update/server"), m_server.url(QString()).toString());
        else
            settings->remove(QStringLiteral("update/server"));
    }

    // Lives for the whole test case, so every download and the file checks share one folder.
    QTemporaryDir m_tmp;
    LocalHttpServer m_server;

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        // The installer goes to the temporary folder: this test's own.
        qputenv("TMPDIR", QFile::encodeName(m_tmp.path()));
        QVERIFY(m_server.listen());
        QSettings *settings = AppGlobalVariables::instance()->settings();
        // These values come back in downloadOfTheOfferedInstaller, compared against
        // Updater::authorizationValue.
        settings->setValue(QStringLiteral("update/userName"), QStringLiteral("tm-user"));
        settings->setValue(QStringLiteral("update/password"), QStringLiteral("tm-password"));
    }

    void checkWithoutServerOffersNothing()
    {
        ThreadManager manager;
        UpdaterSetup::connect(&manager, AppGlobalVariables::instance());
        QSignalSpy results(&manager, &ThreadManager::checkingResultSignal);
        manager.checkUpdate(true);
        // Taken before the result arrives, so the Updater's destruction can still be observed
        // afterwards.
        QPointer<Updater> updater = manager.updater();
        QVERIFY(updater);
        QVERIFY(results.wait());
        QCOMPARE(results.count(), 1);
        // With no server configured, the result is an empty version and an empty URL.
        QCOMPARE(results.first(), QVariantList({QString(), QString()}));
        QVERIFY(!manager.updater());
        // The Updater may be destroyed after the signal, so the check retries until the pointer
        // clears.
        QTRY_VERIFY(updater.isNull());
    }

    void secondCheckReplacesTheFirst()
    {
        ThreadManager manager;
        UpdaterSetup::connect(&manager, AppGlobalVariables::instance());
        QSignalSpy results(&manager, &ThreadManager::checkingResultSignal);
        manager.checkUpdate(false);
        QPointer<Updater> first = manager.updater();
        // A second check while the first is still running destroys the first Updater at once.
        manager.checkUpdate(true);
        QPointer<Updater> second = manager.updater();
        QVERIFY(first.isNull());
        QVERIFY(second);
        QVERIFY(results.wait());
        // Gives a late result from the first check time to arrive and show up as a second count.
        QTest::qWait(100);
        QCOMPARE(results.count(), 1);
        QTRY_VERIFY(second.isNull());
    }

    void emptyUpdateUrlIsAnError()
    {
        // With an empty address, update() must report an error through updateError and keep no
        // Updater.
        AppGlobalVariables::instance()->setAppUpdateUrl(QString());
        ThreadManager manager;
        UpdaterSetup::connect(&manager, AppGlobalVariables::instance());
        QSignalSpy errors(&manager, &ThreadManager::updateError);
        manager.update();
        QVERIFY(errors.wait());
        QCOMPARE(errors.first().first().toString(), QStringLiteral("The update address is empty"));
        QVERIFY(!manager.updater());
    }

    // Runs before and after every test function, so a test that fails cannot leave the server set
    // for the next one.
    void init() { serveFromLocalServer(false); }
    void cleanup() { serveFromLocalServer(false); }

    void downloadOfTheOfferedInstaller()
    {
        serveFromLocalServer(true);
        m_server.setResponse("/setup.exe", 200, QByteArray(200000, 'i'));
        AppGlobalVariables::instance()->setAppUpdateUrl(m_server.url(QStringLiteral("/setup.exe")).toString());
        ThreadManager manager;
        UpdaterSetup::connect(&manager, AppGlobalVariables::instance());
        QSignalSpy ends(&manager, &ThreadManager::endUpdateSignal);
        QSignalSpy progress(&manager, &ThreadManager::updateDownloadProgress);
        // Nothing happens on this platform, and a download still works afterwards.
        manager.runSetup();
        manager.update();
        QVERIFY(ends.wait());
        QCOMPARE(ends.first().first().toString(), QStringLiteral("Download completed"));
        QVERIFY(!progress.isEmpty());
        // The last progress report carries all 200000 bytes received, and the file on disk has the
        // same size.
        QCOMPARE(progress.last().at(0).toLongLong(), 200000);
        QCOMPARE(QFileInfo(installerPath()).size(), 200000);
        QCOMPARE(m_server.requestsFor("/setup.exe").last().headers.value("authorization"),
                 Updater::authorizationValue(QStringLiteral("tm-user"), QStringLiteral("tm-password")));
        QVERIFY(!manager.updater());
    }

    void cancelEndsOnce()
    {
        serveFromLocalServer(true);
        LocalHttpServer::Response stalled;
        stalled.body = QByteArray(64 * 1024, 's');
        // The server sends 64 KiB but announces 4 MiB, so the download never finishes by itself.
        stalled.announcedLength = 4 * 1024 * 1024;
        m_server.setResponse("/slow.exe", stalled);
        AppGlobalVariables::instance()->setAppUpdateUrl(m_server.url(QStringLiteral("/slow.exe")).toString());
        ThreadManager manager;
        UpdaterSetup::connect(&manager, AppGlobalVariables::instance());
        QSignalSpy ends(&manager, &ThreadManager::endUpdateSignal);
        manager.update();
        // Waits until the first 64 KiB are on disk, so the cancel lands mid-download.
        QTRY_VERIFY(QFileInfo(installerPath()).size() >= stalled.body.size());
        manager.cancelUpdate();
        QVERIFY(ends.wait());
        // Exactly one end signal must arrive; a second "canceled" or "completed" would show up
        // within this wait.
        QTest::qWait(100);
        QCOMPARE(ends.count(), 1);
        QCOMPARE(ends.first().first().toString(), QStringLiteral("Download canceled"));
        // A canceled download leaves no partial installer behind.
        QVERIFY(!QFile::exists(installerPath()));
        QVERIFY(!manager.updater());
    }

    void refusedServerReportsWhyBeforeTheResult()
    {
        // A plain http server: the error text must mention https, and the empty result comes only
        // after it.
        AppGlobalVariables::instance()->settings()->setValue(QStringLiteral("update/server"),
                                                           QStringLiteral("http://192.0.2.1"));
        ThreadManager manager;
        UpdaterSetup::connect(&manager, AppGlobalVariables::instance());
        QStringList order;
        connect(&manager, &ThreadManager::checkErrorSignal, this,
                [&order](const QString &text) { order << QStringLiteral("error: ") + text; });
        connect(&manager, &ThreadManager::checkingResultSignal, this,
                [&order](const QString &version, const QString &url) { order << QStringLiteral("result: ") + version + url; });
        manager.checkUpdate(true);
        QTRY_COMPARE(order.size(), 2);
        QVERIFY2(order.at(0).startsWith(QStringLiteral("error: ")) && order.at(0).contains(QStringLiteral("https")),
                 qPrintable(order.at(0)));
        QCOMPARE(order.at(1), QStringLiteral("result: "));
        QTRY_VERIFY(!manager.updater());
    }
};

QTEST_GUILESS_MAIN(ThreadManagerUpdateTest)
#include "tst_threadmanagerupdate.moc"

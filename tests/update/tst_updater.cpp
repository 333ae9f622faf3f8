/*
 * Tests the updater that looks for a newer build and downloads its installer, using a local HTTP
 * server as the update host. Each test builds an Updater from a configuration pointing at that
 * server, runs it on its own thread, and collects its signals on the test thread. The findings
 * reach the shared global state through the same connections the program makes, while a Run record
 * keeps check results, end results, errors and progress in arrival order. The static rules
 * (authorization header, offer rule, address checks, digest check, installer arguments) are also
 * called directly, without a thread. init clears the global values and the skipped build before
 * each test.
 */
#include "app/AppGlobalVariables.h"
#include "app/UpdaterSetup.h"
#include "LocalHttpServer.h"
#include "update/UpdateOffer.h"
#include "update/Updater.h"
#include "buildconfig.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFileInfo>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

namespace {
// The double slash is part of the path: the server is set up and queried under exactly this
// string.
const QByteArray distPath = "/dist//linux/version.json";
const QByteArray installerPath = "/files/setup.exe";
const QString user = QStringLiteral("tester");
const QString password = QStringLiteral("s3cr:t");
}

// Drives an Updater living in its own thread, as the program runs it, against a
// local HTTP server, and records what it reports.
class UpdaterTest : public QObject
{
    Q_OBJECT

private:
    // One updater, the thread it lives on, and everything it reported. The lambdas in start append
    // to these lists on the test thread, in arrival order.
    struct Run
    {
        QThread thread;
        Updater *updater = nullptr;
        QList<QStringList> checkResults;
        QStringList endResults;
        QStringList errors;
        QList<QPair<qint64, qint64>> progress;
        QStringList checkErrors;
        ~Run()
        {
            // The updater lives on thread, so it is deleted there by a blocking queued call while
            // that thread's event loop still runs. Quitting first would leave the call with
            // nothing to run it.
            QMetaObject::invokeMethod(updater, [u = updater] { delete u; }, Qt::BlockingQueuedConnection);
            thread.quit();
            thread.wait();
        }
    };

    Updater::Config config() const
    {
        // Starts from the program's own configuration, so only the address, credentials, installer
        // path and loopback permission differ. The installer path lies in the per-test directory,
        // so no file survives from an earlier test.
        Updater::Config c = UpdaterSetup::programConfig(AppGlobalVariables::instance());
        c.distInfoUrl = m_server->url(QString::fromLatin1(distPath)).toString();
        c.userName = user;
        c.password = password;
        c.installerPath = m_dir->filePath(QStringLiteral("Stompvault_2-setup.exe"));
        c.plainHttpOnLoopback = true; // the local server speaks plain http
        return c;
    }

    std::unique_ptr<Run> start(const Updater::Config &c)
    {
        // All connections are made while the updater still lives on this thread. The move and the
        // thread start come last, so no signal can be emitted before it is connected.
        auto run = std::make_unique<Run>();
        Run *r = run.get();
        r->updater = new Updater(c);
        // The findings go to the global state as the program's wiring puts them there.
        AppGlobalVariables *g = AppGlobalVariables::instance();
        connect(r->updater, &Updater::installerHashFound, g, &AppGlobalVariables::setFileHash);
        connect(r->updater, &Updater::newVersionFound, g, [g](const QString &version, int build) {
            g->setNewVersion(version);
            g->setNewAppVersionBuild(build);
        });
        connect(r->updater, &Updater::releaseNotesFound, g, &AppGlobalVariables::setReleaseNotes);
        // Received on this (the GUI) thread, after the queued updates of the global state.
        connect(r->updater, &Updater::checkingResultSignal, this,
                [r](const QString &a, const QString &b) { r->checkResults.append({a, b}); });
        connect(r->updater, &Updater::endUpdateSignal, this, [r](const QString &t) { r->endResults.append(t); });
        connect(r->updater, &Updater::updateError, this, [r](const QString &t) { r->errors.append(t); });
        connect(r->updater, &Updater::checkError, this, [r](const QString &t) { r->checkErrors.append(t); });
        connect(r->updater, &Updater::updateDownloadProgress, this,
                [r](qint64 a, qint64 b) { r->progress.append({a, b}); });
        // After the move, signals to g and this are queued across threads, which is why the tests
        // poll the Run with retrying checks.
        r->updater->moveToThread(&r->thread);
        r->thread.start();
        return run;
    }

    static void check(Run *run, bool manual)
    {
        // Queued, so check runs on the updater's thread. This call returns at once.
        QMetaObject::invokeMethod(run->updater, [u = run->updater, manual] { u->check(manual); }, Qt::QueuedConnection);
    }
    static void download(Run *run, const QString &url)
    {
        // Queued like check; update receives the installer address to download.
        QMetaObject::invokeMethod(run->updater, [u = run->updater, url] { u->update(url); }, Qt::QueuedConnection);
    }

    static int programBuild() { return AppGlobalVariables::instance()->appVersionBuild(); }

    QJsonObject description(int build) const
    {
        // A description matching this program in everything but the build number. The installer
        // and all three notes files point at the test server, so a test changes one field to
        // exercise one rule.
        const AppGlobalVariables *g = AppGlobalVariables::instance();
        return QJsonObject{{"url", m_server->url(QString::fromLatin1(installerPath)).toString()},
                           {"versionFull", QStringLiteral("9.9.9 build %1").arg(build)},
                           {"os", g->os()},
                           {"architecture", g->appArchitecture()},
                           {"versionLabel", g->appVersionLabel()},
                           {"versionBuild", build},
                           {"releaseNotesUrlEn", m_server->url("/notes/en.txt").toString()},
                           {"releaseNotesUrlRu", m_server->url("/notes/ru.txt").toString()},
                           {"releaseNotesUrlCn", m_server->url("/notes/cn.txt").toString()},
                           {"hashSha256", "ab12"}};
    }

    void serveDescription(const QJsonObject &object)
    {
        m_server->setResponse(distPath, 200, QJsonDocument(object).toJson());
    }

    static void setSkippedBuild(int build)
    {
        QSettings *settings = AppGlobalVariables::instance()->settings();
        // A negative build removes the key instead of storing it. This is how init leaves no
        // skipped build at all.
        if (build < 0)
            settings->remove(QStringLiteral("main/skipUpdateBuildNumber"));
        else
            settings->setValue(QStringLiteral("main/skipUpdateBuildNumber"), build);
        // sync pushes the change to storage before the updater reads the setting from its own
        // thread.
        settings->sync();
    }

    // Created in initTestCase with this object as parent, so it serves every test. m_dir is
    // replaced in each init.
    LocalHttpServer *m_server = nullptr;
    std::unique_ptr<QTemporaryDir> m_dir;

private slots:
    void initTestCase()
    {
        // Responses set here stay for the whole run. Tests that count requests therefore take a
        // baseline first, since earlier tests add to the log.
        m_server = new LocalHttpServer(this);
        QVERIFY(m_server->listen());
        m_server->setResponse("/notes/en.txt", 200, "English notes");
        m_server->setResponse("/notes/ru.txt", 200, "Русские заметки");
        m_server->setResponse("/notes/cn.txt", 200, "中文说明");
    }

    void init()
    {
        // A new temporary directory per test, so installer files from one test cannot satisfy or
        // break another.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        AppGlobalVariables *g = AppGlobalVariables::instance();
        // Clears every global value the updater's signals fill in, so an offered or refused result
        // cannot come from a previous test.
        g->setFileHash(QString());
        g->setNewVersion(QString());
        g->setNewAppVersionBuild(0);
        g->setReleaseNotes(QString());
        g->setTranslatorName(QString());
        setSkippedBuild(-1);
    }

    void authorizationValue_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QByteArray>("expected");
        // Expected values are whole header values, including the Basic prefix. The rows cover a
        // plain pair, a pair whose encoding needs padding, and two empty strings.
        QTest::newRow("plain") << "Aladdin" << "open sesame" << QByteArray("Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==");
        QTest::newRow("padding") << "ab" << "c" << QByteArray("Basic YWI6Yw==");
        QTest::newRow("empty") << "" << "" << QByteArray("Basic Og==");
    }
    void authorizationValue()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QByteArray, expected);
        QCOMPARE(Updater::authorizationValue(user, password), expected);
    }

    // The offer rule alone: newer than this build, and newer than the skipped one unless the user asked.
    void updateOffer_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("offered");
        QTest::addColumn<int>("skipped");
        QTest::addColumn<bool>("manual");
        QTest::addColumn<bool>("isOffered");
        // Worked rows: in "skipped exactly, asked", 31 is newer than 30 and equals the skipped 31.
        // The skip alone would refuse it, but manual is true, so it is offered. In "a later build
        // skipped", 31 is refused automatically because it is not newer than the skipped 40. A
        // skip of -4 is below 31 and so changes nothing.
        QTest::newRow("newer, none skipped") << 30 << 31 << 0 << false << true;
        QTest::newRow("same build") << 31 << 31 << 0 << false << false;
        QTest::newRow("same build, asked") << 31 << 31 << 0 << true << false;
        QTest::newRow("older build") << 32 << 31 << 0 << true << false;
        QTest::newRow("skipped exactly") << 30 << 31 << 31 << false << false;
        QTest::newRow("skipped exactly, asked") << 30 << 31 << 31 << true << true;
        QTest::newRow("a later build skipped") << 30 << 31 << 40 << false << false;
        QTest::newRow("newer than the skipped one") << 30 << 32 << 31 << false << true;
        QTest::newRow("negative skip") << 30 << 31 << -4 << false << true;
    }
    void updateOffer()
    {
        QFETCH(int, current);
        QFETCH(int, offered);
        QFETCH(int, skipped);
        QFETCH(bool, manual);
        QTEST(UpdateOffer::isOffered(current, offered, skipped, manual), "isOffered");
    }

    void check_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("os");
        QTest::addColumn<int>("buildOffset");
        // Like buildOffset, a skipped offset is added to the program's own build, so every row
        // holds whatever that build number is.
        QTest::addColumn<int>("skippedOffset"); // -100: no skipped build stored
        QTest::addColumn<bool>("manual");
        QTest::addColumn<bool>("offered");
        // The platform is taken from the program, so only the rows that replace it differ.
        const QString own = AppGlobalVariables::instance()->os();
        QTest::newRow("newer build") << "" << own << 1 << -100 << false << true;
        QTest::newRow("beta label ignored") << "beta" << own << 1 << -100 << false << false;
        // Even a build five ahead, asked for by hand, is not offered under the "beta" label, while
        // the rows with an empty label are offered.
        QTest::newRow("beta label ignored manually") << "beta" << own << 5 << -100 << true << false;
        QTest::newRow("other platform") << "" << "Plan9" << 1 << -100 << true << false;
        // The upper-cased own platform is refused, so the platform must match exactly.
        QTest::newRow("platform is case-sensitive") << "" << own.toUpper() << 1 << -100 << false << false;
        QTest::newRow("same build") << "" << own << 0 << -100 << true << false;
        QTest::newRow("older build") << "" << own << -1 << -100 << true << false;
        QTest::newRow("skipped build, automatic") << "" << own << 1 << 1 << false << false;
        QTest::newRow("skipped build, manual") << "" << own << 1 << 1 << true << true;
        QTest::newRow("later than skipped") << "" << own << 2 << 1 << false << true;
    }
    void check()
    {
        QFETCH(QString, label);
        QFETCH(QString, os);
        QFETCH(int, buildOffset);
        QFETCH(int, skippedOffset);
        QFETCH(bool, manual);
        QFETCH(bool, offered);

        // Example: with the program at build 100 and buildOffset 1, build 101 is described; a
        // skippedOffset of 1 stores 101 as skipped too.
        const int build = programBuild() + buildOffset;
        QJsonObject object = description(build);
        object["versionLabel"] = label;
        object["os"] = os;
        serveDescription(object);
        if (skippedOffset != -100)
            setSkippedBuild(programBuild() + skippedOffset);

        auto run = start(config());
        check(run.get(), manual);
        // The global values are read only after this result arrives, because their updates are
        // queued ahead of it.
        QTRY_COMPARE(run->checkResults.size(), 1);
        const AppGlobalVariables *g = AppGlobalVariables::instance();
        if (offered) {
            // An offer reports the full version text and the installer address. No offer reports
            // two empty strings and leaves the globals as init cleared them.
            QCOMPARE(run->checkResults.first(),
                     QStringList({object["versionFull"].toString(), object["url"].toString()}));
            QCOMPARE(g->newVersion(), object["versionFull"].toString());
            QCOMPARE(g->newAppVersionBuild(), build);
            QCOMPARE(g->fileHash(), QStringLiteral("ab12"));
            QCOMPARE(g->releaseNotes(), QStringLiteral("English notes"));
        } else {
            QCOMPARE(run->checkResults.first(), QStringList({QString(), QString()}));
            QCOMPARE(g->newVersion(), QString());
            QCOMPARE(g->newAppVersionBuild(), 0);
            QCOMPARE(g->releaseNotes(), QString());
        }
    }

    void checkOfBadDescription_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("not json") << 200 << QByteArray("<html>maintenance</html>");
        // The _data functions run after initTestCase, so m_server already exists when description
        // builds its addresses here.
        QTest::newRow("server error") << 500 << QJsonDocument(description(programBuild() + 1)).toJson();
        // The lambda is called at once to build a body without versionBuild.
        QTest::newRow("missing build number") << 200 << [this] {
            QJsonObject o = description(0);
            o.remove("versionBuild");
            return QJsonDocument(o).toJson();
        }();
    }
    void checkOfBadDescription()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        m_server->setResponse(distPath, status, body);
        auto run = start(config());
        check(run.get(), true);
        QTRY_COMPARE(run->checkResults.size(), 1);
        // Each bad description, whether unreadable, behind an error status or missing its build,
        // ends as no offer instead of a failed check.
        QCOMPARE(run->checkResults.first(), QStringList({QString(), QString()}));
        QCOMPARE(AppGlobalVariables::instance()->newVersion(), QString());
    }

    void releaseNotesFollowLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("notes");
        QTest::newRow("Russian") << "ru_RU" << QByteArray("/notes/ru.txt") << QStringLiteral("Русские заметки");
        QTest::newRow("Chinese") << "zh_CN" << QByteArray("/notes/cn.txt") << QStringLiteral("中文说明");
        QTest::newRow("English") << "en_EN" << QByteArray("/notes/en.txt") << QStringLiteral("English notes");
        // With no language chosen, the English notes are fetched.
        QTest::newRow("not chosen") << "" << QByteArray("/notes/en.txt") << QStringLiteral("English notes");
    }
    void releaseNotesFollowLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QByteArray, path);
        QFETCH(QString, notes);
        AppGlobalVariables::instance()->setTranslatorName(language);
        serveDescription(description(programBuild() + 1));
        // Comparing the request count for the expected path before and after proves which notes
        // file was fetched, not only which text arrived.
        const int before = m_server->requestsFor(path).size();

        auto run = start(config());
        check(run.get(), false);
        QTRY_COMPARE(run->checkResults.size(), 1);
        QCOMPARE(m_server->requestsFor(path).size(), before + 1);
        QCOMPARE(AppGlobalVariables::instance()->releaseNotes(), notes);
    }

    void missingReleaseNotesStillOfferUpdate()
    {
        QJsonObject object = description(programBuild() + 1);
        // The English notes address points at a path given no response here. The offer still
        // arrives, and the notes set before the check are kept.
        object["releaseNotesUrlEn"] = m_server->url("/notes/gone.txt").toString();
        serveDescription(object);
        AppGlobalVariables::instance()->setReleaseNotes(QStringLiteral("earlier notes"));

        auto run = start(config());
        check(run.get(), false);
        QTRY_COMPARE(run->checkResults.size(), 1);
        QCOMPARE(run->checkResults.first().first(), object["versionFull"].toString());
        QCOMPARE(AppGlobalVariables::instance()->releaseNotes(), QStringLiteral("earlier notes"));
    }

    // Without a description address, the check reports no offer and sends no request, shown by the
    // unchanged request count.
    void unconfiguredServerOffersNothing()
    {
        Updater::Config c = config();
        c.distInfoUrl.clear();
        const int before = m_server->requests().size();
        auto run = start(c);
        check(run.get(), true);
        QTRY_COMPARE(run->checkResults.size(), 1);
        QCOMPARE(run->checkResults.first(), QStringList({QString(), QString()}));
        QCOMPARE(m_server->requests().size(), before);
    }

    void programConfigReadsCredentialsFromSettings()
    {
        QSettings *settings = AppGlobalVariables::instance()->settings();
        settings->setValue(QStringLiteral("update/userName"), QStringLiteral("alice"));
        settings->setValue(QStringLiteral("update/password"), QStringLiteral("pw"));
        const Updater::Config c = UpdaterSetup::programConfig(AppGlobalVariables::instance());
        // The update group is removed before the comparisons, so a failing comparison, which
        // returns early, cannot leave the credentials in the settings.
        settings->remove(QStringLiteral("update"));
        QCOMPARE(c.userName, QStringLiteral("alice"));
        QCOMPARE(c.password, QStringLiteral("pw"));
        // Without settings for the path, the installer name is still the program's own, and the
        // build is the program's build.
        QVERIFY(c.installerPath.endsWith(QStringLiteral("/Stompvault_2-setup.exe")));
        QCOMPARE(c.versionBuild, programBuild());
    }

    void everyRequestCarriesAuthorization()
    {
        // A full check followed by a download. Every request in it, not only the first, must carry
        // the same Basic header.
        serveDescription(description(programBuild() + 1));
        LocalHttpServer::Response installer;
        installer.body = QByteArray(5000, 'x');
        m_server->setResponse(installerPath, installer);
        const int first = m_server->requests().size();

        auto run = start(config());
        check(run.get(), false);
        QTRY_COMPARE(run->checkResults.size(), 1);
        // The download uses the installer address that the check reported as its second result.
        download(run.get(), run->checkResults.first().at(1));
        QTRY_COMPARE(run->endResults.size(), 1);

        const QList<LocalHttpServer::Request> seen = m_server->requests().mid(first);
        QCOMPARE(seen.size(), 3); // description, notes, installer
        for (const LocalHttpServer::Request &request : seen)
            QCOMPARE(request.headers.value("authorization"), Updater::authorizationValue(user, password));
    }

    void downloadCompletes()
    {
        LocalHttpServer::Response installer;
        // 300000 bytes of a repeating pattern, so a dropped or reordered chunk would change the
        // file.
        for (int i = 0; i < 300000; ++i)
            installer.body.append(char(i * 7));
        m_server->setResponse(installerPath, installer);

        auto run = start(config());
        download(run.get(), m_server->url(QString::fromLatin1(installerPath)).toString());
        QTRY_COMPARE(run->endResults.size(), 1);
        QCOMPARE(run->endResults.first(), QStringLiteral("Download completed"));
        QVERIFY(run->errors.isEmpty());
        QVERIFY(!run->progress.isEmpty());
        // The last progress report has both received and total equal to the body size.
        QCOMPARE(run->progress.last(), qMakePair(qint64(installer.body.size()), qint64(installer.body.size())));
        // config() builds the same installer path again, since m_dir is unchanged within the test.
        QFile file(config().installerPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), installer.body);
    }

    void downloadFollowsRedirect()
    {
        LocalHttpServer::Response moved;
        moved.status = 302;
        // A 302 from moved.exe to real.exe on the same server is followed, and the saved file
        // holds the target's body.
        moved.headers.append({"Location", m_server->url("/files/real.exe").toEncoded()});
        m_server->setResponse("/files/moved.exe", moved);
        m_server->setResponse("/files/real.exe", 200, "installer bytes");

        auto run = start(config());
        download(run.get(), m_server->url("/files/moved.exe").toString());
        QTRY_COMPARE(run->endResults.size(), 1);
        QCOMPARE(run->endResults.first(), QStringLiteral("Download completed"));
        QFile file(config().installerPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("installer bytes"));
    }

    void downloadRequestLetsTheUpdaterCheckRedirects()
    {
        // No thread or server is involved. The request leaves each redirect for the updater to
        // approve and already carries the credentials.
        const Updater updater(config());
        const QNetworkRequest request = updater.makeDownloadRequest(QUrl("https://example.invalid/a.exe"));
        QCOMPARE(request.attribute(QNetworkRequest::RedirectPolicyAttribute).toInt(),
                 int(QNetworkRequest::UserVerifiedRedirectPolicy));
        QCOMPARE(request.rawHeader("Authorization"), Updater::authorizationValue(user, password));
    }

    void addressRules_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("plainHttpOnLoopback");
        QTest::addColumn<QString>("refusal"); // empty: the credentials may go there
        const QString server = QStringLiteral("https://updates.example.org/dist//linux/version.json");
        // Every row is judged against the same https server. An empty refusal means the address is
        // accepted; otherwise the problem text must contain the given words.
        QTest::newRow("https on the server") << "https://updates.example.org/files/setup.exe" << false << "";
        // The host is compared without regard to case, and an explicit 443 counts as the default
        // https port.
        QTest::newRow("host in capitals") << "https://UPDATES.example.org/files/setup.exe" << false << "";
        QTest::newRow("explicit default port") << "https://updates.example.org:443/a" << false << "";
        // Allowing plain http on loopback does not help a named host: http there is still refused.
        QTest::newRow("plain http to the server") << "http://updates.example.org/files/setup.exe" << true
                                                  << "does not use https";
        QTest::newRow("other host") << "https://mirror.example.net/files/setup.exe" << false << "leads away";
        // Containing the server's name is not enough; the host must match as a whole.
        QTest::newRow("host with the server's name inside") << "https://updates.example.org.evil.net/a" << false
                                                             << "leads away";
        QTest::newRow("other port") << "https://updates.example.org:8443/a" << false << "leads away";
        QTest::newRow("other scheme") << "ftp://updates.example.org/a" << true << "does not use https";
        QTest::newRow("relative") << "/files/setup.exe" << false << "not a complete web address";
        QTest::newRow("no host") << "https:///files/setup.exe" << false << "not a complete web address";
        QTest::newRow("garbage") << "::::" << false << "not a complete web address";
    }
    void addressRules()
    {
        QFETCH(QString, address);
        QFETCH(bool, plainHttpOnLoopback);
        QFETCH(QString, refusal);
        const QUrl server(QStringLiteral("https://updates.example.org/dist//linux/version.json"));
        const QString problem = Updater::addressProblem(QUrl(address), server, plainHttpOnLoopback);
        if (refusal.isEmpty())
            QCOMPARE(problem, QString());
        else
            QVERIFY2(problem.contains(refusal), qPrintable(problem));
    }

    void plainHttpOnlyToThisComputerWhenAllowed_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("127.0.0.1, allowed") << "http://127.0.0.1:8080/v.json" << true << true;
        QTest::newRow("127.0.0.1, not allowed") << "http://127.0.0.1:8080/v.json" << false << false;
        QTest::newRow("localhost, allowed") << "http://localhost/v.json" << true << true;
        QTest::newRow("IPv6 loopback, allowed") << "http://[::1]:8080/v.json" << true << true;
        QTest::newRow("other computer, allowed") << "http://192.168.1.5/v.json" << true << false;
        QTest::newRow("named server, allowed") << "http://updates.example.org/v.json" << true << false;
    }
    void plainHttpOnlyToThisComputerWhenAllowed()
    {
        QFETCH(QString, server);
        QFETCH(bool, allowed);
        QFETCH(bool, accepted);
        QCOMPARE(Updater::addressProblem(QUrl(server), QUrl(server), allowed).isEmpty(), accepted);
    }

    void programConfigFollowsTheBuildSetting()
    {
        // The program's configuration takes its loopback permission from the build setting, not
        // from the settings file.
        QCOMPARE(UpdaterSetup::programConfig(AppGlobalVariables::instance()).plainHttpOnLoopback, BuildConfig::updateAllowLoopbackHttp);
    }

    void refusedServerIsNeverAsked_data()
    {
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QString>("host"); // replaces 127.0.0.1 in the server address
        QTest::newRow("plain http not allowed") << false << "127.0.0.1";
        // An empty host turns the address into one without a host, which is refused even though
        // plain http is allowed.
        QTest::newRow("garbled address") << true << "";
    }
    void refusedServerIsNeverAsked()
    {
        QFETCH(bool, allowed);
        QFETCH(QString, host);
        serveDescription(description(programBuild() + 1));
        Updater::Config c = config();
        c.plainHttpOnLoopback = allowed;
        c.distInfoUrl.replace(QStringLiteral("127.0.0.1"), host);
        const int before = m_server->requests().size();
        auto run = start(c);
        check(run.get(), true);
        QTRY_COMPARE(run->checkResults.size(), 1);
        QCOMPARE(run->checkResults.first(), QStringList({QString(), QString()}));
        QCOMPARE(run->checkErrors.size(), 1);
        // A refused server address is reported as one check error, and no request reaches the
        // server.
        QCOMPARE(m_server->requests().size(), before);
        QCOMPARE(AppGlobalVariables::instance()->newVersion(), QString());
    }

    void descriptionAddressesStayOnTheServer_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("address"); // "%1": the server's port
        QTest::addColumn<QString>("refusal");
        QTest::newRow("installer on another host") << "url" << "http://localhost:%1/files/other.exe" << "leads away";
        QTest::newRow("installer on another port") << "url" << "http://127.0.0.1:1/files/other.exe" << "leads away";
        QTest::newRow("installer over https elsewhere") << "url" << "https://mirror.example.net/setup.exe"
                                                        << "leads away";
        QTest::newRow("notes on another host") << "releaseNotesUrlEn" << "http://localhost:%1/notes/other.txt"
                                               << "leads away";
        QTest::newRow("notes without a host") << "releaseNotesUrlEn" << "http:///notes/other.txt"
                                              << "not a complete web address";
    }
    void descriptionAddressesStayOnTheServer()
    {
        // An address from the reply would get the credentials too: it is refused, nothing is offered.
        QFETCH(QString, key);
        QFETCH(QString, address);
        QFETCH(QString, refusal);
        QJsonObject object = description(programBuild() + 1);
        // %1 becomes the server's own port. In the localhost rows the port therefore stays the
        // same, so the refusal comes from the host name alone, even though localhost is this
        // computer.
        object[key] = address.arg(m_server->url(QString()).port());
        serveDescription(object);
        const int before = m_server->requests().size();
        auto run = start(config());
        check(run.get(), true);
        QTRY_COMPARE(run->checkResults.size(), 1);
        QCOMPARE(run->checkResults.first(), QStringList({QString(), QString()}));
        QCOMPARE(run->checkErrors.size(), 1);
        QVERIFY2(run->checkErrors.first().contains(refusal), qPrintable(run->checkErrors.first()));
        // Only the description itself was asked for.
        const QList<LocalHttpServer::Request> seen = m_server->requests().mid(before);
        // Only the description was requested: neither the notes nor the installer were fetched
        // from the refused address.
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen.first().path, distPath);
        QCOMPARE(AppGlobalVariables::instance()->newVersion(), QString());
    }

    void oversizedDescriptionIsRefused()
    {
        Updater::Config c = config();
        // The description is padded past 8192 characters against a limit of 4096 bytes. It is
        // refused with one check error, and nothing is offered.
        c.maxDescriptionBytes = 4096;
        QJsonObject object = description(programBuild() + 1);
        object["padding"] = QString(8192, QLatin1Char('p'));
        serveDescription(object);
        auto run = start(c);
        check(run.get(), true);
        QTRY_COMPARE(run->checkResults.size(), 1);
        QCOMPARE(run->checkResults.first(), QStringList({QString(), QString()}));
        QCOMPARE(run->checkErrors.size(), 1);
        QCOMPARE(AppGlobalVariables::instance()->newVersion(), QString());
    }

    void redirectsAreCheckedLikeTheFirstAddress_data()
    {
        QTest::addColumn<QString>("location"); // "%1": the server's port
        QTest::addColumn<QString>("refusal");
        QTest::newRow("to another host") << "http://localhost:%1/files/real.exe" << "leads away";
        QTest::newRow("to another port") << "http://127.0.0.1:1/files/real.exe" << "leads away";
        QTest::newRow("to https elsewhere") << "https://mirror.example.net/files/real.exe" << "leads away";
    }
    void redirectsAreCheckedLikeTheFirstAddress()
    {
        QFETCH(QString, location);
        QFETCH(QString, refusal);
        LocalHttpServer::Response moved;
        moved.status = 302;
        // %1 becomes the server's port, as in the description rows, so a redirect to localhost
        // differs only in its host.
        moved.headers.append({"Location", location.arg(m_server->url(QString()).port()).toUtf8()});
        m_server->setResponse("/files/moved.exe", moved);
        m_server->setResponse("/files/real.exe", 200, "installer bytes");
        const int before = m_server->requestsFor("/files/real.exe").size();

        auto run = start(config());
        download(run.get(), m_server->url("/files/moved.exe").toString());
        QTRY_COMPARE(run->endResults.size(), 1);
        QVERIFY2(run->endResults.first().contains(refusal), qPrintable(run->endResults.first()));
        // The redirect target was never requested, and no installer file remains.
        QCOMPARE(m_server->requestsFor("/files/real.exe").size(), before);
        QVERIFY(!QFile::exists(config().installerPath));
    }

    void downloadIsBounded_data()
    {
        QTest::addColumn<qint64>("announced"); // -1: the body's own length; -2: none
        QTest::addColumn<int>("bodyBytes");
        QTest::addColumn<QString>("result");
        QTest::newRow("announced beyond the maximum") << qint64(10) * 1024 * 1024 * 1024 << 64 * 1024
                                                      << "is announced with 10737418240 bytes";
        QTest::newRow("unannounced, beyond the maximum") << qint64(-2) << 1024 * 1024 << "is larger than";
        QTest::newRow("unannounced, within the maximum") << qint64(-2) << 50000 << "Download completed";
        // A body of exactly 200000 bytes against a maximum of 200000 completes, so the limit
        // itself is allowed.
        QTest::newRow("exactly the maximum") << qint64(-1) << 200000 << "Download completed";
    }
    void downloadIsBounded()
    {
        QFETCH(qint64, announced);
        QFETCH(int, bodyBytes);
        QFETCH(QString, result);
        LocalHttpServer::Response installer;
        installer.body = QByteArray(bodyBytes, 'b');
        // Example: -1 gives announcedLength -1 with unannounced false, and -2 gives
        // announcedLength -1 with unannounced true. A value of 10 GiB is announced as 10737418240
        // bytes, which the refusal names.
        installer.announcedLength = announced >= 0 ? announced : -1;
        installer.unannounced = announced == -2;
        m_server->setResponse(installerPath, installer);
        Updater::Config c = config();
        // Every row runs against a maximum of 200000 bytes.
        c.maxInstallerBytes = 200000;
        auto run = start(c);
        download(run.get(), m_server->url(QString::fromLatin1(installerPath)).toString());
        QTRY_COMPARE(run->endResults.size(), 1);
        QVERIFY2(run->endResults.first().contains(result), qPrintable(run->endResults.first()));
        if (result == QLatin1String("Download completed")) {
            QFile file(c.installerPath);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), installer.body);
        } else {
            // A refused download leaves no installer file behind.
            QVERIFY(!QFile::exists(c.installerPath));
        }
    }

    void downloadErrorStatusLeavesNoFile_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("code");
        QTest::newRow("not found") << 404 << int(QNetworkReply::ContentNotFoundError);
        QTest::newRow("forbidden") << 403 << int(QNetworkReply::ContentAccessDenied);
        QTest::newRow("server error") << 500 << int(QNetworkReply::InternalServerError);
    }
    void downloadErrorStatusLeavesNoFile()
    {
        QFETCH(int, status);
        QFETCH(int, code);
        // The 20000-byte error body must not end up as the installer. The end result names the
        // QNetworkReply code that matches the status.
        m_server->setResponse(installerPath, status, QByteArray(20000, 'e'));
        auto run = start(config());
        download(run.get(), m_server->url(QString::fromLatin1(installerPath)).toString());
        QTRY_COMPARE(run->endResults.size(), 1);
        QCOMPARE(run->endResults.first(), QStringLiteral("Download error: code - %1").arg(code));
        QVERIFY(!QFile::exists(config().installerPath));
    }

    void cancelLeavesNoFile()
    {
        LocalHttpServer::Response stalled;
        stalled.body = QByteArray(64 * 1024, 's');
        // 10 MiB is announced but only 64 KiB is sent, so the download stalls with part of the
        // file written.
        stalled.announcedLength = 10 * 1024 * 1024;
        m_server->setResponse(installerPath, stalled);

        auto run = start(config());
        download(run.get(), m_server->url(QString::fromLatin1(installerPath)).toString());
        // The body so far has reached the file; the rest never comes.
        QTRY_VERIFY(QFileInfo(config().installerPath).size() >= stalled.body.size());
        QVERIFY(QFile::exists(config().installerPath));
        // Queued, so the cancel runs on the updater's thread while the reply is still waiting.
        QMetaObject::invokeMethod(run->updater, [u = run->updater] { u->cancelUpdate(); }, Qt::QueuedConnection);
        QTRY_COMPARE(run->endResults.size(), 1);
        // The 200 ms wait after the first end result would catch a second one, so exactly one
        // "Download canceled" is required.
        QTest::qWait(200);
        QCOMPARE(run->endResults, QStringList({QStringLiteral("Download canceled")}));
        // The partial file written before the cancel is removed.
        QVERIFY(!QFile::exists(config().installerPath));
    }

    void downloadRefusals_data()
    {
        QTest::addColumn<bool>("emptyUrl");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty URL") << true << "The update address is empty";
        QTest::newRow("installer file cannot be created") << false << "Cannot create file";
        QTest::newRow("installer on another host") << false << "The address";
    }
    void downloadRefusals()
    {
        QFETCH(bool, emptyUrl);
        QFETCH(QString, message);
        Updater::Config c = config();
        // The message doubles as the case selector: "The address" marks the other-host row.
        const bool otherHost = message == QLatin1String("The address");
        if (!emptyUrl && !otherHost)
            c.installerPath = m_dir->filePath(QStringLiteral("no/such/folder/setup.exe"));
        QString url = emptyUrl ? QString() : m_server->url(QString::fromLatin1(installerPath)).toString();
        if (otherHost)
            url.replace(QStringLiteral("127.0.0.1"), QStringLiteral("localhost"));
        const int before = m_server->requests().size();
        auto run = start(c);
        download(run.get(), url);
        // Each refusal is one error with no end result, and the unchanged request count shows that
        // nothing was sent.
        QTRY_COMPARE(run->errors.size(), 1);
        QVERIFY2(run->errors.first().startsWith(message), qPrintable(run->errors.first()));
        QVERIFY(run->endResults.isEmpty());
        QCOMPARE(m_server->requests().size(), before);
    }

    void verifyInstaller_data()
    {
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("accepted");
        const QString abc = QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
        QTest::newRow("matching") << abc << true;
        QTest::newRow("matching in capitals") << abc.toUpper() << true;
        // "one digit off" replaces only the first character. "truncated" keeps the first 32 of the
        // 64 characters. Upper-case digits are accepted.
        QTest::newRow("one digit off") << QString(abc).replace(0, 1, QLatin1Char('c')) << false;
        QTest::newRow("no expected digest") << QString() << false;
        QTest::newRow("truncated digest") << abc.left(32) << false;
    }
    void verifyInstaller()
    {
        QFETCH(QString, expected);
        QFETCH(bool, accepted);
        const QString path = m_dir->filePath(QStringLiteral("setup.exe"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file holds exactly three bytes, and the accepted rows compare against abc, so
        // verifyInstaller hashes the file's content itself.
        file.write("abc");
        file.close();
        QCOMPARE(Updater::verifyInstaller(path, expected).isEmpty(), accepted);
    }

    void verifyInstallerRefusesMissingFile()
    {
        // A file that does not exist is refused even when a digest is given.
        QVERIFY(!Updater::verifyInstaller(m_dir->filePath(QStringLiteral("none.exe")),
                                          QStringLiteral("ba7816bf")).isEmpty());
    }

    void installerArgumentsInOrder()
    {
        // QStringList equality depends on order, so the arguments must come in exactly this
        // sequence.
        QCOMPARE(Updater::installerArguments(),
                 QStringList({"/SILENT", "/SUPPRESSMSGBOXES", "/NORESTART", "/FORCECLOSEAPPLICATIONS",
                              "/MERGETASKS=!desktopicon"}));
    }
};

QTEST_GUILESS_MAIN(UpdaterTest)
#include "tst_updater.moc"

// The program's wiring of the update checker: each updater gets the program's settings,
// and what a check finds is in the global state by the time its result is heard.
#include "app/AppGlobalVariables.h"
#include "app/UpdaterSetup.h"
#include "LocalHttpServer.h"
#include "operations/ThreadManager.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

namespace {
// The local server answers at this path with the version description that serveVersion builds.
const QByteArray versionPath = "/dist//linux/version.json";
}

class UpdaterSetupTest : public QObject
{
    Q_OBJECT

private:
    // The program's settings store from the globals; init clears it before each test.
    QSettings *store() { return AppGlobalVariables::instance()->settings(); }

    // serveVersion: takes os, architecture and version label from the globals so the description
    // matches the running platform, sets versionFull to "7.0.<build>", points the notes at the
    // local server and derives the hash from build; each call replaces the previous response.
    void serveVersion(int build)
    {
        const AppGlobalVariables *g = AppGlobalVariables::instance();
        const QJsonObject info{{"url", m_server.url(QStringLiteral("/files/setup.exe")).toString()},
                               {"versionFull", QStringLiteral("7.0.%1").arg(build)},
                               {"os", g->os()},
                               {"architecture", g->appArchitecture()},
                               {"versionLabel", g->appVersionLabel()},
                               {"versionBuild", build},
                               {"releaseNotesUrlEn", m_server.url(QStringLiteral("/notes/en.txt")).toString()},
                               {"releaseNotesUrlRu", m_server.url(QStringLiteral("/notes/ru.txt")).toString()},
                               {"hashSha256", QStringLiteral("c0ffee%1").arg(build)}};
        m_server.setResponse(versionPath, 200, QJsonDocument(info).toJson());
    }

    LocalHttpServer m_server;

private slots:
    // The two notes texts differ, so the language in use can be seen in releaseNotes.
    void initTestCase()
    {
        QVERIFY(m_server.listen());
        m_server.setResponse("/notes/en.txt", 200, "English notes");
        m_server.setResponse("/notes/ru.txt", 200, "Русские заметки");
    }

    // init: before each test, settings are cleared and update/server points at the local server;
    // the globals get known values, so a row can tell whether a check overwrote them (for example
    // "earlier notes" survives when nothing is offered).
    void init()
    {
        store()->clear();
        store()->setValue(QStringLiteral("update/server"), m_server.url(QString()).toString());
        AppGlobalVariables *g = AppGlobalVariables::instance();
        g->setFileHash(QStringLiteral("earlier hash"));
        g->setNewVersion(QString());
        g->setNewAppVersionBuild(0);
        g->setReleaseNotes(QStringLiteral("earlier notes"));
        g->setTranslatorName(QStringLiteral("en_EN"));
        g->setAppUpdateUrl(QString());
    }

    // Both offsets are added to the program's own build: buildOffset 1 serves appVersionBuild + 1,
    // and skippedOffset 1 marks that same build as skipped, so it is not offered.
    void findingsAreInPlaceWhenTheResultArrives_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("buildOffset");
        QTest::addColumn<int>("skippedOffset"); // 0: nothing skipped
        QTest::addColumn<bool>("offered");
        QTest::addColumn<QString>("notes");
        QTest::newRow("newer build") << "en_EN" << 1 << 0 << true << "English notes";
        QTest::newRow("in Russian") << "ru_RU" << 2 << 0 << true << "Русские заметки";
        QTest::newRow("skipped build") << "en_EN" << 1 << 1 << false << "earlier notes";
        // A build equal to the running program's is not offered either.
        QTest::newRow("same build") << "en_EN" << 0 << 0 << false << "earlier notes";
    }
    void findingsAreInPlaceWhenTheResultArrives()
    {
        QFETCH(QString, language);
        QFETCH(int, buildOffset);
        QFETCH(int, skippedOffset);
        QFETCH(bool, offered);
        QFETCH(QString, notes);

        AppGlobalVariables *g = AppGlobalVariables::instance();
        const int build = g->appVersionBuild() + buildOffset;
        serveVersion(build);
        // The language is set before the check so that the notes are fetched in that language.
        g->setTranslatorName(language);
        if (skippedOffset)
            store()->setValue(QStringLiteral("main/skipUpdateBuildNumber"), g->appVersionBuild() + skippedOffset);
        // sync writes the skipped build before the updater reads the settings.
        store()->sync();

        ThreadManager manager;
        UpdaterSetup::connect(&manager, g);
        // What the interface sees at the moment the result arrives.
        QStringList seen;
        // The snapshot is taken inside the slot, so changes made to the globals after the signal
        // do not affect it.
        connect(&manager, &ThreadManager::checkingResultSignal, this, [&seen, g](const QString &version) {
            seen = QStringList{version, g->newVersion(), QString::number(g->newAppVersionBuild()), g->fileHash(),
                               g->releaseNotes()};
        });
        manager.checkUpdate(false);
        // QTRY_VERIFY keeps the event loop running until the result arrives or its default timeout
        // expires.
        QTRY_VERIFY(!seen.isEmpty());

        // The digest of a description for this platform is kept whether or not it is offered.
        const QString hash = QStringLiteral("c0ffee%1").arg(build);
        if (offered) {
            const QString version = QStringLiteral("7.0.%1").arg(build);
            QCOMPARE(seen, QStringList({version, version, QString::number(build), hash, notes}));
        } else {
            // When nothing is offered, the signal carries an empty version, newVersion and the
            // build keep init's empty and 0, and releaseNotes keeps init's text.
            QCOMPARE(seen, QStringList({QString(), QString(), QStringLiteral("0"), hash, notes}));
        }
        // After the check the manager no longer holds an updater.
        QTRY_VERIFY(!manager.updater());
    }

    // Each updater starts from the settings as they are when it is made.
    void programConfigCarriesTheProgramsState()
    {
        AppGlobalVariables *g = AppGlobalVariables::instance();
        g->setTranslatorName(QStringLiteral("zh_CN"));
        g->setFileHash(QStringLiteral("abc123"));
        store()->setValue(QStringLiteral("main/skipUpdateBuildNumber"), 44);
        store()->sync();
        // translatorName and installerSha256 are copied from the globals when the config is made.
        const Updater::Config c = UpdaterSetup::programConfig(g);
        QCOMPARE(c.translatorName, QStringLiteral("zh_CN"));
        QCOMPARE(c.installerSha256, QStringLiteral("abc123"));
        // skippedBuild is a callable; it is checked before it is called.
        QVERIFY(c.skippedBuild);
        QCOMPARE(c.skippedBuild(), 44);
        store()->remove(QStringLiteral("main/skipUpdateBuildNumber"));
        store()->sync();
        // After the key is removed the same config returns 0, so skippedBuild reads the settings
        // on each call rather than keeping 44.
        QCOMPARE(c.skippedBuild(), 0);
        QVERIFY(c.distInfoUrl.startsWith(m_server.url(QString()).toString()));
        store()->remove(QStringLiteral("update/server"));
        // Without update/server the version address is empty.
        QVERIFY(UpdaterSetup::programConfig(g).distInfoUrl.isEmpty());
    }

    // updateUrl on the manager follows the globals: changes made after connect are seen at once,
    // clearing included.
    void installerAddressFollowsTheGlobalState()
    {
        AppGlobalVariables *g = AppGlobalVariables::instance();
        g->setAppUpdateUrl(QStringLiteral("https://example.org/first.exe"));
        ThreadManager manager;
        UpdaterSetup::connect(&manager, g);
        QCOMPARE(manager.updateUrl(), QStringLiteral("https://example.org/first.exe"));
        g->setAppUpdateUrl(QStringLiteral("https://example.org/second.exe"));
        QCOMPARE(manager.updateUrl(), QStringLiteral("https://example.org/second.exe"));
        g->setAppUpdateUrl(QString());
        QVERIFY(manager.updateUrl().isEmpty());
    }
};

QTEST_GUILESS_MAIN(UpdaterSetupTest)
#include "tst_updatersetup.moc"

#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QFile;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;
class QUrl;

// Asks the update server whether a newer build exists for this platform, architecture
// and release channel, fetches its release notes in the user's language and downloads
// its installer. Lives in a worker thread of its own; one object serves one check or
// one download.
class Updater : public QObject
{
    Q_OBJECT
public:
    // Where the updater asks and what it compares with; the program builds its own
    // from its settings, tests give their own.
    struct Config
    {
        QString distInfoUrl; // empty: no update is ever offered
        QString os;
        QString architecture;
        QString versionLabel;
        int versionBuild = 0;
        QString userName;
        QString password;
        QString installerPath;
        // Plain http is refused unless this is set and the server is this computer
        // (a local test server; the build setting STOMPVAULT_UPDATE_ALLOW_HTTP).
        bool plainHttpOnLoopback = false;
        // Larger installers, version descriptions or release notes are refused.
        qint64 maxInstallerBytes = 512 * 1024 * 1024;
        qint64 maxDescriptionBytes = 1024 * 1024;
        // The interface language: which release notes are fetched.
        QString translatorName;
        // The build the user chose not to be offered at start; called on the updater's
        // thread. None: no build is skipped.
        std::function<int()> skippedBuild;
        // The installer's SHA-256 as an earlier check found it; a check of this updater
        // replaces it.
        QString installerSha256;
    };

    // The default configuration: no server, so nothing is ever offered.
    explicit Updater(QObject *parent = nullptr);
    explicit Updater(const Config &config, QObject *parent = nullptr);
    ~Updater() override;

    const Config &config() const { return m_config; }

    // "Basic " and the Base64 of "user:password".
    static QByteArray authorizationValue(const QString &userName, const QString &password);
    // The release-notes key of the version description for a language name.
    static QString releaseNotesKey(const QString &translatorName);
    // Arguments of an installer started by the program, in order.
    static QStringList installerArguments();
    // Empty when the SHA-256 of the file equals expectedSha256 (hexadecimal, any case),
    // otherwise the reason why the installer must not be started.
    static QString verifyInstaller(const QString &filePath, const QString &expectedSha256);

    // Why the credentials must not go to URL; empty when they may: https (or plain http
    // to this computer where the configuration allows it), on the host and port of SERVER.
    static QString addressProblem(const QUrl &url, const QUrl &server, bool plainHttpOnLoopback);

    // A GET request carrying the authorisation header.
    QNetworkRequest makeRequest(const QUrl &url) const;
    // The installer request: follows only the redirects that onRedirected allows.
    QNetworkRequest makeDownloadRequest(const QUrl &url) const;

public slots:
    void check(bool isManualCheck);
    void update(const QString &url);
    void cancelUpdate();
    void runSetup();

signals:
    void checkingResultSignal(const QString &checkingResult, const QString &url);
    void updateDownloadProgress(qint64 bytesReceived, qint64 bytesTotal);
    void endUpdateSignal(const QString &result);
    void updateError(const QString &errorMessage);
    void endRunSetupSignal();
    // The check could not be made (a refused address, an oversized reply); it is
    // followed by checkingResultSignal with two empty strings.
    void checkError(const QString &errorMessage);
    // What a check found, each reported before its checkingResultSignal.
    void installerHashFound(const QString &sha256);
    void newVersionFound(const QString &versionFull, int versionBuild);
    void releaseNotesFound(const QString &notes);

private:
    QNetworkAccessManager *checkManager();
    QNetworkAccessManager *notesManager();
    void onCheckFinished(QNetworkReply *reply);
    void requestReleaseNotes(const QString &newVersion);
    QString addressProblem(const QUrl &url) const;
    void failCheck(const QString &errorMessage);
    // Aborts REPLY once it brings more than MAXBYTES.
    void limitReply(QNetworkReply *reply, qint64 maxBytes);
    void onRedirected(const QUrl &target);
    void onDownloadMetaData();
    void stopDownload(const QString &reason);
    void onDownloadReadyRead();
    void onDownloadFinished();
    void discardInstallerFile();

    Config m_config;
    QByteArray m_authorization;
    QNetworkAccessManager *m_checkManager = nullptr;
    QNetworkAccessManager *m_notesManager = nullptr;
    QFile *m_installerFile = nullptr;
    QNetworkReply *m_downloadReply = nullptr;
    bool m_writeFailed = false;
    // Why the running download was stopped by the updater itself; empty otherwise.
    QString m_stopReason;
    qint64 m_received = 0;
    qint64 m_announced = -1;
    QString m_releaseNotesUrl;
    QString m_downloadUrl;
    // What runSetup compares the installer with.
    QString m_installerSha256;
    bool m_isManualCheck = false;
};

#include "Updater.h"

#include "AppGlobalVaribles.h"
#include "buildconfig.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

namespace {

// The program's shared state lives in the GUI thread: set it there, before the result
// signal is emitted, so that it is in place when the result arrives.
template <typename Setter>
void setGlobal(Setter setter)
{
    AppGlobalVaribles *globals = AppGlobalVaribles::instance();
    QMetaObject::invokeMethod(globals, [globals, setter] { setter(globals); }, Qt::AutoConnection);
}

bool isUsableUrl(const QUrl &url)
{
    return url.isValid() && !url.isRelative();
}

}

Updater::Config Updater::programConfig()
{
    AppGlobalVaribles *globals = AppGlobalVaribles::instance();
    Config config;
    // Without a configured server the update check offers nothing.
    if (!globals->updateServer().isEmpty())
        config.distInfoUrl = globals->urlDistInfo();
    config.os = globals->os();
    config.architecture = globals->appArchitecture();
    config.versionLabel = globals->appVersionLabel();
    config.versionBuild = globals->appVersionBuild();
    const QSettings *settings = globals->settings();
    config.userName = settings->value(QStringLiteral("update/userName"),
                                      QString::fromUtf8(BuildConfig::updateUser)).toString();
    config.password = settings->value(QStringLiteral("update/password"),
                                      QString::fromUtf8(BuildConfig::updatePassword)).toString();
    config.installerPath = QStandardPaths::writableLocation(QStandardPaths::TempLocation)
                           + QStringLiteral("/Stompvault_2-setup.exe");
    return config;
}

Updater::Updater(QObject *parent) : Updater(programConfig(), parent) {}

Updater::Updater(const Config &config, QObject *parent)
    : QObject(parent), m_config(config),
      m_authorization(authorizationValue(config.userName, config.password))
{
}

Updater::~Updater()
{
    if (m_downloadReply) {
        disconnect(m_downloadReply, nullptr, this, nullptr);
        m_downloadReply->abort();
        discardInstallerFile();
    }
}

QByteArray Updater::authorizationValue(const QString &userName, const QString &password)
{
    return QByteArrayLiteral("Basic ") + (userName + QLatin1Char(':') + password).toUtf8().toBase64();
}

QString Updater::releaseNotesKey(const QString &translatorName)
{
    if (translatorName == QLatin1String("ru_RU"))
        return QStringLiteral("releaseNotesUrlRu");
    if (translatorName == QLatin1String("zh_CN"))
        return QStringLiteral("releaseNotesUrlCn");
    return QStringLiteral("releaseNotesUrlEn");
}

QStringList Updater::installerArguments()
{
    return {QStringLiteral("/SILENT"), QStringLiteral("/SUPPRESSMSGBOXES"), QStringLiteral("/NORESTART"),
            QStringLiteral("/FORCECLOSEAPPLICATIONS"), QStringLiteral("/MERGETASKS=!desktopicon")};
}

QString Updater::verifyInstaller(const QString &filePath, const QString &expectedSha256)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return tr("Installer file \"%1\" not found").arg(filePath);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return tr("Installer file \"%1\" cannot be read").arg(filePath);
    const QString actual = QString::fromLatin1(hash.result().toHex());
    if (expectedSha256.trimmed().isEmpty()
        || actual.compare(expectedSha256.trimmed(), Qt::CaseInsensitive) != 0)
        return tr("Installer file is damaged: checksum mismatch");
    return QString();
}

QNetworkRequest Updater::makeRequest(const QUrl &url) const
{
    QNetworkRequest request(url);
    request.setRawHeader(QByteArrayLiteral("Authorization"), m_authorization);
    return request;
}

QNetworkRequest Updater::makeDownloadRequest(const QUrl &url) const
{
    QNetworkRequest request = makeRequest(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    return request;
}

QNetworkAccessManager *Updater::checkManager()
{
    if (!m_checkManager)
        m_checkManager = new QNetworkAccessManager(this);
    return m_checkManager;
}

QNetworkAccessManager *Updater::notesManager()
{
    if (!m_notesManager)
        m_notesManager = new QNetworkAccessManager(this);
    return m_notesManager;
}

void Updater::check(bool isManualCheck)
{
    m_isManualCheck = isManualCheck;
    const QUrl url(m_config.distInfoUrl);
    if (!isUsableUrl(url)) {
        emit checkingResultSignal(QString(), QString());
        return;
    }
    QNetworkReply *reply = checkManager()->get(makeRequest(url));
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onCheckFinished(reply); });
}

void Updater::onCheckFinished(QNetworkReply *reply)
{
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        emit checkingResultSignal(QString(), QString());
        return;
    }
    const QJsonObject info = QJsonDocument::fromJson(reply->readAll()).object();
    const QString url = info.value(QStringLiteral("url")).toString();
    const QString versionFull = info.value(QStringLiteral("versionFull")).toString();
    const QString os = info.value(QStringLiteral("os")).toString();
    const QString architecture = info.value(QStringLiteral("architecture")).toString();
    const QString versionLabel = info.value(QStringLiteral("versionLabel")).toString();
    const int versionBuild = info.value(QStringLiteral("versionBuild")).toInt(0);
    m_releaseNotesUrl = info.value(releaseNotesKey(AppGlobalVaribles::instance()->translatorName())).toString();

    if (os != m_config.os || architecture != m_config.architecture || versionLabel != m_config.versionLabel) {
        emit checkingResultSignal(QString(), QString());
        return;
    }

    const QString hash = info.value(QStringLiteral("hashSha256")).toString();
    setGlobal([hash](AppGlobalVaribles *g) { g->setFileHash(hash); });

    if (m_config.versionBuild >= versionBuild) {
        emit checkingResultSignal(QString(), QString());
        return;
    }

    // A settings object of our own: the one of the global state belongs to the GUI thread.
    const QSettings *shared = AppGlobalVaribles::instance()->settings();
    const QSettings settings(shared->format(), shared->scope(), shared->organizationName(),
                             shared->applicationName());
    const int skippedBuild = settings.value(QStringLiteral("main/skipUpdateBuildNumber"), 0).toInt();
    if (skippedBuild >= versionBuild && !m_isManualCheck) {
        emit checkingResultSignal(QString(), QString());
        return;
    }

    setGlobal([versionFull, versionBuild](AppGlobalVaribles *g) {
        g->setNewVersion(versionFull);
        g->setNewAppVersionBuild(versionBuild);
    });
    m_downloadUrl = url;
    requestReleaseNotes(versionFull);
}

void Updater::requestReleaseNotes(const QString &newVersion)
{
    const QUrl notesUrl(m_releaseNotesUrl);
    if (!isUsableUrl(notesUrl)) {
        emit checkingResultSignal(newVersion, m_downloadUrl);
        return;
    }
    QNetworkReply *reply = notesManager()->get(makeRequest(notesUrl));
    connect(reply, &QNetworkReply::finished, this, [this, reply, newVersion] {
        reply->deleteLater();
        if (reply->error() == QNetworkReply::NoError) {
            const QString notes = QString::fromUtf8(reply->readAll());
            setGlobal([notes](AppGlobalVaribles *g) { g->setReleaseNotes(notes); });
        }
        emit checkingResultSignal(newVersion, m_downloadUrl);
    });
}

void Updater::update(const QString &url)
{
    if (url.isEmpty()) {
        emit updateError(tr("URL is emtpy"));
        return;
    }
    if (m_downloadReply)
        return; // one download per updater; the running one goes on

    m_installerFile = new QFile(m_config.installerPath, this);
    if (!m_installerFile->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        // Downloading into nowhere would end in "Download completed" with no installer.
        delete m_installerFile;
        m_installerFile = nullptr;
        emit updateError(tr("Cannot create file \"%1\"").arg(m_config.installerPath));
        return;
    }
    m_writeFailed = false;
    m_downloadReply = checkManager()->get(makeDownloadRequest(QUrl(url)));
    connect(m_downloadReply, &QNetworkReply::readyRead, this, &Updater::onDownloadReadyRead);
    connect(m_downloadReply, &QNetworkReply::downloadProgress, this, &Updater::updateDownloadProgress);
    connect(m_downloadReply, &QNetworkReply::finished, this, &Updater::onDownloadFinished);
}

void Updater::onDownloadReadyRead()
{
    const QByteArray data = m_downloadReply->readAll();
    if (m_writeFailed || !m_installerFile)
        return;
    if (m_installerFile->write(data) != data.size()) {
        m_writeFailed = true;
        m_downloadReply->abort();
    }
}

void Updater::onDownloadFinished()
{
    QNetworkReply *reply = m_downloadReply;
    m_downloadReply = nullptr;
    reply->deleteLater();
    const QNetworkReply::NetworkError error = reply->error();

    if (m_writeFailed) {
        discardInstallerFile();
        emit endUpdateSignal(tr("Cannot write file \"%1\"").arg(m_config.installerPath));
        return;
    }
    if (error != QNetworkReply::NoError) {
        discardInstallerFile();
        emit endUpdateSignal(tr("Download error: code - %1").arg(int(error)));
        return;
    }
    // The file is complete on disk before anyone hears of it.
    const bool flushed = m_installerFile->flush();
    m_installerFile->close();
    delete m_installerFile;
    m_installerFile = nullptr;
    if (!flushed) {
        QFile::remove(m_config.installerPath);
        emit endUpdateSignal(tr("Cannot write file \"%1\"").arg(m_config.installerPath));
        return;
    }
    emit endUpdateSignal(tr("Download completed"));
}

void Updater::cancelUpdate()
{
    if (QNetworkReply *reply = m_downloadReply) {
        // Stop listening first: a cancelled download ends with one message, not two.
        m_downloadReply = nullptr;
        disconnect(reply, nullptr, this, nullptr);
        reply->abort();
        reply->deleteLater();
        discardInstallerFile();
    }
    emit endUpdateSignal(tr("Download canceled"));
}

void Updater::discardInstallerFile()
{
    if (!m_installerFile)
        return;
    m_installerFile->close();
    m_installerFile->remove();
    delete m_installerFile;
    m_installerFile = nullptr;
}

void Updater::runSetup()
{
#ifdef Q_OS_WIN
    // Only an installer whose digest matches the version description is started.
    const QString failure = verifyInstaller(m_config.installerPath, AppGlobalVaribles::instance()->fileHash());
    if (!failure.isEmpty()) {
        emit updateError(failure);
        return;
    }
    if (!QProcess::startDetached(m_config.installerPath, installerArguments())) {
        emit updateError(tr("Cannot start the installer"));
        return;
    }
    emit endRunSetupSignal();
#endif
    // On this platform the update action opens the download page instead.
}

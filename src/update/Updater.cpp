/*
 * Talks to the update server in two phases that share one Config and one set of credentials. check
 * fetches a size-limited JSON version description and filters it by platform, architecture and
 * label. It records the installer digest, decides the offer through UpdateOffer, vets the
 * addresses inside it, and may fetch release notes before its final checkingResultSignal. update
 * streams the installer to disk through a bounded buffer, checking every redirect and size against
 * the limits. onDownloadFinished then reports exactly one outcome. runSetup starts the installer
 * only if it matches the digest the latest check stored.
 */
#include "update/Updater.h"

#include "base/Logger.h"
#include "update/UpdateOffer.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QUrl>

namespace {

// A relative address such as "files/setup.exe" has no scheme and is refused.
bool isUsableUrl(const QUrl &url)
{
    return url.isValid() && !url.isRelative();
}

bool isLoopbackHost(const QString &host)
{
    const QHostAddress address(host);
    if (!address.isNull())
        return address.isLoopback();
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0;
}

int portOf(const QUrl &url)
{
    return url.port(url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80);
}

// The network layer keeps at most this much of a download in memory; the rest waits
// in the socket until the file has taken what came before.
constexpr qint64 downloadBufferBytes = 1024 * 1024;
// Set on a reply before limitReply aborts it, so a finished handler can tell an oversize abort
// from other errors.
const char *const tooLargeProperty = "stompvaultTooLarge";

}

Updater::Updater(QObject *parent) : Updater(Config(), parent) {}

Updater::Updater(const Config &config, QObject *parent)
    : QObject(parent), m_config(config),
      m_authorization(authorizationValue(config.userName, config.password)),
      m_installerSha256(config.installerSha256)
{
}

Updater::~Updater()
{
    // Disconnecting first keeps the abort's finished signal away from onDownloadFinished while the
    // object is being destroyed; the partial installer is removed.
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

// Checks run in order: open, hash, compare. A blank or whitespace-only expected digest counts as a
// mismatch, so an installer with no digest from a check is never accepted.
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

QString Updater::addressProblem(const QUrl &url, const QUrl &server, bool plainHttpOnLoopback)
{
    const QString shown = url.toString(QUrl::RemoveUserInfo);
    if (!isUsableUrl(url) || url.host().isEmpty())
        return tr("The update address \"%1\" is not a complete web address; the update check was not made.")
            .arg(shown);
    const QString scheme = url.scheme().toLower();
    const bool secure = scheme == QLatin1String("https");
    const bool allowedPlain = scheme == QLatin1String("http") && plainHttpOnLoopback && isLoopbackHost(url.host());
    if (!secure && !allowedPlain)
        return tr("The update address \"%1\" does not use https, so the update server's password is not sent "
                  "there.")
            .arg(shown);
    if (url.host().compare(server.host(), Qt::CaseInsensitive) != 0 || portOf(url) != portOf(server))
        return tr("The address \"%1\" leads away from the update server %2, so the update server's password is "
                  "not sent there.")
            .arg(shown, server.host());
    return QString();
}

QString Updater::addressProblem(const QUrl &url) const
{
    return addressProblem(url, QUrl(m_config.distInfoUrl), m_config.plainHttpOnLoopback);
}

void Updater::failCheck(const QString &errorMessage)
{
    // Every failure still ends with a result of two empty strings, so listeners waiting for the
    // check's end are never left waiting.
    Logger::instance()->log(QStringLiteral("Update check: ") + errorMessage);
    emit checkError(errorMessage);
    emit checkingResultSignal(QString(), QString());
}

void Updater::limitReply(QNetworkReply *reply, qint64 maxBytes)
{
    // The reply is the connection's context, so the handler goes away with it. The announced total
    // is tested as well: a reply announcing 2 MiB against a 1 MiB limit is aborted at its first
    // progress report, before the data arrives.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply, maxBytes](qint64 received, qint64 total) {
        if (received > maxBytes || total > maxBytes) {
            reply->setProperty(tooLargeProperty, true);
            reply->abort();
        }
    });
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
    // Every target is checked like the first address (onRedirected).
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    return request;
}

QNetworkAccessManager *Updater::checkManager()
{
    // Created on first use as a child of the updater, so it is deleted with it; downloads reuse
    // this manager.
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
    // Stored because the offer decision is made later, in onCheckFinished.
    m_isManualCheck = isManualCheck;
    if (m_config.distInfoUrl.isEmpty()) {
        emit checkingResultSignal(QString(), QString());
        return;
    }
    const QUrl url(m_config.distInfoUrl);
    const QString problem = addressProblem(url);
    if (!problem.isEmpty()) {
        failCheck(problem);
        return;
    }
    QNetworkReply *reply = checkManager()->get(makeRequest(url));
    limitReply(reply, m_config.maxDescriptionBytes);
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onCheckFinished(reply); });
}

void Updater::onCheckFinished(QNetworkReply *reply)
{
    reply->deleteLater();
    if (reply->property(tooLargeProperty).toBool()) {
        failCheck(tr("The update server's version description is larger than %1 bytes and was not read.")
                      .arg(m_config.maxDescriptionBytes));
        return;
    }
    // Network errors other than an oversize reply end the check silently, with no checkError.
    if (reply->error() != QNetworkReply::NoError) {
        emit checkingResultSignal(QString(), QString());
        return;
    }
    // A reply that is not a JSON object yields an empty object, so missing keys read as empty
    // strings and the build as 0.
    const QJsonObject info = QJsonDocument::fromJson(reply->readAll()).object();
    const QString url = info.value(QStringLiteral("url")).toString();
    const QString versionFull = info.value(QStringLiteral("versionFull")).toString();
    const QString os = info.value(QStringLiteral("os")).toString();
    const QString architecture = info.value(QStringLiteral("architecture")).toString();
    const QString versionLabel = info.value(QStringLiteral("versionLabel")).toString();
    const int versionBuild = info.value(QStringLiteral("versionBuild")).toInt(0);
    // Stored before the platform filter; requestReleaseNotes reads it later.
    m_releaseNotesUrl = info.value(releaseNotesKey(m_config.translatorName)).toString();

    // A description for another platform, architecture or label means no offer, not an error.
    if (os != m_config.os || architecture != m_config.architecture || versionLabel != m_config.versionLabel) {
        emit checkingResultSignal(QString(), QString());
        return;
    }

    const QString hash = info.value(QStringLiteral("hashSha256")).toString();
    // Stored and announced before the offer decision, so runSetup compares against the latest
    // description even when no build is offered.
    m_installerSha256 = hash;
    emit installerHashFound(hash);

    // Example: current 100, offered 105, skipped 105: an automatic check offers nothing, a manual
    // one offers 105.
    const int skippedBuild = m_config.skippedBuild ? m_config.skippedBuild() : 0;
    if (!UpdateOffer::isOffered(m_config.versionBuild, versionBuild, skippedBuild, m_isManualCheck)) {
        emit checkingResultSignal(QString(), QString());
        return;
    }

    // The addresses of the description get the credentials too: they must lead to the same server.
    for (const QString &address : {url, m_releaseNotesUrl}) {
        if (address.isEmpty())
            continue;
        const QString problem = addressProblem(QUrl(address));
        if (!problem.isEmpty()) {
            failCheck(problem);
            return;
        }
    }

    // m_downloadUrl is set before requestReleaseNotes because its final result signal carries it.
    emit newVersionFound(versionFull, versionBuild);
    m_downloadUrl = url;
    requestReleaseNotes(versionFull);
}

void Updater::requestReleaseNotes(const QString &newVersion)
{
    const QUrl notesUrl(m_releaseNotesUrl);
    // Without a usable notes address the result is emitted at once, with no request.
    if (!isUsableUrl(notesUrl)) {
        emit checkingResultSignal(newVersion, m_downloadUrl);
        return;
    }
    QNetworkReply *reply = notesManager()->get(makeRequest(notesUrl));
    limitReply(reply, m_config.maxDescriptionBytes);
    connect(reply, &QNetworkReply::finished, this, [this, reply, newVersion] {
        reply->deleteLater();
        // Failed or oversize notes are dropped silently; the result signal follows either way.
        if (reply->error() == QNetworkReply::NoError && !reply->property(tooLargeProperty).toBool()) {
            emit releaseNotesFound(QString::fromUtf8(reply->readAll()));
        }
        emit checkingResultSignal(newVersion, m_downloadUrl);
    });
}

void Updater::update(const QString &url)
{
    if (url.isEmpty()) {
        emit updateError(tr("The update address is empty"));
        return;
    }
    if (m_downloadReply)
        return; // one download per updater; the running one goes on
    const QString problem = addressProblem(QUrl(url));
    if (!problem.isEmpty()) {
        emit updateError(problem);
        return;
    }

    // Truncate discards any older installer at the same path before the new bytes arrive.
    m_installerFile = new QFile(m_config.installerPath, this);
    if (!m_installerFile->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        // Downloading into nowhere would end in "Download completed" with no installer.
        delete m_installerFile;
        m_installerFile = nullptr;
        emit updateError(tr("Cannot create file \"%1\"").arg(m_config.installerPath));
        return;
    }
    // Per-download state is reset here; m_announced of -1 means no Content-Length is known yet.
    m_writeFailed = false;
    m_stopReason.clear();
    m_received = 0;
    m_announced = -1;
    m_downloadReply = checkManager()->get(makeDownloadRequest(QUrl(url)));
    // The reply keeps at most 1 MiB in memory; onDownloadReadyRead drains it to the file.
    m_downloadReply->setReadBufferSize(downloadBufferBytes);
    connect(m_downloadReply, &QNetworkReply::redirected, this, &Updater::onRedirected);
    connect(m_downloadReply, &QNetworkReply::metaDataChanged, this, &Updater::onDownloadMetaData);
    connect(m_downloadReply, &QNetworkReply::readyRead, this, &Updater::onDownloadReadyRead);
    connect(m_downloadReply, &QNetworkReply::downloadProgress, this, &Updater::updateDownloadProgress);
    connect(m_downloadReply, &QNetworkReply::finished, this, &Updater::onDownloadFinished);
}

void Updater::onRedirected(const QUrl &target)
{
    if (!m_downloadReply)
        return;
    const QString problem = addressProblem(m_downloadReply->url().resolved(target));
    if (problem.isEmpty())
        emit m_downloadReply->redirectAllowed();
    else
        stopDownload(problem);
}

void Updater::onDownloadMetaData()
{
    if (!m_downloadReply)
        return;
    const QVariant length = m_downloadReply->header(QNetworkRequest::ContentLengthHeader);
    // Without Content-Length the configured maximum is the only bound on the download.
    m_announced = length.isValid() ? length.toLongLong() : -1;
    if (m_announced > m_config.maxInstallerBytes)
        stopDownload(tr("The installer is announced with %1 bytes, more than an installer may have (%2 bytes). "
                        "The download was stopped.")
                         .arg(m_announced)
                         .arg(m_config.maxInstallerBytes));
}

void Updater::stopDownload(const QString &reason)
{
    // Only the first reason is kept. The abort leads to onDownloadFinished, which reports that
    // reason rather than the cancellation error.
    if (!m_downloadReply || !m_stopReason.isEmpty())
        return;
    m_stopReason = reason;
    m_downloadReply->abort();
}

void Updater::onDownloadReadyRead()
{
    // Read before the early return so the buffer is drained even when nothing more is written.
    const QByteArray data = m_downloadReply->readAll();
    if (m_writeFailed || !m_stopReason.isEmpty() || !m_installerFile)
        return;
    m_received += data.size();
    // Example: 1000 bytes announced, chunks of 600 and 500. The total reaches 1100, over 1000, so
    // the download stops, that chunk is not written, and the message cites min(1000, maximum) =
    // 1000.
    if (m_received > m_config.maxInstallerBytes || (m_announced >= 0 && m_received > m_announced)) {
        stopDownload(tr("The installer is larger than announced or than an installer may have (%1 bytes). "
                        "The download was stopped.")
                         .arg(m_announced >= 0 ? qMin(m_announced, m_config.maxInstallerBytes)
                                               : m_config.maxInstallerBytes));
        return;
    }
    // A short write sets the flag and aborts; onDownloadFinished then reports a write error.
    if (m_installerFile->write(data) != data.size()) {
        m_writeFailed = true;
        m_downloadReply->abort();
    }
}

void Updater::onDownloadFinished()
{
    QNetworkReply *reply = m_downloadReply;
    // Cleared first so stopDownload and onRedirected become no-ops from here on.
    m_downloadReply = nullptr;
    reply->deleteLater();
    const QNetworkReply::NetworkError error = reply->error();

    // The stop reason is checked before the network error because the abort behind it also sets an
    // error.
    if (!m_stopReason.isEmpty()) {
        discardInstallerFile();
        emit endUpdateSignal(m_stopReason);
        return;
    }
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
    // Emitted even when no download is running.
    emit endUpdateSignal(tr("Download canceled"));
}

void Updater::discardInstallerFile()
{
    // No-op when no file is open; otherwise the partial file is closed and deleted from disk.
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
    const QString failure = verifyInstaller(m_config.installerPath, m_installerSha256);
    if (!failure.isEmpty()) {
        emit updateError(failure);
        return;
    }
    // Started detached so it runs independently of this process.
    if (!QProcess::startDetached(m_config.installerPath, installerArguments())) {
        emit updateError(tr("Cannot start the installer"));
        return;
    }
    emit endRunSetupSignal();
#endif
    // On this platform the update action opens the download page instead.
}

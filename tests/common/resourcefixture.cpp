/*
 * Writes the files under a temporary tree and lists them in a generated .qrc. It then compiles
 * that list into a binary resource with the Qt installation's rcc and registers the result. Any
 * failing step stops the chain, leaving its reason in m_error and m_mounted false.
 */
#include "resourcefixture.h"

#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QResource>

ResourceFixture::ResourceFixture(const QMap<QString, QByteArray> &files) : m_dir(std::make_unique<QTemporaryDir>())
{
    const QString root = m_dir->path() + QStringLiteral("/tree");
    QString qrc = QStringLiteral("<!DOCTYPE RCC><RCC version=\"1.0\"><qresource prefix=\"/\">\n");
    for (auto file = files.cbegin(); file != files.cend(); ++file) {
        const QString path = root + QLatin1Char('/') + file.key();
        if (!TestSupport::writeFile(path, file.value())) {
            m_error = QStringLiteral("cannot write ") + path;
            return;
        }
        // The alias puts each file at ":/" plus its key, not under "tree/".
        qrc += QStringLiteral("<file alias=\"%1\">tree/%1</file>\n").arg(file.key());
    }
    qrc += QStringLiteral("</qresource></RCC>\n");
    const QString qrcFile = m_dir->path() + QStringLiteral("/fixture.qrc");
    QFile qrcOut(qrcFile);
    if (!qrcOut.open(QIODevice::WriteOnly)) {
        m_error = QStringLiteral("cannot write ") + qrcFile;
        return;
    }
    qrcOut.write(qrc.toUtf8());
    qrcOut.close();

    m_rccFile = m_dir->path() + QStringLiteral("/fixture.rcc");
    QProcess rcc;
    rcc.start(QLibraryInfo::location(QLibraryInfo::BinariesPath) + QStringLiteral("/rcc"),
              {QStringLiteral("-binary"), qrcFile, QStringLiteral("-o"), m_rccFile});
    // Waits up to a minute; a timeout and a non-zero exit are treated alike.
    if (!rcc.waitForFinished(60000) || rcc.exitCode() != 0) {
        m_error = QStringLiteral("rcc failed: ") + QString::fromLocal8Bit(rcc.readAllStandardError());
        return;
    }
    m_mounted = QResource::registerResource(m_rccFile);
    if (!m_mounted)
        m_error = QStringLiteral("cannot mount ") + m_rccFile;
}

ResourceFixture::~ResourceFixture()
{
    // Only what was registered is unregistered. This runs before m_dir is destroyed, so the .rcc
    // file still exists at that point.
    if (m_mounted)
        QResource::unregisterResource(m_rccFile);
}

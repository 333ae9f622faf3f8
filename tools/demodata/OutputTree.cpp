/*
 * Collects generated files into one folder per bundle under the output root and records each
 * bundle's resource paths in order of adding. writeQrcFiles builds its lists only from those
 * records, so every add must come before it. The constructor empties the trees folder first.
 */
#include "OutputTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void writeFile(const QString &path, const QByteArray &bytes)
{
    // mkpath creates every missing parent folder. A short write is as fatal as a failed open.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

OutputTree::OutputTree(const QString &root) : m_root(root)
{
    // Files of an earlier run that are no longer generated must not linger.
    QDir(m_root + QStringLiteral("/trees")).removeRecursively();
}

void OutputTree::add(const QString &bundle, const QString &resourcePath, const QByteArray &bytes)
{
    // Paths are checked per bundle: the same resource path in two different bundles is allowed.
    if (m_paths.value(bundle).contains(resourcePath))
        qFatal("%s is generated twice", qPrintable(resourcePath));
    writeFile(m_root + QStringLiteral("/trees/") + bundle + QLatin1Char('/') + resourcePath, bytes);
    m_paths[bundle].append(resourcePath);
}

void OutputTree::writeQrcFiles(const QStringList &bundles) const
{
    for (const QString &bundle : bundles) {
        QString body = QStringLiteral("<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/\">\n");
        for (const QString &path : m_paths.value(bundle)) {
            const QString file = m_root + QStringLiteral("/trees/") + bundle + QLatin1Char('/') + path;
            // The alias is the resource path, so the file appears as ":/<path>". Both values are
            // HTML-escaped so that characters such as & or < keep the XML well formed.
            body += QStringLiteral("  <file alias=\"%1\">%2</file>\n").arg(path.toHtmlEscaped(), file.toHtmlEscaped());
        }
        body += QStringLiteral("</qresource>\n</RCC>\n");
        writeFile(m_root + QStringLiteral("/qrc/") + bundle + QStringLiteral(".qrc"), body.toUtf8());
    }
}

/*
 * Writes files into the object's temporary folder, aborting through qFatal on failure, and gives
 * the folder as a file URL.
 */
#include "effectfolder.h"

#include "testsupport.h"

#include <QUrl>

QString EffectFolder::put(const QString &relative, const QByteArray &bytes) const
{
    const QString path = m_dir.path() + QLatin1Char('/') + relative;
    if (!TestSupport::writeFile(path, bytes))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QString EffectFolder::url() const
{
    return QUrl::fromLocalFile(m_dir.path()).toString();
}

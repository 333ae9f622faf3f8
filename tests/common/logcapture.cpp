/*
 * Reads the debug log by byte offset. The constructor notes the file's size, and lines() reads
 * from that point on, joining continuation lines back into their messages.
 */
#include "logcapture.h"

#include "app/AppGlobalVariables.h"
#include "base/Logger.h"

#include <QFile>
#include <QRegularExpression>
#include <QSettings>

bool LogCapture::enable()
{
    AppGlobalVariables::instance()->settings()->setValue(QStringLiteral("main/enableDebugLog"), true);
    AppGlobalVariables::instance()->settings()->sync();
    // Writes the switch to the settings file at once and reports whether the logger has its file
    // open.
    return Logger::instance()->isOpen();
}

LogCapture::LogCapture()
{
    // A log file that does not exist yet has size 0, so everything later written counts.
    m_mark = QFile(Logger::instance()->filePath()).size();
}

QStringList LogCapture::lines() const
{
    QFile file(Logger::instance()->filePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    file.seek(m_mark);
    QString text = QString::fromUtf8(file.readAll());
    // Dropping the final newline avoids an empty last message.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    // Each message starts with "hh:mm:ss - "; continuation lines belong to the message before.
    static const QRegularExpression head(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d - "));
    QStringList messages;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (head.match(line).hasMatch())
            messages << line.mid(11);
        else if (!messages.isEmpty())
            messages.last() += QLatin1Char('\n') + line;
    }
    return messages;
}

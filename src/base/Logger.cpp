/*
 * Writes a timestamped UTF-8 text log: one process-wide instance, plus any logger made directly.
 * setProgramSetup must run before the first instance() call, because the switch is asked and the
 * title read only once, when that instance is built. The instance is never deleted, so its closing
 * lines come only from shutdown, which uses the same close() as the destructor. Every write is
 * flushed at once.
 */
#include "base/Logger.h"


#include <QDateTime>
#include <QDir>
#include <QStandardPaths>

namespace {
const QString separator(53, QLatin1Char('='));
Logger *g_instance = nullptr;

struct ProgramSetup
{
    std::function<bool()> switchedOn;
    QString title;
};

ProgramSetup &programSetup()
{
    static ProgramSetup setup;
    return setup;
}
}

Logger *Logger::instance()
{
    static Logger *const object = [] {
        const ProgramSetup &setup = programSetup();
        // An empty switch counts as off; a set one is called exactly once.
        const bool enabled = setup.switchedOn && setup.switchedOn();
        g_instance = new Logger(enabled, defaultLogFolder(), setup.title);
        return g_instance;
    }();
    return object;
}

void Logger::setProgramSetup(const std::function<bool()> &switchedOn, const QString &title)
{
    programSetup() = {switchedOn, title};
}

void Logger::shutdown()
{
    if (g_instance)
        g_instance->close();
}

QString Logger::defaultLogFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
           + QStringLiteral("/Stompvault/logs");
}

Logger::Logger(bool enabled, const QString &logFolder, const QString &title) : m_enabled(enabled)
{
    if (!m_enabled)
        return;
    // When the folder or the file cannot be made, the logger stays enabled but has no open file,
    // and log() then writes nothing.
    if (!QDir().mkpath(logFolder))
        return;
    m_file.setFileName(logFolder + QStringLiteral("/debug.log"));
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    writeRaw(separator + QLatin1Char('\n') + title + QLatin1Char('\n') + separator + QStringLiteral("\n\n")
             + QStringLiteral("Start - ")
             + QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy - hh:mm:ss"))
             + QStringLiteral("\n\n"));
}

Logger::~Logger()
{
    close();
}

void Logger::close()
{
    QMutexLocker lock(&m_mutex);
    // The isOpen check makes a second close do nothing, so shutdown followed by destruction writes
    // the end lines only once.
    if (!m_enabled || !m_file.isOpen())
        return;
    writeRaw(separator + QLatin1Char('\n') + QStringLiteral("End - ")
             + QTime::currentTime().toString(QStringLiteral("hh:mm:ss")) + QLatin1Char('\n'));
    m_file.close();
}

void Logger::log(const QString &message)
{
    if (!m_enabled)
        return;
    QMutexLocker lock(&m_mutex);
    if (!m_file.isOpen())
        return;
    writeRaw(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")) + QStringLiteral(" - ")
             + message + QLatin1Char('\n'));
}

void Logger::writeRaw(const QString &text)
{
    m_file.write(text.toUtf8());
    m_file.flush();
}

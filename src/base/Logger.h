#pragma once

#include <QFile>
#include <QMutex>
#include <QObject>
#include <QString>

#include <functional>

// The debug log: a plain-text trace in <documents>/Stompvault/logs/debug.log,
// switched on by the user for the next start.
class Logger : public QObject
{
    Q_OBJECT
public:
    // The process-wide log, made on first use as the program's setup says (off without one).
    static Logger *instance();
    // Writes the closing lines of the process-wide log (called once at shutdown).
    static void shutdown();
    // How the process-wide log is made: whether it is switched on (asked when it is
    // made) and the program's name and version for its first lines.
    static void setProgramSetup(const std::function<bool()> &switchedOn, const QString &title);

    // A logger writing into logFolder when enabled, headed by title.
    Logger(bool enabled, const QString &logFolder, const QString &title);
    ~Logger() override;

    static QString defaultLogFolder();

    bool isEnabled() const { return m_enabled; }
    bool isOpen() const { return m_file.isOpen(); }
    QString filePath() const { return m_file.fileName(); }

    void log(const QString &message);

private:
    void writeRaw(const QString &text);
    void close();

    bool m_enabled = false;
    QFile m_file;
    QMutex m_mutex;
};

#pragma once

#include <QFile>
#include <QMutex>
#include <QObject>
#include <QString>

// The debug log: a plain-text trace in <documents>/Stompvault/logs/debug.log,
// switched on by "main/enableDebugLog" for the next start.
class Logger : public QObject
{
    Q_OBJECT
public:
    static Logger *instance();
    // Writes the closing lines of the process-wide log (called once at shutdown).
    static void shutdown();

    // A logger reading its switch from the settings store and writing into logFolder.
    Logger(bool enabled, const QString &logFolder);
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

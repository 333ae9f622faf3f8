#pragma once
// The built stompvault program run as a child process and remote-controlled through
// its debug-build automation socket, for tests of the program as a whole.
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocalSocket>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class AppProcess
{
public:
    ~AppProcess();
    static QString programPath();

    // Starts the program and waits until its automation socket answers.
    bool start(QString *errorText);
    // Closes the main window as a user would and waits for the program to end.
    bool quit(QString *errorText);
    void kill();
    bool isRunning() const;
    QString output();

    // One request; the reply's "value" on success, an invalid value with errorText on failure.
    QJsonValue request(const QJsonObject &request, QString *errorText = nullptr);
    QJsonValue get(const QString &target, const QString &property, QString *errorText = nullptr);
    bool set(const QString &target, const QString &property, const QJsonValue &value, QString *errorText = nullptr);
    QJsonValue call(const QString &target, const QString &method, const QJsonArray &args, QString *errorText = nullptr);
    bool click(const QString &target, QString *errorText = nullptr);
    bool key(const QString &key, QString *errorText = nullptr);
    // Types TEXT into the focused field of a dialog of Qt's own (a file dialog) and presses Return.
    bool typeInDialog(const QString &text, QString *errorText = nullptr);
    bool isShown(const QString &target);
    // The rows of the item model in a property of the target, with the named roles.
    QJsonArray rows(const QString &target, const QString &property, const QStringList &roles,
                    QString *errorText = nullptr);
    // Waits for the program to end by itself (after a close that asked a question).
    bool waitForEnd(int milliseconds);

private:
    QTemporaryDir m_socketDir;
    std::unique_ptr<QProcess> m_process;
    std::unique_ptr<QLocalSocket> m_socket;
    QByteArray m_output;
};

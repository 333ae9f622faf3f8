#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

// A private JACK server for tests that use the real MIDI path: started under the
// first free name of a small fixed set (no sound hardware needed), made the
// default server of this process, stopped when the object goes.
class JackServer
{
public:
    JackServer();
    ~JackServer();

    // Starts jackd and waits until clients can connect; errorText says why not.
    bool start(QString *errorText);
    void stop();
    QString name() const { return m_name; }
    // What the server has printed since it started: its notes on late or vanished clients.
    QString output();

private:
    bool startNamed(const QString &name, QString *errorText);

    QString m_name;
    std::unique_ptr<QProcess> m_process;
    QByteArray m_output;
};

// The stompvault-pedal-sim program of this build, run as a child process.
class PedalSimProcess
{
public:
    ~PedalSimProcess();
    // Starts the program with these arguments and waits for its "ready:" line.
    bool start(const QStringList &arguments, QString *errorText);
    // Ends it as a user would (SIGTERM) and waits for it.
    void stop();
    static QString programPath();

private:
    std::unique_ptr<QProcess> m_process;
};

#include "jackfixture.h"

#include "childprocess.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>

#include <jack/jack.h>

#include <csignal>

namespace {

bool serverAnswers()
{
    jack_status_t status;
    jack_client_t *client = jack_client_open("stompvault-test-probe", JackNoStartServer, &status);
    if (!client)
        return false;
    jack_client_close(client);
    return true;
}

}

JackServer::JackServer()
    : m_name(QStringLiteral("stompvault-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(QRandomGenerator::global()->generate()))
{
}

JackServer::~JackServer()
{
    stop();
}

bool JackServer::start(QString *errorText)
{
    qputenv("JACK_DEFAULT_SERVER", m_name.toLocal8Bit());
    qputenv("JACK_NO_START_SERVER", "1");
    qputenv("JACK_NO_AUDIO_RESERVATION", "1");
    m_process = std::make_unique<ChildProcess>();
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    // Periods of 1024 frames (21 ms): with shorter ones a busy machine without real-time
    // scheduling misses cycles, and JACK drops the MIDI events of a missed cycle.
    m_process->start(QStringLiteral("jackd"), {QStringLiteral("--no-realtime"), QStringLiteral("-n"), m_name,
                                               QStringLiteral("-d"), QStringLiteral("dummy"), QStringLiteral("-r"),
                                               QStringLiteral("48000"), QStringLiteral("-p"), QStringLiteral("1024")});
    if (!m_process->waitForStarted(5000)) {
        *errorText = QStringLiteral("jackd does not start: ") + m_process->errorString();
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000) {
        if (serverAnswers())
            return true;
        if (m_process->state() != QProcess::Running)
            break;
        QThread::msleep(50);
    }
    *errorText = QStringLiteral("jackd does not answer: ") + QString::fromLocal8Bit(m_process->readAll());
    return false;
}

void JackServer::stop()
{
    if (!m_process)
        return;
    m_process->terminate();
    if (!m_process->waitForFinished(5000)) {
        m_process->kill();
        m_process->waitForFinished(2000);
    }
    m_process.reset();
}

PedalSimProcess::~PedalSimProcess()
{
    stop();
}

QString PedalSimProcess::programPath()
{
    return TestSupport::binaryDir() + QStringLiteral("/bin/stompvault-pedal-sim");
}

bool PedalSimProcess::start(const QStringList &arguments, QString *errorText)
{
    m_process = std::make_unique<ChildProcess>();
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->start(programPath(), arguments);
    QElapsedTimer clock;
    clock.start();
    QByteArray output;
    while (clock.elapsed() < 10000) {
        m_process->waitForReadyRead(100);
        output += m_process->readAll();
        if (output.contains("ready:"))
            return true;
        if (m_process->state() == QProcess::NotRunning)
            break;
    }
    *errorText = QStringLiteral("the simulated pedal does not start: ") + QString::fromLocal8Bit(output);
    return false;
}

void PedalSimProcess::stop()
{
    if (!m_process)
        return;
    m_process->terminate();
    if (!m_process->waitForFinished(5000)) {
        m_process->kill();
        m_process->waitForFinished(2000);
    }
    m_process.reset();
}

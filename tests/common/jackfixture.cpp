#include "jackfixture.h"

#include "childprocess.h"
#include "testsupport.h"

#include <QElapsedTimer>
#include <QThread>

#include <jack/jack.h>

#include <csignal>

namespace {

// Stopped servers leave their entry in JACK's shared registry, which holds eight; a killed
// one keeps it until a server of the same name starts again. So tests take their server
// names from a small fixed set instead of making up new ones.
constexpr int kServerNames = 4;

QString serverNameOf(int slot)
{
    return QStringLiteral("stompvault-test-%1").arg(slot);
}

bool serverAnswers(const QString &name)
{
    jack_status_t status;
    const QByteArray server = name.toLocal8Bit();
    jack_client_t *client = jack_client_open("stompvault-test-probe",
                                             jack_options_t(JackNoStartServer | JackServerName), &status,
                                             server.constData());
    if (!client)
        return false;
    jack_client_close(client);
    return true;
}

}

JackServer::JackServer() = default;

JackServer::~JackServer()
{
    stop();
}

bool JackServer::start(QString *errorText)
{
    QString lastError = QStringLiteral("every test server name is in use");
    for (int slot = 0; slot < kServerNames; ++slot) {
        const QString name = serverNameOf(slot);
        if (serverAnswers(name))
            continue; // another test's server
        if (startNamed(name, &lastError))
            return true;
        // Another test may have taken the name in the meantime; try the next one.
    }
    *errorText = lastError;
    return false;
}

bool JackServer::startNamed(const QString &name, QString *errorText)
{
    m_name = name;
    qputenv("JACK_DEFAULT_SERVER", m_name.toLocal8Bit());
    qputenv("JACK_NO_START_SERVER", "1");
    qputenv("JACK_NO_AUDIO_RESERVATION", "1");
    m_output.clear();
    m_process = std::make_unique<ChildProcess>();
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    // A synchronous server (-S): each cycle waits for every client, up to 4 s (-t). An
    // asynchronous one goes on without a client that a busy machine has not run in
    // time, and the MIDI events of that client's cycle are lost on the way, in either
    // direction; a pedal on USB loses none. Periods of 512 frames (10.7 ms).
    m_process->start(QStringLiteral("jackd"),
                     {QStringLiteral("--no-realtime"), QStringLiteral("-S"), QStringLiteral("-t"),
                      QStringLiteral("4000"), QStringLiteral("-n"), m_name, QStringLiteral("-d"),
                      QStringLiteral("dummy"), QStringLiteral("-r"), QStringLiteral("48000"), QStringLiteral("-p"),
                      QStringLiteral("512")});
    if (!m_process->waitForStarted(5000)) {
        *errorText = QStringLiteral("jackd does not start: ") + m_process->errorString();
        m_process.reset();
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000) {
        if (m_process->state() != QProcess::Running)
            break;
        if (serverAnswers(m_name))
            return true;
        QThread::msleep(50);
    }
    *errorText = QStringLiteral("jackd does not answer: ") + output();
    stop();
    return false;
}

QString JackServer::output()
{
    if (m_process)
        m_output += m_process->readAll();
    return QString::fromLocal8Bit(m_output);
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
    // Ended by SIGTERM the simulator closes its ports; killed, it would hold a
    // synchronous server up. A busy machine gets time for the clean way.
    m_process->terminate();
    if (!m_process->waitForFinished(20000)) {
        m_process->kill();
        m_process->waitForFinished(2000);
    }
    m_process.reset();
}

/*
 * Runs the built program as a child process and drives it over a local socket. start names a
 * socket in a temporary folder the object owns, passes it through an environment variable, and
 * retries connecting until the program answers. Every remote operation goes through request, which
 * sends one compact JSON object per line and reads one JSON line back. get, set, call and the
 * others only build that object, and the bool ones turn an undefined result into false. quit,
 * waitForEnd and kill end the process, and output keeps all merged program output read so far.
 */
#include "appprocess.h"

#include "childprocess.h"
#include "testsupport.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>
#include <QThread>

namespace {
// Milliseconds allowed for a reply; each single wait for data may take this long.
constexpr int replyTimeout = 10000;
}

AppProcess::~AppProcess()
{
    // Ending the child here keeps a failed test from leaving the program running.
    kill();
}

QString AppProcess::programPath()
{
    return TestSupport::binaryDir() + QStringLiteral("/bin/stompvault");
}

bool AppProcess::start(QString *errorText)
{
    const QString socketPath = m_socketDir.filePath(QStringLiteral("automation"));
    m_output.clear();
    m_process = std::make_unique<ChildProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("STOMPVAULT_AUTOMATION_SOCKET"), socketPath);
    m_process->setProcessEnvironment(environment);
    // Merged channels let output() show error text and normal text together.
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->start(programPath(), QStringList());
    // errorText must point to a string here; it is written without a check when starting or
    // connecting fails.
    if (!m_process->waitForStarted(5000)) {
        *errorText = QStringLiteral("the program does not start: ") + m_process->errorString();
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    // Tries for up to 30 seconds and stops early if the program exits. Each try waits 200 ms to
    // connect and then up to 100 ms for program output, which paces the loop.
    while (clock.elapsed() < 30000 && m_process->state() == QProcess::Running) {
        m_socket = std::make_unique<QLocalSocket>();
        m_socket->connectToServer(socketPath);
        if (m_socket->waitForConnected(200))
            return true;
        m_process->waitForReadyRead(100);
    }
    *errorText = QStringLiteral("no automation socket; program output: ") + output();
    return false;
}

bool AppProcess::waitForEnd(int milliseconds)
{
    if (!m_process)
        return false;
    // Returns false while the process still runs after the wait, and true only for a normal exit,
    // whatever the exit code.
    if (m_process->state() != QProcess::NotRunning && !m_process->waitForFinished(milliseconds))
        return false;
    m_socket.reset();
    return m_process->exitStatus() == QProcess::NormalExit;
}

bool AppProcess::quit(QString *errorText)
{
    QString error;
    // The program asks about unsaved lists before it closes; the main window's close
    // goes through that path like the title bar's close button.
    call(QStringLiteral("mainWindow"), QStringLiteral("close"), {}, &error);
    // start must have run. The reply to close may never come if the program ends first, so only
    // the end of the process counts; the call's error only goes into the message.
    if (!m_process->waitForFinished(15000)) {
        *errorText = QStringLiteral("the program did not end after close: ") + error + QLatin1Char(' ') + output();
        return false;
    }
    m_socket.reset();
    return m_process->exitStatus() == QProcess::NormalExit;
}

void AppProcess::kill()
{
    m_socket.reset();
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        // Sends terminate first; a process that has not ended after 5 seconds is killed.
        m_process->terminate();
        if (!m_process->waitForFinished(5000)) {
            m_process->kill();
            m_process->waitForFinished(2000);
        }
    }
    m_process.reset();
}

bool AppProcess::isRunning() const
{
    return m_process && m_process->state() == QProcess::Running;
}

QString AppProcess::output()
{
    if (m_process)
        m_output += m_process->readAll();
    return QString::fromLocal8Bit(m_output);
}

QJsonValue AppProcess::request(const QJsonObject &request, QString *errorText)
{
    QString ignored;
    // Callers may pass null; errors then go to a local string.
    QString &error = errorText ? *errorText : ignored;
    if (!m_socket || m_socket->state() != QLocalSocket::ConnectedState) {
        error = QStringLiteral("not connected");
        return QJsonValue(QJsonValue::Undefined);
    }
    m_socket->write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
    m_socket->flush();
    QElapsedTimer clock;
    clock.start();
    // A partial line is not a reply. The loop waits for a whole line and fails once 10 seconds
    // have passed or a 10-second wait brings no data.
    while (!m_socket->canReadLine()) {
        if (clock.elapsed() > replyTimeout || !m_socket->waitForReadyRead(replyTimeout)) {
            error = QStringLiteral("no reply");
            return QJsonValue(QJsonValue::Undefined);
        }
    }
    // A line that is not a JSON object parses as an empty object, which fails the ok test and is
    // reported as "bad reply".
    const QJsonObject reply = QJsonDocument::fromJson(m_socket->readLine()).object();
    if (!reply.value(QStringLiteral("ok")).toBool()) {
        error = reply.value(QStringLiteral("error")).toString(QStringLiteral("bad reply"));
        return QJsonValue(QJsonValue::Undefined);
    }
    // A reply with ok set but no "value" field also yields undefined, which set, click, key and
    // typeInDialog report as failure.
    return reply.value(QStringLiteral("value"));
}

QJsonValue AppProcess::get(const QString &target, const QString &property, QString *errorText)
{
    return request({{QStringLiteral("op"), QStringLiteral("get")}, {QStringLiteral("target"), target},
                    {QStringLiteral("property"), property}},
                   errorText);
}

bool AppProcess::set(const QString &target, const QString &property, const QJsonValue &value, QString *errorText)
{
    return !request({{QStringLiteral("op"), QStringLiteral("set")}, {QStringLiteral("target"), target},
                     {QStringLiteral("property"), property}, {QStringLiteral("value"), value}},
                    errorText)
                .isUndefined();
}

QJsonValue AppProcess::call(const QString &target, const QString &method, const QJsonArray &args, QString *errorText)
{
    return request({{QStringLiteral("op"), QStringLiteral("call")}, {QStringLiteral("target"), target},
                    {QStringLiteral("method"), method}, {QStringLiteral("args"), args}},
                   errorText);
}

bool AppProcess::click(const QString &target, QString *errorText)
{
    return !request({{QStringLiteral("op"), QStringLiteral("click")}, {QStringLiteral("target"), target}}, errorText)
                .isUndefined();
}

bool AppProcess::key(const QString &key, QString *errorText)
{
    return !request({{QStringLiteral("op"), QStringLiteral("key")}, {QStringLiteral("key"), key}}, errorText)
                .isUndefined();
}

bool AppProcess::typeInDialog(const QString &text, QString *errorText)
{
    return !request({{QStringLiteral("op"), QStringLiteral("typeInDialog")}, {QStringLiteral("text"), text}}, errorText)
                .isUndefined();
}

bool AppProcess::isShown(const QString &target)
{
    // Gives no error text: any failure reads as not shown.
    return request({{QStringLiteral("op"), QStringLiteral("visible")}, {QStringLiteral("target"), target}}).toBool();
}

QJsonArray AppProcess::rows(const QString &target, const QString &property, const QStringList &roles,
                            QString *errorText)
{
    // On failure the undefined value becomes an empty array.
    return request({{QStringLiteral("op"), QStringLiteral("rows")}, {QStringLiteral("target"), target},
                    {QStringLiteral("property"), property}, {QStringLiteral("roles"), QJsonArray::fromStringList(roles)}},
                   errorText)
        .toArray();
}

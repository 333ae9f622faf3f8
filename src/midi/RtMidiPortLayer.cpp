/*
 * Implements the port layer on RtMidi. It keeps one Service (an API with an input, an output, an
 * arrival queue and an error trap), chosen by starting each compiled API until one lists a port
 * whose name contains the pedal mark; otherwise it keeps the first API that started. Library calls
 * go through Service::run, which turns both thrown RtMidi errors and errors reported to the trap
 * into MidiPortError. Incoming messages enter ArrivalQueue on the library's thread and leave it
 * through takeMessage or waitForMessage. Most calls create the service on first use.
 */
#include "midi/RtMidiPortLayer.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QSet>
#include <QThread>

#include <jack/jack.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

namespace {

const QString pedalMark = QStringLiteral("ZOOM");

// Collects the library's errors: with a callback installed RtMidi reports instead
// of throwing (and stays quiet about warnings); the layer then throws our own error.
struct ErrorTrap
{
    QString error;

    // Only the first error since the last raise is kept, so a series of errors from one call
    // reports the earliest.
    static void callback(RtMidiError::Type type, const std::string &text, void *data)
    {
        if (type == RtMidiError::WARNING || type == RtMidiError::DEBUG_WARNING)
            return;
        auto *trap = static_cast<ErrorTrap *>(data);
        if (trap->error.isEmpty())
            trap->error = QString::fromStdString(text);
    }

    // The trap is cleared before throwing, so it is empty for the next call even though the
    // exception leaves here.
    void raise()
    {
        if (error.isEmpty())
            return;
        const QString text = error;
        error.clear();
        throw MidiPortError(text);
    }
};

// The JACK client library reports every failed look for a server on stderr; the
// search looks every 1.5 s, so its chatter is switched off once per process.
void quietJack()
{
    // A function-local static runs the installation once per process, whichever thread starts a
    // service first. The empty lambdas drop every JACK message.
    static const bool quiet = [] {
        jack_set_error_function([](const char *) {});
        jack_set_info_function([](const char *) {});
        return true;
    }();
    Q_UNUSED(quiet)
}

// A service that cannot start (no ALSA sequencer on this machine) says so loudly
// each time; it is tried again at most once a minute.
class FailedServices
{
public:
    // An API not marked as failed may always be tried. The clock is shared: after 60 s without any
    // new failure the whole set is cleared, so all failed APIs get another try together, and each
    // new failure restarts the minute for all of them.
    bool mayTry(RtMidi::Api api)
    {
        QMutexLocker lock(&m_mutex);
        if (!m_failed.contains(api))
            return true;
        if (m_clock.isValid() && m_clock.elapsed() < 60000)
            return false;
        m_failed.clear();
        return true;
    }
    void failed(RtMidi::Api api)
    {
        QMutexLocker lock(&m_mutex);
        m_failed.insert(api);
        m_clock.start();
    }

private:
    QMutex m_mutex;
    QSet<int> m_failed;
    QElapsedTimer m_clock;
};

FailedServices &failedServices()
{
    static FailedServices services;
    return services;
}

// The match is a case-sensitive substring test on each port name.
bool listsPedalPort(RtMidi &ports)
{
    const unsigned count = ports.getPortCount();
    for (unsigned i = 0; i < count; ++i)
        if (QString::fromStdString(ports.getPortName(i)).contains(pedalMark))
            return true;
    return false;
}

}

// What the input port received and nobody took yet. Filled on the library's
// thread, emptied on the taker's; a full queue drops the newest, as the
// library's own queue does.
struct ArrivalQueue
{
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<MidiMessage> messages;

    // At queueLimit the arriving message is dropped and the queued ones are kept. The notification
    // is sent after the lock is released, so the woken taker can lock at once.
    static void callback(double, std::vector<unsigned char> *message, void *data)
    {
        auto *queue = static_cast<ArrivalQueue *>(data);
        {
            std::lock_guard<std::mutex> lock(queue->mutex);
            if (queue->messages.size() >= MidiPortLayer::queueLimit)
                return;
            queue->messages.push_back(*message);
        }
        queue->arrived.notify_one();
    }

    // With timeoutMs 0 or below it only looks. Otherwise the predicate wait returns as soon as a
    // message is queued and ignores spurious wake-ups.
    bool take(MidiMessage &message, int timeoutMs)
    {
        std::unique_lock<std::mutex> lock(mutex);
        if (timeoutMs > 0)
            arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return !messages.empty(); });
        if (messages.empty())
            return false;
        message = std::move(messages.front());
        messages.pop_front();
        return true;
    }
};

struct RtMidiPortLayer::Service
{
    RtMidi::Api api = RtMidi::UNSPECIFIED;
    // Declared before the ports, so it outlives the input that calls into it.
    ArrivalQueue arrivals;
    std::unique_ptr<RtMidiIn> input;
    std::unique_ptr<RtMidiOut> output;
    ErrorTrap trap;

    // In both branches the trap is checked after the call, so an error that was reported to the
    // callback rather than thrown still raises MidiPortError.
    template <typename Call>
    auto run(Call call) -> decltype(call())
    {
        try {
            if constexpr (std::is_void_v<decltype(call())>) {
                call();
                trap.raise();
            } else {
                auto value = call();
                trap.raise();
                return value;
            }
        } catch (const RtMidiError &error) {
            throw MidiPortError(QString::fromStdString(error.getMessage()));
        }
    }

    // Listing errors are cleared or swallowed, so a failing API counts as showing no pedal instead
    // of raising.
    bool showsPedal()
    {
        try {
            const bool found = listsPedalPort(*input) || listsPedalPort(*output);
            trap.error.clear();
            return found;
        } catch (const RtMidiError &) {
            return false;
        }
    }
};

RtMidiPortLayer::RtMidiPortLayer() = default;

RtMidiPortLayer::~RtMidiPortLayer()
{
    if (!m_service)
        return;
    // Errors while closing are swallowed, so the destructor never throws.
    try {
        m_service->input->closePort();
        m_service->output->closePort();
    } catch (const RtMidiError &) {
    }
}

std::unique_ptr<RtMidiPortLayer::Service> RtMidiPortLayer::startService(RtMidi::Api api)
{
    quietJack();
    // An API that failed within the last minute is not started again.
    if (!failedServices().mayTry(api))
        return nullptr;
    try {
        auto service = std::make_unique<Service>();
        service->api = api;
        // queueLimit also sizes the library's own input queue.
        service->input = std::make_unique<RtMidiIn>(api, "RtMidi Input Client", queueLimit);
        service->input->setErrorCallback(&ErrorTrap::callback, &service->trap);
        service->output = std::make_unique<RtMidiOut>(api, "RtMidi Output Client");
        service->output->setErrorCallback(&ErrorTrap::callback, &service->trap);
        // SysEx, timing and active sensing are all delivered.
        service->input->ignoreTypes(false, false, false);
        service->input->setCallback(&ArrivalQueue::callback, &service->arrivals);
        return service;
    } catch (const RtMidiError &) {
        // Only a failure while constructing the service marks the API as failed.
        failedServices().failed(api);
        return nullptr;
    }
}

void RtMidiPortLayer::ensureService()
{
    // Throws when no API could be started, so every caller of service() gets a usable Service or
    // an exception.
    if (!m_service)
        lookForPedalPorts();
    if (!m_service)
        throw MidiPortError(QStringLiteral("No MIDI service could be started"));
}

RtMidiPortLayer::Service &RtMidiPortLayer::service()
{
    ensureService();
    return *m_service;
}

void RtMidiPortLayer::lookForPedalPorts()
{
    // An open port keeps the current service, so a search never swaps the API under a running
    // exchange.
    if (m_service && (m_service->input->isPortOpen() || m_service->output->isPortOpen()))
        return;
    if (m_service && m_service->showsPedal())
        return;
    std::vector<RtMidi::Api> apis;
    RtMidi::getCompiledApi(apis);
    // The dummy API and the current one are skipped. The first API that shows a pedal replaces the
    // current service. If none does and no service existed, the first API that started is kept:
    // with two APIs listed and the pedal only on the second, the first becomes the service and the
    // second then replaces it.
    for (RtMidi::Api api : apis) {
        if (api == RtMidi::RTMIDI_DUMMY || (m_service && api == m_service->api))
            continue;
        std::unique_ptr<Service> candidate = startService(api);
        if (!candidate)
            continue;
        if (candidate->showsPedal()) {
            m_service = std::move(candidate);
            return;
        }
        // A candidate that neither shows a pedal nor is kept is destroyed at the end of its
        // iteration.
        if (!m_service)
            m_service = std::move(candidate);
    }
}

QString RtMidiPortLayer::apiName() const
{
    return m_service ? QString::fromStdString(RtMidi::getApiName(m_service->api)) : QString();
}

unsigned RtMidiPortLayer::inputPortCount()
{
    Service &s = service();
    // service() may start a service, so counting ports can also choose the API.
    return s.run([&] { return s.input->getPortCount(); });
}

unsigned RtMidiPortLayer::outputPortCount()
{
    Service &s = service();
    return s.run([&] { return s.output->getPortCount(); });
}

QString RtMidiPortLayer::inputPortName(unsigned index)
{
    Service &s = service();
    return QString::fromStdString(s.run([&] { return s.input->getPortName(index); }));
}

QString RtMidiPortLayer::outputPortName(unsigned index)
{
    Service &s = service();
    return QString::fromStdString(s.run([&] { return s.output->getPortName(index); }));
}

void RtMidiPortLayer::openInputPort(unsigned index, const QString &portName)
{
    Service &s = service();
    s.run([&] { s.input->openPort(index, portName.toStdString()); });
    // The open state is checked after run as well, so a port left closed without any reported
    // error still raises MidiPortError.
    if (!s.input->isPortOpen())
        throw MidiPortError(QStringLiteral("MIDI input port %1 could not be opened").arg(index));
    settle(s);
}

void RtMidiPortLayer::openOutputPort(unsigned index, const QString &portName)
{
    Service &s = service();
    s.run([&] { s.output->openPort(index, portName.toStdString()); });
    if (!s.output->isPortOpen())
        throw MidiPortError(QStringLiteral("MIDI output port %1 could not be opened").arg(index));
    settle(s);
}

void RtMidiPortLayer::settle(const Service &s)
{
    // JACK takes a new connection into its graph at the start of a later process
    // cycle; a message sent before that is lost. A few cycles are waited out.
    if (s.api == RtMidi::UNIX_JACK)
        QThread::msleep(jackSettleMs);
}

void RtMidiPortLayer::closeInputPort()
{
    // Without a service there is nothing to close, and none is started.
    if (!m_service)
        return;
    m_service->run([&] { m_service->input->closePort(); });
}

void RtMidiPortLayer::closeOutputPort()
{
    if (!m_service)
        return;
    m_service->run([&] { m_service->output->closePort(); });
}

bool RtMidiPortLayer::isInputPortOpen() const
{
    // Never starts a service; without one, no port is open.
    return m_service && m_service->input->isPortOpen();
}

bool RtMidiPortLayer::isOutputPortOpen() const
{
    return m_service && m_service->output->isPortOpen();
}

void RtMidiPortLayer::sendMessage(const MidiMessage &message)
{
    Service &s = service();
    s.run([&] { s.output->sendMessage(&message); });
}

bool RtMidiPortLayer::takeMessage(MidiMessage &message)
{
    // The case of waitForMessage that does not wait.
    return waitForMessage(message, 0);
}

bool RtMidiPortLayer::waitForMessage(MidiMessage &message, int timeoutMs)
{
    message.clear();
    // Unlike the other calls this never starts a service: with none, nothing can be queued, so it
    // returns false at once with the message empty.
    if (!m_service)
        return false;
    return m_service->arrivals.take(message, timeoutMs);
}

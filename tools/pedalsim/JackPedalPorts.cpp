#include "JackPedalPorts.h"

#include <jack/jack.h>
#include <rtmidi/RtMidi.h>

#include <QMetaObject>
#include <QTimer>

JackPedalPorts::JackPedalPorts(std::shared_ptr<SimulatedPedal> pedal, QObject *parent)
    : QObject(parent), m_pedal(std::move(pedal))
{
}

JackPedalPorts::~JackPedalPorts()
{
    try {
        if (m_input) {
            m_input->cancelCallback();
            m_input->closePort();
        }
        if (m_output)
            m_output->closePort();
    } catch (const RtMidiError &) {
    }
}

bool JackPedalPorts::open(const QString &clientName, const QString &portName, QString *errorText)
{
    // RtMidi does not stop at a missing JACK server; ask the server first.
    jack_status_t status;
    jack_client_t *probe = jack_client_open("stompvault-pedal-sim-probe", JackNoStartServer, &status);
    if (!probe) {
        *errorText = QStringLiteral("no JACK server is running");
        return false;
    }
    jack_client_close(probe);
    try {
        m_input = std::make_unique<RtMidiIn>(RtMidi::UNIX_JACK, clientName.toStdString(), 100);
        m_output = std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, clientName.toStdString());
        m_input->ignoreTypes(false, false, false);
        m_input->setCallback(&JackPedalPorts::received, this);
        m_input->openVirtualPort(portName.toStdString());
        m_output->openVirtualPort(portName.toStdString());
        return true;
    } catch (const RtMidiError &error) {
        *errorText = QString::fromStdString(error.getMessage());
        return false;
    }
}

void JackPedalPorts::received(double, std::vector<unsigned char> *message, void *userData)
{
    auto *self = static_cast<JackPedalPorts *>(userData);
    const MidiMessage copy = *message;
    // The library calls from its own thread; the pedal answers on ours.
    QMetaObject::invokeMethod(self, [self, copy] { self->answer(copy); }, Qt::QueuedConnection);
}

void JackPedalPorts::answer(const MidiMessage &message)
{
    // The pedal acts on the request now; its replies reach the cable after its latency.
    const std::vector<MidiMessage> replies = m_pedal->receive(message);
    const int latencyMs = m_pedal->faults().latencyMs;
    if (replies.empty())
        return;
    if (latencyMs <= 0) {
        send(replies);
        return;
    }
    QTimer::singleShot(latencyMs, Qt::PreciseTimer, this, [this, replies] { send(replies); });
}

void JackPedalPorts::send(const std::vector<MidiMessage> &replies)
{
    for (const MidiMessage &reply : replies) {
        try {
            m_output->sendMessage(&reply);
        } catch (const RtMidiError &) {
            // A reply that cannot be sent is lost, as on a real cable.
        }
    }
}

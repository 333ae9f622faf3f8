// The device search's look at the port list, and the pairing of a pedal's input
// and output ports that the search and the operations share.
#include "midi/Midi.h"

#include "base/Logger.h"

#include <QRegularExpression>

namespace {

const QString pedalMark = QStringLiteral("ZOOM");

// A port's name without the number a MIDI service adds to a client name it has
// seen before ("ZOOM G Series-01:port" under JACK is the same pedal as
// "ZOOM G Series:port"), so the two ports of one pedal compare equal.
QString pedalKey(const QString &portName)
{
    static const QRegularExpression clientNumber(QStringLiteral("-\\d+(?=:)"));
    QString key = portName;
    key.remove(clientNumber);
    return key;
}

}

QVector<Midi::PortPair> Midi::pedalPortPairs()
{
    QVector<PortPair> pairs;
    QVector<unsigned> inputs, outputs;
    QStringList inputNames, outputNames;
    const unsigned inputCount = m_ports->inputPortCount();
    const unsigned outputCount = m_ports->outputPortCount();
    for (unsigned i = 0; i < inputCount; ++i) {
        inputNames << m_ports->inputPortName(i);
        if (inputNames.last().contains(pedalMark))
            inputs << i;
    }
    for (unsigned j = 0; j < outputCount; ++j) {
        outputNames << m_ports->outputPortName(j);
        if (outputNames.last().contains(pedalMark))
            outputs << j;
    }

    // Three passes, each from the inputs still alone: the output of the same
    // name, of the same name but for the client number, and the next one left.
    QVector<bool> inputTaken(int(inputCount), false), outputTaken(int(outputCount), false);
    const std::function<bool(unsigned, unsigned)> rules[] = {
        [&](unsigned i, unsigned j) { return inputNames.at(int(i)) == outputNames.at(int(j)); },
        [&](unsigned i, unsigned j) { return pedalKey(inputNames.at(int(i))) == pedalKey(outputNames.at(int(j))); },
        [](unsigned, unsigned) { return true; },
    };
    for (const auto &belongTogether : rules) {
        for (unsigned i : qAsConst(inputs)) {
            if (inputTaken.at(int(i)))
                continue;
            for (unsigned j : qAsConst(outputs)) {
                if (outputTaken.at(int(j)) || !belongTogether(i, j))
                    continue;
                inputTaken[int(i)] = true;
                outputTaken[int(j)] = true;
                pairs << PortPair{i, j, PedalPorts{inputNames.at(int(i)), outputNames.at(int(j))}};
                break;
            }
        }
    }
    std::sort(pairs.begin(), pairs.end(), [](const PortPair &a, const PortPair &b) { return a.input < b.input; });
    return pairs;
}

QVector<Midi::FoundPedal> Midi::scanDevices()
{
    QVector<FoundPedal> found;
    try {
        m_ports->lookForPedalPorts();
        const unsigned inputCount = m_ports->inputPortCount();
        const unsigned outputCount = m_ports->outputPortCount();
        log(QStringLiteral("inPortCount: %1").arg(inputCount));
        log(QStringLiteral("outPortCount: %1").arg(outputCount));
        for (unsigned i = 0; i < inputCount; ++i)
            log(QStringLiteral("inPortNumber: %1 ,inPortName: %2").arg(i).arg(m_ports->inputPortName(i)));
        for (unsigned j = 0; j < outputCount; ++j)
            log(QStringLiteral("outPortNumber: %1 ,outPortName: %2").arg(j).arg(m_ports->outputPortName(j)));

        for (const PortPair &pair : pedalPortPairs()) {
            if (stopRequested())
                break;
            log(QStringLiteral("ZOOM device found"));
            log(QStringLiteral("inPortNumber: %1, outPortNumber: %2").arg(pair.input).arg(pair.output));
            const DeviceManager::DeviceNumber n = identifyDevice(pair);
            if (n != DeviceManager::UnknownDevice && n < DeviceManager::DeviceCount)
                found << FoundPedal{n, pair.names};
        }
    } catch (const MidiPortError &) {
        closePortsQuietly();
    }
    return found;
}

// The device search's look at the port list: every "ZOOM" port pair is identified.
#include "Midi.h"

#include "Logger.h"

void Midi::scanDevices(int *counts)
{
    const QString pedalMark = QStringLiteral("ZOOM");
    try {
        m_ports->lookForPedalPorts();
        const unsigned inputCount = m_ports->inputPortCount();
        const unsigned outputCount = m_ports->outputPortCount();
        log(QStringLiteral("inPortCount: %1").arg(inputCount));
        log(QStringLiteral("outPortCount: %1").arg(outputCount));
        QStringList inputNames, outputNames;
        for (unsigned i = 0; i < inputCount; ++i) {
            inputNames << m_ports->inputPortName(i);
            log(QStringLiteral("inPortNumber: %1 ,inPortName: %2").arg(i).arg(inputNames.last()));
        }
        for (unsigned j = 0; j < outputCount; ++j) {
            outputNames << m_ports->outputPortName(j);
            log(QStringLiteral("outPortNumber: %1 ,outPortName: %2").arg(j).arg(outputNames.last()));
        }

        // The k-th ZOOM input pairs with the first ZOOM output after the previous pair's.
        unsigned nextOutput = 0;
        for (unsigned i = 0; i < inputCount; ++i) {
            if (!inputNames.at(int(i)).contains(pedalMark) || nextOutput >= outputCount)
                continue;
            unsigned g = nextOutput;
            while (g < outputCount && !outputNames.at(int(g)).contains(pedalMark))
                ++g;
            if (g == outputCount)
                continue;
            log(QStringLiteral("ZOOM device found"));
            log(QStringLiteral("inPortNumber: %1, outPortNumber: %2").arg(i).arg(g));
            const DeviceManager::DeviceNumber n = identifyDevice(i, g);
            if (n != DeviceManager::UnknownDevice && n < DeviceManager::DeviceCount)
                ++counts[n];
            nextOutput = g + 1;
        }
    } catch (const MidiPortError &) {
        closePortsQuietly();
    }
}

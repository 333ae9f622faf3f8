#pragma once

#include "PedalCommandGroup.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The pedal's side of the file-system command 0x60: listing, look-up, usage,
// opening, reading and writing in 512-byte chunks, closing and deleting.
// The status request reports the outcome of the last file operation and hands
// out the data chunk prepared by a read request.
class FileSystemCommands : public PedalCommandGroup
{
public:
    std::vector<int> keys() const override;
    QString commandName(const MidiMessage &message) const override;
    std::optional<MidiMessage> handle(const MidiMessage &message, SimulatedPedal &pedal) override;

private:
    enum class OpenMode { None, Read, Write };

    std::optional<MidiMessage> findFirst(const MidiMessage &message, SimulatedPedal &pedal);
    std::optional<MidiMessage> findNext(SimulatedPedal &pedal);
    std::optional<MidiMessage> open(const MidiMessage &message, SimulatedPedal &pedal);
    std::optional<MidiMessage> readChunk(SimulatedPedal &pedal);
    std::optional<MidiMessage> writeChunk(const MidiMessage &message, SimulatedPedal &pedal);
    std::optional<MidiMessage> remove(const MidiMessage &message, SimulatedPedal &pedal);
    std::optional<MidiMessage> close(SimulatedPedal &pedal);
    MidiMessage entry(SimulatedPedal &pedal, const QString &name) const;
    MidiMessage entry(SimulatedPedal &pedal, const QString &name, quint32 byteSize) const;
    MidiMessage status(const SimulatedPedal &pedal, bool success);
    // Counts one moved chunk; the pedal falls silent after the configured number.
    void chunkMoved(SimulatedPedal &pedal);

    QStringList m_listing;
    int m_listingPosition = 0;
    OpenMode m_openMode = OpenMode::None;
    QString m_openName;
    QByteArray m_writeBuffer;
    int m_readPosition = 0;
    std::optional<MidiMessage> m_pendingData;
    bool m_lastSucceeded = true;
    int m_chunksMoved = 0;
};

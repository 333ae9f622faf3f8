#pragma once

#include <QByteArray>
#include <QMutex>

// The simulated pedal's flash memory: erased bytes read FF, programming can
// only clear bits (so a range must be erased before it is written again), and
// the file-system area holds the file system the pedal runs with. Sized to
// hold every area the device catalogue places in it. Safe from any thread.
class PedalFlash
{
public:
    // Deliberate misbehaviour of the flash commands, for the tests.
    struct Faults
    {
        bool silentErase = false;          // no acknowledgement for an erase
        int silentBlock = 0;               // no acknowledgement for the n-th block after this was set (1-based; 0: none)
        bool wrongAcknowledgement = false; // erase and blocks answer with an error status
        int silentBlockRepeats = 1;        // so many block messages from the silentBlock-th on get no acknowledgement
        bool silentBlockProgrammed = false; // an unanswered block is programmed all the same: only the acknowledgement is lost
    };

    // Flash of the model with that catalogue number.
    explicit PedalFlash(int modelNumber);

    int size() const;
    quint32 fsOffset() const { return m_fsOffset; }
    quint32 fsByteSize() const { return m_fsByteSize; }

    // False when the range lies outside the memory.
    bool erase(quint32 address, quint32 count);
    bool program(quint32 address, const QByteArray &data);
    QByteArray read(quint32 address, quint32 count) const;
    QByteArray contents() const;
    void setContents(const QByteArray &contents);

    // The file-system area, and replacing it (erase and program in one).
    QByteArray fsArea() const;
    void setFsArea(const QByteArray &image);

    Faults faults() const;
    void setFaults(const Faults &faults);
    // Counts a block message; true when its acknowledgement is to be dropped.
    bool dropThisBlock();

    int eraseCount() const;
    int blockCount() const;
    void countErase();
    void countBlock();

private:
    bool inRange(quint32 address, quint32 count) const;

    mutable QMutex m_mutex;
    QByteArray m_memory;
    quint32 m_fsOffset = 0;
    quint32 m_fsByteSize = 0;
    Faults m_faults;
    int m_blocksSinceFaults = 0;
    int m_eraseCount = 0;
    int m_blockCount = 0;
};

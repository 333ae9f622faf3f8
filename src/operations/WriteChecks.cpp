/*
 * Computes the memory and file figures and the first check that blocks a write, from inputs that
 * are all set through properties. Each figure is worked out again on every read and takes the
 * pedal's online values in normal mode or the whole selection's in update mode. blocker() runs its
 * checks in a fixed order, and blockerText() words whichever check comes first.
 */
#include "operations/WriteChecks.h"

#include <cmath>

WriteChecks::WriteChecks(QObject *parent) : QObject(parent) {}

int WriteChecks::selectedPages() const
{
    return m_normalMode ? m_checkedPagesOnline : m_checkedPages;
}

int WriteChecks::freePages() const
{
    return m_normalMode ? m_effectPagesOnline : m_effectPages;
}

qreal WriteChecks::memoryFill() const
{
    const int needed = selectedPages();
    const int free = freePages();
    if (free <= 0)
        return needed > 0 ? 100.1 : 0;
    // Example: 37 of 120 pages gives 1000 × 37 / 120 = 308.33, rounded to 308, which is 30.8
    // percent.
    return std::round(1000.0 * needed / free) / 10;
}

bool WriteChecks::memoryExceeded() const
{
    return selectedPages() > freePages();
}

int WriteChecks::fileCount() const
{
    const int count = m_checkedEffects + m_dependencyFiles;
    // Normal mode adds the pedal's files that the library does not manage; update mode adds the
    // files every image carries, plus the drum files only when drums are written.
    if (m_normalMode)
        return count + m_otherFilesOnPedal;
    return count + m_metadataFiles + (m_writeDrums ? m_drumsetFiles : 0);
}

bool WriteChecks::fileLimitExceeded() const
{
    return fileCount() > m_maxFiles;
}

WriteChecks::Blocker WriteChecks::blocker() const
{
    if (!m_connected)
        return NotConnected;
    // An empty selection blocks only update mode; in normal mode unchecking everything can still
    // be a write made of deletions.
    if (!m_normalMode && m_checkedEffects == 0)
        return NothingSelected;
    if (memoryExceeded())
        return MemoryExceeded;
    // After a failed import, zero pending counts prove nothing, so "nothing to write" is not
    // claimed.
    if (m_normalMode && !m_importFailed && m_uploads == 0 && m_deletions == 0 && m_updates == 0
        && !m_listRewriteNeeded)
        return NothingToWrite;
    // Checked last, so a selection that is over memory reports memory first.
    if (fileLimitExceeded())
        return FileLimitExceeded;
    return NoBlocker;
}

QString WriteChecks::blockerText() const
{
    switch (blocker()) {
    case NoBlocker:
        return QString();
    case NotConnected:
        return tr("Device not connected");
    case NothingSelected:
        return tr("No effect selected");
    case MemoryExceeded:
        return memoryExceededText(selectedPages(), freePages());
    case NothingToWrite:
        return tr("The effects on the pedal already match the selection, so there is nothing to write.");
    case FileLimitExceeded:
        return fileLimitText(fileCount(), m_maxFiles);
    }
    return QString();
}

QString WriteChecks::memoryExceededText(int needed, int free)
{
    return tr("Memory size exceeded: the selected effects need %1 pages, but only %2 pages are free for effects.")
        .arg(needed)
        .arg(free);
}

QString WriteChecks::fileLimitText(int count, int limit)
{
    return tr("File limit exceeded: the selection needs %1 files on the pedal, but it holds at most %2.")
        .arg(count)
        .arg(limit);
}

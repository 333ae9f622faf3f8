/*
 * Reads the pedal's file listing and then the bytes of the chosen files, reporting progress
 * throughout. read() runs prepare(), which opens the ports in normal mode and takes the simulator
 * flag and firmware from the identity reply, and then readFiles(). readDone carries the result
 * only when both steps return "ok"; readEnded follows in every case. m_current, m_count and
 * m_currentName are shared with the chunk-progress handler, so each chunk report lands inside the
 * current file's share of the bar.
 */
#include "operations/PedalFilesReader.h"

#include "base/Logger.h"
#include "library/PedalFileName.h"
#include "midi/IdentityReply.h"
#include "midi/MidiTiming.h"
#include "operations/DemoGuard.h"
#include "operations/WritePlan.h"

#include <algorithm>

const QString PedalFilesReader::ok = QStringLiteral("ok");

PedalFilesReader::PedalFilesReader(QObject *parent) : QObject(parent)
{
    qRegisterMetaType<PedalFilesReader::Read>("PedalFilesReader::Read");
    m_midi.setParent(this);
    // Every chunk of a long file is progress (it keeps the operation's time-out away).
    connect(&m_midi, &Midi::readFileProgress, this, [this](const QString &, const QString &, float done) {
        // m_count is zero outside the reading loop, so chunk reports from the listing or after the
        // loop show nothing. For file 2 of 4, half read, the value is (1 + 0.5) / 4 = 0.375. The
        // 0.99 cap leaves 1 to the final "Reading completed".
        if (m_count > 0)
            emit readProgress(tr("Reading %1 (%2 of %3)").arg(m_currentName).arg(m_current).arg(m_count),
                              std::min((float(m_current - 1) + done) / float(m_count), 0.99f));
    });
    connect(&m_midi, &Midi::fileListProgress, this, [this](int filesListed) {
        emit readProgress(tr("Listing files: %1").arg(filesListed), 0);
    });
}

bool PedalFilesReader::isToCompare(const QString &name, qint64 size, const QHash<QString, qint64> &compareWith)
{
    const QString key = WriteSelectionCheck::pedalKey(name);
    // The effect list is read whatever its size. Any other file is read only when its key is in
    // compareWith with the same size, since a file of a different size differs anyway.
    if (key == WriteSelectionCheck::pedalKey(QString::fromLatin1(PedalFileName::effectListZt2)))
        return true;
    const auto found = compareWith.constFind(key);
    return found != compareWith.constEnd() && *found == size;
}

void PedalFilesReader::read()
{
    Read read;
    QString result = prepare(read);
    if (result == ok)
        result = readFiles(read);
    if (result == ok)
        emit readDone(read);
    else
        Logger::instance()->log(QStringLiteral("Error: ") + result);
    emit readEnded(result);
}

QString PedalFilesReader::prepare(Read &read)
{
    emit readProgress(tr("Preparation"), 0);
    m_midi.setContext(m_input.midi);
    MidiMessage identity;
    const QString opened = m_midi.openPortsInNormalMode(&identity);
    // The identity reply of the port check: which pedal this is and its firmware.
    read.fromSimulator = DemoGuard::isSimulator(identity);
    read.firmware = IdentityReply::firmwareVersion(identity);
    return opened;
}

QString PedalFilesReader::readFiles(Read &read)
{
    const QVariantMap listing = m_midi.getFileList();
    const QString listed = listing.value(QStringLiteral("result")).toString();
    if (listed != ok)
        return listed;
    const QStringList names = listing.value(QStringLiteral("fileList")).toStringList();
    const QVariantList sizes = listing.value(QStringLiteral("byteSizeList")).toList();
    // Unequal lengths would pair names with the wrong sizes, so the whole read is refused.
    if (names.size() != sizes.size())
        return tr("The pedal's list of files could not be read whole; nothing was saved. Try again.");
    QStringList toRead;
    for (int i = 0; i < names.size(); ++i) {
        const qint64 size = sizes.at(i).toLongLong();
        // Every listed file's size is kept, even for files not read, so a later sync can see files
        // that must be deleted.
        read.pedal.sizes.insert(names.at(i), size);
        if (m_input.everyFile || isToCompare(names.at(i), size, m_input.compareWith))
            toRead << names.at(i);
    }
    read.names = names;

    m_count = toRead.size();
    // The count starts at 1 because the messages show it. It is a member so the chunk handler can
    // read it while readFile blocks.
    for (m_current = 1; m_current <= m_count; ++m_current) {
        m_currentName = toRead.at(m_current - 1);
        emit readProgress(tr("Reading %1 (%2 of %3)").arg(m_currentName).arg(m_current).arg(m_count),
                          float(m_current - 1) / float(m_count));
        QByteArray bytes;
        const QString result = m_midi.readFile(m_currentName, bytes);
        if (result != ok)
            return tr("Reading %1 from the pedal failed (%2).").arg(m_currentName, result);
        read.pedal.bytes.insert(m_currentName, bytes);
    }
    // Setting this to zero stops late chunk reports from showing a file count.
    m_count = 0;
    emit readProgress(tr("Reading completed"), 1);
    return ok;
}

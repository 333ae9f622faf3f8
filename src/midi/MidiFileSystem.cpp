// The pedal's file-system commands (ZOOM command 0x60): listing, look-up,
// usage, reading, writing, deleting and closing files.
#include "Midi.h"

#include "BaseFile.h"
#include "MidiTiming.h"

#include <QStringList>
#include <QVariantList>

namespace {

constexpr unsigned char fileCommand = 0x60;
constexpr int chunkBytes = 512;
// Names on the pedal are at most 8 + "." + 3 characters.
constexpr int nameFieldBytes = 12;
// Entry reply: the name field and the file size.
constexpr std::size_t entryNameOffset = 15;
constexpr std::size_t entrySizeOffset = 30;
// Data reply: 11 header bytes, the packed chunk, a five-byte checksum and F7.
constexpr std::size_t dataHeaderBytes = 11;
constexpr std::size_t dataTrailerBytes = 6;

const std::initializer_list<unsigned char> statusRequest = {0xF0, 0x52, 0x00, 0x00, 0x60, 0x05, 0x00, 0xF7};
const std::initializer_list<unsigned char> statusOk = {0xF0, 0x52, 0x00, 0x00, 0x60, 0x03, 0x00,
                                                       0x00, 0x00, 0x00, 0x00, 0xF7};
const std::initializer_list<unsigned char> notFound = {0xF0, 0x52, 0x00, 0x00, 0x60, 0x03, 0x7A,
                                                       0x7F, 0x7F, 0x7F, 0x0F, 0xF7};
const std::initializer_list<unsigned char> readRequest = {0xF0, 0x52, 0x00, 0x00, 0x60, 0x22, 0x14, 0x2F, 0x60,
                                                          0x00, 0x0C, 0x00, 0x04, 0x00, 0x00, 0x00, 0xF7};
const std::initializer_list<unsigned char> endOfFile = {0xF0, 0x52, 0x00, 0x00, 0x60, 0x04, 0x22, 0x01, 0x00,
                                                        0x00, 0x00, 0x7F, 0x7F, 0x7F, 0x7F, 0x0F, 0xF7};
const std::initializer_list<unsigned char> findNext = {0xF0, 0x52, 0x00, 0x00, 0x60, 0x26, 0x00, 0x00, 0x2A, 0x00, 0xF7};
const std::initializer_list<unsigned char> usageRequest = {0xF0, 0x52, 0x00, 0x00, 0x60, 0x29, 0xF7};
const std::initializer_list<unsigned char> writePreamble = {0xF0, 0x52, 0x00, 0x00, 0x60, 0x27, 0xF7};
const std::initializer_list<unsigned char> closeStep1 = {0xF0, 0x52, 0x00, 0x00, 0x60, 0x21, 0x40,
                                                         0x00, 0x00, 0x00, 0x00, 0x00, 0xF7};
const std::initializer_list<unsigned char> closeStep2 = {0xF0, 0x52, 0x00, 0x00, 0x60, 0x09, 0x00, 0xF7};

QByteArray latin1Name(const QString &name)
{
    MidiMessage bytes;
    MidiEncoding::appendName(bytes, name);
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), int(bytes.size()));
}

bool isEntryReply(const MidiMessage &reply)
{
    return reply.size() > 5 && reply[5] == 0x04;
}

// The entry's name: its 12-byte field up to the first 00. The byte after the
// field is an attribute byte, so a 12-character name has no terminator of its own.
QString entryName(const MidiMessage &reply)
{
    QString name;
    for (std::size_t i = entryNameOffset; i < reply.size() && i < entryNameOffset + nameFieldBytes && reply[i] != 0; ++i)
        name.append(QChar(reply[i]));
    return name;
}

quint32 entrySize(const MidiMessage &reply)
{
    return MidiEncoding::decode32(reply, entrySizeOffset);
}

quint32 chunkCount(quint32 byteSize)
{
    return (byteSize + chunkBytes - 1) / chunkBytes;
}

}

void Midi::setFileMessage(std::initializer_list<unsigned char> head, const QByteArray &name)
{
    setZoomMessage({0xF0, 0x52, 0x00, 0x00, fileCommand});
    m_outMessage.insert(m_outMessage.end(), head);
    m_outMessage.insert(m_outMessage.end(), name.begin(), name.end());
    m_outMessage.push_back(0x00);
    m_outMessage.push_back(0xF7);
}

bool Midi::exchange(int firstPauseMs)
{
    sendMessage();
    return waitForReplyAfter(firstPauseMs);
}

bool Midi::inMessageIsStatusOk() const
{
    return inMessageIs(statusOk);
}

void Midi::logTranscript(QString &transcript, bool outgoing) const
{
    if (outgoing)
        transcript += QStringLiteral("\nMidi out --> ") + MidiEncoding::hexSpaced(m_outMessage);
    else
        transcript += QStringLiteral("\nMidi in   --> ") + MidiEncoding::hexSpaced(m_inMessage);
}

QVariantMap Midi::getFileList()
{
    QVariantMap map{{QStringLiteral("result"), ok},
                    {QStringLiteral("message"), QStringLiteral("\nGet File List:")},
                    {QStringLiteral("fileList"), QStringList()},
                    {QStringLiteral("byteSizeList"), QVariantList()},
                    {QStringLiteral("pageSizeList"), QVariantList()}};
    QString transcript = map.value(QStringLiteral("message")).toString();
    QStringList names;
    QVariantList byteSizes;
    QVariantList pageSizes;

    setFileMessage({0x25, 0x00, 0x00}, QByteArrayLiteral("*"));
    logTranscript(transcript, true);
    MidiTiming::sleep(50);
    bool answered = exchange();
    while (answered && isEntryReply(m_inMessage)) {
        logTranscript(transcript, false);
        const quint32 size = entrySize(m_inMessage);
        names.append(entryName(m_inMessage));
        byteSizes.append(size);
        pageSizes.append(BaseFile::pageCountOf(size));
        emit fileListProgress(names.size());
        setZoomMessage(findNext);
        logTranscript(transcript, true);
        answered = exchange();
    }
    map.insert(QStringLiteral("message"), transcript);
    if (!answered) {
        map.insert(QStringLiteral("result"), tr("No answer Get File List"));
        return map;
    }
    map.insert(QStringLiteral("fileList"), names);
    map.insert(QStringLiteral("byteSizeList"), byteSizes);
    map.insert(QStringLiteral("pageSizeList"), pageSizes);
    return map;
}

QVariantMap Midi::getFileInfo(const QString &fileName)
{
    QVariantMap map{{QStringLiteral("result"), ok},
                    {QStringLiteral("message"), QStringLiteral("\nGet File Info:")},
                    {QStringLiteral("fileExist"), false},
                    {QStringLiteral("byteSize"), -1},
                    {QStringLiteral("pageSize"), -1}};
    QString transcript = map.value(QStringLiteral("message")).toString();
    setFileMessage({0x25, 0x00, 0x00}, latin1Name(fileName));
    logTranscript(transcript, true);
    MidiTiming::sleep(10);
    if (!exchange()) {
        map.insert(QStringLiteral("message"), transcript);
        map.insert(QStringLiteral("result"), tr("No answer Get File List"));
        return map;
    }
    logTranscript(transcript, false);
    map.insert(QStringLiteral("message"), transcript);
    if (isEntryReply(m_inMessage)) {
        const quint32 size = entrySize(m_inMessage);
        map.insert(QStringLiteral("fileExist"), true);
        map.insert(QStringLiteral("byteSize"), size);
        map.insert(QStringLiteral("pageSize"), BaseFile::pageCountOf(size));
    }
    return map;
}

QString Midi::fileInfo(const QString &fileName, quint32 &byteSize, quint32 &pageSize)
{
    byteSize = 0;
    pageSize = 0;
    setFileMessage({0x25, 0x00, 0x00}, latin1Name(fileName));
    if (!exchange())
        return tr("No answer from device - Get File List");
    if (!isEntryReply(m_inMessage))
        return tr("File %1 not found").arg(fileName);
    byteSize = entrySize(m_inMessage);
    pageSize = BaseFile::pageCountOf(byteSize);
    return ok;
}

QVariantMap Midi::getFsUsage()
{
    QVariantMap map{{QStringLiteral("result"), ok},
                    {QStringLiteral("message"), QStringLiteral("\nGet FS Size:")},
                    {QStringLiteral("fsPageSize"), -1},
                    {QStringLiteral("freePageSize"), -1}};
    QString transcript = map.value(QStringLiteral("message")).toString();
    setZoomMessage(usageRequest);
    logTranscript(transcript, true);
    MidiTiming::sleep(50);
    if (!exchange()) {
        map.insert(QStringLiteral("message"), transcript);
        map.insert(QStringLiteral("result"), tr("No answer getFsUsage()"));
        return map;
    }
    logTranscript(transcript, false);
    const quint32 total = MidiEncoding::decode32(m_inMessage, 11);
    const quint32 free = MidiEncoding::decode32(m_inMessage, 16);
    map.insert(QStringLiteral("fsPageSize"), total / BaseFile::pageDataBytes);
    map.insert(QStringLiteral("freePageSize"), free / BaseFile::pageDataBytes);
    const QString remainderText = QStringLiteral("\nAttention, not a multiple of the page size, the remainder - ");
    for (const quint32 bytes : {total, free}) {
        if (bytes % BaseFile::pageDataBytes != 0)
            transcript += remainderText + QString::number(bytes % BaseFile::pageDataBytes);
    }
    map.insert(QStringLiteral("message"), transcript);
    return map;
}

QString Midi::readFile(const QString &fileName, QByteArray &data)
{
    quint32 byteSize = 0;
    quint32 pageSize = 0;
    const QString info = fileInfo(fileName, byteSize, pageSize);
    if (info != ok)
        return info;

    const QString noAnswer = tr("The response time from the device has expired");
    setFileMessage({0x20, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, latin1Name(fileName));
    if (!exchange())
        return noAnswer;
    if (inMessageIs(notFound))
        return tr("File %1 not found").arg(fileName);

    emit readFileProgress(fileName, tr("Reading file"), 0);
    const int start = data.size();
    const quint32 chunks = chunkCount(byteSize);
    for (quint32 k = 0; k < chunks; ++k) {
        setZoomMessage(statusRequest);
        if (!exchange())
            return noAnswer;
        if (!inMessageIsStatusOk())
            return tr("Error reading file %1").arg(fileName);

        setZoomMessage(readRequest);
        if (!exchange())
            return noAnswer;

        setZoomMessage(statusRequest);
        if (!exchange())
            return noAnswer;
        if (inMessageIs(endOfFile))
            break;
        // A reply too short for its header, checksum and end byte holds no chunk.
        if (m_inMessage.size() < dataHeaderBytes + dataTrailerBytes)
            return tr("Error reading file %1").arg(fileName);
        const std::size_t checksumAt = m_inMessage.size() - dataTrailerBytes;
        const QByteArray chunk = MidiEncoding::unpack7(m_inMessage.data() + dataHeaderBytes, checksumAt - dataHeaderBytes);
        if (MidiEncoding::checksum32(chunk) != MidiEncoding::decode32(m_inMessage, checksumAt))
            return tr("Checksum error");
        data.append(chunk);
        emit readFileProgress(fileName, tr("Reading file"), float(data.size() - start) / float(byteSize));
    }
    closeFile();
    return ok;
}

QString Midi::openRefusedText(const QString &fileName)
{
    return tr("Error writing file %1, bad file name or file exist").arg(fileName);
}

QString Midi::writeFile(const QString &fileName, const QByteArray &data)
{
    const QString noAnswer = tr("The response time from the device has expired");
    setZoomMessage(writePreamble);
    if (!exchange())
        return noAnswer;

    setFileMessage({0x20, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
                   latin1Name(fileName).left(nameFieldBytes));
    if (!exchange()) {
        closeFile();
        return tr("Write file, set file name. The response time from the device has expired");
    }
    if (!isEntryReply(m_inMessage)) {
        closeFile();
        return openRefusedText(fileName);
    }

    // A failed chunk closes and deletes the file, so no partly written file stays behind.
    auto cleanUp = [&](const QString &error) {
        closeFile();
        MidiTiming::sleep(50);
        deleteFile(fileName.left(nameFieldBytes));
        return error;
    };

    emit writeFileProgress(fileName, tr("Write file"), 0);
    const quint32 size = quint32(data.size());
    quint32 written = 0;
    for (quint32 k = 0, chunks = chunkCount(size); k < chunks; ++k) {
        setZoomMessage(statusRequest);
        if (!exchange())
            return cleanUp(noAnswer);
        if (!inMessageIsStatusOk())
            return cleanUp(tr("Error writing file %1").arg(fileName));

        const QByteArray chunk = data.mid(int(k) * chunkBytes, chunkBytes);
        setZoomMessage({0xF0, 0x52, 0x00, 0x00, fileCommand, 0x23, 0x40, 0x00, 0x00, 0x00, 0x00});
        MidiEncoding::encode32(m_outMessage, quint32(chunk.size()));
        MidiEncoding::pack7(m_outMessage, reinterpret_cast<const unsigned char *>(chunk.constData()),
                            std::size_t(chunk.size()));
        MidiEncoding::encode32(m_outMessage, MidiEncoding::checksum32(chunk));
        m_outMessage.push_back(0x00);
        m_outMessage.push_back(0xF7);
        if (!exchange())
            return cleanUp(noAnswer);
        if (!isEntryReply(m_inMessage))
            return cleanUp(tr("Writing error, bad packet"));
        written += quint32(chunk.size());
        emit writeFileProgress(fileName, tr("Write file"), float(written) / float(size));
    }
    closeFile();
    return ok;
}

QString Midi::deleteFile(const QString &fileName)
{
    setFileMessage({0x24}, latin1Name(fileName));
    if (!exchange())
        return tr("Delete file, no answer from device");
    if (inMessageIsStatusOk())
        return ok;
    return tr("Error deleting file %1").arg(fileName);
}

QString Midi::closeFile()
{
    setZoomMessage(closeStep1);
    if (!exchange())
        return tr("No answer from device - close File 1");
    setZoomMessage(closeStep2);
    if (!exchange())
        return tr("No answer from device - close File 2");
    return ok;
}

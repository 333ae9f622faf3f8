// The pedal's file-system commands (ZOOM command 0x60): listing, look-up,
// usage, reading, writing, deleting and closing files.
//
// Every reply is checked against the shape of the request it answers
// (PedalReplies); a reply of the wrong shape fails the command and names the
// request in the debug log. Every transfer is bounded by what the pedal
// announced: a read stops at the file's listed size and fails when fewer bytes
// arrive or more are offered; a listing stops at maxListedFiles. A file opened
// on the pedal is closed on every path out, time-outs included, so the pedal is
// never left with an open file. A late reply to an earlier request is discarded
// before a command starts, so it is never taken for the answer to another.
// Exchanges that may be repeated without effect on the pedal are tried once
// more after a time-out; a read whose chunk reply is lost starts over from the
// beginning, a listing likewise, so no data is skipped or taken twice.
#include "midi/Midi.h"

#include "library/BaseFile.h"
#include "midi/MidiTiming.h"
#include "library/PedalFileName.h"
#include "midi/PedalReplies.h"

#include <QStringList>
#include <QVariantList>

namespace {

// The command byte placed after the model byte in every request that setFileMessage builds.
constexpr unsigned char fileCommand = 0x60;
// Taken from PedalReplies so that the chunk count of a read and the slicing of a write use the
// same chunk length as the reply parser.
constexpr int chunkBytes = PedalReplies::chunkBytes;

// Each request template keeps zero in byte 3; setZoomMessage writes the model byte there before
// sending, so these lists are never sent as they stand.
const std::initializer_list<unsigned char> statusRequest = {0xF0, 0x52, 0x00, 0x00, 0x60, 0x05, 0x00, 0xF7};
const std::initializer_list<unsigned char> readRequest = {0xF0, 0x52, 0x00, 0x00, 0x60, 0x22, 0x14, 0x2F, 0x60,
                                                          0x00, 0x0C, 0x00, 0x04, 0x00, 0x00, 0x00, 0xF7};
const std::initializer_list<unsigned char> findNext = {0xF0, 0x52, 0x00, 0x00, 0x60, 0x26, 0x00, 0x00, 0x2A, 0x00, 0xF7};
const std::initializer_list<unsigned char> usageRequest = {0xF0, 0x52, 0x00, 0x00, 0x60, 0x29, 0xF7};
const std::initializer_list<unsigned char> writePreamble = {0xF0, 0x52, 0x00, 0x00, 0x60, 0x27, 0xF7};
const std::initializer_list<unsigned char> closeStep1 = {0xF0, 0x52, 0x00, 0x00, 0x60, 0x21, 0x40,
                                                         0x00, 0x00, 0x00, 0x00, 0x00, 0xF7};
const std::initializer_list<unsigned char> closeStep2 = {0xF0, 0x52, 0x00, 0x00, 0x60, 0x09, 0x00, 0xF7};
// Heads for setFileMessage, which puts the five-byte start before them and the name, a zero byte
// and F7 after them.
const std::initializer_list<unsigned char> findHead = {0x25, 0x00, 0x00};
const std::initializer_list<unsigned char> openReadHead = {0x20, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
const std::initializer_list<unsigned char> openWriteHead = {0x20, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

// A name that passed PedalFileName::check: 7-bit characters only.
QByteArray wireName(const QString &name)
{
    // Because the name has already passed PedalFileName::check, each character becomes exactly one
    // byte here; unchecked names must not reach this.
    return name.toLatin1();
}

quint32 chunkCount(quint32 byteSize)
{
    // Rounds up, so a partial last chunk counts as a whole one: with chunkBytes N, sizes 0, N and
    // N+1 give 0, 1 and 2 chunks.
    return (byteSize + chunkBytes - 1) / chunkBytes;
}

}

// Builds F0 52 00 <model> 60, then the head bytes, then the name bytes, then 00 F7, replacing the
// whole outgoing message.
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
    // The send result is not checked; only whether a reply arrives within the waiting rule decides
    // the outcome.
    sendMessage();
    return waitForReplyAfter(firstPauseMs);
}

bool Midi::exchangeAgainAfterTimeout(const QString &request, int firstPauseMs)
{
    // A first answer returns at once, so the request goes out only once in the normal case.
    if (exchange(firstPauseMs))
        return true;
    log(QStringLiteral("No answer to %1; asking once more").arg(request));
    // Replies already queued from the first try are dropped before the resend, so a queued late
    // answer is not read as the answer to the second try.
    discardPendingReplies();
    return exchange(firstPauseMs);
}

void Midi::logBadReply(const QString &request, const QString &problem) const
{
    // Besides the log line, the reply-wait state counts the malformed reply; this is why
    // m_replyWait is mutable and the method can stay const.
    log(QStringLiteral("Protocol error: the reply to %1 does not fit: %2").arg(request, problem));
    m_replyWait.badReply();
}

void Midi::logTranscript(QString &transcript, bool outgoing) const
{
    // Appends the hex form of the outgoing or the last incoming message on a new line, so the
    // transcript interleaves requests and replies in the order they were logged.
    if (outgoing)
        transcript += QStringLiteral("\nMidi out --> ") + MidiEncoding::hexSpaced(m_outMessage);
    else
        transcript += QStringLiteral("\nMidi in   --> ") + MidiEncoding::hexSpaced(m_inMessage);
}

Midi::ListOutcome Midi::listOnce(QString &transcript, QStringList &names, QVariantList &byteSizes)
{
    // Cleared first, so a second listing after a lost reply starts empty rather than appending to
    // the entries of the first.
    names.clear();
    byteSizes.clear();
    discardPendingReplies();
    setFileMessage(findHead, QByteArrayLiteral("*"));
    logTranscript(transcript, true);
    // Waits 50 ms after building the request and before sending it.
    MidiTiming::sleep(50);
    if (!exchange())
        return ListOutcome::NoAnswer;
    QString request = QStringLiteral("find first (*)");
    for (;;) {
        // Each reply is parsed against the device id; a parsed reply with no entry marks the end
        // of the listing.
        const PedalReplies::Parsed<std::optional<PedalReplies::Entry>> found =
            PedalReplies::lookup(m_inMessage, currentDeviceId());
        if (!found.isOk()) {
            logBadReply(request, found.error);
            return ListOutcome::BadReply;
        }
        if (!found.value)
            return ListOutcome::Complete; // the ending reply is not part of the transcript
        logTranscript(transcript, false);
        // Checked after the entry is logged but before it is stored, so at most maxListedFiles
        // names are kept and the next entry abandons the listing.
        if (names.size() >= maxListedFiles) {
            log(QStringLiteral("The pedal lists more than %1 files; the listing is abandoned").arg(maxListedFiles));
            return ListOutcome::TooLong;
        }
        names.append(found.value->name);
        byteSizes.append(found.value->byteSize);
        emit fileListProgress(names.size());
        setZoomMessage(findNext);
        logTranscript(transcript, true);
        request = QStringLiteral("find next");
        // A lost find-next reply ends this listing; getFileList then lists again from find first
        // instead of asking for the next entry.
        if (!exchange())
            return ListOutcome::NoAnswer;
    }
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

    // Only NoAnswer leads to a second listing; a malformed or overlong listing is reported at
    // once.
    ListOutcome outcome = listOnce(transcript, names, byteSizes);
    if (outcome == ListOutcome::NoAnswer) {
        // A lost reply moved the pedal's listing on or not: only a fresh listing is sure.
        log(QStringLiteral("No answer while listing the files; listing once more"));
        discardPendingReplies();
        transcript += QStringLiteral("\nNo answer; listing once more:");
        outcome = listOnce(transcript, names, byteSizes);
    }
    // The transcript is stored for every outcome, so failed listings still show the exchanges that
    // were made.
    map.insert(QStringLiteral("message"), transcript);
    switch (outcome) {
    // On any failure the three lists stay empty as set in the initial map, and any partial listing
    // is dropped.
    case ListOutcome::NoAnswer:
        map.insert(QStringLiteral("result"), tr("No answer from device - Get File List"));
        return map;
    case ListOutcome::BadReply:
        map.insert(QStringLiteral("result"), tr("The device answered the file list request with a malformed reply"));
        return map;
    case ListOutcome::TooLong:
        map.insert(QStringLiteral("result"),
                   tr("The device listed more than %1 files, more than any pedal holds; the list was not used")
                       .arg(maxListedFiles));
        return map;
    case ListOutcome::Complete:
        break;
    }
    QVariantList pageSizes;
    for (const QVariant &size : byteSizes)
        pageSizes.append(BaseFile::pageCountOf(size.toUInt()));
    map.insert(QStringLiteral("fileList"), names);
    map.insert(QStringLiteral("byteSizeList"), byteSizes);
    map.insert(QStringLiteral("pageSizeList"), pageSizes);
    return map;
}

Midi::LookUp Midi::lookUp(const QString &fileName)
{
    LookUp result;
    // A name that fails the check is never sent; the error text is returned with no time-out and
    // no entry set.
    result.error = PedalFileName::check(fileName);
    if (!result.error.isEmpty())
        return result;
    discardPendingReplies();
    setFileMessage(findHead, wireName(fileName));
    // Lookup can be repeated safely, so one resend follows a time-out before timedOut is reported.
    if (!exchangeAgainAfterTimeout(QStringLiteral("find first (%1)").arg(fileName))) {
        result.timedOut = true;
        return result;
    }
    const PedalReplies::Parsed<std::optional<PedalReplies::Entry>> found =
        PedalReplies::lookup(m_inMessage, currentDeviceId());
    if (!found.isOk()) {
        logBadReply(QStringLiteral("find first (%1)").arg(fileName), found.error);
        result.error = tr("The device answered the look-up of file %1 with a malformed reply").arg(fileName);
        return result;
    }
    // A found entry whose name differs, ignoring case, is treated as a malformed reply; an absent
    // entry is a valid "not found" result.
    if (found.value && found.value->name.compare(fileName, Qt::CaseInsensitive) != 0) {
        logBadReply(QStringLiteral("find first (%1)").arg(fileName),
                    QStringLiteral("it names another file, ") + found.value->name);
        result.error = tr("The device answered the look-up of file %1 with a malformed reply").arg(fileName);
        return result;
    }
    result.entry = found.value;
    return result;
}

QVariantMap Midi::getFileInfo(const QString &fileName)
{
    QVariantMap map{{QStringLiteral("result"), ok},
                    {QStringLiteral("message"), QStringLiteral("\nGet File Info:")},
                    {QStringLiteral("fileExist"), false},
                    {QStringLiteral("byteSize"), -1},
                    {QStringLiteral("pageSize"), -1}};
    QString transcript = map.value(QStringLiteral("message")).toString();
    const QString nameError = PedalFileName::check(fileName);
    if (!nameError.isEmpty()) {
        map.insert(QStringLiteral("result"), nameError);
        return map;
    }
    // This message is built only so that the transcript records the request; lookUp builds the
    // same message again and sends it.
    setFileMessage(findHead, wireName(fileName));
    logTranscript(transcript, true);
    // Waits 10 ms between logging the request and the lookup that sends it.
    MidiTiming::sleep(10);
    const LookUp found = lookUp(fileName);
    if (found.timedOut) {
        map.insert(QStringLiteral("message"), transcript);
        map.insert(QStringLiteral("result"), tr("No answer from device - Get File List"));
        return map;
    }
    // Logs whatever reply lookUp left in m_inMessage, including a malformed one, before the error
    // check.
    logTranscript(transcript, false);
    map.insert(QStringLiteral("message"), transcript);
    if (!found.error.isEmpty()) {
        map.insert(QStringLiteral("result"), found.error);
        return map;
    }
    // Without an entry the map keeps fileExist false and the sizes at -1, while result stays ok.
    if (found.entry) {
        map.insert(QStringLiteral("fileExist"), true);
        map.insert(QStringLiteral("byteSize"), found.entry->byteSize);
        map.insert(QStringLiteral("pageSize"), BaseFile::pageCountOf(found.entry->byteSize));
    }
    return map;
}

QString Midi::fileInfo(const QString &fileName, quint32 &byteSize, quint32 &pageSize)
{
    // Zeroed first, so callers see 0 for both sizes on every failure.
    byteSize = 0;
    pageSize = 0;
    const LookUp found = lookUp(fileName);
    if (found.timedOut)
        return tr("No answer from device - Get File List");
    if (!found.error.isEmpty())
        return found.error;
    // An absent file is an error here, unlike in getFileInfo, which reports it through fileExist.
    if (!found.entry)
        return tr("File %1 not found").arg(fileName);
    byteSize = found.entry->byteSize;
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
    // Discarded before the request so a reply left from an earlier command is not parsed as the
    // usage.
    discardPendingReplies();
    setZoomMessage(usageRequest);
    logTranscript(transcript, true);
    MidiTiming::sleep(50);
    if (!exchangeAgainAfterTimeout(QStringLiteral("the usage request"))) {
        map.insert(QStringLiteral("message"), transcript);
        map.insert(QStringLiteral("result"), tr("No answer from device - Get FS usage"));
        return map;
    }
    logTranscript(transcript, false);
    const PedalReplies::Parsed<PedalReplies::Usage> usage = PedalReplies::usage(m_inMessage, currentDeviceId());
    if (!usage.isOk()) {
        logBadReply(QStringLiteral("the usage request"), usage.error);
        map.insert(QStringLiteral("message"), transcript);
        map.insert(QStringLiteral("result"), tr("The device answered the usage request with a malformed reply"));
        return map;
    }
    const quint32 total = usage.value.totalBytes;
    const quint32 free = usage.value.freeBytes;
    // Integer division: a total of 3 pages plus 5 bytes gives fsPageSize 3, and the 5 leftover
    // bytes are noted in the transcript below.
    map.insert(QStringLiteral("fsPageSize"), total / BaseFile::pageDataBytes);
    map.insert(QStringLiteral("freePageSize"), free / BaseFile::pageDataBytes);
    const QString remainderText = QStringLiteral("\nAttention, not a multiple of the page size, the remainder - ");
    // Adds a note for each of the two values that is not a whole number of pages, so up to two
    // notes appear.
    for (const quint32 bytes : {total, free}) {
        if (bytes % BaseFile::pageDataBytes != 0)
            transcript += remainderText + QString::number(bytes % BaseFile::pageDataBytes);
    }
    map.insert(QStringLiteral("message"), transcript);
    return map;
}

QString Midi::readFile(const QString &fileName, QByteArray &data, EmptyFile empty)
{
    QByteArray whole;
    bool timedOut = false;
    // The file is gathered into a local buffer so that a failed or repeated read never leaves
    // partial data in the caller's buffer.
    QString result = readFileOnce(fileName, whole, empty, timedOut);
    if (timedOut) {
        // The pedal may have moved on past a lost chunk: read the whole file again.
        log(QStringLiteral("Reading %1 timed out; reading it once more from the start").arg(fileName));
        discardPendingReplies();
        whole.clear();
        const QString again = readFileOnce(fileName, whole, empty, timedOut);
        // The second result replaces the first when it succeeded or failed for a reason other than
        // a time-out; if it also timed out, the first error text is kept.
        if (again == ok || !timedOut)
            result = again;
    }
    if (result == ok)
        data.append(whole);
    return result;
}

QString Midi::readFileOnce(const QString &fileName, QByteArray &data, EmptyFile empty, bool &timedOut)
{
    timedOut = false;
    quint32 byteSize = 0;
    const LookUp found = lookUp(fileName);
    // Checked before timedOut, so a bad name or a malformed lookup reply never counts as a
    // time-out and never causes a second read.
    if (!found.error.isEmpty())
        return found.error;
    if (found.timedOut) {
        timedOut = true;
        return tr("No answer from device - Get File List");
    }
    if (!found.entry)
        return tr("File %1 not found").arg(fileName);
    byteSize = found.entry->byteSize;
    // With EmptyFile allowed, a zero size gives zero chunks: the file is opened and closed and ok
    // is returned with no data.
    if (byteSize == 0 && empty == EmptyFile::Refused)
        return tr("File %1 on the device is empty").arg(fileName);

    const QString noAnswer = tr("The response time from the device has expired");
    // Once the open request is out, the file may be open on the pedal: every way out closes it.
    auto fail = [&](const QString &error) {
        // closeFile's own result is ignored; the error that caused the failure is what the caller
        // gets.
        closeFile();
        return error;
    };
    // Only this path sets timedOut, which readFile uses to decide on reading again from the start.
    auto lost = [&]() {
        timedOut = true;
        return fail(noAnswer);
    };
    auto badReply = [&](const QString &request, const QString &problem) {
        logBadReply(QStringLiteral("%1 of file %2").arg(request, fileName), problem);
        return fail(tr("Error reading file %1").arg(fileName));
    };

    setFileMessage(openReadHead, wireName(fileName));
    // The open request is not repeated after a time-out, but lost() still closes, since the pedal
    // may have opened the file.
    if (!exchange())
        return lost();
    const PedalReplies::Parsed<bool> opened = PedalReplies::acknowledgement(m_inMessage, currentDeviceId());
    if (!opened.isOk())
        return badReply(QStringLiteral("open for reading"), opened.error);
    if (!opened.value)
        return fail(tr("File %1 not found").arg(fileName));

    emit readFileProgress(fileName, tr("Reading file"), 0);
    // Never more chunks than the size announced needs; every one must bring data.
    for (quint32 k = 0, chunks = chunkCount(byteSize); k < chunks; ++k) {
        setZoomMessage(statusRequest);
        // Only the status request is repeated after a time-out; the read request below is sent
        // once.
        if (!exchangeAgainAfterTimeout(QStringLiteral("the status request before a read")))
            return lost();
        const PedalReplies::Parsed<bool> ready = PedalReplies::status(m_inMessage, currentDeviceId());
        if (!ready.isOk())
            return badReply(QStringLiteral("the status request"), ready.error);
        if (!ready.value)
            return fail(tr("Error reading file %1").arg(fileName));

        setZoomMessage(readRequest);
        // The read request's own reply is not examined; the chunk is parsed from the reply to the
        // status request sent next.
        if (!exchange())
            return lost();

        setZoomMessage(statusRequest);
        if (!exchange())
            return lost();
        const PedalReplies::Parsed<PedalReplies::DataChunk> chunk = PedalReplies::data(m_inMessage, currentDeviceId());
        if (!chunk.isOk())
            return badReply(QStringLiteral("the read request"), chunk.error);
        // An end-of-file mark before the announced size is reached fails the read with the counts
        // read so far.
        if (chunk.value.endOfFile) {
            log(QStringLiteral("File %1 ended after %2 of the %3 bytes announced").arg(fileName).arg(data.size()).arg(byteSize));
            return fail(tr("File %1 was read incompletely: %2 of %3 bytes").arg(fileName).arg(data.size()).arg(byteSize));
        }
        if (!chunk.value.checksumMatches)
            return fail(tr("Checksum error"));
        // Summed in 64 bits so the comparison cannot wrap; a chunk that would take the total past
        // byteSize fails before any of it is appended.
        if (quint64(data.size()) + quint64(chunk.value.bytes.size()) > byteSize) {
            log(QStringLiteral("File %1 brought more than the %2 bytes announced").arg(fileName).arg(byteSize));
            return fail(tr("File %1 brought more data than the device announced").arg(fileName));
        }
        data.append(chunk.value.bytes);
        // byteSize is above zero inside the loop, since zero gives no chunks, so this fraction
        // never divides by zero.
        emit readFileProgress(fileName, tr("Reading file"), float(data.size()) / float(byteSize));
    }
    // Catches chunks that were all valid but shorter in total than announced.
    if (quint32(data.size()) != byteSize) {
        log(QStringLiteral("File %1 brought %2 of the %3 bytes announced").arg(fileName).arg(data.size()).arg(byteSize));
        return fail(tr("File %1 was read incompletely: %2 of %3 bytes").arg(fileName).arg(data.size()).arg(byteSize));
    }
    closeFile();
    return ok;
}

QString Midi::openRefusedText(const QString &fileName)
{
    // Shared text for an open-for-writing request that the pedal answered with a refusal.
    return tr("Error writing file %1: bad file name or the file exists").arg(fileName);
}

void Midi::removeEmptyLeftover(const QString &name)
{
    // Only an empty file can be the one the lost open created; anything else is left alone.
    const LookUp found = lookUp(name);
    // Lookup errors, time-outs and an absent file all end the clean-up silently; the result of
    // deleteFile below is ignored too.
    if (!found.error.isEmpty() || found.timedOut || !found.entry)
        return;
    if (found.entry->byteSize != 0) {
        log(QStringLiteral("File %1 is on the pedal with %2 bytes; left alone").arg(name).arg(found.entry->byteSize));
        return;
    }
    log(QStringLiteral("Deleting the empty file %1 left by an unanswered open request").arg(name));
    deleteFile(name);
}

QString Midi::writeFile(const QString &fileName, const QByteArray &data)
{
    // Longer names are cut to the pedal's twelve characters; what remains must be a pedal name.
    const QString onPedal = fileName.left(PedalFileName::maxLength);
    const QString nameError = PedalFileName::check(onPedal);
    if (!nameError.isEmpty())
        return nameError;

    const QString noAnswer = tr("The response time from the device has expired");
    discardPendingReplies();
    setZoomMessage(writePreamble);
    // The preamble may be repeated after a time-out; the open request below is not.
    if (!exchangeAgainAfterTimeout(QStringLiteral("the write preamble")))
        return noAnswer;

    setFileMessage(openWriteHead, wireName(onPedal));
    if (!exchange()) {
        // The open may have created the file before its reply was lost, so the file is closed and
        // an empty leftover of that name removed.
        closeFile();
        removeEmptyLeftover(onPedal);
        return tr("Error writing file: the device did not answer when the file name was set");
    }
    const PedalReplies::Parsed<bool> opened = PedalReplies::acknowledgement(m_inMessage, currentDeviceId());
    if (!opened.isOk()) {
        logBadReply(QStringLiteral("open for writing of file %1").arg(onPedal), opened.error);
        closeFile();
        removeEmptyLeftover(onPedal);
        return tr("Error writing file %1: the device answered the open request with a malformed reply").arg(fileName);
    }
    if (!opened.value) {
        // A refused open leaves the file alone: the refusal can mean a file of that name already
        // exists, and deleting it would lose that file.
        closeFile();
        return openRefusedText(fileName);
    }

    // A failed chunk closes and deletes the file, so no partly written file stays behind.
    auto cleanUp = [&](const QString &error) {
        closeFile();
        // Waits 50 ms after closing and before the delete request.
        MidiTiming::sleep(50);
        deleteFile(onPedal);
        return error;
    };

    emit writeFileProgress(fileName, tr("Write file"), 0);
    // With an empty array the loop is skipped, so the file is created empty and closed, and the
    // progress division never runs.
    const quint32 size = quint32(data.size());
    quint32 written = 0;
    for (quint32 k = 0, chunks = chunkCount(size); k < chunks; ++k) {
        setZoomMessage(statusRequest);
        if (!exchangeAgainAfterTimeout(QStringLiteral("the status request before a write")))
            return cleanUp(noAnswer);
        const PedalReplies::Parsed<bool> ready = PedalReplies::status(m_inMessage, currentDeviceId());
        if (!ready.isOk())
            logBadReply(QStringLiteral("the status request while writing file %1").arg(onPedal), ready.error);
        if (!ready.isOk() || !ready.value)
            return cleanUp(tr("Error writing file %1").arg(fileName));

        // The last chunk may be shorter: a size of 2N+1 with chunkBytes N gives chunks of N, N and
        // 1 bytes.
        const QByteArray chunk = data.mid(int(k) * chunkBytes, chunkBytes);
        setZoomMessage({0xF0, 0x52, 0x00, 0x00, fileCommand, 0x23, 0x40, 0x00, 0x00, 0x00, 0x00});
        // Each chunk request carries the chunk's length, the 7-bit packed bytes, then the checksum
        // of the unpacked chunk, then 00 F7.
        MidiEncoding::encode32(m_outMessage, quint32(chunk.size()));
        MidiEncoding::pack7(m_outMessage, reinterpret_cast<const unsigned char *>(chunk.constData()),
                            std::size_t(chunk.size()));
        MidiEncoding::encode32(m_outMessage, MidiEncoding::checksum32(chunk));
        m_outMessage.push_back(0x00);
        m_outMessage.push_back(0xF7);
        // Not repeated: the pedal may have taken the chunk, and a second one would be appended.
        if (!exchange())
            return cleanUp(noAnswer);
        const PedalReplies::Parsed<bool> taken = PedalReplies::acknowledgement(m_inMessage, currentDeviceId());
        if (!taken.isOk())
            logBadReply(QStringLiteral("a chunk of file %1").arg(onPedal), taken.error);
        // A malformed acknowledgement and a refusal both end the write with the file closed and
        // deleted.
        if (!taken.isOk() || !taken.value)
            return cleanUp(tr("Writing error, bad packet"));
        // Counts the bytes actually sent so the last progress value reaches exactly 1.
        written += quint32(chunk.size());
        emit writeFileProgress(fileName, tr("Write file"), float(written) / float(size));
    }
    closeFile();
    return ok;
}

QString Midi::deleteFile(const QString &fileName)
{
    // Invalid names return the check's text without contacting the pedal; the delete request is
    // sent only once.
    const QString nameError = PedalFileName::check(fileName);
    if (!nameError.isEmpty())
        return nameError;
    discardPendingReplies();
    setFileMessage({0x24}, wireName(fileName));
    if (!exchange())
        return tr("Delete file, no answer from device");
    // The delete reply is parsed with the status parser; a negative status and a malformed reply
    // both give the same error text to the caller.
    const PedalReplies::Parsed<bool> status = PedalReplies::status(m_inMessage, currentDeviceId());
    if (!status.isOk()) {
        logBadReply(QStringLiteral("delete of file %1").arg(fileName), status.error);
        return tr("Error deleting file %1").arg(fileName);
    }
    return status.value ? ok : tr("Error deleting file %1").arg(fileName);
}

QString Midi::closeFile()
{
    // Both close steps run in order; an unanswered first step returns at once, so the second is
    // not sent.
    discardPendingReplies();
    setZoomMessage(closeStep1);
    if (!exchange())
        return tr("No answer from device - close File 1");
    setZoomMessage(closeStep2);
    if (!exchange())
        return tr("No answer from device - close File 2");
    return ok;
}

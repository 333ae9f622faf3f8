// Flash programming in firmware-update mode: erasing a range, writing data in
// 2048-byte blocks, and the three image writes built on them.
#include "midi/MidiFlash.h"

#include "midi/MidiContext.h"

#include "library/DemoMarker.h"
#include "device/Device.h"
#include "midi/FlashFailureAdvice.h"
#include "midi/MidiTiming.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QVector>

#include <limits>

namespace {

const std::initializer_list<unsigned char> flashAcknowledgement = {0xF0, 0x52, 0x00, 0x00, 0x00, 0x00, 0xF7};
constexpr unsigned char eraseCommand = 0x0A;
constexpr unsigned char writeBlockCommand = 0x02;
constexpr qint64 smallestImage = 45056;    // 11 pages
constexpr qint64 largestImage = 134217728; // 128 MiB
// Flash addresses travel as 32-bit numbers.
constexpr quint64 flashAddressLimit = quint64(1) << 32;
// Longest pause of an erase between two progress reports (the write waits 80 s without news).
constexpr int eraseReportMs = 20000;

// While a step runs, the general flash progress reaches the caller's own signal.
class ProgressRelay
{
public:
    ProgressRelay(Midi *midi, void (Midi::*target)(QString, float))
        : m_connection(QObject::connect(midi, &Midi::progress, midi, target, Qt::DirectConnection))
    {
    }
    ~ProgressRelay() { QObject::disconnect(m_connection); }
    ProgressRelay(const ProgressRelay &) = delete;
    ProgressRelay &operator=(const ProgressRelay &) = delete;

private:
    QMetaObject::Connection m_connection;
};

float fraction(int done, int total)
{
    return total > 0 ? float(done) / float(total) : 0.0f;
}

int pagesOf(qint64 bytes)
{
    return bytes > 0 ? int(FlashPages::flashPagesOf(quint64(bytes))) : 0;
}

QString localPath(const QString &fileName)
{
    return fileName.startsWith(QLatin1String("file:")) ? QUrl(fileName).toLocalFile() : fileName;
}

// Bytes of whole pages that an erase for BYTES clears.
quint64 erasedBytesFor(qint64 bytes)
{
    return quint64(pagesOf(bytes)) * quint64(Midi::flashPageSize);
}

}

// A flash failure after the first erase: the pedal holds partly written flash and
// only starts again from update mode.
QString MidiFlash::interruptedFlashText(const QString &failure, bool erasing) const
{
    return FlashFailureAdvice::withAdvice(failure, m_flashOperation,
                                          erasing ? FlashFailureAdvice::Stage::Erasing
                                                  : FlashFailureAdvice::Stage::Writing);
}

struct MidiFlash::ImageTexts
{
    const char *start;
    const char *tooSmall;
    const char *tooLarge;
    const char *erasing;
    QString name;
    const char *completed;
};

QString MidiFlash::demoDataRefusal(const QByteArray &data) const
{
    if (m_demoDataAllowed || !DemoMarker::contains(data))
        return QString();
    return tr("This image comes from the built-in demonstration data. It is synthetic and could leave a real pedal "
              "unusable, so it is only written to the simulated pedal. Nothing was sent to the device.");
}

int Midi::eraseWaitMs(quint32 byteCount)
{
    return int(byteCount / quint32(Midi::flashPageSize)) * 50 + 600;
}

QString MidiFlash::eraseFlash(quint32 address, quint32 byteCount, const QString &message, float completionPercent)
{
    emit m_midi.progress(message, completionPercent);
    setZoomMessage({0xF0, 0x52, 0x00, 0x00, eraseCommand});
    MidiEncoding::encode32(m_outMessage, address);
    MidiEncoding::encode32(m_outMessage, byteCount);
    m_outMessage.push_back(0xF7);
    sendMessage();
    // The pedal answers only once the whole range is erased. A large range takes
    // longer than the callers wait without news, so the same progress is repeated
    // while the pause lasts.
    int remaining = Midi::eraseWaitMs(byteCount);
    while (remaining > eraseReportMs) {
        MidiTiming::sleep(eraseReportMs);
        remaining -= eraseReportMs;
        emit m_midi.progress(message, completionPercent);
    }
    MidiTiming::sleep(remaining);
    if (!waitForReply())
        return interruptedFlashText(tr("Erase Flash: response time from the device has expired"), true);
    return inMessageIs(flashAcknowledgement) ? ok : interruptedFlashText(tr("Erase flash memory error"), true);
}

QString MidiFlash::sendFlashBlock(quint32 address, const char *block)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(block);
    setZoomMessage({0xF0, 0x52, 0x00, 0x00, writeBlockCommand});
    MidiEncoding::encode32(m_outMessage, address);
    MidiEncoding::encode14(m_outMessage, Midi::flashBlockSize);
    MidiEncoding::pack7(m_outMessage, bytes, Midi::flashBlockSize);
    MidiEncoding::encode32(m_outMessage, MidiEncoding::checksum32(bytes, Midi::flashBlockSize));
    m_outMessage.push_back(0xF7);
    // An acknowledgement lost on a busy link does not end the write: programming the
    // same bytes once more leaves the flash as it is, so the block is sent again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (attempt > 0) {
            if (stopRequested())
                break;
            log(QStringLiteral("No acknowledgement for the flash block at 0x%1, sending it once more")
                    .arg(address, 0, 16));
        }
        // Every acknowledgement looks alike: a late one of an earlier block must not
        // pass for this block's.
        discardPendingReplies();
        sendMessage();
        if (waitForReply())
            return inMessageIs(flashAcknowledgement) ? ok : interruptedFlashText(tr("Write error"), false);
    }
    return interruptedFlashText(tr("Data transmit: response time from the device has expired"), false);
}

QString MidiFlash::sendFlashBlocks(quint32 address, const QByteArray &data,
                              const std::function<void(int block, int blocks)> &beforeBlock)
{
    const int blocks = (data.size() + Midi::flashBlockSize - 1) / Midi::flashBlockSize;
    for (int k = 0; k < blocks; ++k) {
        beforeBlock(k, blocks);
        const int start = k * Midi::flashBlockSize;
        QString result;
        if (data.size() - start >= Midi::flashBlockSize) {
            result = sendFlashBlock(address + quint32(start), data.constData() + start);
        } else {
            // A last part shorter than a block is sent as a whole block whose rest is what
            // erased flash holds (FF), so the end of an odd-sized image is written, not dropped.
            QByteArray block = data.mid(start);
            block.append(QByteArray(Midi::flashBlockSize - block.size(), '\xFF'));
            result = sendFlashBlock(address + quint32(start), block.constData());
        }
        if (result != ok)
            return result;
    }
    return ok;
}

QString MidiFlash::flashWrite(quint32 address, const QByteArray &data, const QString &name, int totalPages, int &donePages)
{
    emit m_midi.progress(tr("Start data transmit - ") + name, fraction(donePages, totalPages));
    return sendFlashBlocks(address, data, [&](int k, int) {
        if (k % 2 == 1)
            ++donePages;
        emit m_midi.progress(tr("Data transmit - ") + name, fraction(donePages, totalPages));
    });
}

QString MidiFlash::dataTransmit(quint32 address, const QByteArray &data, bool withProgress)
{
    if (withProgress)
        emit m_midi.writeProgress(tr("Start data transmit"), 0.0f);
    return sendFlashBlocks(address, data, [&](int k, int blocks) {
        if (withProgress)
            emit m_midi.writeProgress(tr("Data transmit"), fraction(k + 1, blocks));
    });
}

QString MidiFlash::writeImageFile(const QString &fileName, const FlashArea &area, const ImageTexts &texts,
                             void (Midi::*progressSignal)(QString, float))
{
    emit(m_midi.*progressSignal)(tr(texts.start), 0.0f);
    const QString path = localPath(fileName);
    QFile file(path);
    // Only a regular file: a pipe or a device would block or never end.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return tr("Error open file %1").arg(path);
    // The size is judged before anything is read: a huge file is never taken into memory.
    if (file.size() < smallestImage)
        return tr(texts.tooSmall);
    if (file.size() > largestImage)
        return tr(texts.tooLarge);
    const QByteArray data = file.read(largestImage + 1);
    file.close();
    if (data.size() < smallestImage)
        return tr(texts.tooSmall);
    if (data.size() > largestImage)
        return tr(texts.tooLarge);
    const QString misfit = imageMisfit(texts.name, data.size(), area);
    if (!misfit.isEmpty())
        return misfit;
    const QString refusal = demoDataRefusal(data);
    if (!refusal.isEmpty())
        return refusal;

    const int pages = pagesOf(data.size());
    {
        ProgressRelay relay(&m_midi, progressSignal);
        const QString result = eraseFlash(area.address, quint32(pages) * Midi::flashPageSize, tr(texts.erasing), 0.0f);
        if (result != ok)
            return result;
    }
    MidiTiming::sleep(100);
    {
        ProgressRelay relay(&m_midi, progressSignal);
        int done = 0;
        const QString result = flashWrite(area.address, data, texts.name, pages, done);
        if (result != ok)
            return result;
    }
    MidiTiming::sleep(200);
    emit(m_midi.*progressSignal)(tr(texts.completed), 1.0f);
    return ok;
}

QString MidiFlash::imageMisfit(const QString &name, qint64 byteSize, const FlashArea &area)
{
    const quint64 erased = erasedBytesFor(byteSize);
    if (area.address % quint32(Midi::flashPageSize) != 0)
        return tr("%1 cannot be written at 0x%2: flash is erased in whole pages of 4096 bytes and the address does "
                  "not start one. Nothing was erased.")
            .arg(name)
            .arg(area.address, 0, 16);
    if (quint64(area.address) + erased > flashAddressLimit)
        return tr("%1 (%2 bytes) does not fit the pedal's flash from address 0x%3. Nothing was erased.")
            .arg(name)
            .arg(byteSize)
            .arg(area.address, 0, 16);
    if (erased > area.byteSize)
        return tr("%1 (%2 bytes) is larger than the %3 bytes of flash meant for it. Nothing was erased.")
            .arg(name)
            .arg(byteSize)
            .arg(area.byteSize);
    return QString();
}

QString MidiFlash::writeFsImage(const QString &fileName)
{
    static const ImageTexts texts{QT_TR_NOOP("Start writing FS"), QT_TR_NOOP("FS file size too small"),
                                  QT_TR_NOOP("FS file size too large"), QT_TR_NOOP("Erasing flash memory for FS.bin"),
                                  QStringLiteral("FS.bin"), QT_TR_NOOP("Writing FS bin completed")};
    const Device *device = context().selectedRecord();
    // A model whose catalogue entry places no file-system area (no offset or no size)
    // would have the image written over its start-up code.
    if (!device || device->fwFsOffset() <= 0 || device->fwFsPageSize() <= 0) {
        emit m_midi.fsWriteProgress(tr(texts.start), 0.0f);
        return tr("The catalogue names no file-system area for this pedal model, so no file-system image can be "
                  "written to it. Nothing was erased.");
    }
    const FlashArea area{quint32(device->fwFsOffset()), quint64(device->fwFsPageSize()) * Midi::flashPageSize};
    setFlashOperation(Midi::ExitUpdateModeCaller::FsImage);
    return writeImageFile(fileName, area, texts, &Midi::fsWriteProgress);
}

QString MidiFlash::writeFwImage(const QString &fileName, quint32 address)
{
    static const ImageTexts texts{QT_TR_NOOP("Start writing FW"), QT_TR_NOOP("Fw file size too small"),
                                  QT_TR_NOOP("Fw file size too large"), QT_TR_NOOP("Erasing flash memory for FW"),
                                  QStringLiteral("FW"), QT_TR_NOOP("Writing FW bin completed")};
    setFlashOperation(Midi::ExitUpdateModeCaller::FwImage);
    // The range erased is as large as the image itself.
    return writeImageFile(fileName, FlashArea{address, std::numeric_limits<quint64>::max()}, texts,
                          &Midi::fwWriteProgress);
}

QString MidiFlash::changeFirmwareImage(const FirmwareImage &image, int totalPages, int &donePages)
{
    ProgressRelay relay(&m_midi, &Midi::fwChangeProgress);
    QString result = eraseFlash(image.area.address, quint32(image.area.byteSize),
                                tr("Erasing flash memory for %1").arg(image.name), fraction(donePages, totalPages));
    if (result != ok)
        return result;
    MidiTiming::sleep(100);
    return flashWrite(image.area.address, image.data, image.name, totalPages, donePages);
}

QVector<quint32> Midi::firmwareChangeRanges(const DeviceManager &catalogue,
                                            DeviceManager::DeviceNumber targetDeviceNumber)
{
    const DeviceManager *devices = &catalogue;
    const Device *target = devices->device(targetDeviceNumber);
    if (!target)
        return {};
    QVector<quint32> ranges;
    // The MS models carry no Main_Info image (as changeFirmwareImages writes them).
    if (!devices->isMsDevice(targetDeviceNumber))
        ranges.append(quint32(qMax(0, target->fwMainInfoPageSize())) * quint32(Midi::flashPageSize));
    ranges.append(quint32(qMax(0, target->fwMainPageSize())) * quint32(Midi::flashPageSize));
    ranges.append(quint32(qMax(0, target->fwPresetPageSize())) * quint32(Midi::flashPageSize));
    return ranges;
}

QString MidiFlash::changeFirmwareImages(DeviceManager::DeviceNumber targetDeviceNumber)
{
    emit m_midi.fwChangeProgress(tr("Start changing firmware"), 0.0f);
    setFlashOperation(Midi::ExitUpdateModeCaller::FirmwareChange);
    const Device *target = context().record(targetDeviceNumber);
    if (!target)
        return tr("Error open file Main.bin from resource");
    const bool ms = context().isMs(targetDeviceNumber);
    const int total = target->fwMainPageSize() + target->fwPresetPageSize() + (ms ? 0 : target->fwMainInfoPageSize());
    int done = 0;

    struct Source { QString resource; const char *openError; qint32 offset; qint32 pages; QString name; };
    QVector<Source> sources;
    if (!ms)
        sources.append({target->fwMainInfoFile(), QT_TR_NOOP("Error open file Main_Info.bin from resource"),
                        target->fwMainInfoOffset(), target->fwMainInfoPageSize(), QStringLiteral("Main_Info.bin")});
    sources.append({target->fwMainFile(), QT_TR_NOOP("Error open file Main.bin from resource"),
                    target->fwMainOffset(), target->fwMainPageSize(), QStringLiteral("Main.bin")});
    sources.append({target->fwPresetFile(), QT_TR_NOOP("Error open file Preset.bin from resource"),
                    target->fwPresetOffset(), target->fwPresetPageSize(), QStringLiteral("Preset.bin")});

    // Every image is read and seen to be fit for its range before the first one is erased.
    QVector<FirmwareImage> images;
    for (const Source &source : sources) {
        QFile file(QStringLiteral(":/") + source.resource);
        if (source.resource.isEmpty() || !file.open(QIODevice::ReadOnly))
            return tr(source.openError);
        FirmwareImage image;
        image.name = source.name;
        image.area = FlashArea{quint32(qMax(0, source.offset)), quint64(qMax(0, source.pages)) * Midi::flashPageSize};
        if (quint64(file.size()) > image.area.byteSize)
            return imageMisfit(source.name, file.size(), image.area);
        image.data = file.read(qint64(image.area.byteSize));
        file.close();
        const QString misfit = imageMisfit(source.name, image.data.size(), image.area);
        if (!misfit.isEmpty())
            return misfit;
        const QString refusal = demoDataRefusal(image.data);
        if (!refusal.isEmpty())
            return refusal;
        images.append(image);
    }

    for (int i = 0; i < images.size(); ++i) {
        if (i > 0)
            MidiTiming::sleep(100);
        const QString result = changeFirmwareImage(images.at(i), total, done);
        if (result != ok)
            return result;
    }
    MidiTiming::sleep(200);
    emit m_midi.fwChangeProgress(tr("Changing firmware completed"), 1.0f);
    return ok;
}

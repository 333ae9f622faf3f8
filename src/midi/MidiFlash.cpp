// Flash programming in firmware-update mode: erasing a range, writing data in
// 2048-byte blocks, and the three image writes built on them.
#include "Midi.h"

#include "DemoMarker.h"
#include "Device.h"
#include "MidiTiming.h"

#include <QFile>
#include <QUrl>

namespace {

const std::initializer_list<unsigned char> flashAcknowledgement = {0xF0, 0x52, 0x00, 0x00, 0x00, 0x00, 0xF7};
constexpr unsigned char eraseCommand = 0x0A;
constexpr unsigned char writeBlockCommand = 0x02;
constexpr qint64 smallestImage = 45056;    // 11 pages
constexpr qint64 largestImage = 134217728; // 128 MiB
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
    return int((bytes + Midi::flashPageSize - 1) / Midi::flashPageSize);
}

QString localPath(const QString &fileName)
{
    return fileName.startsWith(QLatin1String("file:")) ? QUrl(fileName).toLocalFile() : fileName;
}

}

struct Midi::ImageTexts
{
    const char *start;
    const char *tooSmall;
    const char *tooLarge;
    const char *erasing;
    QString name;
    const char *completed;
};

QString Midi::demoDataRefusal(const QByteArray &data) const
{
    if (m_demoDataAllowed || !DemoMarker::contains(data))
        return QString();
    return tr("This image comes from the built-in demonstration data. It is synthetic and could leave a real pedal "
              "unusable, so it is only written to the simulated pedal. Nothing was sent to the device.");
}

int Midi::eraseWaitMs(quint32 byteCount)
{
    return int(byteCount / quint32(flashPageSize)) * 50 + 600;
}

QString Midi::eraseFlash(quint32 address, quint32 byteCount, const QString &message, float completionPercent)
{
    emit progress(message, completionPercent);
    setZoomMessage({0xF0, 0x52, 0x00, 0x00, eraseCommand});
    MidiEncoding::encode32(m_outMessage, address);
    MidiEncoding::encode32(m_outMessage, byteCount);
    m_outMessage.push_back(0xF7);
    sendMessage();
    // The pedal answers only once the whole range is erased. A large range takes
    // longer than the callers wait without news, so the same progress is repeated
    // while the pause lasts.
    int remaining = eraseWaitMs(byteCount);
    while (remaining > eraseReportMs) {
        MidiTiming::sleep(eraseReportMs);
        remaining -= eraseReportMs;
        emit progress(message, completionPercent);
    }
    MidiTiming::sleep(remaining);
    if (!waitForReply())
        return tr("Erase Flash: response time from the device has expired");
    return inMessageIs(flashAcknowledgement) ? ok : tr("Erase flash memory error");
}

QString Midi::sendFlashBlock(quint32 address, const char *block)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(block);
    setZoomMessage({0xF0, 0x52, 0x00, 0x00, writeBlockCommand});
    MidiEncoding::encode32(m_outMessage, address);
    MidiEncoding::encode14(m_outMessage, flashBlockSize);
    MidiEncoding::pack7(m_outMessage, bytes, flashBlockSize);
    MidiEncoding::encode32(m_outMessage, MidiEncoding::checksum32(bytes, flashBlockSize));
    m_outMessage.push_back(0xF7);
    sendMessage();
    if (!waitForReply())
        return tr("Data transmit: response time from the device has expired");
    return inMessageIs(flashAcknowledgement) ? ok : tr("Write error");
}

QString Midi::sendFlashBlocks(quint32 address, const QByteArray &data,
                              const std::function<void(int block, int blocks)> &beforeBlock)
{
    const int blocks = (data.size() + flashBlockSize - 1) / flashBlockSize;
    for (int k = 0; k < blocks; ++k) {
        beforeBlock(k, blocks);
        const int start = k * flashBlockSize;
        QString result;
        if (data.size() - start >= flashBlockSize) {
            result = sendFlashBlock(address + quint32(start), data.constData() + start);
        } else {
            // A last part shorter than a block is sent as a whole block whose rest is what
            // erased flash holds (FF), so the end of an odd-sized image is written, not dropped.
            QByteArray block = data.mid(start);
            block.append(QByteArray(flashBlockSize - block.size(), '\xFF'));
            result = sendFlashBlock(address + quint32(start), block.constData());
        }
        if (result != ok)
            return result;
    }
    return ok;
}

QString Midi::flashWrite(quint32 address, const QByteArray &data, const QString &name, int totalPages, int &donePages)
{
    emit progress(tr("Start data transmit - ") + name, fraction(donePages, totalPages));
    return sendFlashBlocks(address, data, [&](int k, int) {
        if (k % 2 == 1)
            ++donePages;
        emit progress(tr("Data transmit - ") + name, fraction(donePages, totalPages));
    });
}

QString Midi::dataTransmit(quint32 address, const QByteArray &data, bool withProgress)
{
    if (withProgress)
        emit writeProgress(tr("Start data transmit"), 0.0f);
    return sendFlashBlocks(address, data, [&](int k, int blocks) {
        if (withProgress)
            emit writeProgress(tr("Data transmit"), fraction(k + 1, blocks));
    });
}

QString Midi::writeImageFile(const QString &fileName, quint32 address, const ImageTexts &texts,
                             void (Midi::*progressSignal)(QString, float))
{
    emit(this->*progressSignal)(tr(texts.start), 0.0f);
    const QString path = localPath(fileName);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return tr("Error open file %1").arg(path);
    const QByteArray data = file.readAll();
    file.close();
    if (data.size() < smallestImage)
        return tr(texts.tooSmall);
    if (data.size() > largestImage)
        return tr(texts.tooLarge);
    const QString refusal = demoDataRefusal(data);
    if (!refusal.isEmpty())
        return refusal;

    const int pages = pagesOf(data.size());
    {
        ProgressRelay relay(this, progressSignal);
        const QString result = eraseFlash(address, quint32(pages) * flashPageSize, tr(texts.erasing), 0.0f);
        if (result != ok)
            return result;
    }
    MidiTiming::sleep(100);
    {
        ProgressRelay relay(this, progressSignal);
        int done = 0;
        const QString result = flashWrite(address, data, texts.name, pages, done);
        if (result != ok)
            return result;
    }
    MidiTiming::sleep(200);
    emit(this->*progressSignal)(tr(texts.completed), 1.0f);
    return ok;
}

QString Midi::writeFsImage(const QString &fileName)
{
    static const ImageTexts texts{QT_TR_NOOP("Start writing FS"), QT_TR_NOOP("FS file size too small"),
                                  QT_TR_NOOP("FS file size too large"), QT_TR_NOOP("Erasing flash memory for FS.bin"),
                                  QStringLiteral("FS.bin"), QT_TR_NOOP("Writing FS bin completed")};
    const Device *device = DeviceManager::instance()->currentDevice();
    const quint32 offset = device ? quint32(device->fwFsOffset()) : 0;
    return writeImageFile(fileName, offset, texts, &Midi::fsWriteProgress);
}

QString Midi::writeFwImage(const QString &fileName, quint32 address)
{
    static const ImageTexts texts{QT_TR_NOOP("Start writing FW"), QT_TR_NOOP("Fw file size too small"),
                                  QT_TR_NOOP("Fw file size too large"), QT_TR_NOOP("Erasing flash memory for FW"),
                                  QStringLiteral("FW"), QT_TR_NOOP("Writing FW bin completed")};
    return writeImageFile(fileName, address, texts, &Midi::fwWriteProgress);
}

QString Midi::changeFirmwareImage(const QString &resource, const char *openError, quint32 address, int pages,
                                  const QString &name, int totalPages, int &donePages)
{
    // The image is read whole before its range is erased.
    QFile file(QStringLiteral(":/") + resource);
    if (!file.open(QIODevice::ReadOnly))
        return tr(openError);
    const QByteArray image = file.readAll();
    file.close();
    const QString refusal = demoDataRefusal(image);
    if (!refusal.isEmpty())
        return refusal;
    ProgressRelay relay(this, &Midi::fwChangeProgress);
    QString result = eraseFlash(address, quint32(pages) * flashPageSize, tr("Erasing flash memory for %1").arg(name),
                                fraction(donePages, totalPages));
    if (result != ok)
        return result;
    MidiTiming::sleep(100);
    result = flashWrite(address, image, name, totalPages, donePages);
    return result;
}

QString Midi::changeFirmwareImages(DeviceManager::DeviceNumber targetDeviceNumber)
{
    emit fwChangeProgress(tr("Start changing firmware"), 0.0f);
    DeviceManager *devices = DeviceManager::instance();
    const Device *target = devices->device(targetDeviceNumber);
    if (!target)
        return tr("Error open file Main.bin from resource");
    const bool ms = devices->isMsDevice(targetDeviceNumber);
    const int total = target->fwMainPageSize() + target->fwPresetPageSize() + (ms ? 0 : target->fwMainInfoPageSize());
    int done = 0;

    // No image is erased before every image has been seen to be fit for this pedal.
    if (!m_demoDataAllowed) {
        for (const QString &resource : {target->fwMainInfoFile(), target->fwMainFile(), target->fwPresetFile()}) {
            QFile file(QStringLiteral(":/") + resource);
            if (!resource.isEmpty() && file.open(QIODevice::ReadOnly)) {
                const QString refusal = demoDataRefusal(file.readAll());
                if (!refusal.isEmpty())
                    return refusal;
            }
        }
    }

    QString result;
    if (!ms) {
        result = changeFirmwareImage(target->fwMainInfoFile(), QT_TR_NOOP("Error open file Main_Info.bin from resource"),
                                     quint32(target->fwMainInfoOffset()), target->fwMainInfoPageSize(),
                                     QStringLiteral("Main_Info.bin"), total, done);
        if (result != ok)
            return result;
        MidiTiming::sleep(100);
    }
    result = changeFirmwareImage(target->fwMainFile(), QT_TR_NOOP("Error open file Main.bin from resource"),
                                 quint32(target->fwMainOffset()), target->fwMainPageSize(), QStringLiteral("Main.bin"),
                                 total, done);
    if (result != ok)
        return result;
    MidiTiming::sleep(100);
    result = changeFirmwareImage(target->fwPresetFile(), QT_TR_NOOP("Error open file Preset.bin from resource"),
                                 quint32(target->fwPresetOffset()), target->fwPresetPageSize(),
                                 QStringLiteral("Preset.bin"), total, done);
    if (result != ok)
        return result;
    MidiTiming::sleep(200);
    emit fwChangeProgress(tr("Changing firmware completed"), 1.0f);
    return ok;
}

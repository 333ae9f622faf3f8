#pragma once

#include "device/DeviceManager.h"
#include "midi/Midi.h"
#include "midi/MidiCommandGroup.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <functional>

// Flash programming in firmware-update mode: erasing a range, writing data in
// 2048-byte blocks, and the image writes and the firmware change built on them
// (Midi's flash operations).
class MidiFlash : public MidiCommandGroup
{
    Q_DECLARE_TR_FUNCTIONS(Midi)
public:
    using MidiCommandGroup::MidiCommandGroup;

    QString eraseFlash(quint32 address, quint32 byteCount, const QString &message, float completionPercent);
    QString flashWrite(quint32 address, const QByteArray &data, const QString &name, int totalPages, int &donePages);
    QString dataTransmit(quint32 address, const QByteArray &data, bool withProgress);
    QString writeFsImage(const QString &fileName);
    QString writeFwImage(const QString &fileName, quint32 address);
    QString changeFirmwareImages(DeviceManager::DeviceNumber targetDeviceNumber);

    void setDemoDataAllowed(bool allowed) { m_demoDataAllowed = allowed; }
    void setFlashOperation(Midi::ExitUpdateModeCaller operation) { m_flashOperation = operation; }

private:
    // The refusal text when data holding the demo marker is not to be written; empty otherwise.
    QString demoDataRefusal(const QByteArray &data) const;
    // One block message and its acknowledgement.
    QString sendFlashBlock(quint32 address, const char *block);
    // DATA block by block from ADDRESS; BEFOREBLOCK is told each block's number first.
    QString sendFlashBlocks(quint32 address, const QByteArray &data,
                            const std::function<void(int block, int blocks)> &beforeBlock);
    // FAILURE followed by what the user must do when the flash may be partly erased or written.
    QString interruptedFlashText(const QString &failure, bool erasing) const;
    // Where an image goes: its start address and the bytes it may take.
    struct FlashArea
    {
        quint32 address = 0;
        quint64 byteSize = 0;
    };
    struct FirmwareImage
    {
        QString name;
        FlashArea area;
        QByteArray data;
    };
    // Why an image of BYTESIZE bytes must not be erased and written into AREA; empty when it may.
    static QString imageMisfit(const QString &name, qint64 byteSize, const FlashArea &area);
    // Erase and write of a user image file (file-system area or any offset).
    struct ImageTexts;
    QString writeImageFile(const QString &fileName, const FlashArea &area, const ImageTexts &texts,
                           void (Midi::*progressSignal)(QString, float));
    // Erase and write of one catalogue image of a firmware change.
    QString changeFirmwareImage(const FirmwareImage &image, int totalPages, int &donePages);

    bool m_demoDataAllowed = false;
    Midi::ExitUpdateModeCaller m_flashOperation = Midi::ExitUpdateModeCaller::FsImage;
};

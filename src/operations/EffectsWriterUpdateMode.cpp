// The write for a pedal in firmware-update mode: the whole file system is
// built as one image in memory, checked, and only then erased and programmed
// into the pedal's file-system area.
#include "operations/EffectsWriter.h"

#include "app/AppGlobalVaribles.h"
#include "base/SettingsKeys.h"
#include "operations/DemoGuard.h"
#include "device/Device.h"
#include "device/DeviceManager.h"
#include "device/DrumManager.h"
#include "library/Effect.h"
#include "operations/EffectListBuilder.h"
#include "models/EffectManager.h"
#include "models/EffectModel.h"
#include "midi/FlashFailureAdvice.h"
#include "operations/FsImageBuilder.h"
#include "operations/FsImagePlan.h"
#include "base/Logger.h"
#include "midi/MidiTiming.h"
#include "operations/WritePlan.h"

#include <QSettings>

namespace {

// MS pedals get a trial erase and write of this range before their file system.
constexpr quint32 testWriteAddress = 0x3B0000;
// The length of the trial range; updateModeFlashRanges also lists it first for MS pedals, so the
// two stay in step.
constexpr int testWriteSize = 0x7000;

void logLine(const QString &message)
{
    Logger::instance()->log(message);
}

// Reads a boolean setting by key from the application's settings; a key that was never stored
// counts as off.
bool settingOn(const char *key)
{
    return AppGlobalVaribles::instance()->settings()->value(QLatin1String(key), false).toBool();
}

}

// Builds the image without sending anything to the pedal: the device check, the plan check on the
// selection, then the image build, then its size check. The first failure returns with only the
// error set, so a caller holding a result with an error has no image and no leftOut to act on.
EffectsWriter::UpdateModeImage EffectsWriter::updateModeImage(const std::optional<ImportFindings> &findings)
{
    UpdateModeImage result;
    DeviceManager *devices = DeviceManager::instance();
    const Device *device = devices->currentDevice();
    if (!device) {
        result.error = tr("Device not found");
        return result;
    }
    const auto number = DeviceManager::DeviceNumber(device->number());
    EffectManager *library = EffectManager::instance();
    const EffectModel *model = library->effectModel();

    FsImagePlan::Options options;
    options.writeDrums = AppGlobalVaribles::instance()->writeDrums();
    options.replaceTypeNumberZd2 = settingOn(SettingsKeys::replaceTypeNumberZd2);
    options.replace0xCIndexZd2 = settingOn(SettingsKeys::replace0xCIndexZd2);
    EffectListBuilder::Options list;
    list.typeNumberByTypeName = &library->typeNumberByTypeName();
    list.replaceTypeNumber = options.replaceTypeNumberZd2;
    list.msPlus = devices->isMsPlusDevice(number);
    // Decided on the selection alone, before anything is sent.
    const WritePlan plan = WritePlan::forUpdateMode(*model);
    // The generation flag tells the check whether this device takes an effect list at all.
    result.error = planError(*model, plan, list, device->effectGeneration() == 2, findings);
    if (!result.error.isEmpty())
        return result;
    result.leftOut = plan.leftOut;
    // Only generation-2 devices get an effect list in the image; for others options.effectListZt2
    // stays at its default.
    if (device->effectGeneration() == 2)
        options.effectListZt2 = EffectListBuilder::build(model, list);
    const FsImageSelection selection = FsImagePlan::selection(number, *device, *devices, *model,
                                                              DrumManager::instance(),
                                                              library->typeNumberByTypeName(), options);
    const FsImageResult image = FsImageBuilder::build(selection);
    if (!image.ok()) {
        result.error = image.error;
        return result;
    }
    // A negative page size is clamped to 0 before the check, and the image is copied into the
    // result only when the check returns no error.
    result.error = FsImageBuilder::checkSize(image.image, quint32(qMax(0, device->fwFsPageSize())));
    if (result.error.isEmpty())
        result.image = image.image;
    return result;
}

// The sizes of the flash areas in the order writeInUpdateMode erases and writes them. For example,
// an image of 100000 bytes on an MS pedal gives {testWriteSize, 100000}; on any other pedal it
// gives {100000}.
QVector<quint32> EffectsWriter::updateModeFlashRanges(quint32 imageBytes)
{
    QVector<quint32> ranges;
    DeviceManager *devices = DeviceManager::instance();
    if (devices->isMsDevice(devices->currentDeviceNumber()))
        ranges.append(quint32(testWriteSize));
    ranges.append(imageBytes);
    return ranges;
}

// The image is built and checked before the ports are opened, so a selection or build failure
// leaves the pedal untouched. After that the order is fixed: connect, refuse demo data for a real
// pedal, confirm update mode, the trial write on MS pedals, erase, program, leave update mode.
// Each failure returns through failed().
QString EffectsWriter::writeInUpdateMode()
{
    emit writeProgress(tr("Preparation"), 0.0f);
    DeviceManager *devices = DeviceManager::instance();
    const Device *device = devices->currentDevice();
    if (!device)
        return failed(tr("Device not found"));
    const auto number = DeviceManager::DeviceNumber(device->number());
    const EffectModel *model = EffectManager::instance()->effectModel();
    const UpdateModeImage image = updateModeImage(m_importFindings);
    if (!image.error.isEmpty())
        return failed(image.error);
    // Rows the plan could not place are only logged, by their effect's current name in the model.
    for (int row : image.leftOut)
        logLine(QStringLiteral("Not written, the pedal cannot take it: ") + model->effect(row)->name());
    const quint32 fsOffset = quint32(device->fwFsOffset());
    // The same caller value goes to exitUpdateMode and to the failure advice at the end.
    m_midi.setFlashOperation(Midi::ExitUpdateModeCaller::EffectsWrite);

    logLine(QStringLiteral("Connect to device..."));
    QString result = m_midi.openPorts();
    if (result != ok)
        return failed(result);
    logLine(QStringLiteral("Connect to device - COMPLTETE\n"));
    // Decided on the identity reply of the port check, before anything is erased.
    if (!DemoGuard::isSimulator(m_midi.inMessage()) && DemoGuard::isDemoData(image.image))
        return failed(DemoGuard::refusalText());
    MidiTiming::sleep(100);

    logLine(QStringLiteral("Check firmware update mode..."));
    result = m_midi.checkUpdateMode();
    if (result != ok)
        return failed(result);
    logLine(QStringLiteral("Check firmware update mode - COMPLTETE\n"));
    MidiTiming::sleep(100);

    // The trial erases its range and then fills it with 0xFF bytes; the fill runs only after an
    // erase that returned ok, and either failure ends the write before the file-system area is
    // erased.
    if (devices->isMsDevice(number)) {
        logLine(QStringLiteral("Test FS write..."));
        result = m_midi.eraseFlash(testWriteAddress, testWriteSize, tr("Erasing flash memory"), 0.0f);
        if (result == ok)
            result = m_midi.dataTransmit(testWriteAddress, QByteArray(testWriteSize, '\xFF'), false);
        if (result != ok)
            return failed(result);
        MidiTiming::sleep(100);
        logLine(QStringLiteral("Test FS write - COMPLTETE\n"));
    }

    logLine(QStringLiteral("Erase FS..."));
    {
        // The erase reports through the general flash progress; relay it for this step only.
        const QMetaObject::Connection relay =
            connect(&m_midi, &Midi::progress, this, &EffectsWriter::writeProgress, Qt::DirectConnection);
        // The erase covers exactly the image's length from the file-system offset, the same range
        // dataTransmit programs next.
        result = m_midi.eraseFlash(fsOffset, quint32(image.image.size()), tr("Erasing flash memory"), 0.0f);
        // Disconnected right after the erase, so flash progress from later steps is not relayed as
        // writeProgress.
        disconnect(relay);
    }
    if (result != ok)
        return failed(result);
    MidiTiming::sleep(100);
    logLine(QStringLiteral("Erase FS - COMPLTETE\n"));

    logLine(QStringLiteral("Write FS..."));
    result = m_midi.dataTransmit(fsOffset, image.image, true);
    if (result != ok)
        return failed(result);
    MidiTiming::sleep(100);
    logLine(QStringLiteral("Write FS - COMPLTETE\n"));

    logLine(QStringLiteral("End write FS..."));
    // A failure here comes after the file system was programmed, so its text gets the advice for
    // the leaving-update-mode stage.
    result = m_midi.exitUpdateMode(Midi::ExitUpdateModeCaller::EffectsWrite);
    if (result != ok)
        return failed(FlashFailureAdvice::withAdvice(result, Midi::ExitUpdateModeCaller::EffectsWrite,
                                                     FlashFailureAdvice::Stage::LeavingUpdateMode));
    MidiTiming::sleep(100);
    logLine(QStringLiteral("End write FS - COMPLTETE\n"));
    return ok;
}

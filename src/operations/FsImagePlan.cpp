/*
 * Turns a pedal model, its device description and the library model into the FsImageSelection that
 * the image builder consumes. selection copies the pedal's geometry and adds, for generation-2
 * Four pedals, the guard file and a bass or guitar equaliser. It also adds the current drum set's
 * samples when drums are wanted, every dependency file with a non-zero counter, and each effect
 * WritePlan::forUpdateMode marks as uploaded. Every effect carries its Zd2 patches, and on
 * generation-1 pedals it also gets a line in the effect list under its type-number group.
 */
#include "operations/FsImagePlan.h"

#include "device/Device.h"
#include "device/DrumManager.h"
#include "library/Effect.h"
#include "library/EffectDependencyFile.h"
#include "library/EffectFile.h"
#include "library/PedalFileName.h"
#include "models/EffectModel.h"
#include "operations/WritePlan.h"

namespace FsImagePlan {

namespace {

const QString guardFileName = QString::fromLatin1(PedalFileName::guardFile);
const QString bassEqualiserName = QStringLiteral("B_OUT_EQ.BDL");
const QString guitarEqualiserName = QStringLiteral("G_OUT_EQ.BDL");

// These files have isEffect false, so the builder writes them as read; byteSize only feeds the
// size estimate.
FsImageFile plainFile(const BaseFile &file)
{
    FsImageFile entry;
    entry.inDeviceFileName = file.inDeviceFileName();
    entry.fileName = file.fileName();
    entry.fromResource = true;
    entry.byteSize = file.byteSize();
    return entry;
}

FsImagePatches effectPatches(DeviceManager::DeviceNumber number, const Device &device, const DeviceManager &devices,
                             const Effect &effect, const QHash<QString, quint8> &typeNumberByTypeName,
                             const Options &options)
{
    FsImagePatches patches =
        Zd2Patch::forEffect(effect, device.effectGeneration() == 2, Zd2Patch::familyOf(number, devices),
                            typeNumberByTypeName.value(effect.type(), 0),
                            {options.replaceTypeNumberZd2, options.replace0xCIndexZd2});
    // On MS pedals, types 22 and 20 also get msTypeByte60 set to their remapped group key, 13 or
    // 12.
    if (devices.isMsDevice(number) && (effect.typeNumber() == 22 || effect.typeNumber() == 20))
        patches.msTypeByte60 = zdtGroupKey(true, effect.typeNumber());
    return patches;
}

}

// Example: type 22 on an MS pedal gives 13, type 20 gives 12, and any other type or pedal keeps
// its own number.
quint8 zdtGroupKey(bool msDevice, quint8 typeNumber)
{
    // MS pedals file these two types under other numbers.
    if (msDevice) {
        if (typeNumber == 22)
            return 13;
        if (typeNumber == 20)
            return 12;
    }
    return typeNumber;
}

FsImageSelection selection(DeviceManager::DeviceNumber number, const Device &device, const DeviceManager &deviceManager,
                           const EffectModel &model, const DrumManager *drums,
                           const QHash<QString, quint8> &typeNumberByTypeName, const Options &options)
{
    FsImageSelection result;
    result.generation = device.effectGeneration() == 1 ? 1 : 2;
    // A negative size becomes 0, and checkSize then rejects any image of one page or more.
    result.fsPageSize = quint32(qMax(0, device.fwFsPageSize()));
    result.metadataPagesNumber = device.metadataPagesNumber();
    result.startingAddressFilesInFs = device.startingAddressFilesInFs();
    result.effectListZt2 = options.effectListZt2;

    if (result.generation == 2 && deviceManager.isFourDevice(number)) {
        const QMap<QString, BaseFile *> common = model.commonFiles();
        const QString equaliser = deviceManager.isBBX_FourDevice(number) ? bassEqualiserName : guitarEqualiserName;
        // The guard file comes before the equaliser, and the image keeps that order.
        for (const QString &name : {guardFileName, equaliser}) {
            if (const BaseFile *file = common.value(name, nullptr))
                result.fixedFiles.append(plainFile(*file));
            else {
                // Listed all the same, so that a missing catalogue entry ends the build with a clear error.
                FsImageFile missing;
                // fromResource stays true, so the reader tries ":/" plus the name, fails, and the
                // build stops with "Cannot open file".
                missing.inDeviceFileName = name;
                missing.fileName = name;
                result.fixedFiles.append(missing);
            }
        }
    }

    if (options.writeDrums && device.isDrumsSupport() && drums) {
        // An unknown drum set adds no drum files and raises no error.
        if (const DrumSet *set = drums->findDrumSet(device.drumset()))
            for (const BaseFile *file : set->sampleFiles)
                result.drums.append(plainFile(*file));
    }

    const QMap<QString, EffectDependencyFile *> dependencies = model.dependencyFiles();
    // Null entries and dependencies with a zero counter are skipped; the rest follow the map's key
    // order.
    for (const EffectDependencyFile *file : dependencies)
        if (file && file->usesCounter() != 0)
            result.dependencies.append(plainFile(*file));

    const bool msDevice = deviceManager.isMsDevice(number);
    // The effects a write takes to this pedal model: checked and available, with a file.
    for (int row : WritePlan::forUpdateMode(model).uploaded) {
        const Effect *effect = model.effect(row);
        const EffectFile *file = effect->currentEffectFile();
        FsImageFile entry;
        entry.inDeviceFileName = file->inDeviceFileName();
        entry.fileName = file->fileName();
        entry.fromResource = effect->isFromResource();
        entry.isEffect = true;
        entry.byteSize = file->byteSize();
        entry.effectIndexHex = file->effectIndexHex();
        entry.patches = effectPatches(number, device, deviceManager, *effect, typeNumberByTypeName, options);
        result.effects.append(entry);
        if (result.generation == 1)
            result.effectListZdt.append({zdtGroupKey(msDevice, effect->typeNumber()), file->inDeviceFileName()});
    }
    return result;
}

}

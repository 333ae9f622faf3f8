/*
 * Works out an update-mode write without contacting the pedal. select() checks the selection and
 * fills in the files to put into the image, buildImage() builds the image and checks its size,
 * reuseImage() takes the image of an earlier plan whose selection compares equal, and
 * flashRanges() gives the byte counts to erase and write. The error field carries across these
 * steps: once it is set, buildImage does nothing and reuseImage refuses.
 */
#include "operations/UpdateModeWritePlan.h"

#include "device/Device.h"
#include "device/DeviceManager.h"
#include "library/Effect.h"
#include "models/EffectModel.h"
#include "operations/EffectListBuilder.h"
#include "operations/FsImagePlan.h"
#include "operations/WritePlan.h"

#include <QCoreApplication>

#include <algorithm>
#include <tuple>

namespace {

// Only these three patch fields are compared.
bool samePatches(const FsImagePatches &a, const FsImagePatches &b)
{
    return std::tie(a.msTypeByte60, a.typeNumberByte95, a.indexFamily)
           == std::tie(b.msTypeByte60, b.typeNumberByte95, b.indexFamily);
}

bool sameFile(const FsImageFile &a, const FsImageFile &b)
{
    return std::tie(a.inDeviceFileName, a.fileName, a.fromResource, a.isEffect, a.byteSize, a.effectIndexHex)
               == std::tie(b.inDeviceFileName, b.fileName, b.fromResource, b.isEffect, b.byteSize, b.effectIndexHex)
           && samePatches(a.patches, b.patches);
}

bool sameEntry(const FlstZdtEntry &a, const FlstZdtEntry &b)
{
    // Entries compare equal on group key and file name alone.
    return a.groupKey == b.groupKey && a.inDeviceFileName == b.inDeviceFileName;
}

template <typename T, typename Same>
bool sameList(const QVector<T> &a, const QVector<T> &b, Same same)
{
    // The four-iterator form of std::equal: lists of different lengths compare unequal.
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(), same);
}

// reuseImage relies on this comparison alone, so any selection field that goes into the image has
// to be compared here too.
bool sameSelection(const FsImageSelection &a, const FsImageSelection &b)
{
    return std::tie(a.generation, a.fsPageSize, a.metadataPagesNumber, a.startingAddressFilesInFs, a.effectListZt2)
               == std::tie(b.generation, b.fsPageSize, b.metadataPagesNumber, b.startingAddressFilesInFs,
                           b.effectListZt2)
           && sameList(a.effectListZdt, b.effectListZdt, sameEntry) && sameList(a.fixedFiles, b.fixedFiles, sameFile)
           && sameList(a.drums, b.drums, sameFile) && sameList(a.dependencies, b.dependencies, sameFile)
           && sameList(a.effects, b.effects, sameFile);
}

}

UpdateModeWritePlan UpdateModeWritePlan::select(const EffectModel &model, const Device *device,
                                                const DeviceManager &devices, const DrumManager *drums,
                                                const WriteContext &context)
{
    UpdateModeWritePlan result;
    // Without a device only the error is set, and every other field keeps its default.
    if (!device) {
        result.error = QCoreApplication::translate("EffectsWriter", "Device not found");
        return result;
    }
    const auto number = DeviceManager::DeviceNumber(device->number());
    const bool secondGeneration = device->effectGeneration() == 2;
    result.fsOffset = quint32(device->fwFsOffset());
    result.msDevice = devices.isMsDevice(number);

    FsImagePlan::Options options;
    options.writeDrums = context.writeDrums;
    options.replaceTypeNumberZd2 = context.replaceTypeNumberZd2;
    options.replace0xCIndexZd2 = context.replace0xCIndexZd2;
    EffectListBuilder::Options list;
    list.typeNumberByTypeName = &context.typeNumberByTypeName;
    list.replaceTypeNumber = options.replaceTypeNumberZd2;
    list.msPlus = devices.isMsPlusDevice(number);
    // Decided on the selection alone, before anything is sent.
    const WritePlan plan = WritePlan::forUpdateMode(model);
    // The effect-list size is checked only for second-generation pedals, the only ones that get a
    // list built below.
    result.error = WriteSelectionCheck::selectionError(model, plan, list, secondGeneration, context.lastImport);
    if (!result.error.isEmpty())
        return result;
    for (int row : plan.leftOut)
        result.leftOut.append(model.effect(row)->name());
    if (secondGeneration)
        options.effectListZt2 = EffectListBuilder::build(&model, list);
    result.selection =
        FsImagePlan::selection(number, *device, devices, model, drums, context.typeNumberByTypeName, options);
    return result;
}

void UpdateModeWritePlan::buildImage(const FsImageBuilder::FileReader &reader)
{
    if (!error.isEmpty())
        return;
    const FsImageResult built = FsImageBuilder::build(selection, reader);
    // A failed build keeps its own error; otherwise the size check's message, which is empty when
    // the image fits, becomes the error, and the image is stored only when both checks passed.
    error = built.ok() ? FsImageBuilder::checkSize(built.image, selection.fsPageSize) : built.error;
    if (error.isEmpty())
        image = built.image;
}

bool UpdateModeWritePlan::reuseImage(const UpdateModeWritePlan &earlier)
{
    // Nothing is taken when either plan has an error, when the earlier plan has no image, or when
    // any field of the selections differs.
    if (!error.isEmpty() || !earlier.error.isEmpty() || earlier.image.isEmpty()
        || !sameSelection(selection, earlier.selection))
        return false;
    image = earlier.image;
    return true;
}

QVector<quint32> UpdateModeWritePlan::flashRanges() const
{
    QVector<quint32> ranges;
    // For an MS pedal the ranges are {0x7000, image size}; for any other pedal just {image size}.
    if (msDevice)
        ranges.append(quint32(trialSize));
    ranges.append(quint32(image.size()));
    return ranges;
}

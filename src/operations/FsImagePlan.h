#pragma once

#include "device/DeviceManager.h"
#include "operations/FsImageBuilder.h"

#include <QHash>

class Device;
class DrumManager;
class EffectModel;

// What the image builder is given for a pedal model and a library selection:
// the pedal's geometry, its fixed files, drums when wanted, the dependency
// files in use and the checked effects with their byte patches.
namespace FsImagePlan {

struct Options
{
    bool writeDrums = false;
    bool replaceTypeNumberZd2 = false;
    bool replace0xCIndexZd2 = false;
    // Generation 2: the effect list file as the normal-mode write builds it.
    QByteArray effectListZt2;
};

// Type-number group of an effect on a first-generation pedal.
quint8 zdtGroupKey(bool msDevice, quint8 typeNumber);

// deviceManager answers the family questions; drums may be null (no drum files).
FsImageSelection selection(DeviceManager::DeviceNumber number, const Device &device, const DeviceManager &deviceManager,
                           const EffectModel &model, const DrumManager *drums,
                           const QHash<QString, quint8> &typeNumberByTypeName, const Options &options);

}

#include "models/EffectCatalogue.h"

#include "device/DeviceManager.h"
#include "library/Effect.h"
#include "library/EffectDependencyFile.h"
#include "library/EffectFile.h"
#include "models/EffectLibrarySet.h"
#include "models/EffectModel.h"
#include "library/LibraryTables.h"

#include <QFile>
#include <cmath>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QJsonArray readArray(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).array();
}

// Numbers are kept as unsigned 32-bit values (8-bit fields keep the low byte);
// anything that is not an integral number reads as 0.
quint32 unsignedOf(const QJsonValue &value)
{
    const double number = value.toDouble(0.0);
    if (!value.isDouble() || number != std::floor(number) || number < -4294967296.0 || number > 4294967295.0)
        return 0;
    return quint32(qint64(number));
}

bool present(const QJsonValue &value)
{
    return !value.isUndefined() && !value.isNull();
}

bool namesKnownModel(const QStringList &devices)
{
    const auto &gen1 = DeviceManager::gen1ModelNumberByName();
    const auto &gen2 = DeviceManager::gen2ModelNumberByName();
    for (const QString &name : devices) {
        if (gen1.contains(name) || gen2.contains(name))
            return true;
    }
    return false;
}

EffectFile *readEffectFile(const QJsonObject &object)
{
    auto *file = new EffectFile();
    file->setInDeviceFileName(object.value(QLatin1String("inDeviceFileName")).toString());
    file->setEffectIndex(unsignedOf(object.value(QLatin1String("effectIndex"))));
    const QJsonValue hex = object.value(QLatin1String("effectIndexHex"));
    file->setEffectIndexHex(present(hex) ? hex.toString() : EffectFile::hexText(file->effectIndex()));
    file->setFileName(object.value(QLatin1String("fileName")).toString());
    file->setIconFile(object.value(QLatin1String("iconFile")).toString());
    file->setVersion(object.value(QLatin1String("version")).toString());
    file->setShrinked(object.value(QLatin1String("shrinked")).toBool());
    file->setByteSize(unsignedOf(object.value(QLatin1String("byteSize"))));
    file->setPageSize(unsignedOf(object.value(QLatin1String("pageSize"))));
    file->setZicFile(object.value(QLatin1String("zicFile")).toString());
    file->setZicByteSize(unsignedOf(object.value(QLatin1String("zicByteSize"))));
    file->setZicPageSize(unsignedOf(object.value(QLatin1String("zicPageSize"))));
    file->setNeedZir(object.value(QLatin1String("needZir")).toBool());
    file->setZirFile(object.value(QLatin1String("zirFile")).toString());
    file->setZirByteSize(unsignedOf(object.value(QLatin1String("zirByteSize"))));
    file->setZirPageSize(unsignedOf(object.value(QLatin1String("zirPageSize"))));
    for (const QJsonValue &dependency : object.value(QLatin1String("dependencies")).toArray())
        file->addDependency(dependency.toString());

    const auto &modelNumbers = DeviceManager::modelNumberByName();
    const QJsonObject supported = object.value(QLatin1String("supportedDevices")).toObject();
    for (auto it = supported.constBegin(); it != supported.constEnd(); ++it)
        file->setSupportedDevice(modelNumbers.value(it.key(), 0), quint8(unsignedOf(it.value())));

    // "None" first, so a file without special values reports none.
    file->setTypeIndex(EffectFile::NoTypeIndex);
    file->setTypeNumber(EffectFile::NoTypeNumber);
    file->setDescriptionEng(QString());
    file->setDescriptionRus(QString());
    file->setDescriptionChs(QString());
    const QJsonValue specialValue = object.value(QLatin1String("special"));
    if (specialValue.isObject()) {
        const QJsonObject special = specialValue.toObject();
        if (present(special.value(QLatin1String("typeIndex"))))
            file->setTypeIndex(special.value(QLatin1String("typeIndex")).toInt());
        if (present(special.value(QLatin1String("typeNumber"))))
            file->setTypeNumber(quint8(unsignedOf(special.value(QLatin1String("typeNumber")))));
        if (present(special.value(QLatin1String("descriptionEng"))))
            file->setDescriptionEng(special.value(QLatin1String("descriptionEng")).toString());
        if (present(special.value(QLatin1String("descriptionRus"))))
            file->setDescriptionRus(special.value(QLatin1String("descriptionRus")).toString());
        if (present(special.value(QLatin1String("descriptionChs"))))
            file->setDescriptionChs(special.value(QLatin1String("descriptionChs")).toString());
    }
    return file;
}

Effect *readEffect(const QJsonObject &object)
{
    auto *effect = new Effect();
    effect->setName(object.value(QLatin1String("name")).toString());
    effect->setType(object.value(QLatin1String("type")).toString());
    effect->setTypeNumber(quint8(unsignedOf(object.value(QLatin1String("typeNumber")))));
    effect->setIconFile(object.value(QLatin1String("iconFile")).toString());
    effect->setDescriptionEng(object.value(QLatin1String("descriptionEng")).toString());
    effect->setDescriptionRus(object.value(QLatin1String("descriptionRus")).toString());
    effect->setDescriptionChs(object.value(QLatin1String("descriptionChs")).toString());
    effect->setVersionInDevice(QString());
    effect->setByteSizeInDevice(0);
    effect->setPageSizeInDevice(0);
    effect->setVersionUpdateAvailable(false);
    effect->setSmallSizeUpdateAvailable(false);
    effect->setSkipVersionUpdate(false);
    effect->setSkipSmallSizeUpdate(false);
    effect->setDefaultTypeNumber(effect->typeNumber());
    effect->setDefaultDescriptionEng(effect->descriptionEng());
    effect->setDefaultDescriptionRus(effect->descriptionRus());
    effect->setDefaultDescriptionChs(effect->descriptionChs());

    QStringList devices;
    for (const QJsonValue &device : object.value(QLatin1String("devicesContain")).toArray())
        devices.append(device.toString());
    // Every library effect can be found through the device filter.
    if (!namesKnownModel(devices))
        devices.append(LibraryTables::otherDevicesName());
    effect->setDevicesContain(devices);
    effect->setIsFromResource(true);
    effect->setChecked(false);
    effect->setLocked(false);
    effect->setAvailable(false);
    effect->setCurrentEffectFileNumber(0);
    return effect;
}

template <typename File>
void readFileTable(const QString &path, EffectModel *model,
                   void (EffectModel::*store)(const QString &, File *))
{
    for (const QJsonValue &value : readArray(path)) {
        const QJsonObject object = value.toObject();
        auto *file = new File();
        file->setFileName(object.value(QLatin1String("fileName")).toString());
        file->setInDeviceFileName(object.value(QLatin1String("inDeviceFileName")).toString());
        file->setByteSize(unsignedOf(object.value(QLatin1String("byteSize"))));
        file->setPageSize(unsignedOf(object.value(QLatin1String("pageSize"))));
        (model->*store)(file->inDeviceFileName(), file);
    }
}

}

namespace EffectCatalogue {

void loadEffects(const QString &path, EffectLibrarySet &set)
{
    const QJsonArray effects = readArray(path);
    for (int row = 0; row < effects.size(); ++row) {
        const QJsonObject object = effects.at(row).toObject();
        Effect *effect = readEffect(object);
        for (const QJsonValue &fileValue : object.value(QLatin1String("effectFiles")).toArray()) {
            EffectFile *file = readEffectFile(fileValue.toObject());
            effect->appendEffectFile(file);
            // The first effect that mentions an identifier or a name keeps it.
            if (!set.effectIndexHash.contains(file->effectIndex()))
                set.effectIndexHash.insert(file->effectIndex(), row);
            if (!set.effectInDeviceFileNameHash.contains(file->inDeviceFileName()))
                set.effectInDeviceFileNameHash.insert(file->inDeviceFileName(), row);
        }
        set.effectModel->appendEffect(effect);
    }
    set.effectModel->setAllEffectsCount(effects.size());
}

void loadDependencyFiles(const QString &path, EffectModel *model)
{
    readFileTable<EffectDependencyFile>(path, model, &EffectModel::setDependencyFile);
}

void loadCommonFiles(const QString &path, EffectModel *model)
{
    readFileTable<BaseFile>(path, model, &EffectModel::setCommonFile);
}

}

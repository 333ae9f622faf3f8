/*
 * Turns the pedal-model catalogue file into heap-allocated Device records, one per array entry,
 * numbered by their place in the array. read opens and parses the file and passes each entry to
 * readDevice. readDevice fills the record field by field through the number, flag and text
 * readers, and through flashArea for each firmware area. Qt's defaulting accessors mean an absent
 * or mistyped key gives 0, false or an empty string, never an error. The caller owns the records.
 */
#include "device/DeviceCatalogue.h"

#include "device/Device.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

struct FlashArea {
    QString file;
    qint32 pageSize = 0;
    qint32 offset = 0;
};

// A missing area gives an empty file name, 0 pages and offset 0, since an empty object's values
// convert to "" and 0.
FlashArea flashArea(const QJsonObject &firmware, const QString &key)
{
    const QJsonObject area = firmware.value(key).toObject();
    FlashArea result;
    result.file = area.value(QStringLiteral("file")).toString();
    result.pageSize = DeviceCatalogue::flashPageCount(qint64(area.value(QStringLiteral("byteSize")).toDouble()));
    // JSON numbers arrive as doubles; the cast through qint64 drops any fraction, so 4096.7
    // becomes 4096.
    result.offset = qint32(qint64(area.value(QStringLiteral("offset")).toDouble()));
    return result;
}

quint32 number(const QJsonObject &object, const char *key)
{
    return quint32(qint64(object.value(QLatin1String(key)).toDouble()));
}

bool flag(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toBool();
}

QString text(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toString();
}

// The record has no parent; position becomes its model number, so the array order must follow the
// DeviceNumber order.
Device *readDevice(const QJsonObject &entry, quint8 position)
{
    auto *d = new Device();
    d->setName(text(entry, "name"));
    d->setNumber(position);
    d->setEffectGeneration(quint8(number(entry, "effectGeneration")));
    d->setId(quint8(number(entry, "id")));
    // First-generation pedals are told apart by their model byte alone.
    d->setSubId(d->effectGeneration() == 2 ? quint8(number(entry, "subId")) : 0);
    d->setIcon(text(entry, "icon"));
    d->setIconFirmwareChange(text(entry, "iconFirmwareChange"));
    d->setIconFactoryReset(text(entry, "iconFactoryReset"));
    d->setReadInstalledEffectsSupport(flag(entry, "readInstalledEffectsSupport"));
    d->setNormalModeWriteEffectsSupport(flag(entry, "normalModeWriteEffectsSupport"));
    d->setFirmwareUpdateModeWriteEffectsSupport(flag(entry, "firmwareUpdateModeWriteEffectsSupport"));
    d->setFirmwareChangeSupport(flag(entry, "firmwareChangeSupport"));
    d->setZicSupport(flag(entry, "zicSupport"));
    d->setMetadataFilesCount(number(entry, "metadataFilesCount"));
    d->setMaxFilesInFs(number(entry, "maxFilesInFs"));
    d->setMetadataPagesNumber(number(entry, "metadataPagesNumber"));
    d->setStartingAddressFilesInFs(number(entry, "startingAddressFilesInFs"));
    d->setIsDrumsSupport(flag(entry, "drumsSupport"));
    if (d->isDrumsSupport())
        d->setDrumset(text(entry, "drumset"));
    d->setNumberPatches(number(entry, "numberPatches"));
    d->setNumberEffectsInPatch(number(entry, "numberEffectsInPatch"));
    d->setIsConnected(false);

    // Each of main, main_info, preset and fs is read the same way, so one missing area leaves only
    // that area empty.
    const QJsonObject firmware = entry.value(QStringLiteral("firmware")).toObject();
    const FlashArea main = flashArea(firmware, QStringLiteral("main"));
    d->setFwMainFile(main.file);
    d->setFwMainPageSize(main.pageSize);
    d->setFwMainOffset(main.offset);
    const FlashArea mainInfo = flashArea(firmware, QStringLiteral("main_info"));
    d->setFwMainInfoFile(mainInfo.file);
    d->setFwMainInfoPageSize(mainInfo.pageSize);
    d->setFwMainInfoOffset(mainInfo.offset);
    const FlashArea preset = flashArea(firmware, QStringLiteral("preset"));
    d->setFwPresetFile(preset.file);
    d->setFwPresetPageSize(preset.pageSize);
    d->setFwPresetOffset(preset.offset);
    const FlashArea fs = flashArea(firmware, QStringLiteral("fs"));
    d->setFwFsFile(fs.file);
    d->setFwFsPageSize(fs.pageSize);
    d->setFwFsOffset(fs.offset);
    return d;
}

}

namespace DeviceCatalogue {

QString builtInPath()
{
    return QStringLiteral(":/devices/devices.json");
}

qint32 flashPageCount(qint64 byteSize)
{
    // Zero or negative sizes, including an absent byteSize, give no pages without reaching the
    // page arithmetic.
    if (byteSize <= 0)
        return 0;
    return qint32(FlashPages::flashPagesOf(quint64(byteSize)));
}

QVector<Device *> read(const QString &path, QString *errorText)
{
    QVector<Device *> devices;
    QFile file(path);
    // errorText is written only on failure and is left untouched on success, which DeviceManager
    // relies on when it tests it for emptiness.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (errorText)
            *errorText = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
        return devices;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    // Invalid JSON gives a null document and fails here too, as does valid JSON whose top level is
    // an object.
    if (!document.isArray()) {
        if (errorText)
            *errorText = QStringLiteral("%1 is not a JSON array: %2").arg(path, parseError.errorString());
        return devices;
    }
    quint8 position = 0;
    // Entries that are not objects read as empty objects, so they still take a position and become
    // all-default records.
    for (const QJsonValue &entry : document.array())
        devices.append(readDevice(entry.toObject(), position++));
    return devices;
}

}

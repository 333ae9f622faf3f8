/*
 * Finds which firmware images, drum samples and pedal pictures the device and drum catalogues
 * name, and generates the content of each. Firmware comes from a blob seeded by its path, a drum
 * file is a synthesized decaying hit followed by the demo marker, and pictures come from Pictures.
 * collect reads both catalogues. When one is missing or lacks the expected JSON shape, it uses the
 * built-in fallback list for that catalogue instead, and it returns every list sorted by path with
 * each path once.
 */
#include "DeviceFiles.h"

#include "library/DemoMarker.h"
#include "EffectBinaries.h"
#include "Pictures.h"
#include "Prng.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QtEndian>
#include <cmath>

namespace DeviceFiles {

namespace {

// A file that cannot be opened gives a null document, as does a parse failure, and collect treats
// either one as the signal to use its fallback list.
QJsonDocument readJson(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll());
}

// QMap iterates in key order, so the result is sorted by path and each path appears only once.
QVector<NamedFile> sorted(const QMap<QString, int> &files)
{
    QVector<NamedFile> result;
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        result.append({it.key(), it.value()});
    return result;
}

}

Needs collect(const QString &devicesJson, const QString &drumsJson)
{
    QMap<QString, int> firmware;
    // Pictures carry no size; this map is used only for its sorted, unique keys.
    QMap<QString, int> pictures;
    const QJsonDocument devices = readJson(devicesJson);
    if (devices.isArray()) {
        for (const QJsonValue &entry : devices.array()) {
            const QJsonObject device = entry.toObject();
            for (const char *key : {"icon", "iconFirmwareChange", "iconFactoryReset"})
                if (!device.value(key).toString().isEmpty())
                    pictures.insert(device.value(key).toString(), 0);
            const QJsonObject images = device.value("firmware").toObject();
            for (const char *key : {"main", "main_info", "preset"}) {
                const QJsonObject image = images.value(key).toObject();
                // When several devices name the same file, the byteSize of the last one wins, and
                // a missing byteSize becomes 0.
                if (!image.value("file").toString().isEmpty())
                    firmware.insert(image.value("file").toString(), image.value("byteSize").toInt());
            }
        }
    } else {
        for (int i = 0; i < fallbackFirmwareCount; ++i)
            firmware.insert(QString::fromLatin1(fallbackFirmware[i].path), fallbackFirmware[i].size);
        for (int i = 0; i < fallbackPictureStemCount; ++i)
            for (const char *suffix : {"", "_firmwareChange", "_factoryReset"})
                pictures.insert(QStringLiteral("devices/icons/%1%2.png").arg(fallbackPictureStems[i], suffix), 0);
    }

    QMap<QString, int> drums;
    const QJsonDocument drumSets = readJson(drumsJson);
    if (drumSets.isObject()) {
        const QJsonObject sets = drumSets.object();
        // Samples from every drum set share one map, so a file name used by several sets appears
        // once, with the size from the last set read.
        for (auto it = sets.begin(); it != sets.end(); ++it)
            for (const QJsonValue &sample : it.value().toObject().value("sampleFiles").toArray())
                drums.insert(sample.toObject().value("fileName").toString(), sample.toObject().value("byteSize").toInt());
    } else {
        for (int i = 0; i < fallbackDrumsCount; ++i)
            drums.insert(QString::fromLatin1(fallbackDrums[i].path), fallbackDrums[i].size);
    }
    return {sorted(firmware), sorted(drums), pictures.keys()};
}

QByteArray firmwareImage(const QString &path, int size)
{
    // The generator is seeded only from the path's UTF-8 bytes.
    Prng prng(Prng::seedOf(path.toUtf8()));
    return EffectBinaries::buildBlob(size, prng);
}

QByteArray drumSample(const QString &path, int size)
{
    Prng prng(Prng::seedOf(path.toUtf8()));
    // The marker goes after the audio, so a size smaller than the marker cannot be met and stops
    // the run.
    if (size < DemoMarker::block().size())
        qFatal("%s: %d bytes leave no room for the marker", qPrintable(path), size);
    // Each sample takes two bytes; when the room left is odd, the spare byte is filled with zero
    // padding before the marker.
    const int samples = (size - DemoMarker::block().size()) / 2;
    const double pitch = 60.0 + prng.below(400);
    const double noise = prng.below(100) / 100.0;
    // With the decay set to a fifth of the length, exp(-n / decay) falls to about e^-5, under 1 %
    // of its start, by the last sample.
    const double decay = samples / 5.0;
    QByteArray data(samples * 2, '\0');
    for (int n = 0; n < samples; ++n) {
        const double tone = std::sin(2.0 * M_PI * pitch * n / 44100.0);
        const double hiss = (prng.below(2001) - 1000) / 1000.0;
        const double value = std::exp(-n / decay) * ((1.0 - noise) * tone + noise * hiss);
        // Scaling by 24000 keeps the value inside the signed 16-bit range as long as the mixed
        // value stays within -1 to 1.
        qToLittleEndian(qint16(std::lround(value * 24000.0)), reinterpret_cast<uchar *>(data.data() + 2 * n));
    }
    // Pads the audio so that the output is exactly size bytes once the marker is added.
    data += QByteArray(size - DemoMarker::block().size() - data.size(), '\0');
    return data + DemoMarker::block();
}

QByteArray pedalPicture(const QString &path)
{
    // completeBaseName drops only the last extension, so pedal_factoryReset.png gives
    // pedal_factoryReset; the suffix is then removed to leave pedal with the FactoryReset variant.
    QString stem = QFileInfo(path).completeBaseName();
    Pictures::PedalVariant variant = Pictures::PedalVariant::Plain;
    if (stem.endsWith(QLatin1String("_firmwareChange"))) {
        variant = Pictures::PedalVariant::FirmwareChange;
        stem.chop(int(qstrlen("_firmwareChange")));
    } else if (stem.endsWith(QLatin1String("_factoryReset"))) {
        variant = Pictures::PedalVariant::FactoryReset;
        stem.chop(int(qstrlen("_factoryReset")));
    }
    return Pictures::pedalPicture(stem, variant);
}

}

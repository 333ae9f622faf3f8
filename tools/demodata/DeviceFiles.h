#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

// The files that the device and drum catalogues name: pedal pictures, firmware
// images and drum samples.
namespace DeviceFiles {

struct FallbackFile
{
    const char *path;
    int size;
};
extern const FallbackFile fallbackFirmware[];
extern const int fallbackFirmwareCount;
extern const FallbackFile fallbackDrums[];
extern const int fallbackDrumsCount;
extern const char *const fallbackPictureStems[];
extern const int fallbackPictureStemCount;

struct NamedFile
{
    QString path;
    int size;
};

struct Needs
{
    QVector<NamedFile> firmware;
    QVector<NamedFile> drums;
    QStringList pictures;
};

// Reads the catalogues (a path that does not exist or does not parse falls back to
// the built-in list for that catalogue); every list is sorted and free of repeats.
Needs collect(const QString &devicesJson, const QString &drumsJson);

QByteArray firmwareImage(const QString &path, int size);
// Raw 16-bit little-endian mono samples of a short decaying hit.
QByteArray drumSample(const QString &path, int size);
// A pedal picture; the name's suffix "_firmwareChange" or "_factoryReset" picks the variant.
QByteArray pedalPicture(const QString &path);

}

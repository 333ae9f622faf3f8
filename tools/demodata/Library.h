#pragma once

#include "Descriptions.h"

#include <QByteArray>
#include <QJsonArray>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

// One file of the library as the catalogue lists it, with its bytes.
struct DemoFile
{
    QString inDeviceFileName;
    quint32 effectIndex = 0;
    QString fileName;
    QString iconFile;
    QString version;
    bool shrinked = false;
    QStringList dependencies;
    QVector<QPair<QString, int>> ranks; // model name, rank; in model order
    int specialTypeNumber = -1;
    QByteArray bytes;
};

struct DemoEffect
{
    QString name;
    QString type;
    int typeNumber = 0;
    Description description;
    bool hasDescriptionChs = true;
    QStringList devicesContain;
    QString iconFile;
    QByteArray picture; // PNG
    QVector<DemoFile> files;
};

// A dependency or common file: path, in-device name and bytes.
struct SupportFile
{
    QString fileName;
    QString inDeviceFileName;
    QByteArray bytes;
};

struct DemoLibrary
{
    QVector<DemoEffect> effects;
    QVector<SupportFile> supportFiles;
};

DemoLibrary buildGeneration1();
DemoLibrary buildGeneration2();

// The catalogues in the layout the program loads.
QJsonArray effectCatalogue(const DemoLibrary &library);
QJsonArray supportCatalogue(const DemoLibrary &library);

// Pages of a file in the pedal's file system: 4090 data bytes per page.
int pagesOf(int byteSize);
// Folder of a type: blanks become "_", "Acoustic guitar" is "AG_Model".
QString typeFolder(const QString &typeName);

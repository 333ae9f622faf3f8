#pragma once

#include "library/EffectFileLimits.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// What the program reads from a ZDL or ZD2 effect file found in a folder. The
// rest of the file is not interpreted: it goes to the pedal as it is.
struct ParsedEffectFile
{
    bool ok = false;
    QStringList log; // one entry per debug-log line, in the order of the reading

    QString name;
    quint32 effectIndex = 0;
    QString effectIndexHex;
    quint8 typeNumber = 0;
    QString type;
    QString version;
    QString inDeviceFileName;
    quint32 byteSize = 0;
    quint32 pageSize = 0;

    // Second generation only.
    QString description;
    bool hasIconChunk = false;
    QByteArray iconChunk; // the BMP bytes of the "ICON" chunk
};

/*
 * Holds one writable build of an effect as plain members with getter and setter pairs. Unlike
 * BaseFile's setters, none of these emits a signal and none is declared as a Q_PROPERTY, so anyone
 * watching must re-read the values after a change. The zic and zir members give those files names
 * and sizes of their own beside the inherited BaseFile fields. Device support is a map from device
 * number to rank, and the Ref accessors read it and the dependency list without copying.
 */
#pragma once

#include "library/BaseFile.h"

#include <QMap>
#include <QStringList>

// One concrete build of an effect that can be written to a pedal: its version,
// whether it is a reduced-size ("shrinked") build, the pedal models that accept
// it with a rank each, and optional values that override the effect's own.
class EffectFile : public BaseFile
{
    Q_OBJECT
public:
    // Special values meaning "this file has none".
    static constexpr qint32 NoTypeIndex = -1;
    // These are the starting values of typeIndex and typeNumber, so a fresh file reports no type
    // of its own until one is set.
    static constexpr quint8 NoTypeNumber = 255;

    explicit EffectFile(QObject *parent = nullptr);

    // "0x" and eight lower-case hexadecimal digits.
    static QString hexText(quint32 effectIndex);

    quint32 effectIndex() const { return m_effectIndex; }
    // Does not touch effectIndexHex: the number and its text are set separately.
    void setEffectIndex(quint32 value) { m_effectIndex = value; }
    QString effectIndexHex() const { return m_effectIndexHex; }
    void setEffectIndexHex(const QString &value) { m_effectIndexHex = value; }
    QString iconFile() const { return m_iconFile; }
    void setIconFile(const QString &value) { m_iconFile = value; }
    QString version() const { return m_version; }
    void setVersion(const QString &value) { m_version = value; }
    bool shrinked() const { return m_shrinked; }
    void setShrinked(bool value) { m_shrinked = value; }

    QString zicFile() const { return m_zicFile; }
    void setZicFile(const QString &value) { m_zicFile = value; }
    quint32 zicByteSize() const { return m_zicByteSize; }
    void setZicByteSize(quint32 value) { m_zicByteSize = value; }
    quint32 zicPageSize() const { return m_zicPageSize; }
    void setZicPageSize(quint32 value) { m_zicPageSize = value; }
    // A separate flag: setting zirFile or the zir sizes does not change it.
    bool needZir() const { return m_needZir; }
    void setNeedZir(bool value) { m_needZir = value; }
    QString zirFile() const { return m_zirFile; }
    void setZirFile(const QString &value) { m_zirFile = value; }
    quint32 zirByteSize() const { return m_zirByteSize; }
    void setZirByteSize(quint32 value) { m_zirByteSize = value; }
    quint32 zirPageSize() const { return m_zirPageSize; }
    void setZirPageSize(quint32 value) { m_zirPageSize = value; }

    QStringList dependencies() const { return m_dependencies; }
    void setDependencies(const QStringList &value) { m_dependencies = value; }
    // Appends without checking for duplicates, so a name added twice stays in the list twice.
    void addDependency(const QString &inDeviceFileName) { m_dependencies.append(inDeviceFileName); }

    QMap<int, quint8> supportedDevices() const { return m_supportedDevices; }
    void setSupportedDevices(const QMap<int, quint8> &value) { m_supportedDevices = value; }
    // QMap::insert replaces the rank of a device number that is already present, so each device
    // keeps exactly one rank.
    void setSupportedDevice(int deviceNumber, quint8 rank) { m_supportedDevices.insert(deviceNumber, rank); }
    // Read-only access for the per-device file choice, which runs for every row.
    const QMap<int, quint8> &supportedDevicesRef() const { return m_supportedDevices; }
    // Const reference to the list, read without the copy that dependencies() returns.
    const QStringList &dependenciesRef() const { return m_dependencies; }

    qint32 typeIndex() const { return m_typeIndex; }
    void setTypeIndex(qint32 value) { m_typeIndex = value; }
    quint8 typeNumber() const { return m_typeNumber; }
    void setTypeNumber(quint8 value) { m_typeNumber = value; }
    QString descriptionEng() const { return m_descriptionEng; }
    void setDescriptionEng(const QString &value) { m_descriptionEng = value; }
    QString descriptionRus() const { return m_descriptionRus; }
    void setDescriptionRus(const QString &value) { m_descriptionRus = value; }
    QString descriptionChs() const { return m_descriptionChs; }
    void setDescriptionChs(const QString &value) { m_descriptionChs = value; }

private:
    quint32 m_effectIndex = 0;
    QString m_effectIndexHex;
    QString m_iconFile;
    QString m_version;
    bool m_shrinked = false;
    // zic and zir each keep a name, a byte size and a page size. Nothing here derives a page size
    // from a byte size, so callers set both, for example with pageCountOf.
    QString m_zicFile;
    quint32 m_zicByteSize = 0;
    quint32 m_zicPageSize = 0;
    bool m_needZir = false;
    QString m_zirFile;
    quint32 m_zirByteSize = 0;
    quint32 m_zirPageSize = 0;
    QStringList m_dependencies;
    // Keyed by device number, and QMap keeps the keys in ascending order.
    QMap<int, quint8> m_supportedDevices;
    qint32 m_typeIndex = NoTypeIndex;
    quint8 m_typeNumber = NoTypeNumber;
    QString m_descriptionEng;
    QString m_descriptionRus;
    QString m_descriptionChs;
};

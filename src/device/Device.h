/*
 * Declares a QObject that exposes one pedal model's settings as Qt properties, each bound to a
 * getter, a setter and a NOTIFY signal, so code working by property name, such as setProperty or
 * bindings, reaches the same accessors. Getters return the stored member; setters in Device.cpp
 * store and signal only when the value changes. The connection and mode flags are
 * std::atomic<bool> read with load(), while every other member is a plain field without locking,
 * so concurrent use of those needs outside coordination.
 */
#pragma once

#include <QObject>
#include <QString>

#include <atomic>

// Catalogue record of one pedal model: SysEx identity, effect generation,
// supported operations, patch layout, flash and file-system geometry and drum
// set. Loaded once at start-up; afterwards only the connection and mode flags
// change, and those two may be read from any thread.
class Device : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(quint8 number READ number WRITE setNumber NOTIFY numberChanged)
    Q_PROPERTY(quint8 effectGeneration READ effectGeneration WRITE setEffectGeneration NOTIFY effectGenerationChanged)
    Q_PROPERTY(quint8 id READ id WRITE setId NOTIFY idChanged)
    Q_PROPERTY(quint8 subId READ subId WRITE setSubId NOTIFY subIdChanged)
    Q_PROPERTY(QString icon READ icon WRITE setIcon NOTIFY iconChanged)
    Q_PROPERTY(QString iconFirmwareChange READ iconFirmwareChange WRITE setIconFirmwareChange NOTIFY iconFirmwareChangeChanged)
    Q_PROPERTY(QString iconFactoryReset READ iconFactoryReset WRITE setIconFactoryReset NOTIFY iconFactoryResetChanged)
    Q_PROPERTY(bool readInstalledEffectsSupport READ readInstalledEffectsSupport WRITE setReadInstalledEffectsSupport NOTIFY readInstalledEffectsSupportChanged)
    Q_PROPERTY(bool normalModeWriteEffectsSupport READ normalModeWriteEffectsSupport WRITE setNormalModeWriteEffectsSupport NOTIFY normalModeWriteEffectsSupportChanged)
    Q_PROPERTY(bool firmwareUpdateModeWriteEffectsSupport READ firmwareUpdateModeWriteEffectsSupport WRITE setFirmwareUpdateModeWriteEffectsSupport NOTIFY firmwareUpdateModeWriteEffectsSupportChanged)
    Q_PROPERTY(bool firmwareChangeSupport READ firmwareChangeSupport WRITE setFirmwareChangeSupport NOTIFY firmwareChangeSupportChanged)
    Q_PROPERTY(bool zicSupport READ zicSupport WRITE setZicSupport NOTIFY zicSupportChanged)
    Q_PROPERTY(bool isDrumsSupport READ isDrumsSupport WRITE setIsDrumsSupport NOTIFY isDrumsSupportChanged)
    Q_PROPERTY(QString drumset READ drumset WRITE setDrumset NOTIFY drumsetChanged)
    Q_PROPERTY(bool isConnected READ isConnected WRITE setIsConnected NOTIFY isConnectedChanged)
    Q_PROPERTY(bool isNormalMode READ isNormalMode WRITE setIsNormalMode NOTIFY isNormalModeChanged)
    Q_PROPERTY(quint32 numberPatches READ numberPatches WRITE setNumberPatches NOTIFY numberPatchesChanged)
    Q_PROPERTY(quint32 numberEffectsInPatch READ numberEffectsInPatch WRITE setNumberEffectsInPatch NOTIFY numberEffectsInPatchChanged)
    Q_PROPERTY(quint32 metadataPagesNumber READ metadataPagesNumber WRITE setMetadataPagesNumber NOTIFY metadataPagesNumberChanged)
    Q_PROPERTY(quint32 metadataFilesCount READ metadataFilesCount WRITE setMetadataFilesCount NOTIFY metadataFilesCountChanged)
    Q_PROPERTY(quint32 maxFilesInFs READ maxFilesInFs WRITE setMaxFilesInFs NOTIFY maxFilesInFsChanged)
    Q_PROPERTY(quint32 startingAddressFilesInFs READ startingAddressFilesInFs WRITE setStartingAddressFilesInFs NOTIFY startingAddressFilesInFsChanged)
    Q_PROPERTY(QString fwBootFile READ fwBootFile WRITE setFwBootFile NOTIFY fwBootFileChanged)
    Q_PROPERTY(qint32 fwBootPageSize READ fwBootPageSize WRITE setFwBootPageSize NOTIFY fwBootPageSizeChanged)
    Q_PROPERTY(qint32 fwBootOffset READ fwBootOffset WRITE setFwBootOffset NOTIFY fwBootOffsetChanged)
    Q_PROPERTY(QString fwMainFile READ fwMainFile WRITE setFwMainFile NOTIFY fwMainFileChanged)
    Q_PROPERTY(qint32 fwMainPageSize READ fwMainPageSize WRITE setFwMainPageSize NOTIFY fwMainPageSizeChanged)
    Q_PROPERTY(qint32 fwMainOffset READ fwMainOffset WRITE setFwMainOffset NOTIFY fwMainOffsetChanged)
    Q_PROPERTY(QString fwMainInfoFile READ fwMainInfoFile WRITE setFwMainInfoFile NOTIFY fwMainInfoFileChanged)
    Q_PROPERTY(qint32 fwMainInfoPageSize READ fwMainInfoPageSize WRITE setFwMainInfoPageSize NOTIFY fwMainInfoPageSizeChanged)
    Q_PROPERTY(qint32 fwMainInfoOffset READ fwMainInfoOffset WRITE setFwMainInfoOffset NOTIFY fwMainInfoOffsetChanged)
    Q_PROPERTY(QString fwPresetFile READ fwPresetFile WRITE setFwPresetFile NOTIFY fwPresetFileChanged)
    Q_PROPERTY(qint32 fwPresetPageSize READ fwPresetPageSize WRITE setFwPresetPageSize NOTIFY fwPresetPageSizeChanged)
    Q_PROPERTY(qint32 fwPresetOffset READ fwPresetOffset WRITE setFwPresetOffset NOTIFY fwPresetOffsetChanged)
    Q_PROPERTY(QString fwFsFile READ fwFsFile WRITE setFwFsFile NOTIFY fwFsFileChanged)
    Q_PROPERTY(qint32 fwFsPageSize READ fwFsPageSize WRITE setFwFsPageSize NOTIFY fwFsPageSizeChanged)
    Q_PROPERTY(qint32 fwFsOffset READ fwFsOffset WRITE setFwFsOffset NOTIFY fwFsOffsetChanged)

public:
    // parent follows QObject ownership: a Device given a parent is deleted with it.
    explicit Device(QObject *parent = nullptr);

    // Getters return the member as stored; none of them computes or validates anything.
    QString name() const { return m_name; }
    void setName(const QString &name);
    // number, effectGeneration, id and subId are quint8, so each holds 0 to 255; a wider integer
    // passed to a setter is narrowed by the conversion before it is compared.
    quint8 number() const { return m_number; }
    void setNumber(quint8 number);
    quint8 effectGeneration() const { return m_effectGeneration; }
    void setEffectGeneration(quint8 effectGeneration);
    quint8 id() const { return m_id; }
    void setId(quint8 id);
    quint8 subId() const { return m_subId; }
    void setSubId(quint8 subId);
    QString icon() const { return m_icon; }
    void setIcon(const QString &icon);
    // The icon strings are stored and compared as given; no path or file check happens here.
    QString iconFirmwareChange() const { return m_iconFirmwareChange; }
    void setIconFirmwareChange(const QString &iconFirmwareChange);
    QString iconFactoryReset() const { return m_iconFactoryReset; }
    void setIconFactoryReset(const QString &iconFactoryReset);
    // The six support flags are plain bools read without synchronisation, unlike the two atomic
    // flags below.
    bool readInstalledEffectsSupport() const { return m_readInstalledEffectsSupport; }
    void setReadInstalledEffectsSupport(bool readInstalledEffectsSupport);
    bool normalModeWriteEffectsSupport() const { return m_normalModeWriteEffectsSupport; }
    void setNormalModeWriteEffectsSupport(bool normalModeWriteEffectsSupport);
    bool firmwareUpdateModeWriteEffectsSupport() const { return m_firmwareUpdateModeWriteEffectsSupport; }
    void setFirmwareUpdateModeWriteEffectsSupport(bool firmwareUpdateModeWriteEffectsSupport);
    bool firmwareChangeSupport() const { return m_firmwareChangeSupport; }
    void setFirmwareChangeSupport(bool firmwareChangeSupport);
    bool zicSupport() const { return m_zicSupport; }
    void setZicSupport(bool zicSupport);
    bool isDrumsSupport() const { return m_isDrumsSupport; }
    void setIsDrumsSupport(bool isDrumsSupport);
    // drumset is a name string, empty until set; its setter compares it as text.
    QString drumset() const { return m_drumset; }
    void setDrumset(const QString &drumset);
    // load() uses the default sequentially consistent order, so a reader on any thread gets a
    // whole value without a data race.
    bool isConnected() const { return m_isConnected.load(); }
    void setIsConnected(bool isConnected);
    // The mode flag and the connection flag are separate atomics, so a reader may see one updated
    // and not yet the other.
    bool isNormalMode() const { return m_isNormalMode.load(); }
    void setIsNormalMode(bool isNormalMode);
    // Counts and addresses are unsigned 32-bit; the setters store them without checks, so 0 is
    // both the default and a storable value.
    quint32 numberPatches() const { return m_numberPatches; }
    void setNumberPatches(quint32 numberPatches);
    quint32 numberEffectsInPatch() const { return m_numberEffectsInPatch; }
    void setNumberEffectsInPatch(quint32 numberEffectsInPatch);
    // metadataPagesNumber and metadataFilesCount are stored separately; nothing here keeps them
    // consistent with each other.
    quint32 metadataPagesNumber() const { return m_metadataPagesNumber; }
    void setMetadataPagesNumber(quint32 metadataPagesNumber);
    quint32 metadataFilesCount() const { return m_metadataFilesCount; }
    void setMetadataFilesCount(quint32 metadataFilesCount);
    // maxFilesInFs and startingAddressFilesInFs are plain stored numbers; Device does no
    // arithmetic with them.
    quint32 maxFilesInFs() const { return m_maxFilesInFs; }
    void setMaxFilesInFs(quint32 maxFilesInFs);
    quint32 startingAddressFilesInFs() const { return m_startingAddressFilesInFs; }
    void setStartingAddressFilesInFs(quint32 startingAddressFilesInFs);
    // Each of the five fw groups (Boot, Main, MainInfo, Preset, Fs) has a file name, a page size
    // and an offset, with the sizes and offsets signed.
    QString fwBootFile() const { return m_fwBootFile; }
    void setFwBootFile(const QString &fwBootFile);
    qint32 fwBootPageSize() const { return m_fwBootPageSize; }
    void setFwBootPageSize(qint32 fwBootPageSize);
    qint32 fwBootOffset() const { return m_fwBootOffset; }
    void setFwBootOffset(qint32 fwBootOffset);
    QString fwMainFile() const { return m_fwMainFile; }
    void setFwMainFile(const QString &fwMainFile);
    qint32 fwMainPageSize() const { return m_fwMainPageSize; }
    void setFwMainPageSize(qint32 fwMainPageSize);
    qint32 fwMainOffset() const { return m_fwMainOffset; }
    void setFwMainOffset(qint32 fwMainOffset);
    QString fwMainInfoFile() const { return m_fwMainInfoFile; }
    void setFwMainInfoFile(const QString &fwMainInfoFile);
    qint32 fwMainInfoPageSize() const { return m_fwMainInfoPageSize; }
    void setFwMainInfoPageSize(qint32 fwMainInfoPageSize);
    qint32 fwMainInfoOffset() const { return m_fwMainInfoOffset; }
    void setFwMainInfoOffset(qint32 fwMainInfoOffset);
    QString fwPresetFile() const { return m_fwPresetFile; }
    void setFwPresetFile(const QString &fwPresetFile);
    qint32 fwPresetPageSize() const { return m_fwPresetPageSize; }
    void setFwPresetPageSize(qint32 fwPresetPageSize);
    qint32 fwPresetOffset() const { return m_fwPresetOffset; }
    void setFwPresetOffset(qint32 fwPresetOffset);
    QString fwFsFile() const { return m_fwFsFile; }
    void setFwFsFile(const QString &fwFsFile);
    qint32 fwFsPageSize() const { return m_fwFsPageSize; }
    void setFwFsPageSize(qint32 fwFsPageSize);
    qint32 fwFsOffset() const { return m_fwFsOffset; }
    // Every setter takes its value in the property's type, and strings by const reference.
    void setFwFsOffset(qint32 fwFsOffset);

signals:
    // Every signal carries no argument; a slot reads the new value through its getter.
    void nameChanged();
    void numberChanged();
    void effectGenerationChanged();
    void idChanged();
    void subIdChanged();
    void iconChanged();
    void iconFirmwareChangeChanged();
    void iconFactoryResetChanged();
    void readInstalledEffectsSupportChanged();
    void normalModeWriteEffectsSupportChanged();
    void firmwareUpdateModeWriteEffectsSupportChanged();
    void firmwareChangeSupportChanged();
    void zicSupportChanged();
    void isDrumsSupportChanged();
    void drumsetChanged();
    // Emitted from whichever thread called setIsConnected; Qt's connection type then decides where
    // slots run.
    void isConnectedChanged();
    void isNormalModeChanged();
    void numberPatchesChanged();
    void numberEffectsInPatchChanged();
    void metadataPagesNumberChanged();
    void metadataFilesCountChanged();
    void maxFilesInFsChanged();
    void startingAddressFilesInFsChanged();
    void fwBootFileChanged();
    void fwBootPageSizeChanged();
    void fwBootOffsetChanged();
    void fwMainFileChanged();
    void fwMainPageSizeChanged();
    void fwMainOffsetChanged();
    void fwMainInfoFileChanged();
    void fwMainInfoPageSizeChanged();
    void fwMainInfoOffsetChanged();
    void fwPresetFileChanged();
    void fwPresetPageSizeChanged();
    void fwPresetOffsetChanged();
    void fwFsFileChanged();
    void fwFsPageSizeChanged();
    // There is one signal per property, thirty-eight in all, each emitted by its own setter in
    // Device.cpp.
    void fwFsOffsetChanged();

private:
    // Members follow the property order, and the NOTIFY signal of each property is the one its
    // setter emits.
    QString m_name;
    quint8 m_number = 0;
    quint8 m_effectGeneration = 0;
    quint8 m_id = 0;
    quint8 m_subId = 0;
    QString m_icon;
    QString m_iconFirmwareChange;
    QString m_iconFactoryReset;
    // Initialised with 0, which converts to false.
    bool m_readInstalledEffectsSupport = 0;
    bool m_normalModeWriteEffectsSupport = 0;
    bool m_firmwareUpdateModeWriteEffectsSupport = 0;
    bool m_firmwareChangeSupport = 0;
    bool m_zicSupport = 0;
    bool m_isDrumsSupport = 0;
    QString m_drumset;
    // Only these two members can be set on one thread and read on another without a data race; no
    // other member has that.
    std::atomic<bool> m_isConnected{false};
    std::atomic<bool> m_isNormalMode{false};
    // Unsigned counts start at 0, so a Device read before any setter runs reports 0 files and 0
    // patches.
    quint32 m_numberPatches = 0;
    quint32 m_numberEffectsInPatch = 0;
    quint32 m_metadataPagesNumber = 0;
    quint32 m_metadataFilesCount = 0;
    quint32 m_maxFilesInFs = 0;
    quint32 m_startingAddressFilesInFs = 0;
    // Firmware file names start empty; the setters treat an empty string as the same value, so
    // setting one stays silent.
    QString m_fwBootFile;
    // Page sizes and offsets start at 0 and, being signed, can hold negatives, which the setters
    // accept unchanged.
    qint32 m_fwBootPageSize = 0;
    qint32 m_fwBootOffset = 0;
    QString m_fwMainFile;
    qint32 m_fwMainPageSize = 0;
    qint32 m_fwMainOffset = 0;
    QString m_fwMainInfoFile;
    qint32 m_fwMainInfoPageSize = 0;
    qint32 m_fwMainInfoOffset = 0;
    QString m_fwPresetFile;
    qint32 m_fwPresetPageSize = 0;
    qint32 m_fwPresetOffset = 0;
    QString m_fwFsFile;
    qint32 m_fwFsPageSize = 0;
    qint32 m_fwFsOffset = 0;
};

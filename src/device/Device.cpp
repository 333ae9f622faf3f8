/*
 * Implements Device's setters with one rule: store the new value and emit the matching change
 * signal only when it differs from the stored one. A file-local store() helper carries the rule in
 * two overloads, and each setter is a call to it followed by its emit, so setting an equal value
 * is silent. The template compares with == and assigns; the std::atomic<bool> overload swaps with
 * exchange() and compares the old value, so the test and the write are one atomic step.
 */
#include "device/Device.h"

namespace {
// Stores value and reports whether it differed from the stored one.
template <typename T>
bool store(T &member, const T &value)
{
    // An equal value returns before assigning, so the caller emits nothing; QString values compare
    // by content.
    if (member == value)
        return false;
    member = value;
    return true;
}

// The template cannot match an std::atomic<bool> member with a bool value, since T would be
// deduced as two different types, so those calls land here.
bool store(std::atomic<bool> &member, bool value)
{
    // exchange writes and returns the old value in one step, so when two threads set the same new
    // value only one sees a change; with false stored and true set twice, the first call returns
    // true and the second false.
    return member.exchange(value) != value;
}
}

// All fields start from their in-class defaults: zero, false or empty strings.
Device::Device(QObject *parent) : QObject(parent) {}

void Device::setName(const QString &value)
{
    // Each setter follows this shape; the signal fires after the field already holds the new
    // value, so slots reading name() see it.
    if (store(m_name, value))
        emit nameChanged();
}

void Device::setNumber(quint8 value)
{
    if (store(m_number, value))
        emit numberChanged();
}

void Device::setEffectGeneration(quint8 value)
{
    if (store(m_effectGeneration, value))
        emit effectGenerationChanged();
}

void Device::setId(quint8 value)
{
    if (store(m_id, value))
        emit idChanged();
}

void Device::setSubId(quint8 value)
{
    if (store(m_subId, value))
        emit subIdChanged();
}

void Device::setIcon(const QString &value)
{
    if (store(m_icon, value))
        emit iconChanged();
}

void Device::setIconFirmwareChange(const QString &value)
{
    if (store(m_iconFirmwareChange, value))
        emit iconFirmwareChangeChanged();
}

void Device::setIconFactoryReset(const QString &value)
{
    if (store(m_iconFactoryReset, value))
        emit iconFactoryResetChanged();
}

void Device::setReadInstalledEffectsSupport(bool value)
{
    if (store(m_readInstalledEffectsSupport, value))
        emit readInstalledEffectsSupportChanged();
}

void Device::setNormalModeWriteEffectsSupport(bool value)
{
    if (store(m_normalModeWriteEffectsSupport, value))
        emit normalModeWriteEffectsSupportChanged();
}

void Device::setFirmwareUpdateModeWriteEffectsSupport(bool value)
{
    if (store(m_firmwareUpdateModeWriteEffectsSupport, value))
        emit firmwareUpdateModeWriteEffectsSupportChanged();
}

void Device::setFirmwareChangeSupport(bool value)
{
    if (store(m_firmwareChangeSupport, value))
        emit firmwareChangeSupportChanged();
}

void Device::setZicSupport(bool value)
{
    if (store(m_zicSupport, value))
        emit zicSupportChanged();
}

void Device::setIsDrumsSupport(bool value)
{
    if (store(m_isDrumsSupport, value))
        emit isDrumsSupportChanged();
}

void Device::setDrumset(const QString &value)
{
    if (store(m_drumset, value))
        emit drumsetChanged();
}

void Device::setIsConnected(bool value)
{
    // Uses the atomic overload; the signal is emitted on the thread that called the setter.
    if (store(m_isConnected, value))
        emit isConnectedChanged();
}

void Device::setIsNormalMode(bool value)
{
    // Only the caller whose exchange actually changed the flag emits isNormalModeChanged.
    if (store(m_isNormalMode, value))
        emit isNormalModeChanged();
}

void Device::setNumberPatches(quint32 value)
{
    // Numbers compare by value; setting 0 on a fresh Device emits nothing, since 0 is the default.
    if (store(m_numberPatches, value))
        emit numberPatchesChanged();
}

void Device::setNumberEffectsInPatch(quint32 value)
{
    if (store(m_numberEffectsInPatch, value))
        emit numberEffectsInPatchChanged();
}

void Device::setMetadataPagesNumber(quint32 value)
{
    if (store(m_metadataPagesNumber, value))
        emit metadataPagesNumberChanged();
}

void Device::setMetadataFilesCount(quint32 value)
{
    if (store(m_metadataFilesCount, value))
        emit metadataFilesCountChanged();
}

void Device::setMaxFilesInFs(quint32 value)
{
    if (store(m_maxFilesInFs, value))
        emit maxFilesInFsChanged();
}

void Device::setStartingAddressFilesInFs(quint32 value)
{
    if (store(m_startingAddressFilesInFs, value))
        emit startingAddressFilesInFsChanged();
}

void Device::setFwBootFile(const QString &value)
{
    // Setting an empty string on a fresh Device is silent, as the stored string starts empty.
    if (store(m_fwBootFile, value))
        emit fwBootFileChanged();
}

void Device::setFwBootPageSize(qint32 value)
{
    // Page sizes and offsets are signed qint32 and stored as given; the setter does no range
    // check.
    if (store(m_fwBootPageSize, value))
        emit fwBootPageSizeChanged();
}

void Device::setFwBootOffset(qint32 value)
{
    if (store(m_fwBootOffset, value))
        emit fwBootOffsetChanged();
}

void Device::setFwMainFile(const QString &value)
{
    if (store(m_fwMainFile, value))
        emit fwMainFileChanged();
}

void Device::setFwMainPageSize(qint32 value)
{
    if (store(m_fwMainPageSize, value))
        emit fwMainPageSizeChanged();
}

void Device::setFwMainOffset(qint32 value)
{
    if (store(m_fwMainOffset, value))
        emit fwMainOffsetChanged();
}

void Device::setFwMainInfoFile(const QString &value)
{
    if (store(m_fwMainInfoFile, value))
        emit fwMainInfoFileChanged();
}

void Device::setFwMainInfoPageSize(qint32 value)
{
    if (store(m_fwMainInfoPageSize, value))
        emit fwMainInfoPageSizeChanged();
}

void Device::setFwMainInfoOffset(qint32 value)
{
    if (store(m_fwMainInfoOffset, value))
        emit fwMainInfoOffsetChanged();
}

void Device::setFwPresetFile(const QString &value)
{
    if (store(m_fwPresetFile, value))
        emit fwPresetFileChanged();
}

void Device::setFwPresetPageSize(qint32 value)
{
    if (store(m_fwPresetPageSize, value))
        emit fwPresetPageSizeChanged();
}

void Device::setFwPresetOffset(qint32 value)
{
    if (store(m_fwPresetOffset, value))
        emit fwPresetOffsetChanged();
}

void Device::setFwFsFile(const QString &value)
{
    if (store(m_fwFsFile, value))
        emit fwFsFileChanged();
}

void Device::setFwFsPageSize(qint32 value)
{
    if (store(m_fwFsPageSize, value))
        emit fwFsPageSizeChanged();
}

void Device::setFwFsOffset(qint32 value)
{
    // Like every other setter it only stores and signals, with no link between an offset and its
    // page size or file.
    if (store(m_fwFsOffset, value))
        emit fwFsOffsetChanged();
}

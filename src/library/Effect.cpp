/*
 * Implements Effect's accessors: the two list changes emit their signal unconditionally, and every
 * scalar setter goes through Property::assign with its own change signal.
 */
#include "library/Effect.h"

#include "base/PropertySetter.h"
#include "library/EffectFile.h"

namespace {
using Property::assign;
}

Effect::Effect(QObject *parent)
    : QObject(parent)
{
}

// The unsigned compare covers both ends of the range: with no files even index 0 fails, so the
// result is null, and an index past the end, such as 3 with two files, also gives null.
EffectFile *Effect::currentEffectFile() const
{
    return m_currentEffectFileNumber < quint32(m_effectFiles.size())
               ? m_effectFiles.at(int(m_currentEffectFileNumber))
               : nullptr;
}

// Appends without checking for duplicates or null and leaves currentEffectFileNumber as it is. A
// current index that was past the end can therefore start naming the new file: index 1 with one
// file gives null, and after an append it gives the second file.
void Effect::appendEffectFile(EffectFile *file)
{
    m_effectFiles.append(file);
    emit effectFilesChanged();
}

void Effect::setDevicesContain(const QStringList &value)
{
    m_devicesContain = value;
    emit devicesContainChanged();
}

// Any value is accepted here; bounds are checked only when currentEffectFile() reads it.
void Effect::setCurrentEffectFileNumber(quint32 v) { assign(this, m_currentEffectFileNumber, v, &Effect::currentEffectFileNumberChanged); }
void Effect::setIsFromResource(bool v) { assign(this, m_isFromResource, v, &Effect::isFromResourceChanged); }
void Effect::setName(const QString &v) { assign(this, m_name, v, &Effect::nameChanged); }
void Effect::setType(const QString &v) { assign(this, m_type, v, &Effect::typeChanged); }
// typeNumber and defaultTypeNumber are separate members: setting one leaves the other as it was.
void Effect::setTypeNumber(quint8 v) { assign(this, m_typeNumber, v, &Effect::typeNumberChanged); }
void Effect::setIconFile(const QString &v) { assign(this, m_iconFile, v, &Effect::iconFileChanged); }
void Effect::setIconFileUrl(const QString &v) { assign(this, m_iconFileUrl, v, &Effect::iconFileUrlChanged); }
void Effect::setDescriptionEng(const QString &v) { assign(this, m_descriptionEng, v, &Effect::descriptionEngChanged); }
void Effect::setDescriptionRus(const QString &v) { assign(this, m_descriptionRus, v, &Effect::descriptionRusChanged); }
void Effect::setDescriptionChs(const QString &v) { assign(this, m_descriptionChs, v, &Effect::descriptionChsChanged); }
void Effect::setChecked(bool v) { assign(this, m_checked, v, &Effect::checkedChanged); }
void Effect::setLocked(bool v) { assign(this, m_locked, v, &Effect::lockedChanged); }
void Effect::setAvailable(bool v) { assign(this, m_available, v, &Effect::availableChanged); }
void Effect::setFileNameInDevice(const QString &v) { assign(this, m_fileNameInDevice, v, &Effect::fileNameInDeviceChanged); }
void Effect::setVersionInDevice(const QString &v) { assign(this, m_versionInDevice, v, &Effect::versionInDeviceChanged); }
void Effect::setByteSizeInDevice(quint32 v) { assign(this, m_byteSizeInDevice, v, &Effect::byteSizeInDeviceChanged); }
void Effect::setPageSizeInDevice(quint32 v) { assign(this, m_pageSizeInDevice, v, &Effect::pageSizeInDeviceChanged); }
void Effect::setVersionUpdateAvailable(bool v) { assign(this, m_versionUpdateAvailable, v, &Effect::versionUpdateAvailableChanged); }
void Effect::setSmallSizeUpdateAvailable(bool v) { assign(this, m_smallSizeUpdateAvailable, v, &Effect::smallSizeUpdateAvailableChanged); }
void Effect::setSkipVersionUpdate(bool v) { assign(this, m_skipVersionUpdate, v, &Effect::skipVersionUpdateChanged); }
void Effect::setSkipSmallSizeUpdate(bool v) { assign(this, m_skipSmallSizeUpdate, v, &Effect::skipSmallSizeUpdateChanged); }
void Effect::setDefaultTypeNumber(quint8 v) { assign(this, m_defaultTypeNumber, v, &Effect::defaultTypeNumberChanged); }
void Effect::setDefaultDescriptionEng(const QString &v) { assign(this, m_defaultDescriptionEng, v, &Effect::defaultDescriptionEngChanged); }
void Effect::setDefaultDescriptionRus(const QString &v) { assign(this, m_defaultDescriptionRus, v, &Effect::defaultDescriptionRusChanged); }
void Effect::setDefaultDescriptionChs(const QString &v) { assign(this, m_defaultDescriptionChs, v, &Effect::defaultDescriptionChsChanged); }
void Effect::setAction(Action v) { assign(this, m_action, v, &Effect::actionChanged); }

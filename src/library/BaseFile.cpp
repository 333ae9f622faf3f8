/*
 * Implements BaseFile's setters, each routed through Property::assign with its own change signal,
 * and the page count that FlashPages computes.
 */
#include "library/BaseFile.h"

#include "base/PropertySetter.h"

BaseFile::BaseFile(QObject *parent) : QObject(parent) {}

quint32 BaseFile::pageCountOf(quint32 byteSize)
{
    return quint32(FlashPages::filePagesOf(byteSize));
}

void BaseFile::setInDeviceFileName(const QString &inDeviceFileName)
{
    // The pedal-side name notifies through inDeviceFileNameCganged, while setFileName below
    // notifies through fileChanged.
    Property::assign(this, m_inDeviceFileName, inDeviceFileName, &BaseFile::inDeviceFileNameCganged);
}

void BaseFile::setFileName(const QString &fileName)
{
    Property::assign(this, m_fileName, fileName, &BaseFile::fileChanged);
}

void BaseFile::setByteSize(quint32 byteSize)
{
    Property::assign(this, m_byteSize, byteSize, &BaseFile::byteSizeChanged);
}

void BaseFile::setPageSize(quint32 pageSize)
{
    Property::assign(this, m_pageSize, pageSize, &BaseFile::pageSizeChanged);
}

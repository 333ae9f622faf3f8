#include "library/BaseFile.h"

BaseFile::BaseFile(QObject *parent) : QObject(parent) {}

quint32 BaseFile::pageCountOf(quint32 byteSize)
{
    return quint32(FlashPages::filePagesOf(byteSize));
}

void BaseFile::setInDeviceFileName(const QString &inDeviceFileName)
{
    if (m_inDeviceFileName == inDeviceFileName)
        return;
    m_inDeviceFileName = inDeviceFileName;
    emit inDeviceFileNameCganged();
}

void BaseFile::setFileName(const QString &fileName)
{
    if (m_fileName == fileName)
        return;
    m_fileName = fileName;
    emit fileChanged();
}

void BaseFile::setByteSize(quint32 byteSize)
{
    if (m_byteSize == byteSize)
        return;
    m_byteSize = byteSize;
    emit byteSizeChanged();
}

void BaseFile::setPageSize(quint32 pageSize)
{
    if (m_pageSize == pageSize)
        return;
    m_pageSize = pageSize;
    emit pageSizeChanged();
}

#pragma once

#include "base/FlashPages.h"

#include <QObject>
#include <QString>

// A file the program writes into the pedal's file system: its name on the pedal,
// where its bytes come from, and the space it takes there. Each setter signals
// only when the value really changes.
class BaseFile : public QObject
{
    Q_OBJECT
public:
    // Bytes of file data one page of the pedal's file system carries.
    static constexpr quint32 pageDataBytes = FlashPages::pageDataBytes;

    explicit BaseFile(QObject *parent = nullptr);

    // Pages a file of byteSize bytes occupies on the pedal (rounded up).
    static quint32 pageCountOf(quint32 byteSize);

    QString inDeviceFileName() const { return m_inDeviceFileName; }
    void setInDeviceFileName(const QString &inDeviceFileName);

    QString fileName() const { return m_fileName; }
    void setFileName(const QString &fileName);

    quint32 byteSize() const { return m_byteSize; }
    void setByteSize(quint32 byteSize);

    quint32 pageSize() const { return m_pageSize; }
    void setPageSize(quint32 pageSize);

signals:
    void inDeviceFileNameCganged();
    void fileChanged();
    void byteSizeChanged();
    void pageSizeChanged();

private:
    QString m_inDeviceFileName;
    QString m_fileName;
    quint32 m_byteSize = 0;
    quint32 m_pageSize = 0;
};

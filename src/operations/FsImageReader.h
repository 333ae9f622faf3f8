#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

// Reads a flash file-system image back into its files: the header, the
// directory and each file's page chain, checking every link on the way.
namespace FsImageReader {

struct File
{
    QString name;
    quint16 firstPage = 0;
    QByteArray data;
};

struct Contents
{
    QString error; // empty when the image is sound
    quint8 generation = 0;
    quint16 fsPageSize = 0;
    QVector<File> files; // in directory order
    bool ok() const { return error.isEmpty(); }
    const File *find(const QString &name) const;
};

Contents read(const QByteArray &image);

}

#pragma once

#include "PedalModels.h"

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

// The simulated pedal's flash file system: named files in the order they were
// created (the order a listing shows), a capacity in pages and the page rule of
// the pedal (a page carries 4090 bytes of file data, a file takes whole pages).
class PedalFileSystem
{
public:
    static constexpr quint32 pageDataBytes = 4090;

    explicit PedalFileSystem(quint32 capacityPages = 0);

    // Effect pages of each model's file-system area (the catalogue's fs size in
    // 4096-byte flash pages); 0 for a model without one.
    static quint32 capacityPagesOf(int modelNumber);
    static quint32 pagesOf(quint32 byteSize);
    // What a pedal of that model carries when it leaves the factory: for
    // second-generation models the effect list FLST_SEQ.ZT2 naming the model's
    // factory effects (effects of the built-in library, see FactoryEffects), the
    // common file GUARDZDL.ZT2 and the effects' files; first-generation models
    // keep no readable files.
    static PedalFileSystem factory(const PedalModel &model);

    quint32 capacityPages() const { return m_capacityPages; }
    quint32 usedPages() const;
    quint32 freePages() const;

    QStringList names() const;
    int count() const { return m_files.size(); }
    bool contains(const QString &name) const { return indexOf(name) >= 0; }
    QByteArray file(const QString &name) const;
    // Replaces the file's bytes, or adds the file at the end of the listing.
    void put(const QString &name, const QByteArray &data);
    bool remove(const QString &name);
    // Whether a file may grow to newSize bytes without overflowing the pages.
    bool fits(const QString &name, quint32 newSize) const;

    // An effect list of the pedal's format listing the given effects
    // (name, version, identifier, group type number), BYPASS first.
    struct ListedEffect
    {
        QString name;
        QString version;
        quint32 id = 0;
        quint8 typeNumber = 0;
        bool inUse = true;
    };
    static QByteArray effectList(const QVector<ListedEffect> &effects);

    QJsonObject toJson() const;
    static PedalFileSystem fromJson(const QJsonObject &json);

private:
    int indexOf(const QString &name) const;

    quint32 m_capacityPages = 0;
    QVector<QPair<QString, QByteArray>> m_files;
};

// Deliberate file-system misbehaviour, for the tests.
struct FileSystemFaults
{
    bool corruptChecksum = false;    // data replies carry a wrong checksum
    bool refuseWrite = false;        // opening for writing fails, as on a full file system
    QStringList notFound;            // opening these for reading answers "not found"
    int silentAfterChunks = -1;      // after this many data chunks moved, the pedal falls silent
    bool truncatedData = false;      // data replies stop after their first 12 bytes
    quint32 reportedTotalBytes = 0;  // the usage reply's size and free bytes, when not 0
    quint32 reportedFreeBytes = 0;
    // Reading these files ends (end of file) after this many bytes, while their
    // entries still announce the full size; 0 gives an empty read.
    QMap<QString, int> endOfFileAfter;
    bool halfChunks = false;         // data replies carry only the first half of each chunk, never ending early
    QStringList truncatedEntries;    // entry replies for these names stop after byte 20
    bool wrongDataLength = false;    // data replies' length field is one more than the chunk
    bool shortUsageReply = false;    // the usage reply stops after its size field
    bool endlessListing = false;     // a listing never ends: ever new names follow the real ones
    bool endlessData = false;        // reads never end: data follows past the end of every file
};

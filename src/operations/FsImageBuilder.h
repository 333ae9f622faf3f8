#pragma once

#include "base/FlashPages.h"
#include "operations/Zd2Patch.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <functional>
#include <optional>

// Byte changes made to a file's own bytes before it is cut into pages.
using FsImagePatches = Zd2Patch::Patches;

// One file that goes into the image.
struct FsImageFile
{
    QString inDeviceFileName;
    // Where the bytes come from: the record's file name (a resource path without
    // ":/" when fromResource, else a path on disk).
    QString fileName;
    bool fromResource = true;
    // Effects are written with exactly byteSize bytes (the record's size); other
    // files with the bytes their source holds.
    bool isEffect = false;
    quint32 byteSize = 0;
    // Effects only: two effects with the same identifier cannot live on one pedal.
    QString effectIndexHex;
    FsImagePatches patches;
};

// One line of the first-generation effect list: the group it is filed under.
struct FlstZdtEntry
{
    quint8 groupKey = 0;
    QString inDeviceFileName;
};

// Everything that decides the bytes of a file-system image.
struct FsImageSelection
{
    quint8 generation = 2;
    // Capacity of the pedal's file-system area in 4096-byte pages; also stored in the header.
    quint32 fsPageSize = 0;
    // Pages before the first drum, dependency or effect page.
    quint32 metadataPagesNumber = 0;
    quint32 startingAddressFilesInFs = 0;

    // Generation 1: the entries of FLST_SEQ.ZDT in list order.
    QVector<FlstZdtEntry> effectListZdt;
    // Generation 2: the bytes of FLST_SEQ.ZT2.
    QByteArray effectListZt2;
    // Generation 2: the fixed files written right after the effect list (Four family).
    QVector<FsImageFile> fixedFiles;

    QVector<FsImageFile> drums;
    QVector<FsImageFile> dependencies;
    QVector<FsImageFile> effects;
};

struct FsImageResult
{
    QByteArray image;
    QString error; // empty on success
    bool ok() const { return error.isEmpty(); }
};

// The pedal's flash file system as a single image: header, directory, the
// effect list and the files as chains of 4096-byte pages. Building touches
// nothing but the file reader, so it can be checked without a pedal.
namespace FsImageBuilder {

constexpr int flashPageSize = FlashPages::pageBytes;
constexpr int pageHeaderSize = FlashPages::pageHeaderBytes;
constexpr int pageDataSize = FlashPages::pageDataBytes;
constexpr int directoryAddress = 0x3000;
constexpr int directoryEntrySize = 32;
constexpr int pageIndexBase = 0xA000;
constexpr int effectListAddress = 0xB000;
constexpr int effectListZdtSize = 4108;
constexpr int effectListZdtRecordSize = 13;
constexpr quint16 noPage = 0xFFFF;

// Reads a whole file; false when it cannot be opened.
using FileReader = std::function<bool(const FsImageFile &file, QByteArray *bytes)>;
// Opens ":/" + fileName for resource files, fileName otherwise.
bool readSourceFile(const FsImageFile &file, QByteArray *bytes);

FsImageResult build(const FsImageSelection &selection, const FileReader &reader = readSourceFile);

// The page index of an image address: (address - 0xA000) / 4096.
quint16 pageIndexOf(quint32 address);
quint32 addressOfPage(quint16 pageIndex);
// Bytes 0-4107 of FLST_SEQ.ZDT; an error when the entries do not fit.
FsImageResult effectListZdt(const QVector<FlstZdtEntry> &entries);
// The two checks an image passes before the pedal is contacted: no more pages
// than the area holds, whole pages only. Empty when the image may be written.
QString checkSize(const QByteArray &image, quint32 fsPageSize);
// Applies the patches to a file's bytes.
void applyPatches(QByteArray &bytes, const FsImagePatches &patches);

}

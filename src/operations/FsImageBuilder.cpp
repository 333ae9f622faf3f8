/*
 * Builds the pedal's flash file-system image in memory: a header, a directory of 32-byte entries,
 * and each file stored as a chain of linked pages. build first rejects duplicate effect
 * identifiers. It then drives one ImageWriter in a fixed order: the effect list (and, on
 * generation 2, the fixed files), startFileArea, then drums, dependencies and effects. ImageWriter
 * keeps two cursors, the next directory entry and the next free page address, and each addFile
 * advances both. File bytes come through the FileReader and are patched, and effects are cut or
 * padded to their record size, before they are laid into pages.
 */
#include "operations/FsImageBuilder.h"

#include "library/EffectFileBytes.h"
#include "library/PedalFileName.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QMap>

namespace FsImageBuilder {

namespace {

const char headerGen1[] = {'\x55', '\xAA', '\x00', '\x01', '\x04', '\x00', '\xC8', '\x00'};
const char headerGen2[] = {'\x55', '\xAA', '\x00', '\x01', '\x04', '\x00', '\xFF', '\x00'};
const char directoryHeaderGen1[] = {'\x01', '\xA5', '\x02', '\x00', '\xFF', '\xFF', '\xFF', '\xFF'};
const char directoryHeaderGen2[] = {'\x01', '\xA5', '\x03', '\x00', '\xFF', '\xFF', '\xFF', '\xFF'};
constexpr int directoryHeaderSize = 8;
// Entries start after the directory header at 0x3008 and must end by 0xB000, so the directory
// holds 1023 entries: (45056 - 12296) / 32 = 1023.75, rounded down.
constexpr int directoryEnd = effectListAddress;
constexpr int nameFieldSize = 12;
const QString effectListZdtName = QString::fromLatin1(PedalFileName::effectListZdt);
const QString effectListZt2Name = QString::fromLatin1(PedalFileName::effectListZt2);

QString tr(const char *text)
{
    return QCoreApplication::translate("EffectsWriter", text);
}

void putLe(QByteArray &image, int at, quint32 value, int bytes)
{
    EffectFileBytes::putUint(image, at, value, bytes);
}

// Lays the pedal's structures into one growing byte array.
class ImageWriter
{
public:
    // Writes the generation's 8-byte header and then the fs page size in 2 bytes at offset 8. The
    // directory header goes at 0x3000, and both cursors are placed before any file is added.
    explicit ImageWriter(const FsImageSelection &selection) : m_selection(selection)
    {
        const int metadataBytes = int(selection.metadataPagesNumber) * flashPageSize;
        // The qMax keeps the directory and the effect-list address inside the array even when
        // there are few or no metadata pages. Example: 12 pages give 49152 bytes, above 45056, so
        // the image starts 49152 bytes long, all FF.
        m_image = QByteArray(qMax(metadataBytes, effectListAddress), '\xFF');
        // Reserving the estimated total lets later page appends grow the array without repeated
        // reallocation.
        m_image.reserve(int(estimatedSize(selection)));
        const char *header = selection.generation == 1 ? headerGen1 : headerGen2;
        m_image.replace(0, int(sizeof headerGen1), header, int(sizeof headerGen1));
        putLe(m_image, int(sizeof headerGen1), selection.fsPageSize, 2);
        const char *directoryHeader = selection.generation == 1 ? directoryHeaderGen1 : directoryHeaderGen2;
        m_image.replace(directoryAddress, directoryHeaderSize, directoryHeader, directoryHeaderSize);
        m_nextEntry = directoryAddress + directoryHeaderSize;
        // The first file goes at 0xB000, which is page index 1 because indices count from 0xA000.
        m_nextAddress = effectListAddress;
    }

    // Writes a file as a page chain at the next free page and lists it.
    bool addFile(const QString &name, const QByteArray &data, QString *error)
    {
        // This check runs before anything is written, so a full directory leaves the image
        // unchanged.
        if (m_nextEntry + directoryEntrySize > directoryEnd) {
            *error = tr("Too many files for the file system of the device");
            return false;
        }
        // The entry records where the chain will begin; writeChain then starts at this same
        // address.
        const quint16 firstPage = pageIndexOf(m_nextAddress);
        // Names longer than 12 Latin-1 bytes are cut to 12 without an error.
        const QByteArray latin = name.toLatin1().left(nameFieldSize);
        // Entry layout: bytes 0-1 hold the first page index, bytes 2-3 two fixed bytes, bytes 4-6
        // the size (so at most 16777215 bytes), byte 7 zero, and bytes 8-19 the name.
        putLe(m_image, m_nextEntry, firstPage, 2);
        m_image[m_nextEntry + 2] = '\x01';
        m_image[m_nextEntry + 3] = '\xFF';
        putLe(m_image, m_nextEntry + 4, quint32(data.size()), 3);
        m_image[m_nextEntry + 7] = '\x00';
        // Zeroing the field first leaves shorter names NUL-terminated, which is how the reader
        // finds the name's end; a 12-byte name has no terminator.
        m_image.replace(m_nextEntry + 8, nameFieldSize, QByteArray(nameFieldSize, '\0'));
        m_image.replace(m_nextEntry + 8, latin.size(), latin);
        // Bytes 20-31 stay FF.
        m_nextEntry += directoryEntrySize;
        // writeChain moves the address cursor past this file, so files lie in call order with no
        // gaps between them.
        writeChain(data);
        return true;
    }

    // Moves to where the drum, dependency and effect pages begin.
    bool startFileArea(QString *error)
    {
        const quint32 start = m_selection.startingAddressFilesInFs;
        // If the list or the fixed files already reach past the file-area start, drum and effect
        // pages would overwrite them, so the build stops instead.
        if (m_nextAddress > start) {
            *error = tr("The fixed files of the device do not fit before its file area");
            return false;
        }
        m_nextAddress = start;
        // Any gap up to the start is padded with FF, so pages that are skipped stay erased.
        ensureSize(start);
        return true;
    }

    // The array is moved out, so take must be the last call on a writer.
    QByteArray take() { return std::move(m_image); }

    // The whole image as the records describe it, so the bytes are placed once.
    static quint32 estimatedSize(const FsImageSelection &selection)
    {
        // Uses the same rounding as writeChain, with at least one page per file. Example: a file
        // of pageDataSize + 1 bytes takes 2 pages, and an empty file takes 1.
        auto pagesOf = [](quint32 bytes) { return qMax<quint32>(1, (bytes + pageDataSize - 1) / pageDataSize); };
        quint32 pages = 0;
        for (const QVector<FsImageFile> *files : {&selection.drums, &selection.dependencies, &selection.effects})
            for (const FsImageFile &file : *files)
                pages += pagesOf(file.byteSize);
        // Only drum, dependency and effect files are counted, placed from the file-area start.
        // Being only a reserve hint, a low estimate costs nothing but a reallocation.
        return qMax<quint32>(selection.startingAddressFilesInFs, effectListAddress) + pages * flashPageSize;
    }

private:
    void ensureSize(quint32 size)
    {
        // Only ever grows the array; a smaller size leaves it as it is.
        if (quint32(m_image.size()) < size)
            m_image.append(QByteArray(int(size) - m_image.size(), '\xFF'));
    }

    void writeChain(const QByteArray &data)
    {
        // Pages are consecutive, so each link is simply the neighbouring index. Example: 3 pages
        // from index 5 give the links (FFFF,6), (5,7) and (6,FFFF).
        const int pages = qMax(1, (data.size() + pageDataSize - 1) / pageDataSize);
        const quint16 first = pageIndexOf(m_nextAddress);
        ensureSize(m_nextAddress + quint32(pages) * flashPageSize);
        for (int p = 0; p < pages; ++p) {
            const int at = int(m_nextAddress) + p * flashPageSize;
            // Every page but the last is full. Example: 2*pageDataSize + 10 bytes leave 10 used on
            // the third page; empty data gives 0, and nothing is copied.
            const int used = qMin(pageDataSize, data.size() - p * pageDataSize);
            // Page header: bytes 0-1 hold the previous page, bytes 2-3 the next page, and bytes
            // 4-5 the bytes used; noPage marks both ends of the chain.
            putLe(m_image, at, p == 0 ? noPage : quint16(first + p - 1), 2);
            putLe(m_image, at + 2, p == pages - 1 ? noPage : quint16(first + p + 1), 2);
            putLe(m_image, at + 4, quint32(used), 2);
            m_image.replace(at + pageHeaderSize, used, data.constData() + p * pageDataSize, used);
            // Unused bytes of the last page stay FF.
        }
        m_nextAddress += quint32(pages) * flashPageSize;
    }

    // Held by reference, so the selection must outlive the writer; build keeps it alive for the
    // writer's whole life.
    const FsImageSelection &m_selection;
    QByteArray m_image;
    int m_nextEntry = 0;
    quint32 m_nextAddress = 0;
};

// The bytes of one file as they go into the image, or an error text.
bool fileBytes(const FsImageFile &file, const FileReader &reader, QByteArray *bytes, QString *error)
{
    // A failed read names the source path, not the name used on the pedal.
    if (!reader(file, bytes)) {
        *error = tr("Cannot open file: %1").arg(file.fileName);
        return false;
    }
    // Patches run before any sizing, so an effect's final length is set by its record and not
    // changed by patching.
    applyPatches(*bytes, file.patches);
    if (file.isEffect) {
        // The record's size decides what the pedal is told and given.
        const int size = int(file.byteSize);
        // Effects end up exactly byteSize bytes long: extra bytes are cut and missing ones are
        // padded with FF.
        if (bytes->size() > size)
            bytes->truncate(size);
        else if (bytes->size() < size)
            bytes->append(QByteArray(size - bytes->size(), '\xFF'));
    }
    return true;
}

bool addFiles(ImageWriter &writer, const QVector<FsImageFile> &files, const FileReader &reader, QString *error)
{
    for (const FsImageFile &file : files) {
        QByteArray bytes;
        // Stops at the first file that cannot be read or listed; build then discards the partly
        // built image.
        if (!fileBytes(file, reader, &bytes, error) || !writer.addFile(file.inDeviceFileName, bytes, error))
            return false;
    }
    return true;
}

// Two effects with one identifier would make the pedal pick either; stop before writing.
bool checkDuplicateIndexes(const QVector<FsImageFile> &effects, QString *error)
{
    // Maps each identifier to the source file of the first effect that has it, so the error can
    // name both files.
    QHash<QString, QString> fileByIndex;
    for (const FsImageFile &file : effects) {
        const auto previous = fileByIndex.constFind(file.effectIndexHex);
        if (previous != fileByIndex.constEnd()) {
            *error = tr("Effect file %1 has the effect identifier %2, which another file already has\n\nCurrent file: %3\n\nPrevious file: %4")
                         .arg(file.inDeviceFileName, file.effectIndexHex, file.fileName, previous.value());
            return false;
        }
        fileByIndex.insert(file.effectIndexHex, file.fileName);
    }
    return true;
}

}

// Example: 0xB000 gives (45056 - 40960) / 4096 = 1, and 0xC000 gives 2.
quint16 pageIndexOf(quint32 address)
{
    return quint16((address - pageIndexBase) / flashPageSize);
}

quint32 addressOfPage(quint16 pageIndex)
{
    // The inverse of pageIndexOf: page 2 gives 0xA000 + 8192 = 0xC000.
    return pageIndexBase + quint32(pageIndex) * flashPageSize;
}

bool readSourceFile(const FsImageFile &file, QByteArray *bytes)
{
    QFile source(file.fromResource ? QStringLiteral(":/") + file.fileName : file.fileName);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    *bytes = source.readAll();
    return true;
}

void applyPatches(QByteArray &bytes, const FsImagePatches &patches)
{
    // The image carries the index where a normal-mode write finds it, at 0x0C.
    Zd2Patch::apply(bytes, patches, true);
}

FsImageResult effectListZdt(const QVector<FlstZdtEntry> &entries)
{
    // 4108 zero bytes hold exactly 316 records of 13 bytes. The fixed opening uses 3 of them, and
    // each group uses 2 markers plus 1 per name.
    QByteArray list(effectListZdtSize, '\0');
    int at = 0;
    bool fits = true;
    // Names keep at most 12 bytes, so each record ends in a zero. A marker with a key stores ">>>"
    // or "<<<", then a zero, then the key at byte 4.
    auto record = [&](const QString &name, std::optional<quint8> key) {
        // After the first record that does not fit, fits stays false and every later record is
        // skipped, so a partial list is never returned.
        if (at + effectListZdtRecordSize > list.size()) {
            fits = false;
            return;
        }
        const QByteArray latin = name.toLatin1().left(effectListZdtRecordSize - 1);
        list.replace(at, latin.size(), latin);
        if (key)
            list[at + 4] = char(*key);
        at += effectListZdtRecordSize;
    };
    record(QStringLiteral(">>>"), std::nullopt);
    record(QString(), std::nullopt);
    record(QStringLiteral("<<<"), std::nullopt);

    // QMap orders groups by ascending key, and names keep their entry order inside a group.
    // Example: keys 5, 2, 5 give group 2 first, then group 5 with its two names.
    QMap<quint8, QVector<QString>> groups;
    for (const FlstZdtEntry &entry : entries)
        groups[entry.groupKey].append(entry.inDeviceFileName);
    for (auto group = groups.cbegin(); group != groups.cend(); ++group) {
        record(QStringLiteral(">>>"), group.key());
        for (const QString &name : group.value())
            record(name, std::nullopt);
        record(QStringLiteral("<<<"), group.key());
    }
    if (!fits)
        return {QByteArray(), tr("Too many effects for the effect list of the device")};
    return {list, QString()};
}

QString checkSize(const QByteArray &image, quint32 fsPageSize)
{
    // Integer division lets a partial last page pass the first check, so the second catches it.
    // Example: with fsPageSize 100, 100 pages plus 10 bytes passes the first check and fails the
    // second; 101 pages fails the first.
    if (quint32(image.size() / flashPageSize) > fsPageSize)
        return tr("FS.bin size is greater than the maximum");
    if (image.size() % flashPageSize != 0)
        return tr("FS.bin size mismatch");
    return QString();
}

FsImageResult build(const FsImageSelection &selection, const FileReader &reader)
{
    QString error;
    // Runs before any file is read, so a duplicate costs no reading.
    if (!checkDuplicateIndexes(selection.effects, &error))
        return {QByteArray(), error};

    ImageWriter writer(selection);
    // Generation 1 builds the list from its entries and has no fixed files. Generation 2 writes
    // the list bytes as given, followed by the fixed files.
    if (selection.generation == 1) {
        const FsImageResult list = effectListZdt(selection.effectListZdt);
        if (!list.ok())
            return list;
        writer.addFile(effectListZdtName, list.image, &error);
    } else {
        writer.addFile(effectListZt2Name, selection.effectListZt2, &error);
        if (!addFiles(writer, selection.fixedFiles, reader, &error))
            return {QByteArray(), error};
    }
    // startFileArea comes after the list and the fixed files, so an overlap between them and the
    // file area is detected before any drum or effect page is placed.
    if (!writer.startFileArea(&error) || !addFiles(writer, selection.drums, reader, &error)
        || !addFiles(writer, selection.dependencies, reader, &error)
        || !addFiles(writer, selection.effects, reader, &error))
        return {QByteArray(), error};
    return {writer.take(), QString()};
}

}

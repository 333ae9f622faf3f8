/*
 * Parses an image laid out the way FsImageBuilder writes it. It checks the two leading header
 * bytes, reads the generation and fs page size from the header, then walks the 32-byte directory
 * entries from 0x3008 until an erased entry or the effect-list address. For each entry, readChain
 * follows the page links from the first page and checks every page and the total size. The first
 * failure ends the read with the error set and the files read so far kept.
 */
#include "operations/FsImageReader.h"

#include "library/EffectFileBytes.h"
#include "operations/FsImageBuilder.h"

#include <QSet>

namespace FsImageReader {

namespace {

quint32 le(const QByteArray &bytes, int at, int count)
{
    return EffectFileBytes::uintAt(bytes, at, count);
}

bool readChain(const QByteArray &image, const QString &name, quint16 firstPage, quint32 size, QByteArray *data,
               QString *error)
{
    using namespace FsImageBuilder;
    quint16 page = firstPage;
    quint16 previous = noPage;
    QSet<quint16> seen;
    // The seen set stops a chain that loops back. Page 0 is refused because it would sit at
    // 0xA000, below the first page the builder uses.
    while (page != noPage) {
        const qint64 at = qint64(addressOfPage(page));
        if (page < 1 || at + flashPageSize > image.size() || seen.contains(page)) {
            *error = QStringLiteral("%1: page %2 is outside the image or repeated").arg(name).arg(page);
            return false;
        }
        seen.insert(page);
        const quint16 back = quint16(le(image, int(at), 2));
        const quint16 next = quint16(le(image, int(at) + 2, 2));
        const quint32 used = le(image, int(at) + 4, 2);
        // Each page's back link must name the page just read, and the first page's back link must
        // be noPage, so a chain entered midway fails.
        if (back != previous || used > quint32(pageDataSize)) {
            *error = QStringLiteral("%1: broken page header at page %2").arg(name).arg(page);
            return false;
        }
        data->append(image.mid(int(at) + pageHeaderSize, int(used)));
        previous = page;
        page = next;
    }
    // The sum of the used counts must equal the 3-byte size from the directory entry.
    if (quint32(data->size()) != size) {
        *error = QStringLiteral("%1: %2 bytes in its pages, %3 in the directory").arg(name).arg(data->size()).arg(size);
        return false;
    }
    return true;
}

}

const File *Contents::find(const QString &name) const
{
    for (const File &file : files)
        if (file.name == name)
            return &file;
    return nullptr;
}

Contents read(const QByteArray &image)
{
    using namespace FsImageBuilder;
    Contents contents;
    if (image.size() < effectListAddress || quint8(image[0]) != 0x55 || quint8(image[1]) != 0xAA) {
        contents.error = QStringLiteral("no file system in the image");
        return contents;
    }
    // Only the byte at offset 6 is looked at; any value other than 0xC8 reads as generation 2.
    contents.generation = quint8(image[6]) == 0xC8 ? 1 : 2;
    contents.fsPageSize = quint16(le(image, 8, 2));
    for (int at = directoryAddress + 8; at + directoryEntrySize <= effectListAddress; at += directoryEntrySize) {
        const quint16 firstPage = quint16(le(image, at, 2));
        if (firstPage == noPage)
            break; // erased: the end of the directory
        File file;
        file.firstPage = firstPage;
        const QByteArray nameField = image.mid(at + 8, 12);
        const int end = nameField.indexOf('\0');
        // The name runs to the first NUL, or all 12 bytes when there is none.
        file.name = QString::fromLatin1(end < 0 ? nameField : nameField.left(end));
        if (!readChain(image, file.name, firstPage, le(image, at + 4, 3), &file.data, &contents.error))
            return contents;
        contents.files.append(file);
    }
    return contents;
}

}

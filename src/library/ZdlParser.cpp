/*
 * Checks the start label and the size limits of a first-generation effect file, then fills a
 * ParsedEffectFile field by field, logging each value as it is read. Any early return leaves `ok`
 * false, and the log then ends where reading stopped; only a file that gets through every step is
 * marked ok.
 */
#include "library/ZdlParser.h"

#include "library/BaseFile.h"
#include "library/EffectFileBytes.h"
#include "library/EffectFileNaming.h"

namespace ZdlParser {

namespace {
constexpr int labelOffset = 28;
constexpr int effectIndexOffset = 64;
constexpr int versionOffset = 68;
const QByteArray startLabel = QByteArrayLiteral("ZOOM EFFECT DLL SYSTEM VER 1.00");
}

ParsedEffectFile parse(const QByteArray &data, const QString &fileName,
                       const QHash<int, QString> &typeNames)
{
    ParsedEffectFile p;
    // mid() returns fewer bytes for a file shorter than the label's end, so a short file also
    // fails this comparison.
    if (data.mid(labelOffset, startLabel.size()) != startLabel) {
        p.log << QStringLiteral("Error: start label \"ZOOM EFFECT DLL SYSTEM VER 1.00\" not found");
        return p;
    }
    // The log is handed to the size check; a false result ends parsing with `ok` still false.
    if (!EffectFileLimits::checkSize(data, p.log))
        return p;

    p.name = EffectFileNaming::displayName(fileName);
    p.log << QStringLiteral("Name: ") + p.name;

    p.effectIndex = EffectFileBytes::u32At(data, effectIndexOffset);
    p.effectIndexHex = EffectFileNaming::hexText(p.effectIndex);
    p.log << QStringLiteral("Effect index: ") + QString::number(p.effectIndex)
          << QStringLiteral("Effect IndexHex: ") + p.effectIndexHex;

    // The byte is read as signed, so values from 0x80 up become negative keys (0xFF gives -1) and
    // are looked up in typeNames that way.
    const int typeNumber = static_cast<signed char>(data[typeNumberOffset]);
    p.log << QStringLiteral("Type Number: ") + QString::number(typeNumber);
    p.type = typeNames.value(typeNumber);
    // A number with no entry in typeNames gives an empty name, which stops parsing.
    if (p.type.isEmpty()) {
        p.log << QStringLiteral("Unknown type");
        return p;
    }
    // Stored back as an unsigned byte: -1 becomes 255.
    p.typeNumber = quint8(typeNumber);
    p.log << QStringLiteral("Type: ") + p.type;

    bool terminated = false;
    // A version without its terminator is kept as empty text; it does not make the file fail.
    p.version = EffectFileBytes::textAt(data, versionOffset, &terminated);
    if (!terminated)
        p.version.clear();
    p.log << QStringLiteral("Version: ") + p.version;

    p.inDeviceFileName = EffectFileNaming::inDeviceFileName(fileName);
    p.log << QStringLiteral("In device file name: ") + p.inDeviceFileName;

    p.byteSize = quint32(data.size());
    // The page count is derived from the full byte size of the data.
    p.pageSize = BaseFile::pageCountOf(p.byteSize);
    p.log << QStringLiteral("Byte size: ") + QString::number(p.byteSize)
          << QStringLiteral("Page size: ") + QString::number(p.pageSize);
    p.ok = true;
    return p;
}

}

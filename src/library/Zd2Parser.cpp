/*
 * Reads the header fields of a ZD2 effect file into a ParsedEffectFile and logs each value. The
 * checks run in a fixed order and stop at the first failure, which leaves ok false and keeps the
 * fields read so far. The description and icon chunk are optional and never fail the parse.
 */
#include "library/Zd2Parser.h"

#include "library/BaseFile.h"
#include "library/EffectFileBytes.h"
#include "library/EffectFileNaming.h"

namespace Zd2Parser {

namespace {
constexpr int versionOffset = 89;
constexpr int effectIndexOffset = 96;
constexpr int nameOffset = 100;
constexpr int typeWordOffset = 111;
constexpr int maxNameLength = 11;
const QByteArray startLabel = QByteArrayLiteral("ZDLFx");

// The description as one line: line breaks dropped, one final full stop removed.
QString descriptionFrom(const QByteArray &body)
{
    // Text stops at the first zero byte; line breaks are removed, not replaced, so "a\nb" becomes
    // "ab", and "Fuzz.." keeps one dot.
    QString text = EffectFileBytes::textAt(body, 0);
    text.remove(QLatin1Char('\n'));
    text.remove(QLatin1Char('\r'));
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}
}

ParsedEffectFile parse(const QByteArray &data, const QString &fileName,
                       const QHash<QString, QString> &typeNames)
{
    ParsedEffectFile p;
    // Checked before the size, so a short file without the label reports the label error.
    if (!data.startsWith(startLabel)) {
        p.log << QStringLiteral("Error: start label \"ZDLFx\" not found");
        return p;
    }
    // Past this point the data holds at least 1024 bytes, so every offset defined above lies
    // inside it.
    if (!EffectFileLimits::checkSize(data, p.log))
        return p;

    p.name = EffectFileBytes::textAt(data, nameOffset);
    if (p.name.isEmpty()) {
        p.log << QStringLiteral("Error: empty name");
        return p;
    }
    p.name.truncate(maxNameLength);
    p.log << QStringLiteral("Name: ") + p.name;

    p.effectIndex = EffectFileBytes::u32At(data, effectIndexOffset);
    p.effectIndexHex = EffectFileNaming::hexText(p.effectIndex);
    p.log << QStringLiteral("Effect index: ") + QString::number(p.effectIndex)
          << QStringLiteral("IndexHex: ") + p.effectIndexHex;

    const QString typeWord = EffectFileBytes::textAt(data, typeWordOffset);
    if (typeWord.isEmpty()) {
        p.log << QStringLiteral("Error: empty type");
        return p;
    }
    // A type word missing from the table reads as an empty string and is reported as unknown.
    p.type = typeNames.value(typeWord);
    if (p.type.isEmpty()) {
        p.log << QStringLiteral("Error: unknown type - ") + typeWord;
        return p;
    }
    p.log << QStringLiteral("Type: ") + p.type;

    p.typeNumber = quint8(data[typeNumberOffset]);
    // The same byte is stored unsigned but logged signed, so 0xFF logs as -1.
    p.log << QStringLiteral("Type Number: ") + QString::number(static_cast<signed char>(data[typeNumberOffset]));

    p.version = EffectFileBytes::textAt(data, versionOffset);
    p.log << QStringLiteral("Version: ") + p.version;

    QByteArray body;
    if (EffectFileBytes::chunk(data, QByteArrayLiteral("TXE1"), &body)) {
        p.description = descriptionFrom(body);
        p.log << QStringLiteral("Description: ") + p.description;
    } else {
        p.log << QStringLiteral("Description label not found");
    }

    p.inDeviceFileName = EffectFileNaming::inDeviceFileName(fileName);
    p.log << QStringLiteral("In device file name: ") + p.inDeviceFileName;

    // The size check keeps this within 1048576 bytes, so the cast cannot truncate.
    p.byteSize = quint32(data.size());
    p.pageSize = BaseFile::pageCountOf(p.byteSize);
    p.log << QStringLiteral("Byte size: ") + QString::number(p.byteSize)
          << QStringLiteral("Page size: ") + QString::number(p.pageSize);

    p.hasIconChunk = EffectFileBytes::chunk(data, QByteArrayLiteral("ICON"), &p.iconChunk);
    p.ok = true;
    return p;
}

}

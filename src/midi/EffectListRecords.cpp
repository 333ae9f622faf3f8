/*
 * Cuts the pedal's effect list into 26-byte records and checks each one, adding a reason to
 * `problems` instead of stopping, so the well-formed entries still come back. ">>>" and "<<<"
 * records open and close groups, which are tracked by `open` and `openKey`. Each effect record is
 * tagged with the key of the group it stands in. Any problem makes the List untrusted.
 */
#include "midi/EffectListRecords.h"

#include "library/EffectFileBytes.h"
#include "library/PedalFileName.h"

namespace EffectListRecords {

namespace {

const QString groupStart = QStringLiteral(">>>");
const QString groupEnd = QStringLiteral("<<<");

// The text of a field up to its terminating zero byte; false when the field has
// no terminator or holds a byte that is not printable ASCII before it.
bool fieldText(const char *field, int length, QString &text)
{
    for (int i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(field[i]);
        if (c == 0) {
            text = QString::fromLatin1(field, i);
            return true;
        }
        if (c < 0x20 || c > 0x7E)
            return false;
    }
    return false;
}

// Tells an unused record (all zero) from a damaged one whose name byte alone is zero.
bool allZero(const char *bytes, int length)
{
    for (int i = 0; i < length; ++i)
        if (bytes[i] != 0)
            return false;
    return true;
}

quint32 littleEndian32(const char *bytes)
{
    // fromRawData wraps the four bytes without copying them; record + idOffset reads bytes 19 to
    // 22, which lie inside the 26-byte record.
    return EffectFileBytes::u32At(QByteArray::fromRawData(bytes, 4), 0);
}

}

bool isBuiltInEntry(const QString &name)
{
    return name == QLatin1String(PedalFileName::bypassEntry) || name == QLatin1String(PedalFileName::blankEntry);
}

List parse(const QByteArray &bytes, qint64 announced)
{
    List list;
    // A size mismatch is reported, but the bytes that did arrive are still parsed.
    if (qint64(bytes.size()) != announced)
        list.problems << QStringLiteral("%1 of %2 announced bytes arrived").arg(bytes.size()).arg(announced);
    if (bytes.isEmpty()) {
        list.problems << QStringLiteral("the list is empty");
        return list;
    }
    // An oversized list is rejected before any record is read.
    if (bytes.size() > maximumBytes) {
        list.problems << QStringLiteral("%1 bytes is too long for an effect list").arg(bytes.size());
        return list;
    }

    bool open = false;
    int openKey = 0;
    // Integer division drops a trailing partial record: 60 bytes give 2 records, and the last 8
    // bytes are ignored.
    const int records = bytes.size() / recordSize;
    for (int r = 0; r < records; ++r) {
        const char *record = bytes.constData() + r * recordSize;
        const QString at = QStringLiteral("record %1: ").arg(r);
        if (record[0] == 0) {
            // Unused records are zero throughout (the writer fills the rest of the file so).
            if (!allZero(record, recordSize))
                list.problems << at + QStringLiteral("no name, but not empty");
            continue;
        }
        QString name;
        if (!fieldText(record, nameFieldLength, name)) {
            list.problems << at + QStringLiteral("the name is not printable text ending within its field");
            continue;
        }
        // An in-use byte outside 0 and 1 is reported, but the record is still checked as a marker;
        // an effect record with such a byte is left out at the in-use check further down.
        const char inUse = record[inUseOffset];
        if (inUse != 0 && inUse != 1)
            list.problems << at + QStringLiteral("in-use byte %1").arg(int(static_cast<unsigned char>(inUse)));

        const int key = static_cast<unsigned char>(record[groupKeyOffset]);
        if (name == groupStart) {
            // A nested start is reported, and its key replaces the key of the group that was open.
            if (open)
                list.problems << at + QStringLiteral("a group starts inside group %1").arg(openKey);
            open = true;
            openKey = key;
            continue;
        }
        // An end closes any open group, even when the keys differ; `groups` counts only ends that
        // match.
        if (name == groupEnd) {
            if (!open)
                list.problems << at + QStringLiteral("a group ends that never started");
            else if (key != openKey)
                list.problems << at + QStringLiteral("group %1 ends as group %2").arg(openKey).arg(key);
            else
                list.groups += 1;
            open = false;
            continue;
        }

        QString version;
        if (!fieldText(record + versionOffset, versionFieldLength, version)) {
            list.problems << at + QStringLiteral("the version of %1 is not printable text ending within its field").arg(name);
            continue;
        }
        // An effect outside any group is reported but still kept, with group key 0.
        if (!open)
            list.problems << at + QStringLiteral("%1 stands outside any group").arg(name);
        if (inUse != 0 && inUse != 1)
            continue;
        // The entry keeps its record index and all 26 raw bytes, so the record can be written back
        // unchanged.
        list.entries.append({r, name, version, inUse == 1, littleEndian32(record + idOffset),
                             QByteArray(record, recordSize), quint8(open ? openKey : 0)});
    }
    // A group still open after the last record is reported.
    if (open)
        list.problems << QStringLiteral("group %1 is not closed").arg(openKey);
    return list;
}

}

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

// The pedal's effect list FLST_SEQ.ZT2 taken apart and checked. The file is a
// row of 26-byte records: a file name, a version, an in-use flag and an effect
// identifier, grouped between ">>>" and "<<<" marker records, then zero bytes.
// A list that arrived short or does not have this shape must not decide which
// files are deleted from the pedal; its well-formed entries still say which
// effects it names.
namespace EffectListRecords {

constexpr int recordSize = 26;
constexpr int nameFieldLength = 13;
constexpr int versionOffset = 13;
constexpr int versionFieldLength = 5;
constexpr int inUseOffset = 18;
constexpr int idOffset = 19;
// Of a ">>>" or "<<<" marker record: the group's type number.
constexpr int groupKeyOffset = 4;
// No pedal keeps a list anywhere near this long.
constexpr int maximumBytes = 64 * 1024;

struct Entry
{
    int record = 0; // position in the file, counted in records
    QString name;
    QString version;
    bool inUse = false;
    quint32 id = 0;
    // The record as the pedal holds it, and the type number of the group it stands in.
    QByteArray bytes;
    quint8 groupKey = 0;
};

struct List
{
    // The well-formed effect records (markers left out), in file order.
    QVector<Entry> entries;
    // Groups opened by ">>>" and closed by the matching "<<<".
    int groups = 0;
    // Why the list cannot be trusted, one reason per line for the debug log.
    QStringList problems;

    bool trusted() const { return problems.isEmpty(); }
};

// BYTES as read from the pedal; ANNOUNCED the size the pedal gave for the file.
// Whole records only: bytes that do not fill a last record are ignored.
List parse(const QByteArray &bytes, qint64 announced);

// Entries that stand for the pedal's own built-in effects, not for a file.
bool isBuiltInEntry(const QString &name);

}

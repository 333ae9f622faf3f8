/*
 * Writes and reads the JSON manifest of a backup or undo folder. It holds a format number, kind,
 * pedal model, firmware, simulator flag and creation time in UTC, then one record per file with
 * its name, size, SHA-256 and change. fromJson stops at the first bad field and fills its output
 * only when every record passes, so a returned manifest has gone through each check. find and the
 * duplicate check both compare names through WriteSelectionCheck::pedalKey.
 */
#include "operations/PedalFilesManifest.h"

#include "library/PedalFileName.h"
#include "operations/WritePlan.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace {

// fromJson refuses any other value, including a missing format, which reads as 0.
constexpr int formatVersion = 1;
// Far above what any pedal holds (at most a few hundred files): a longer list is not a manifest of ours.
constexpr int maxFiles = 1000;

QString tr(const char *text)
{
    return QCoreApplication::translate("PedalFilesManifest", text);
}

bool changeFromName(const QString &name, PedalFilesManifest::Change *change)
{
    using Change = PedalFilesManifest::Change;
    // Tries each change in turn. An unknown or empty name leaves CHANGE untouched and returns
    // false.
    for (Change candidate : {Change::Kept, Change::Added, Change::Deleted, Change::Replaced})
        if (PedalFilesManifest::changeName(candidate) == name) {
            *change = candidate;
            return true;
        }
    return false;
}

bool isSha256Hex(const QString &text)
{
    // Accepts only 64 lowercase hex digits, the form sha256Hex produces; uppercase digits are
    // refused.
    if (text.size() != 64)
        return false;
    for (const QChar c : text)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    return true;
}

}

const PedalFilesManifest::File *PedalFilesManifest::find(const QString &name) const
{
    // Both sides go through pedalKey, so any two names with the same key match. The first match is
    // returned as a pointer into files.
    const QString key = WriteSelectionCheck::pedalKey(name);
    for (const File &file : files)
        if (WriteSelectionCheck::pedalKey(file.name) == key)
            return &file;
    return nullptr;
}

QString PedalFilesManifest::changeName(Change change)
{
    switch (change) {
    case Change::Kept:
        return QStringLiteral("kept");
    case Change::Added:
        return QStringLiteral("added");
    case Change::Deleted:
        return QStringLiteral("deleted");
    case Change::Replaced:
        return QStringLiteral("replaced");
    }
    return {};
}

QString PedalFilesManifest::sha256Hex(const QByteArray &bytes)
{
    // Yields 64 lowercase hex characters, the form isSha256Hex accepts.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QByteArray PedalFilesManifest::toJson() const
{
    QJsonArray fileArray;
    for (const File &file : files)
        fileArray.append(QJsonObject{{QStringLiteral("name"), file.name},
                                     {QStringLiteral("size"), double(file.size)},
                                     {QStringLiteral("sha256"), file.sha256},
                                     {QStringLiteral("change"), changeName(file.change)}});
    const QJsonObject root{{QStringLiteral("format"), formatVersion},
                           {QStringLiteral("kind"), kind},
                           {QStringLiteral("model"), model},
                           {QStringLiteral("firmware"), firmware},
                           {QStringLiteral("simulator"), fromSimulator},
                           {QStringLiteral("created"), created.toUTC().toString(Qt::ISODate)},
                           {QStringLiteral("files"), fileArray}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

QString PedalFilesManifest::fromJson(const QByteArray &json, PedalFilesManifest *manifest)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // A parse error, or a root that is an array or anything other than an object, ends reading
    // with one sentence.
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return tr("The manifest is not readable JSON.");
    const QJsonObject root = document.object();
    if (root.value(QStringLiteral("format")).toInt() != formatVersion)
        return tr("The manifest was written in a format this version does not know.");

    // Built apart and copied to MANIFEST only after every check passed, so on error the output is
    // left as it was.
    PedalFilesManifest result;
    result.kind = root.value(QStringLiteral("kind")).toString();
    if (result.kind != QLatin1String(backupKind) && result.kind != QLatin1String(undoKind))
        return tr("The manifest names neither a backup nor an undo folder.");
    result.model = root.value(QStringLiteral("model")).toString();
    if (result.model.isEmpty())
        return tr("The manifest names no pedal model.");
    result.firmware = root.value(QStringLiteral("firmware")).toString();
    // Anything but an explicit false counts as the simulator's: such files stay away from real pedals.
    const QJsonValue simulator = root.value(QStringLiteral("simulator"));
    // A missing value or "simulator": "no" both give true; only the boolean false gives false.
    result.fromSimulator = !(simulator.isBool() && !simulator.toBool());
    // The created time is not checked: a missing or malformed value leaves it invalid.
    result.created = QDateTime::fromString(root.value(QStringLiteral("created")).toString(), Qt::ISODate);

    const QJsonValue filesValue = root.value(QStringLiteral("files"));
    if (!filesValue.isArray())
        return tr("The manifest lists no files.");
    const QJsonArray fileArray = filesValue.toArray();
    // The count is checked before any record is read.
    if (fileArray.size() > maxFiles)
        return tr("The manifest lists more files than any pedal holds.");
    QSet<QString> seen;
    for (const QJsonValue &value : fileArray) {
        // A non-object entry reads as an empty object, and its fields are checked like any other.
        const QJsonObject object = value.toObject();
        File file;
        file.name = object.value(QStringLiteral("name")).toString();
        const QString nameError = PedalFileName::check(file.name);
        if (!nameError.isEmpty())
            return tr("The manifest names a file a pedal cannot hold: %1").arg(nameError);
        // Duplicates are found by pedalKey, so two names with the same key are refused, and the
        // second one is named.
        const QString key = WriteSelectionCheck::pedalKey(file.name);
        if (seen.contains(key))
            return tr("The manifest names the file %1 twice.").arg(file.name);
        seen.insert(key);
        // A missing or non-numeric size reads as -1 and is refused. The size must be a whole
        // number from 0 to 1 << 30 (1073741824), so 12.5 and 2e9 are both refused.
        const double size = object.value(QStringLiteral("size")).toDouble(-1);
        if (size < 0 || size > double(1 << 30) || size != double(qint64(size)))
            return tr("The manifest gives no valid size for the file %1.").arg(file.name);
        file.size = qint64(size);
        file.sha256 = object.value(QStringLiteral("sha256")).toString();
        if (!isSha256Hex(file.sha256))
            return tr("The manifest gives no valid checksum for the file %1.").arg(file.name);
        if (!changeFromName(object.value(QStringLiteral("change")).toString(), &file.change))
            return tr("The manifest gives no valid change for the file %1.").arg(file.name);
        result.files.append(file);
    }
    *manifest = result;
    return {};
}

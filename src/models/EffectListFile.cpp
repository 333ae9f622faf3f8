/*
 * Reads and writes effect-list files, which record the checked and locked effects and the ticked
 * filters of one generation. save walks the set's filter and effect models and writes one JSON
 * "2.0" document. readJson checks the path with pathProblem, reads at most one byte past the size
 * limit, parses the bytes and passes the root to checkDocument. Only when every check passes are
 * the model's rows changed. readLegacy maps a legacy INI list onto rows by each effect's position
 * in a given name list. Every entry point returns "Ok" or a translated error text.
 */
#include "models/EffectListFile.h"

#include "models/EffectLibrarySet.h"
#include "models/EffectModel.h"
#include "models/FilterModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

namespace {

// A list of every library effect takes some 100 KiB; larger files are no effect
// list and are not read into memory.
constexpr qint64 maxListFileBytes = 8 * 1024 * 1024;

// Used by pathProblem, with the size from the file's metadata, and by readJson, with the count of
// bytes actually read.
QString tooLargeText(const QString &localPath, qint64 size)
{
    return QCoreApplication::translate("EffectManager", "\"%1\" is too large (%2 bytes) to be an effect list.")
        .arg(QDir::toNativeSeparators(localPath))
        .arg(size);
}

// Why the path cannot be read as a list file; empty when it can. Only a regular
// file is opened: a named pipe or a device would block or never end.
QString pathProblem(const QString &localPath)
{
    const QFileInfo info(localPath);
    if (localPath.isEmpty() || !info.exists())
        return QCoreApplication::translate("EffectManager", "Error: the file does not exist or cannot be read");
    // Checked before the size, since the size of a folder or device says nothing about a list.
    if (!info.isFile())
        return QCoreApplication::translate("EffectManager", "\"%1\" is not a regular file (a folder, a device or a pipe) and cannot be an effect list.")
            .arg(QDir::toNativeSeparators(localPath));
    // Example: a 9 MiB file (9437184 bytes) exceeds the 8388608-byte limit and is refused without
    // being opened.
    if (info.size() > maxListFileBytes)
        return tooLargeText(localPath, info.size());
    return QString();
}

QString memberTypeError(const QString &member, const QString &expected)
{
    return QCoreApplication::translate("EffectManager", "File format error: %1 is not %2").arg(member, expected);
}

// The effect entries of one member ("Effects" or "EffectsFromFolder"): each is an
// object whose "Checked" and "Locked", where given, are true or false.
QString checkEntries(const QJsonObject &root, const char *key)
{
    const QJsonValue value = root.value(QLatin1String(key));
    // An absent or null member counts as an empty list, so "EffectsFromFolder" may be left out, as
    // save does when folder effects are off.
    if (value.isUndefined() || value.isNull())
        return {};
    const QString member = QStringLiteral("\"%1\"").arg(QLatin1String(key));
    if (!value.isObject())
        return memberTypeError(member, QCoreApplication::translate("EffectManager", "an object"));
    const QJsonObject entries = value.toObject();
    // Stops at the first bad entry, and the text names both the entry and the member it sits in.
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        const QString entry = QStringLiteral("\"%1\" in %2").arg(it.key(), member);
        if (!it.value().isObject())
            return memberTypeError(entry, QCoreApplication::translate("EffectManager", "an object"));
        const QJsonObject state = it.value().toObject();
        for (const char *flag : {"Checked", "Locked"}) {
            const QJsonValue flagValue = state.value(QLatin1String(flag));
            // A missing or null flag passes and is later read as false; any other value that is
            // not a bool, such as 1 or "true", fails.
            if (!flagValue.isUndefined() && !flagValue.isNull() && !flagValue.isBool())
                return memberTypeError(QStringLiteral("\"%1\" of %2").arg(QLatin1String(flag), entry),
                                       QCoreApplication::translate("EffectManager", "true or false"));
        }
    }
    return {};
}

// Null and absent are treated alike by every presence check in checkDocument.
bool present(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return !value.isUndefined() && !value.isNull();
}

// One member per filter row, keyed by its name and holding only Checked; if two rows shared a
// name, the later row's state would replace the earlier one.
QJsonObject filterStates(const FilterModel *filters)
{
    QJsonObject states;
    for (int row = 0; row < filters->rowCount(); ++row) {
        const QModelIndex index = filters->index(row);
        states.insert(filters->data(index, FilterModel::NameRole).toString(),
                      QJsonObject{{QStringLiteral("Checked"), filters->data(index, FilterModel::CheckedRole).toBool()}});
    }
    return states;
}

// Every check of the document; the text of the first failure, empty when it is a usable list.
QString checkDocument(const QJsonObject &root, quint8 generation)
{
    if (!present(root, "FileVersion"))
        return QCoreApplication::translate("EffectManager", "File format error: FileVerison not found");
    // A FileVersion that is not a string reads as an empty string and ends in "version not
    // supported".
    const QString version = root.value(QLatin1String("FileVersion")).toString();
    int fileGeneration = 0;
    if (version == QLatin1String("2.0")) {
        if (!present(root, "EffectGeneration"))
            return QCoreApplication::translate("EffectManager", "File format error: EffectGeneration not found");
        // toInt gives 0 for anything that is not a number, so an EffectGeneration of "2" written
        // as a string is rejected as unsupported.
        fileGeneration = root.value(QLatin1String("EffectGeneration")).toInt();
        if (fileGeneration != 1 && fileGeneration != 2)
            return QCoreApplication::translate("EffectManager", "File format error: EffectGeneration not supported");
    } else if (version == QLatin1String("1.0")) {
        if (!present(root, "ZdlVersion"))
            return QCoreApplication::translate("EffectManager", "File format error: ZdlVersion not found");
        // ZdlVersion must be the string "1"; the number 1 converts to an empty string and is
        // rejected.
        if (root.value(QLatin1String("ZdlVersion")).toString() != QLatin1String("1"))
            return QCoreApplication::translate("EffectManager", "File format error: ZdlVersion not supported");
        // A 1.0 file always holds generation-1 effects.
        fileGeneration = 1;
    } else {
        return QCoreApplication::translate("EffectManager", "File format error: version not supported");
    }
    if (!present(root, "FilterDevices"))
        return QCoreApplication::translate("EffectManager", "File format error: FilterDevices not found");
    if (!present(root, "FilterTypes"))
        return QCoreApplication::translate("EffectManager", "File format error: FilterTypes not found");
    if (!present(root, "Effects"))
        return QCoreApplication::translate("EffectManager", "File format error: Effects not found");
    // Only the type of these members is checked, because readJson never reads the filter states
    // back.
    for (const char *key : {"FilterDevices", "FilterTypes"})
        if (!root.value(QLatin1String(key)).isObject())
            return memberTypeError(QStringLiteral("\"%1\"").arg(QLatin1String(key)), QCoreApplication::translate("EffectManager", "an object"));
    for (const char *key : {"Effects", "EffectsFromFolder"}) {
        const QString failure = checkEntries(root, key);
        if (!failure.isEmpty())
            return failure;
    }
    // The generation check comes last, so a malformed file reports its format error rather than a
    // mismatch. Example: a 1.0 file read for a generation-2 pedal reports generation 1 against
    // generation 2.
    if (fileGeneration != generation)
        return QCoreApplication::translate("EffectManager", "The file holds an effect list for pedals of effect generation %1, but the selected pedal is of effect generation %2")
            .arg(fileGeneration)
            .arg(generation);
    return {};
}

}

namespace EffectListFile {

bool isLegacyList(const QString &localPath)
{
    // The check is case-sensitive and looks only at the text after the last dot: "a.lst" is
    // legacy, while "a.LST" and "a.lst.json" are not.
    const int dot = localPath.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && localPath.mid(dot + 1) == QLatin1String("lst");
}

QString save(const QString &localPath, quint8 generation, const EffectLibrarySet &set, bool withFolderEffects)
{
    QFile file(localPath);
    // Truncate makes sure that an existing file is overwritten entirely, also when the new list is
    // shorter.
    if (localPath.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QCoreApplication::translate("EffectManager", "Error: the file cannot be opened or created");

    // Always written as 2.0 with an explicit generation, which is the form checkDocument accepts
    // for both generations.
    QJsonObject root{{QStringLiteral("FileVersion"), QStringLiteral("2.0")},
                     {QStringLiteral("EffectGeneration"), int(generation)}};
    root.insert(QStringLiteral("FilterDevices"), filterStates(set.filterDeviceModel));
    root.insert(QStringLiteral("FilterTypes"), filterStates(set.filterTypeModel));

    QJsonObject effects;
    QJsonObject folderEffects;
    const EffectModel *model = set.effectModel;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row);
        const bool checked = model->data(index, EffectModel::CheckedRole).toBool();
        const bool locked = model->data(index, EffectModel::LockedRole).toBool();
        // Rows that are neither checked nor locked are left out; when the list is read back, such
        // rows keep whatever state they already have.
        if (!checked && !locked)
            continue;
        const QJsonObject state{{QStringLiteral("Checked"), checked}, {QStringLiteral("Locked"), locked}};
        // Library effects are keyed by effect name and folder effects by their current file name,
        // the same keys readJson looks up.
        if (model->data(index, EffectModel::IsFromResourceRole).toBool())
            effects.insert(model->data(index, EffectModel::NameRole).toString(), state);
        else
            folderEffects.insert(model->data(index, EffectModel::CurrentEffectFileNameRole).toString(), state);
    }
    // "Effects" is written even when empty, because checkDocument requires it; "EffectsFromFolder"
    // is optional.
    root.insert(QStringLiteral("Effects"), effects);
    if (withFolderEffects)
        root.insert(QStringLiteral("EffectsFromFolder"), folderEffects);

    file.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
    file.close();
    return QStringLiteral("Ok");
}

QString readJson(const QString &localPath, quint8 generation, EffectModel *model)
{
    const QString problem = pathProblem(localPath);
    if (!problem.isEmpty())
        return problem;
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly))
        return QCoreApplication::translate("EffectManager", "Error: the file does not exist or cannot be read");
    // Bounded even when the file grew after it was measured.
    const QByteArray bytes = file.read(maxListFileBytes + 1);
    file.close();
    if (bytes.size() > maxListFileBytes)
        return tooLargeText(localPath, bytes.size());

    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return QCoreApplication::translate("EffectManager", "File format error: the file is not valid JSON");

    // A document whose top level is an array yields an empty object here, which then fails the
    // FileVersion check.
    const QJsonObject root = document.object();
    const QString failure = checkDocument(root, generation);
    if (!failure.isEmpty())
        return failure;

    const QJsonObject effects = root.value(QLatin1String("Effects")).toObject();
    const QJsonObject folderEffects = root.value(QLatin1String("EffectsFromFolder")).toObject();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row);
        const bool fromResource = model->data(index, EffectModel::IsFromResourceRole).toBool();
        const QString key = model->data(index, fromResource ? EffectModel::NameRole
                                                             : EffectModel::CurrentEffectFileNameRole).toString();
        const QJsonObject &states = fromResource ? effects : folderEffects;
        // Rows whose key is not listed are skipped, not cleared, so they keep their current
        // Checked and Locked.
        if (!states.contains(key))
            continue;
        const QJsonObject state = states.value(key).toObject();
        // "available" first: a listed effect is taken even when the selected pedal
        // cannot take it; the next recount decides that again.
        model->setData(index, true, EffectModel::AvailableRole);
        // Missing or null flags fall back to false; checkEntries has already rejected any other
        // type.
        model->setData(index, state.value(QLatin1String("Checked")).toBool(false), EffectModel::CheckedRole);
        model->setData(index, state.value(QLatin1String("Locked")).toBool(false), EffectModel::LockedRole);
    }
    return QStringLiteral("Ok");
}

QString readLegacy(const QString &localPath, EffectModel *model, const QStringList &legacyNames)
{
    // A missing legacy list reads as empty, as it always did; anything else that is
    // no regular file, or too large, is refused before the settings reader opens it.
    if (QFileInfo::exists(localPath)) {
        const QString problem = pathProblem(localPath);
        if (!problem.isEmpty())
            return problem;
    }
    // Reading a missing file through QSettings yields no keys, so every row with a legacy name
    // ends unchecked.
    const QSettings list(localPath, QSettings::IniFormat);
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row);
        // Example: the name at index 0 of legacyNames reads key "effects/1". A name not in the
        // list gives 0, and its row is left untouched.
        const int position = legacyNames.indexOf(model->data(index, EffectModel::NameRole).toString()) + 1;
        if (position == 0)
            continue;
        const bool checked = list.value(QStringLiteral("effects/%1").arg(position), false).toBool();
        model->setData(index, checked, EffectModel::CheckedRole);
        // Legacy lists have no lock, so every matched row is unlocked.
        model->setData(index, false, EffectModel::LockedRole);
    }
    return QStringLiteral("Ok");
}

}

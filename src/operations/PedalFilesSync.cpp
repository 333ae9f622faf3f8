/*
 * Works out what makes a pedal's files those of a target and turns it into a normal write plan.
 * work() matches every target file to the pedal by pedalKey, so two spellings with one key count
 * as one file. It sorts each file into added, replaced or unchanged, handles the effect list on
 * its own, and then picks deletions among the pedal's remaining files. compare() returns only the
 * changes, while plan() also passes on the unchanged names. listWithout() builds the effect list
 * written between the deletions and the uploads.
 */
#include "operations/PedalFilesSync.h"

#include "library/BaseFile.h"
#include "library/PedalFileName.h"
#include "midi/EffectListRecords.h"
#include "operations/WritePlan.h"

#include <QCoreApplication>
#include <QSet>

namespace {

using WriteSelectionCheck::pedalKey;

const QString effectListName = QString::fromLatin1(PedalFileName::effectListZt2);

bool isEffectList(const QString &name)
{
    return pedalKey(name) == pedalKey(effectListName);
}

// The pedal's name for KEY, or KEY's own spelling when the pedal does not hold it.
template <typename Map>
const QString *findByKey(const Map &map, const QString &name)
{
    // This is a linear scan. It returns a pointer to the map's own key, so callers use that map's
    // spelling, and it returns null when no key matches.
    const QString key = pedalKey(name);
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        if (pedalKey(it.key()) == key)
            return &it.key();
    return nullptr;
}

struct Worked
{
    PedalFilesSync::Changes changes;
    QStringList unchangedNames;
};

Worked work(const PedalFilesSync::Pedal &pedal, const PedalFilesSync::Target &target)
{
    Worked worked;
    PedalFilesSync::Changes &changes = worked.changes;
    QSet<QString> targeted;
    for (auto it = target.files.constBegin(); it != target.files.constEnd(); ++it) {
        targeted.insert(pedalKey(it.key()));
        const QString *onPedal = findByKey(pedal.sizes, it.key());
        const QString *read = findByKey(pedal.bytes, it.key());
        // A file counts as the same only when it is listed, read and byte-equal. A file that is
        // listed but not read is therefore replaced.
        const bool same = onPedal && read && pedal.bytes.value(*read) == it.value();
        if (isEffectList(it.key())) {
            // The effect list never enters added, replaced or unchanged; it only sets listChanged.
            changes.listChanged = !same;
            continue;
        }
        if (!onPedal)
            changes.added << it.key();
        else if (same) {
            changes.unchanged += 1;
            // The pedal's spelling is kept so keptFiles names the file as the pedal holds it.
            worked.unchangedNames << *onPedal;
        } else
            changes.replaced << *onPedal;
    }
    QSet<QString> absent;
    for (const QString &name : target.absent)
        absent.insert(pedalKey(name));
    for (auto it = pedal.sizes.constBegin(); it != pedal.sizes.constEnd(); ++it) {
        const QString key = pedalKey(it.key());
        // Targeted files, the effect list and files the pedal owns are never deleted.
        if (targeted.contains(key) || isEffectList(it.key()) || PedalFileName::isPedalOwnedName(it.key()))
            continue;
        // With othersAbsent every remaining file goes; otherwise only the names listed in absent
        // go.
        if (target.othersAbsent || absent.contains(key))
            changes.deleted << it.key();
    }
    changes.added.sort();
    changes.replaced.sort();
    changes.deleted.sort();
    return worked;
}

}

PedalFilesSync::Changes PedalFilesSync::compare(const Pedal &pedal, const Target &target)
{
    return work(pedal, target).changes;
}

QByteArray PedalFilesSync::listWithout(const QByteArray &list, const QStringList &names)
{
    QSet<QString> gone;
    for (const QString &name : names)
        gone.insert(pedalKey(name));
    // The list is walked in whole records. A record's name is its name field up to the first NUL,
    // or the whole field when there is none.
    const int size = EffectListRecords::recordSize;
    QByteArray kept;
    kept.reserve(list.size());
    int at = 0;
    for (; at + size <= list.size(); at += size) {
        const QByteArray record = list.mid(at, size);
        const QByteArray nameField = record.left(EffectListRecords::nameFieldLength);
        const int end = nameField.indexOf('\0');
        const QString name = QString::fromLatin1(end < 0 ? nameField : nameField.left(end));
        // Records with an empty name are always kept.
        if (!name.isEmpty() && gone.contains(pedalKey(name)))
            continue;
        kept += record;
    }
    // Bytes that do not fill a record stay where they were: after the records.
    kept += list.mid(at);
    // The result is padded with zeros to the input size. For example, 3 records plus 5 stray
    // bytes, less one named record, give 2 records, the 5 bytes, then one record's length of
    // zeros.
    kept += QByteArray(list.size() - kept.size(), '\0');
    return kept;
}

NormalWritePlan PedalFilesSync::plan(const Pedal &pedal, const Target &target)
{
    NormalWritePlan result;
    const QString *targetList = findByKey(target.files, effectListName);
    const QString *currentList = findByKey(pedal.bytes, effectListName);
    if (!targetList) {
        result.error = QCoreApplication::translate("PedalFilesSync",
                                                   "The files to put on the pedal hold no effect list %1, so nothing "
                                                   "was changed.").arg(effectListName);
        return result;
    }
    // A pedal that lost its list (a write cut short while replacing it) holds no file a list
    // could name wrongly: the list before the deletions names nothing.
    const bool pedalHasNoList = !currentList && !findByKey(pedal.sizes, effectListName);
    // A list that was listed but not read could be rewritten wrongly, so the plan stops here. Only
    // a list that is not even listed counts as no list.
    if (!currentList && !pedalHasNoList) {
        result.error = QCoreApplication::translate("PedalFilesSync",
                                                   "The pedal's effect list could not be read first, so nothing was "
                                                   "changed; connect the pedal and try again.");
        return result;
    }
    const Worked worked = work(pedal, target);
    const Changes &changes = worked.changes;

    // Deleted files end their effect.
    for (const QString &name : changes.deleted) {
        NormalWritePlan::Deletion deletion;
        deletion.effectName = name;
        deletion.pedalName = name;
        deletion.endsEffect = true;
        result.deletions << deletion;
    }
    // Replaced files are deleted first without ending the effect, because the upload below writes
    // them again.
    for (const QString &name : changes.replaced) {
        NormalWritePlan::Deletion deletion;
        deletion.effectName = name;
        deletion.pedalName = name;
        deletion.endsEffect = false;
        result.deletions << deletion;
    }
    QStringList written = changes.replaced + changes.added;
    written.sort();
    for (const QString &name : written) {
        // This lookup always succeeds: every written name came from a target key with the same
        // pedalKey.
        const QString *key = findByKey(target.files, name);
        NormalWritePlan::Upload upload;
        upload.effectName = name;
        upload.pedalName = name;
        upload.bytes = target.files.value(*key);
        upload.byteSize = quint32(upload.bytes.size());
        upload.pageSize = BaseFile::pageCountOf(upload.byteSize);
        result.uploads << upload;
    }
    // When the pedal holds no list, the list before is zeros of the target list's size, which
    // names nothing.
    result.listBefore = pedalHasNoList ? QByteArray(target.files.value(*targetList).size(), '\0')
                                       : pedal.bytes.value(*currentList);
    // The list written before the deletions leaves out every file that is deleted or rewritten.
    result.listWithoutDeletions = listWithout(result.listBefore, changes.deleted + changes.replaced);
    result.finalList = target.files.value(*targetList);
    // A leftover of one of these names is never taken for this write's own.
    result.keptFiles = worked.unchangedNames;
    return result;
}

// Reading which library effects a pedal carries: the effect list FLST_SEQ.ZT2
// and the file list of second-generation pedals, and the patch probe of
// first-generation pedals. The findings are returned as a value; the effect
// model is changed from it on its own thread.
#include "midi/MidiInstalledEffects.h"

#include "midi/MidiContext.h"

#include "midi/Midi.h"
#include "midi/MidiFileSystem.h"

#include "device/Device.h"
#include "device/DeviceManager.h"
#include "library/EffectFileBytes.h"
#include "library/EffectVersion.h"
#include "library/PedalFileName.h"
#include "midi/EffectListRecords.h"
#include "midi/MidiTiming.h"
#include "midi/PatchReply.h"

#include <QHash>
#include <QStringList>

namespace {

const QString effectListName = QString::fromLatin1(PedalFileName::effectListZt2);

// Whether the probe patch kept ROW's effect in SLOT: the slot holds its identifier
// and the identifier names that row (first generation).
bool slotHolds(const QByteArray &body, int slot, int row, const LibraryLookup &library)
{
    const quint32 id = library.effectIdOfRow.value(row);
    if ((slot + 1) * PatchReply::slotBytes > body.size() || PatchReply::slotValue(body, slot) != quint32(id * 2u))
        return false;
    return library.rowOfEffectId.value(id & 0x7FFFFFFFu, 0) == row;
}

QString suffixOf(const QString &name)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

}

MidiInstalledEffects::MidiInstalledEffects(Midi &midi, MidiExchange &core, MidiFileSystem &fileSystem)
    : MidiCommandGroup(midi, core), m_fileSystem(fileSystem)
{
}

bool Midi::versionIsOlder(const QString &a, const QString &b)
{
    return EffectVersion::isOlder(a, b);
}

QString Midi::effectListUnreadableText()
{
    return tr("The pedal's effect list could not be read completely, so nothing was deleted from the pedal; "
              "please import again.");
}

QString Midi::effectListMissingText()
{
    return tr("The pedal had no effect list, so nothing was deleted from the pedal; "
              "Write will make a new one.");
}

QString MidiInstalledEffects::importGen2(const LibraryLookup &library, ImportedEffects &imported)
{
    imported = ImportedEffects();
    imported.generation = 2;
    imported.begun = true;
    ImportFindings &findings = imported.findings;

    emit m_midi.readInstalledEffectsProgress(tr("Parsing FLST_SEQ.ZT2"), 0);
    // A pedal without a list (one lost while a write replaced it) is read like one
    // whose list cannot be trusted: nothing goes, and the next write makes a new list.
    const MidiFileSystem::LookUp listEntry = m_fileSystem.lookUp(effectListName);
    if (listEntry.timedOut)
        return tr("No answer from device - Get File List");
    if (!listEntry.error.isEmpty())
        return listEntry.error;
    EffectListRecords::List list;
    if (!listEntry.entry) {
        findings.listMissing = true;
        list.problems << QStringLiteral("the pedal holds no FLST_SEQ.ZT2");
    } else {
        QByteArray bytes;
        const QString readResult = m_fileSystem.readFile(effectListName, bytes, Midi::EmptyFile::Allowed);
        list = EffectListRecords::parse(bytes, listEntry.entry->byteSize);
        if (readResult != ok)
            list.problems.prepend(QStringLiteral("reading ended with: ") + readResult);
        else
            findings.effectList = bytes;
    }
    // A pedal of the MS Plus line keeps no bypass group, so its list of no effects has no group at all.
    if (list.groups == 0 && list.trusted() && !context().isMsPlus(context().device))
        list.problems << QStringLiteral("the list holds no group");
    findings.listTrusted = list.trusted();
    findings.listProblems = list.problems;
    for (const QString &problem : list.problems)
        log(QStringLiteral("FLST_SEQ.ZT2 not trusted: ") + problem);

    // In-use entries by file name; those of library effects also give the row.
    QHash<QString, EffectListRecords::Entry> inUse;
    QHash<QString, int> installed;
    for (const EffectListRecords::Entry &entry : qAsConst(list.entries)) {
        if (!entry.inUse || inUse.contains(entry.name))
            continue;
        inUse.insert(entry.name, entry);
        if (library.rowOfEffectId.contains(entry.id))
            installed.insert(entry.name, library.rowOfEffectId.value(entry.id));
    }

    emit m_midi.readInstalledEffectsProgress(tr("Reading file information"), 0);
    const QVariantMap files = m_fileSystem.getFileList();
    if (files.value(QStringLiteral("result")).toString() != ok)
        return files.value(QStringLiteral("result")).toString();
    const QStringList names = files.value(QStringLiteral("fileList")).toStringList();
    const QVariantList pages = files.value(QStringLiteral("pageSizeList")).toList();
    uint otherFiles = 0;
    quint32 otherPages = 0;

    for (const EffectListRecords::Entry &entry : qAsConst(inUse)) {
        if (!EffectListRecords::isBuiltInEntry(entry.name) && !names.contains(entry.name))
            findings.missingFiles << entry.name;
    }
    findings.missingFiles.sort();
    for (const QString &name : qAsConst(findings.missingFiles))
        log(QStringLiteral("FLST_SEQ.ZT2 names a file the pedal does not hold: ") + name);

    // The program deletes on its own only what it can put back, and only after a
    // list it can trust; everything else stays and is counted with the other files.
    const bool tidyUp = m_deletesAllowed && findings.listTrusted;
    auto keep = [&](const QString &name, quint32 pageCount, bool offerToDelete) {
        otherFiles += 1;
        otherPages += pageCount;
        if (offerToDelete) {
            findings.keptFiles.append({name, pageCount});
            log(QStringLiteral("Kept on the device, not in the library: ") + name);
        }
    };
    auto mark = [&](int row, const QString &name, const QString &version, quint32 pageCount) {
        imported.found.append({row, name, version, pageCount});
    };

    for (int i = 0; i < names.size(); ++i) {
        emit m_midi.readInstalledEffectsProgress(tr("Reading file information"), float(i) / float(names.size()));
        const QString &name = names.at(i);
        quint32 pageCount = pages.value(i).toUInt();
        if (name == effectListName) {
            keep(name, pageCount, false);
            continue;
        }
        if (pageCount == 0 && !tidyUp) {
            log(QStringLiteral("Left on the device: ") + name);
            keep(name, 0, false);
            continue;
        }
        if (pageCount == 0) {
            // A cut entry reply reads as an empty file: the pedal confirms the size before the file goes.
            const QVariantMap info = m_fileSystem.getFileInfo(name);
            if (info.value(QStringLiteral("result")).toString() != ok)
                return info.value(QStringLiteral("result")).toString();
            if (!info.value(QStringLiteral("fileExist")).toBool()) {
                log(QStringLiteral("Listed, but not on the device: ") + name);
                continue;
            }
            const quint32 bytes = info.value(QStringLiteral("byteSize")).toUInt();
            if (bytes == 0) {
                const QString result = m_fileSystem.deleteFile(name);
                if (result != ok)
                    return result;
                continue;
            }
            log(QStringLiteral("Listed as empty, but holds %1 bytes: ").arg(bytes) + name);
            pageCount = info.value(QStringLiteral("pageSize")).toUInt();
        }
        if (suffixOf(name) != QLatin1String("ZD2")) {
            keep(name, pageCount, false);
            continue;
        }
        const bool libraryName = library.rowOfFileName.contains(name);
        if (libraryName && installed.contains(name)) {
            mark(installed.value(name), name, inUse.value(name).version, pageCount);
            continue;
        }
        // An in-use entry with an identifier the library does not know is someone else's effect.
        const bool usedByOther = inUse.contains(name);
        if (libraryName && !usedByOther && m_deletesAllowed) {
            if (!findings.listTrusted) {
                // Whether the list uses it cannot be told: it stays, shown as installed.
                mark(library.rowOfFileName.value(name), name, QString(), pageCount);
                continue;
            }
            const QString result = m_fileSystem.deleteFile(name);
            if (result != ok)
                return result;
            continue;
        }
        keep(name, pageCount, true);
    }

    // The lists the program writes name the kept files again, with the pedal's own
    // records. A kept file the list did not name (or that a list which could not be
    // read completely lost) has no record to copy: it stays on the pedal unnamed.
    for (const ImportFindings::PedalFile &file : qAsConst(findings.keptFiles)) {
        const auto entry = inUse.constFind(file.name);
        if (entry == inUse.constEnd()) {
            log(QStringLiteral("Kept on the device, no list entry to keep for it: ") + file.name);
            continue;
        }
        findings.foreignEntries.append({file.name, entry->bytes, entry->groupKey});
    }

    const QVariantMap usage = m_fileSystem.getFsUsage();
    if (usage.value(QStringLiteral("result")).toString() != ok)
        return usage.value(QStringLiteral("result")).toString();
    const qint64 budget = qint64(usage.value(QStringLiteral("fsPageSize")).toLongLong()) - qint64(otherPages);
    imported.freePages = quint32(std::max<qint64>(budget, 0));
    imported.otherFiles = otherFiles;
    imported.ended = true;
    emit m_midi.readInstalledEffectsProgress(tr("Import installed effects completed"), 100);
    if (findings.listMissing)
        return Midi::effectListMissingText();
    return findings.listTrusted ? ok : Midi::effectListUnreadableText();
}

QString MidiInstalledEffects::readCurrentPatch(int &patchNumber, MidiMessage &savedPatch)
{
    setZoomMessage({0xF0, 0x52, 0x00, 0x00, 0x50, 0xF7});
    sendMessage();
    MidiTiming::sleep(100);

    // The pedal answers with bank select MSB, LSB and a program change.
    setZoomMessage({0xF0, 0x52, 0x00, 0x00, 0x33, 0xF7});
    sendMessage();
    for (int message = 0; message < 3; ++message) {
        if (!waitForReply())
            return tr("Error requesting the current patch number");
    }
    // The third message is the program change that carries the patch number.
    if (m_inMessage.size() != 2 || (m_inMessage[0] & 0xF0) != 0xC0 || m_inMessage[1] >= 0x80) {
        log(QStringLiteral("Not a program change: ") + MidiEncoding::hexSpaced(m_inMessage));
        return tr("Error requesting the current patch number");
    }
    patchNumber = m_inMessage[1];

    MidiTiming::sleep(100);
    m_outMessage = {0xC0, 49}; // the 50th patch memory serves as scratch
    sendMessage();
    MidiTiming::sleep(100);

    setZoomMessage({0xF0, 0x52, 0x00, 0x00, 0x29, 0xF7});
    if (!exchange())
        return tr("The response time from the device has expired");
    // Only a well-formed patch is kept, since it is sent back to the pedal at the end.
    const PatchReply::Patch patch = PatchReply::parse(m_inMessage, currentDeviceId(), 1);
    if (!patch.valid) {
        log(QStringLiteral("Current patch refused: ") + patch.problem);
        return Midi::malformedPatchText();
    }
    savedPatch = m_inMessage;
    MidiTiming::sleep(100);
    return ok;
}

QString Midi::malformedPatchText()
{
    return tr("The pedal answered the patch request with a malformed reply");
}

void MidiInstalledEffects::restorePatch(int patchNumber, const MidiMessage &savedPatch)
{
    m_outMessage = savedPatch;
    sendMessage();
    MidiTiming::sleep(100);
    if (patchNumber != -1) {
        m_outMessage = {0xC0, static_cast<unsigned char>(patchNumber & 0x7F)};
        sendMessage();
        MidiTiming::sleep(200);
    }
    setZoomMessage({0xF0, 0x52, 0x00, 0x00, 0x51, 0xF7});
    sendMessage();
    MidiTiming::sleep(100);
    closePorts();
}

QString MidiInstalledEffects::importGen1(const LibraryLookup &library, ImportedEffects &imported)
{
    imported = ImportedEffects();
    imported.generation = 1;
    emit m_midi.readInstalledEffectsProgress(tr("Start importing installed effects"), 0);
    int patchNumber = -1;
    MidiMessage saved;
    const QString patchResult = readCurrentPatch(patchNumber, saved);
    if (patchResult != ok) {
        restorePatch(patchNumber, saved);
        return patchResult;
    }

    const Device *device = context().selectedRecord();
    const int effects = library.effectIdOfRow.size();
    imported.installedRows.fill(false, effects);
    const int probeSlots = device ? int(device->numberEffectsInPatch()) - 1 : 0;
    const int batches = probeSlots > 0 ? (effects + probeSlots - 1) / probeSlots : 0;
    const bool msTail = device && context().isMs(DeviceManager::DeviceNumber(device->number()));

    auto slotRecord = [](quint32 value) {
        QByteArray record(18, '\0');
        EffectFileBytes::putUint(record, 0, value, 4);
        return record;
    };
    const QByteArray fixedSlot = slotRecord(1);
    const QByteArray tail = msTail ? QByteArray("\x00\x00\x0F", 3)
                                   : QByteArray("\x20\x64\x01\x00\x00\x00\x20\x03\x00\x00\x0F", 11);

    for (int batch = 0; batch < batches; ++batch) {
        QByteArray body = fixedSlot;
        for (int w = 0; w < probeSlots; ++w) {
            const int row = batch * probeSlots + w;
            body += row < effects ? slotRecord(quint32(library.effectIdOfRow.at(row) * 2u)) : fixedSlot;
        }
        body += tail + QByteArrayLiteral("Temp STV  ");

        setZoomMessage({0xF0, 0x52, 0x00, 0x00, 0x28});
        MidiEncoding::pack7(m_outMessage, reinterpret_cast<const unsigned char *>(body.constData()),
                            std::size_t(body.size()));
        m_outMessage.push_back(0x00);
        m_outMessage.push_back(0xF7);
        sendMessage();
        MidiTiming::sleep(200);

        setZoomMessage({0xF0, 0x52, 0x00, 0x00, 0x29, 0xF7});
        if (!exchange()) {
            restorePatch(patchNumber, saved);
            return tr("The response time from the device has expired");
        }
        // A reply that is not this probe patch says nothing about the effects: the probe stops.
        const PatchReply::Patch reply =
            PatchReply::parse(m_inMessage, currentDeviceId(), (probeSlots + 1) * PatchReply::slotBytes);
        if (!reply.valid) {
            log(QStringLiteral("Probe patch refused: ") + reply.problem);
            restorePatch(patchNumber, saved);
            return Midi::malformedPatchText();
        }
        for (int w = 0; w < probeSlots && batch * probeSlots + w < effects; ++w) {
            const int row = batch * probeSlots + w;
            imported.installedRows[row] = slotHolds(reply.body, w + 1, row, library);
        }
        emit m_midi.readInstalledEffectsProgress(tr("Import installed effects"), float(batch + 1) / float(batches));
    }

    emit m_midi.readInstalledEffectsProgress(tr("Import installed effects completed"), 100);
    restorePatch(patchNumber, saved);
    imported.ended = true;
    return ok;
}

/*
 * Copies a pedal's effects into the user's folder in one run. prepare opens the MIDI ports in
 * normal mode. copy then lists the pedal's files and reads its effect list for ids and versions.
 * It reads each ZD2 file and its ZIC and ZIR companions and hands them, with a JSON side file, to
 * EffectFolderSaver. copyEffects closes the ports and emits copyEnded once per run, and emits
 * copyReport whenever the ports opened. m_message and m_share hold the current step so that
 * per-chunk read progress repeats it. The first failing read or save ends the run with a sentence
 * counting what was saved before it.
 */
#include "operations/PedalEffectsCopier.h"

#include "base/Logger.h"
#include "library/EffectFileLimits.h"
#include "library/EffectFileNaming.h"
#include "library/PedalFileName.h"
#include "library/Zd2Parser.h"
#include "midi/EffectListRecords.h"
#include "midi/MidiTiming.h"
#include "operations/EffectFolderSaver.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

const QString PedalEffectsCopier::ok = QStringLiteral("ok");

namespace {

void log(const QString &line)
{
    Logger::instance()->log(line);
}

// What the library needs to know of a copied effect besides its file.
QByteArray sideFileBytes(const QString &pedalName, const ParsedEffectFile &parsed,
                         const EffectListRecords::Entry *listed)
{
    // The effect list's id and version take precedence over the header's. An empty listed version
    // falls back to the header's, and without an entry both come from the header.
    const quint32 id = listed ? listed->id : parsed.effectIndex;
    const QString version = listed && !listed->version.isEmpty() ? listed->version : parsed.version;
    QJsonObject json{{QStringLiteral("name"), parsed.name},
                     {QStringLiteral("inDeviceFileName"), pedalName},
                     {QStringLiteral("version"), version},
                     {QStringLiteral("effectIndex"), qint64(id)},
                     {QStringLiteral("effectIndexHex"), EffectFileNaming::hexText(id)},
                     {QStringLiteral("type"), parsed.type}};
    return QJsonDocument(json).toJson(QJsonDocument::Indented);
}

}

PedalEffectsCopier::PedalEffectsCopier(QObject *parent) : QObject(parent)
{
    // Giving the member this object as parent means that moving this object to another thread also
    // moves it.
    m_midi.setParent(this);
    // A long listing or a big file takes a while: every listed file and every chunk is progress.
    connect(&m_midi, &Midi::fileListProgress, this,
            [this](int listed) { emit copyProgress(tr("Listing files: %1").arg(listed), 0); });
    // Each chunk only repeats the current step's message and share; the file's own progress is not
    // shown.
    connect(&m_midi, &Midi::readFileProgress, this,
            [this](const QString &, const QString &, float) { emit copyProgress(m_message, m_share); });
}

QString PedalEffectsCopier::sideFileName(const QString &effectFileName)
{
    // Without a dot the whole name is the stem: "FX" gives "FX.json", and "A.B.ZD2" gives
    // "A.B.json".
    const int dot = effectFileName.lastIndexOf(QLatin1Char('.'));
    return (dot < 0 ? effectFileName : effectFileName.left(dot)) + QStringLiteral(".json");
}

QString PedalEffectsCopier::printable(const QString &name)
{
    QString shown;
    // Each UTF-16 unit below 0x20 or from 0x7F up becomes "?", so "Ü1.ZD2" shows as "?1.ZD2".
    for (const QChar c : name)
        shown += c.unicode() < 0x20 || c.unicode() >= 0x7F ? QLatin1Char('?') : c;
    return shown;
}

void PedalEffectsCopier::copyEffects()
{
    // The report is emitted only when the ports opened. The ports are closed on every outcome,
    // before copyEnded.
    QString result = prepare();
    if (result == ok) {
        QVariantMap report;
        result = copy(report);
        emit copyReport(report);
    }
    m_midi.closePorts();
    emit copyEnded(result);
}

QString PedalEffectsCopier::prepare()
{
    emit copyProgress(tr("Preparation"), 0);
    m_midi.setContext(m_input.midi);
    return m_midi.openPortsInNormalMode();
}

QString PedalEffectsCopier::copy(QVariantMap &report)
{
    int copied = 0;
    int alreadyThere = 0;
    int savedAside = 0;
    QStringList refused;
    QStringList unreadable;
    EffectFolderSaver saver(m_input.folder, m_input.asideName);
    // Captures the counters by reference, so each call takes the counts at that moment. It runs at
    // the start, at every stop and at the end, so the report left on each return matches what was
    // saved.
    auto fillReport = [&] {
        report = {{QStringLiteral("copied"), copied},
                  {QStringLiteral("alreadyThere"), alreadyThere},
                  {QStringLiteral("savedAside"), savedAside},
                  {QStringLiteral("refusedNames"), refused},
                  {QStringLiteral("unreadable"), unreadable},
                  {QStringLiteral("folder"), m_input.folder},
                  {QStringLiteral("asideFolder"), saver.asideFolder()}};
    };
    fillReport();

    emit copyProgress(tr("Listing files"), 0);
    const QVariantMap listing = m_midi.getFileList();
    const QString listed = listing.value(QStringLiteral("result")).toString();
    if (listed != ok)
        return tr("The pedal's list of files could not be read (%1), so nothing was copied.").arg(listed);
    // sizes is indexed in step with names; a missing size reads as 0.
    const QStringList names = listing.value(QStringLiteral("fileList")).toStringList();
    const QVariantList sizes = listing.value(QStringLiteral("byteSizeList")).toList();

    // Only names the pedal may hold are used: a listed name never becomes a path of its own.
    QHash<QString, QString> safeByUpper;
    QHash<QString, quint32> sizeByUpper;
    QStringList effects;
    for (int i = 0; i < names.size(); ++i) {
        const QString &name = names.at(i);
        const QString problem = PedalFileName::check(name);
        if (!problem.isEmpty()) {
            refused << printable(name);
            log(QStringLiteral("Not copied, the name is not a pedal file name: ") + printable(name));
            continue;
        }
        // Keyed by upper case so that companion and effect-list lookups get the name exactly as
        // the pedal listed it. A later name differing only in case overwrites the earlier one.
        safeByUpper.insert(name.toUpper(), name);
        sizeByUpper.insert(name.toUpper(), sizes.value(i).toUInt());
        // Effects are the ZD2 files that are neither pedal-owned names nor built-in list entries.
        // Refused names never reach this list.
        if (name.endsWith(QStringLiteral(".ZD2"), Qt::CaseInsensitive) && !PedalFileName::isPedalOwnedName(name)
            && !EffectListRecords::isBuiltInEntry(name.toUpper()))
            effects << name;
    }

    QHash<QString, EffectListRecords::Entry> entries;
    const QString listName = QString::fromLatin1(PedalFileName::effectListZt2);
    // Without the list file, every side file takes its id and version from the header. If the list
    // is present but cannot be read, the run stops before anything is saved.
    if (safeByUpper.contains(listName)) {
        m_message = tr("Reading %1").arg(listName);
        emit copyProgress(m_message, m_share);
        QByteArray bytes;
        const QString read = m_midi.readFile(safeByUpper.value(listName), bytes);
        if (read != ok)
            return tr("The pedal's effect list could not be read (%1), so nothing was copied.").arg(read);
        const EffectListRecords::List list = EffectListRecords::parse(bytes, bytes.size());
        // The first entry of a name wins over later duplicates.
        for (const EffectListRecords::Entry &entry : list.entries)
            if (!entries.contains(entry.name.toUpper()))
                entries.insert(entry.name.toUpper(), entry);
    }

    // A failure part-way leaves what was saved before it whole and says so.
    auto stopped = [&](const QString &name, const QString &why) {
        fillReport();
        return tr("Copying stopped at %1: %2 Effects copied before it: %3, whole in %4; nothing else was saved.")
            .arg(name, why)
            .arg(copied + savedAside)
            .arg(m_input.folder);
    };
    auto readFromPedal = [&](const QString &name, QByteArray &bytes) {
        // Effects and companions are read with Midi::EmptyFile::Refused, unlike the effect list
        // above.
        const QString read = m_midi.readFile(name, bytes, Midi::EmptyFile::Refused);
        return read == ok ? QString() : tr("it could not be read from the pedal (%1).").arg(read);
    };

    for (int i = 0; i < effects.size(); ++i) {
        const QString &name = effects.at(i);
        // Interruption is checked only before each effect, so an effect and its companions are
        // read to the end once started.
        if (QThread::currentThread()->isInterruptionRequested())
            return stopped(name, tr("the copy was interrupted."));
        m_message = tr("Copying %1 (%2 of %3)").arg(name).arg(i + 1).arg(effects.size());
        // The share is the part done before this effect: the third of four starts at 2 / 4 = 0.5.
        m_share = float(i) / float(effects.size());
        emit copyProgress(m_message, m_share);
        // The listed size is checked before reading, so an oversized file is never transferred. It
        // counts as unreadable and the run goes on.
        if (sizeByUpper.value(name.toUpper()) > quint32(EffectFileLimits::maxBytes)) {
            unreadable << name;
            log(QStringLiteral("Not copied, too big for an effect file: ") + name);
            continue;
        }
        QByteArray bytes;
        QString problem = readFromPedal(name, bytes);
        if (!problem.isEmpty())
            return stopped(name, problem);
        const ParsedEffectFile parsed = Zd2Parser::parse(bytes, name, m_input.typeNameByDeviceType);
        if (!parsed.ok) {
            unreadable << name;
            log(QStringLiteral("Not copied, not an effect file the library can read: ") + name + QStringLiteral(" (")
                + parsed.log.join(QStringLiteral("; ")) + QStringLiteral(")"));
            continue;
        }
        QVector<EffectFolderSaver::File> files{{name, bytes}};
        // Drops the four characters of ".ZD2": "DELAY.ZD2" gives "DELAY", and its companions are
        // looked up as "DELAY.ZIC" and "DELAY.ZIR" in any case.
        const QString stem = name.left(name.size() - 4);
        for (const QString &extension : {QStringLiteral(".ZIC"), QStringLiteral(".ZIR")}) {
            // An empty value means the pedal lists no such companion. A companion that cannot be
            // read stops the run even though its effect was read.
            const QString companion = safeByUpper.value((stem + extension).toUpper());
            if (companion.isEmpty())
                continue;
            QByteArray companionBytes;
            problem = readFromPedal(companion, companionBytes);
            if (!problem.isEmpty())
                return stopped(companion, problem);
            files.append({companion, companionBytes});
        }
        const auto listedEntry = entries.constFind(name.toUpper());
        // The side file goes into the same save as the effect and its companions.
        const EffectFolderSaver::File side{
            sideFileName(name),
            sideFileBytes(name, parsed, listedEntry == entries.constEnd() ? nullptr : &listedEntry.value())};
        const EffectFolderSaver::Result saved = saver.save(files, side);
        // Only Failed ends the run; AlreadyThere is counted apart from the copies.
        switch (saved.outcome) {
        case EffectFolderSaver::Outcome::Saved:
            ++copied;
            break;
        case EffectFolderSaver::Outcome::SavedAside:
            ++savedAside;
            break;
        case EffectFolderSaver::Outcome::AlreadyThere:
            ++alreadyThere;
            break;
        case EffectFolderSaver::Outcome::Failed:
            return stopped(name, saved.error);
        }
        // Reached for every outcome other than Failed, so each saved or already present effect is
        // logged with its folder.
        log(QStringLiteral("Effect of the pedal in the library folder: %1 -> %2").arg(name, saved.folder));
    }
    fillReport();
    // Completion is reported as the share 1, like the other steps.
    emit copyProgress(tr("Copying completed"), 1);
    return ok;
}

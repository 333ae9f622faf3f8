#include "operations/EffectsWriter.h"

#include "base/Logger.h"
#include "midi/MidiTiming.h"
#include "operations/DemoGuard.h"
#include "library/PedalFileName.h"
#include "operations/WritePlan.h"

namespace {

const QString effectListName = QString::fromLatin1(PedalFileName::effectListZt2);

void log(const QString &message)
{
    Logger::instance()->log(message);
}

}

const QString EffectsWriter::ok = QStringLiteral("ok");

EffectsWriter::EffectsWriter(QObject *parent) : QObject(parent)
{
    m_midi.setParent(this);
    // Made for one run (PedalOperation), on the thread that owns the catalogue.
    m_midi.setContext(MidiContext::selectedIn(*DeviceManager::instance()));
    connect(&m_midi, &Midi::writeProgress, this, &EffectsWriter::writeProgress);
    connect(&m_midi, &Midi::writeDoubleProgress, this, &EffectsWriter::writeDoubleProgress);
    connect(&m_midi, &Midi::writeFileProgress, this, [this](const QString &fileName, const QString &, float p) {
        if (!m_forwardFileProgress)
            return;
        emit writeDoubleProgress(tr("Writing file: %1").arg(fileName), p,
                                 tr("Total progress: %1 of %2").arg(m_done).arg(m_total),
                                 totalFraction(float(m_done) + p));
    });
}

void EffectsWriter::setPlan(const NormalWritePlan &plan)
{
    m_normalPlan = plan;
    m_updatePlan.reset();
    m_undo.reset();
}

void EffectsWriter::setPlan(const UpdateModeWritePlan &plan)
{
    m_updatePlan = plan;
    m_normalPlan.reset();
    m_undo.reset();
}

void EffectsWriter::setPlan(const Undo &undo)
{
    m_undo = undo;
    m_normalPlan.reset();
    m_updatePlan.reset();
}

void EffectsWriter::writeEffects()
{
    QString result;
    if (m_normalPlan)
        result = writeInNormalMode(*m_normalPlan);
    else if (m_updatePlan)
        result = writeInUpdateMode(*m_updatePlan);
    else if (m_undo)
        result = undoInNormalMode(*m_undo);
    else
        result = failed(tr("Device not found"));
    emit writeEnded(result);
}

QString EffectsWriter::failed(const QString &error)
{
    log(QStringLiteral("Error: ") + error);
    return error;
}

QString EffectsWriter::partWayAdvice()
{
    return tr("The pedal is left in working order, with an effect list that names only files it holds; press Write "
              "again to finish the write.");
}

QString EffectsWriter::failedPartWay(const QString &error)
{
    if (m_undoing)
        return failed(error + QLatin1Char('\n')
                      + tr("The pedal is left in working order, with an effect list that names only files it holds; "
                           "import its effects to see what it holds now. Undo last write now puts the pedal back as "
                           "it was before this undo."));
    return failed(error + QLatin1Char('\n') + partWayAdvice());
}

float EffectsWriter::totalFraction(float done) const
{
    // The final effect list is the write's last step: the whole write (and with it the
    // progress window, which closes at 1) ends only with "Writing completed".
    return m_total > 0 ? done / float(m_total + 1) : 0.0f;
}

void EffectsWriter::reportTotal(const QString &top, float topValue)
{
    emit writeDoubleProgress(top, topValue, tr("Total progress: %1 of %2").arg(m_done).arg(m_total),
                             totalFraction(float(m_done)));
}

QString EffectsWriter::removeFromPedal(const QString &fileName)
{
    const QString result = m_midi.deleteFile(fileName);
    if (result == ok)
        return ok;
    const QVariantMap info = m_midi.getFileInfo(fileName);
    if (info.value(QStringLiteral("result")).toString() == ok && !info.value(QStringLiteral("fileExist")).toBool())
        return ok;
    return result;
}

QString EffectsWriter::writeToPedal(const QString &fileName, const QByteArray &data, const QStringList &keptFiles)
{
    const QString result = m_midi.writeFile(fileName, data);
    if (result != Midi::openRefusedText(fileName))
        return result;
    // A file the import kept is the user's, not a leftover of this write.
    for (const QString &kept : keptFiles)
        if (WriteSelectionCheck::pedalKey(kept) == WriteSelectionCheck::pedalKey(fileName)) {
            log(QStringLiteral("Not deleted, the import kept it: ") + fileName);
            return result;
        }
    // The same pauses as the clean-up after a failed chunk: close, wait, delete.
    MidiTiming::sleep(50);
    if (m_midi.deleteFile(fileName) != ok)
        return result;
    log(QStringLiteral("Deleted a leftover file of that name: ") + fileName);
    MidiTiming::sleep(50);
    return m_midi.writeFile(fileName, data);
}

// The pedal refuses to open a name it already holds and cannot rename a file, so
// a new effect list takes the old one's place only by deleting it first: from
// that deletion until the last chunk is acknowledged the pedal holds no list or a
// part of one. That moment is kept short and harmless:
// - the list is replaced only right after the pedal has answered, and every list
//   written names only files that are on the pedal at that moment (before any
//   deletion a list without the effects to delete or replace, after the last
//   upload the final one), so whatever stays behind never names a missing file;
// - a lost reply to the opening or to a chunk leaves an empty or partial file,
//   which the next attempt deletes before writing;
// - the list is read back and compared: only a list the pedal gives back whole
//   counts as written;
// - a failed replacement is followed by one more attempt with a list that is
//   correct for the pedal as it then is, before the error is reported.
// A short list the pedal was left with when it fell silent mid-file is refused by
// the import, which checks every list it reads.
EffectsWriter::ListOutcome EffectsWriter::replaceEffectList(const QByteArray &list, QString &error)
{
    log(QStringLiteral("Deleting FLST_SEQ.ZT2"));
    error = removeFromPedal(effectListName);
    if (error != ok)
        return ListOutcome::Failed;
    log(QStringLiteral("Deleting FLST_SEQ.ZT2 - completed"));
    log(QStringLiteral("Writing FLST_SEQ.ZT2"));
    error = writeToPedal(effectListName, list);
    if (error != ok)
        return ListOutcome::Failed;
    log(QStringLiteral("Writing FLST_SEQ.ZT2 - completed"));

    log(QStringLiteral("Checking FLST_SEQ.ZT2"));
    // readFile closes the file on every way out and reads once more after a lost reply.
    QByteArray onPedal;
    const QString readError = m_midi.readFile(effectListName, onPedal);
    if (readError != ok) {
        error = tr("The effect list was written to the pedal but could not be read back to check it (%1); "
                   "please write again.").arg(readError);
        return ListOutcome::Unreadable;
    }
    if (onPedal != list) {
        error = tr("The effect list on the pedal differs from the one written; please write again.");
        return ListOutcome::Failed;
    }
    log(QStringLiteral("Checking FLST_SEQ.ZT2 - completed"));
    return ListOutcome::Written;
}

QString EffectsWriter::putEffectList(const QByteArray &list, const QByteArray &fallback)
{
    QString error;
    const ListOutcome outcome = replaceEffectList(list, error);
    if (outcome == ListOutcome::Written)
        return ok;
    log(QStringLiteral("Error: ") + error);
    // A list that could not be read back was acknowledged chunk by chunk: it stays.
    if (outcome == ListOutcome::Unreadable)
        return error;
    MidiTiming::sleep(50);
    QString again;
    log(QStringLiteral("Putting a correct FLST_SEQ.ZT2 back"));
    if (replaceEffectList(fallback, again) == ListOutcome::Written) {
        log(QStringLiteral("Putting a correct FLST_SEQ.ZT2 back - completed"));
        return fallback == list ? ok : error;
    }
    log(QStringLiteral("Error: ") + again);
    return error;
}

QString EffectsWriter::writeInNormalMode(const NormalWritePlan &plan)
{
    m_done = 0;
    m_total = 0;
    for (const QString &name : plan.keptListEntries)
        log(QStringLiteral("Kept in FLST_SEQ.ZT2: ") + name);

    log(QStringLiteral("- Start writing in normal mode!"));
    emit writeDoubleProgress(tr("Preparation"), 0, tr("Total progress:"), 0);
    if (!plan.error.isEmpty())
        return failed(plan.error);
    for (const QString &name : plan.leftOut)
        log(QStringLiteral("Not written, the pedal cannot take it: ") + name);

    MidiMessage identity;
    QString result = openForNormalWrite(plan.msPlus, plan.carriesDemoData, &identity);
    if (result != ok)
        return result;
    result = recordUndo(plan, identity);
    if (result != ok)
        return result;
    return carryOut(plan);
}

QString EffectsWriter::openForNormalWrite(bool msPlus, bool carriesDemoData, MidiMessage *identity)
{
    log(QStringLiteral("Connect to device..."));
    QString result = m_midi.openPorts();
    if (result != ok)
        return failed(result);
    log(QStringLiteral("Connect to device - COMPLTETE\n"));
    *identity = m_midi.inMessage();
    // Decided on the identity reply of the port check, before anything else is sent.
    if (carriesDemoData && !DemoGuard::isSimulator(*identity))
        return failed(DemoGuard::refusalText());

    result = m_midi.onPcMode();
    if (result != ok) {
        log(QStringLiteral("onPcMode error"));
        return failed(result);
    }
    log(QStringLiteral("onPcMode - COMPLTETE\n"));

    if (!msPlus) {
        log(QStringLiteral("Check device mode ..."));
        int mode = 2;
        result = m_midi.getDeviceMode(mode);
        if (result != ok)
            return failed(result);
        if (mode != 0) {
            log(QStringLiteral("Device is not in normal mode"));
            return failed(tr("Device is not in normal mode, end write"));
        }
        log(QStringLiteral("Device in normal mode"));
    }
    return ok;
}

QString EffectsWriter::carryOut(const NormalWritePlan &plan)
{
    QString result;
    m_done = 0;
    const int toDelete = plan.deletions.size();
    int replacedOnes = 0;
    for (const NormalWritePlan::Deletion &deletion : plan.deletions)
        replacedOnes += deletion.endsEffect ? 0 : 1;
    m_total = toDelete + plan.uploads.size() - replacedOnes;

    // Before any file goes, the list names only the effects that stay.
    if (!plan.deletions.isEmpty()) {
        emit writeDoubleProgress(tr("Updating FLST_SEQ.ZT2"), 0, tr("Total progress:"), 0);
        log(QStringLiteral("Making FLST_SEQ.ZT2"));
        log(QStringLiteral("Making FLST_SEQ.ZT2 - completed"));
        result = putEffectList(plan.listWithoutDeletions, plan.listBefore);
        if (result != ok)
            return failed(result);
    }

    int deleted = 0;
    for (const NormalWritePlan::Deletion &deletion : plan.deletions) {
        const QString &name = deletion.pedalName;
        emit writeDoubleProgress(tr("Deleting file: %1").arg(name), toDelete > 0 ? float(deleted) / float(toDelete) : 0.0f,
                                 tr("Total progress: %1 of %2").arg(m_done).arg(m_total),
                                 totalFraction(float(m_done)));
        log(QStringLiteral("Deleting file: ") + name);
        result = removeFromPedal(name);
        if (result != ok)
            return failedPartWay(result);
        log(QStringLiteral("Deleting completed"));
        if (deletion.endsEffect) {
            m_done += 1;
            emit fileDeleted(deletion.row, deletion.effectName);
            deleted += 1;
        }
        MidiTiming::sleep(50);
        reportTotal(tr("Deleting completed"), 0);
    }

    reportTotal(tr("Writing files"), 0);
    for (const NormalWritePlan::Upload &upload : plan.uploads) {
        log(QStringLiteral("Writing file: ") + upload.pedalName);
        m_forwardFileProgress = true;
        result = writeToPedal(upload.pedalName, upload.bytes, plan.keptFiles);
        m_forwardFileProgress = false;
        if (result != ok)
            return failedPartWay(result);
        log(QStringLiteral("Writing completed"));
        m_done += 1;
        emit fileWritten(upload.row, upload.effectName, upload.pedalName, upload.pageSize, upload.byteSize,
                         upload.version);
    }

    // Every file is in place: the list names them all, also when nothing changed,
    // so that a list a pedal lost or that names missing files is repaired.
    emit writeDoubleProgress(tr("Updating FLST_SEQ.ZT2"), 0, tr("Total progress: %1 of %2").arg(m_done).arg(m_total),
                             totalFraction(float(m_done)));
    log(QStringLiteral("Making FLST_SEQ.ZT2"));
    log(QStringLiteral("Making FLST_SEQ.ZT2 - completed"));
    result = putEffectList(plan.finalList, plan.finalList);
    if (result != ok)
        return failed(result);
    emit effectListWritten();

    emit writeDoubleProgress(tr("Writing completed"), 1, tr("Total progress: %1 of %2").arg(m_done).arg(m_total), 1);
    m_midi.offPcMode();
    return ok;
}

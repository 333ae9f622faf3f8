#include "operations/EffectsWriter.h"

#include "app/AppGlobalVaribles.h"
#include "operations/DemoGuard.h"
#include "device/Device.h"
#include "device/DeviceManager.h"
#include "library/Effect.h"
#include "library/EffectFile.h"
#include "library/PedalFileName.h"
#include "operations/EffectListBuilder.h"
#include "models/EffectManager.h"
#include "models/EffectModel.h"
#include "base/Logger.h"
#include "base/SettingsKeys.h"
#include "midi/MidiTiming.h"
#include "operations/WritePlan.h"

#include <QVector>
#include "operations/Zd2Patch.h"

#include <QFile>
#include <QSettings>

namespace {

const QString effectListName = QString::fromLatin1(PedalFileName::effectListZt2);

void log(const QString &message)
{
    Logger::instance()->log(message);
}

bool setting(const char *key)
{
    return AppGlobalVaribles::instance()->settings()->value(QLatin1String(key), false).toBool();
}

}

const QString EffectsWriter::ok = QStringLiteral("ok");

EffectsWriter::EffectsWriter(QObject *parent) : QObject(parent)
{
    // The model's change signals reach the proxies of the user-interface thread queued.
    qRegisterMetaType<QVector<int>>("QVector<int>");
    m_midi.setParent(this);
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

void EffectsWriter::writeEffects()
{
    const QString result = AppGlobalVaribles::instance()->isNormalMode() ? writeInNormalMode() : writeInUpdateMode();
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

QString EffectsWriter::writeToPedal(const QString &fileName, const QByteArray &data)
{
    const QString result = m_midi.writeFile(fileName, data);
    if (result != Midi::openRefusedText(fileName))
        return result;
    // A file the import kept is the user's, not a leftover of this write.
    if (m_importFindings) {
        for (const QString &kept : m_importFindings->keptNames())
            if (WriteSelectionCheck::pedalKey(kept) == WriteSelectionCheck::pedalKey(fileName)) {
                log(QStringLiteral("Not deleted, the import kept it: ") + fileName);
                return result;
            }
    }
    // The same pauses as the clean-up after a failed chunk: close, wait, delete.
    MidiTiming::sleep(50);
    if (m_midi.deleteFile(fileName) != ok)
        return result;
    log(QStringLiteral("Deleted a leftover file of that name: ") + fileName);
    MidiTiming::sleep(50);
    return m_midi.writeFile(fileName, data);
}

bool EffectsWriter::effectBytes(const Effect *effect, const EffectFile *file, QByteArray &data) const
{
    QFile source(effect->isFromResource() ? QStringLiteral(":/") + file->fileName() : file->fileName());
    if (!source.open(QIODevice::ReadOnly))
        return false;
    data = source.readAll();
    if (DeviceManager::instance()->currentDeviceEffectGeneration() != 2)
        return true;

    const DeviceManager *devices = DeviceManager::instance();
    Zd2Patch::apply(data,
                    Zd2Patch::forEffect(*effect, true, Zd2Patch::familyOf(devices->currentDeviceNumber(), *devices),
                                        EffectManager::instance()->typeNumberByTypeName().value(effect->type(), 0),
                                        {setting(SettingsKeys::replaceTypeNumberZd2), setting(SettingsKeys::replace0xCIndexZd2)}),
                    AppGlobalVaribles::instance()->isNormalMode());
    return true;
}

bool EffectsWriter::wouldSendDemoData() const
{
    if (DemoGuard::isSimulator(m_midi.inMessage()))
        return false;
    const EffectModel *model = EffectManager::instance()->effectModel();
    for (const Effect *effect : model->effects()) {
        const Effect::Action action = effect->action();
        if (!effect->isFromResource() || (action != Effect::UploadAction && action != Effect::UpdateAction))
            continue;
        QByteArray data;
        const EffectFile *file = effect->currentEffectFile();
        if (file && effectBytes(effect, file, data) && DemoGuard::isDemoData(data))
            return true;
    }
    return false;
}

QString EffectsWriter::planError(const EffectModel &model, const WritePlan &plan,
                                 const EffectListBuilder::Options &list, bool withEffectList,
                                 const std::optional<ImportFindings> &findings)
{
    const QVector<PedalNamedEffect> named = WriteSelectionCheck::namedEffects(model, plan);
    const QString duplicates = WriteSelectionCheck::duplicateNames(named);
    if (!duplicates.isEmpty())
        return duplicates;
    if (findings) {
        const QString taken = WriteSelectionCheck::takesKeptFile(named, findings->keptNames());
        if (!taken.isEmpty())
            return taken;
    }
    QVector<const Effect *> effects;
    for (int row : plan.finalRows())
        effects.append(model.effect(row));
    if (withEffectList && !EffectListBuilder::fits(effects, list))
        return tr("The pedal's effect list cannot name so many effects, so nothing was written; "
                  "choose fewer effects and write again.");
    return {};
}

QByteArray EffectsWriter::effectList(const EffectModel &model, const QVector<int> &rows) const
{
    QVector<const Effect *> effects;
    for (int row : rows)
        effects.append(model.effect(row));
    return EffectListBuilder::build(effects, m_listOptions);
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

QString EffectsWriter::writeInNormalMode()
{
    EffectManager *library = EffectManager::instance();
    EffectModel *model = library->effectModel();
    DeviceManager *devices = DeviceManager::instance();
    const bool msPlus = devices->isMsPlusDevice(devices->currentDeviceNumber());
    m_done = 0;
    m_total = 0;
    m_listOptions = EffectListBuilder::Options();
    m_listOptions.typeNumberByTypeName = &library->typeNumberByTypeName();
    m_listOptions.replaceTypeNumber = setting(SettingsKeys::replaceTypeNumberZd2);
    m_listOptions.msPlus = msPlus;
    m_listOptions.namesOnPedal = true;
    // The pedal's entries for the files the import kept stay in every list written.
    // From a list that was not read completely only its well-formed entries are
    // known; a kept file without one stays on the pedal, unnamed by the list.
    if (m_importFindings)
        m_listOptions.foreignEntries = m_importFindings->foreignEntries;
    for (const ImportFindings::ForeignEntry &entry : qAsConst(m_listOptions.foreignEntries))
        log(QStringLiteral("Kept in FLST_SEQ.ZT2: ") + entry.name);

    log(QStringLiteral("- Start writing in normal mode!"));
    emit writeDoubleProgress(tr("Preparation"), 0, tr("Total progress:"), 0);
    const WritePlan plan = WritePlan::forNormalMode(*model);
    // Decided on the selection alone, before anything is sent.
    QString refusal = planError(*model, plan, m_listOptions, true, m_importFindings);
    // Without a finished import the plan does not know what the pedal holds, and
    // a list built from it could leave out effects that are there (library effects
    // or, on a second-generation pedal, the entries of files the library does not know).
    bool unread = !m_importFindings && AppGlobalVaribles::instance()->currentEffectGeneration() == 2;
    for (int row = 0; row < model->rowCount(); ++row)
        unread = unread || (model->effect(row)->available() && model->effect(row)->action() == Effect::UndefinedAction);
    if (unread && refusal.isEmpty())
        refusal = tr("The effects on the pedal have not been read, so nothing was written; "
                     "import them from the pedal (Ctrl+R) and write again.");
    if (!refusal.isEmpty())
        return failed(refusal);
    for (int row : plan.leftOut)
        log(QStringLiteral("Not written, the pedal cannot take it: ") + model->effect(row)->name());

    log(QStringLiteral("Connect to device..."));
    QString result = m_midi.openPorts();
    if (result != ok)
        return failed(result);
    log(QStringLiteral("Connect to device - COMPLTETE\n"));
    // Decided on the identity reply of the port check, before anything else is sent.
    if (wouldSendDemoData())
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

    const QVector<int> deletions = plan.deletions();
    const QVector<int> writes = plan.writes();
    const int toDelete = deletions.size();
    m_total = toDelete + plan.uploaded.size();

    // Before any file goes, the list names only the effects that stay.
    if (!deletions.isEmpty()) {
        emit writeDoubleProgress(tr("Updating FLST_SEQ.ZT2"), 0, tr("Total progress:"), 0);
        log(QStringLiteral("Making FLST_SEQ.ZT2"));
        const QByteArray withoutDeletions = effectList(*model, plan.kept);
        const QByteArray asItWas = effectList(*model, plan.rowsBefore());
        log(QStringLiteral("Making FLST_SEQ.ZT2 - completed"));
        result = putEffectList(withoutDeletions, asItWas);
        if (result != ok)
            return failed(result);
    }

    int deleted = 0;
    for (int row : deletions) {
        const Effect *effect = model->effect(row);
        const Effect::Action action = effect->action();
        const QString name = effect->fileNameInDevice();
        emit writeDoubleProgress(tr("Deleting file: %1").arg(name), toDelete > 0 ? float(deleted) / float(toDelete) : 0.0f,
                                 tr("Total progress: %1 of %2").arg(m_done).arg(m_total),
                                 totalFraction(float(m_done)));
        log(QStringLiteral("Deleting file: ") + name);
        result = removeFromPedal(name);
        if (result != ok)
            return failedPartWay(result);
        log(QStringLiteral("Deleting completed"));
        if (action == Effect::DeleteAction) {
            m_done += 1;
            model->setData(model->index(row), int(Effect::NoneAction), EffectModel::ActionRole);
            deleted += 1;
        }
        MidiTiming::sleep(50);
        reportTotal(tr("Deleting completed"), 0);
    }

    reportTotal(tr("Writing files"), 0);
    for (int row : writes) {
        const Effect *effect = model->effect(row);
        const EffectFile *file = effect->currentEffectFile();
        QByteArray data;
        if (!file || !effectBytes(effect, file, data)) {
            const QString path = file ? file->fileName() : effect->name();
            log(QStringLiteral("Error: Cannot open file: ") + (effect->isFromResource() ? QStringLiteral(":/") : QString()) + path);
            return tr("Cannot open file: %1").arg(path);
        }
        log(QStringLiteral("Writing file: ") + file->inDeviceFileName());
        m_forwardFileProgress = true;
        result = writeToPedal(file->inDeviceFileName(), data);
        m_forwardFileProgress = false;
        if (result != ok)
            return failedPartWay(result);
        log(QStringLiteral("Writing completed"));
        m_done += 1;
        const QModelIndex index = model->index(row);
        // The action first, so that the model's update rule still sees the old page size.
        model->setData(index, int(Effect::NoneAction), EffectModel::ActionRole);
        model->setData(index, file->pageSize(), EffectModel::PageSizeInDeviceRole);
        model->setData(index, file->byteSize(), EffectModel::ByteSizeInDeviceRole);
        model->setData(index, file->version(), EffectModel::VersionInDeviceRole);
        model->setData(index, file->inDeviceFileName(), EffectModel::FileNameInDeviceRole);
    }

    // Every file is in place: the list names them all, also when nothing changed,
    // so that a list a pedal lost or that names missing files is repaired.
    emit writeDoubleProgress(tr("Updating FLST_SEQ.ZT2"), 0, tr("Total progress: %1 of %2").arg(m_done).arg(m_total),
                             totalFraction(float(m_done)));
    log(QStringLiteral("Making FLST_SEQ.ZT2"));
    const QByteArray finalList = effectList(*model, plan.finalRows());
    log(QStringLiteral("Making FLST_SEQ.ZT2 - completed"));
    result = putEffectList(finalList, finalList);
    if (result != ok)
        return failed(result);

    emit writeDoubleProgress(tr("Writing completed"), 1, tr("Total progress: %1 of %2").arg(m_done).arg(m_total), 1);
    m_midi.offPcMode();
    return ok;
}

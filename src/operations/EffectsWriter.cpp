#include "EffectsWriter.h"

#include "AppGlobalVaribles.h"
#include "DemoGuard.h"
#include "Device.h"
#include "DeviceManager.h"
#include "Effect.h"
#include "EffectFile.h"
#include "EffectListBuilder.h"
#include "EffectManager.h"
#include "EffectModel.h"
#include "Logger.h"
#include "MidiTiming.h"

#include <QVector>
#include "Zd2Patch.h"

#include <QFile>
#include <QSettings>

namespace {

const QString effectListName = QStringLiteral("FLST_SEQ.ZT2");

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
                                 m_total > 0 ? (float(m_done) + p) / float(m_total) : 0.0f);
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

void EffectsWriter::reportTotal(const QString &top, float topValue)
{
    emit writeDoubleProgress(top, topValue, tr("Total progress: %1 of %2").arg(m_done).arg(m_total),
                             m_total > 0 ? float(m_done) / float(m_total) : 0.0f);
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

    const QHash<QString, quint8> &typeNumbers = EffectManager::instance()->typeNumberByTypeName();
    if (effect->isFromResource() || setting("main/replaceTypeNumberZd2"))
        Zd2Patch::setTypeNumber(data, typeNumbers.value(effect->type(), 0));
    if ((effect->isFromResource() || setting("main/replace0xCIndexZd2")) && effect->typeNumber() != 0) {
        const DeviceManager *devices = DeviceManager::instance();
        Zd2Patch::replaceIndex(data, Zd2Patch::familyOf(devices->currentDeviceNumber(), *devices),
                               AppGlobalVaribles::instance()->isNormalMode());
    }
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

QString EffectsWriter::writeInNormalMode()
{
    EffectManager *library = EffectManager::instance();
    EffectModel *model = library->effectModel();
    DeviceManager *devices = DeviceManager::instance();
    const bool msPlus = devices->isMsPlusDevice(devices->currentDeviceNumber());
    m_done = 0;
    m_total = 0;

    log(QStringLiteral("- Start writing in normal mode!"));
    emit writeDoubleProgress(tr("Preparation"), 0, tr("Total progress:"), 0);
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

    emit writeDoubleProgress(tr("Updating FLST_SEQ.ZT2"), 0, tr("Total progress:"), 0);
    log(QStringLiteral("Making FLST_SEQ.ZT2"));
    EffectListBuilder::Options options;
    options.typeNumberByTypeName = &library->typeNumberByTypeName();
    options.replaceTypeNumber = setting("main/replaceTypeNumberZd2");
    options.msPlus = msPlus;
    const QByteArray effectList = EffectListBuilder::build(model, options);
    log(QStringLiteral("Making FLST_SEQ.ZT2 - completed"));
    log(QStringLiteral("Deleting FLST_SEQ.ZT2"));
    result = removeFromPedal(effectListName);
    if (result != ok)
        return failed(result);
    log(QStringLiteral("Deleting FLST_SEQ.ZT2 - completed"));
    log(QStringLiteral("Writing FLST_SEQ.ZT2"));
    result = writeToPedal(effectListName, effectList);
    if (result != ok)
        return failed(result);
    log(QStringLiteral("Writing FLST_SEQ.ZT2 - completed"));

    const int toDelete = model->forDeleteEffectsCountOnline() + model->forUpdateEffectsCountOnline();
    m_total = toDelete + model->forUploadEffectsCountOnline();
    int deleted = 0;
    for (int row = 0; row < model->rowCount(); ++row) {
        const Effect *effect = model->effect(row);
        const Effect::Action action = effect->action();
        if (action == Effect::DeleteAction || action == Effect::UpdateAction) {
            const QString name = effect->fileNameInDevice();
            emit writeDoubleProgress(tr("Deleting file: %1").arg(name), toDelete > 0 ? float(deleted) / float(toDelete) : 0.0f,
                                     tr("Total progress: %1 of %2").arg(m_done).arg(m_total),
                                     m_total > 0 ? float(m_done) / float(m_total) : 0.0f);
            log(QStringLiteral("Deleting file: ") + name);
            result = removeFromPedal(name);
            if (result != ok)
                return failed(result);
            log(QStringLiteral("Deleting completed"));
            if (action == Effect::DeleteAction) {
                m_done += 1;
                model->setData(model->index(row), int(Effect::NoneAction), EffectModel::ActionRole);
                deleted += 1;
            }
            MidiTiming::sleep(50);
        }
        reportTotal(tr("Deleting completed"), 0);
    }

    reportTotal(tr("Writing files"), 0);
    for (int row = 0; row < model->rowCount(); ++row) {
        const Effect *effect = model->effect(row);
        if (effect->action() != Effect::UploadAction && effect->action() != Effect::UpdateAction)
            continue;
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
            return failed(result);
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

    emit writeDoubleProgress(tr("Writing completed"), 1, tr("Total progress: %1 of %2").arg(m_done).arg(m_total), 1);
    m_midi.offPcMode();
    return ok;
}

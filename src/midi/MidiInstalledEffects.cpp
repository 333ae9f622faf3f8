// Reading which library effects a pedal carries: the effect list FLST_SEQ.ZT2
// and the file list of second-generation pedals, and the patch probe of
// first-generation pedals. The findings go into the current effect model
// through its roles, so that its counters stay current.
#include "Midi.h"

#include "AppGlobalVaribles.h"
#include "Device.h"
#include "DeviceManager.h"
#include "Effect.h"
#include "EffectFile.h"
#include "EffectManager.h"
#include "EffectModel.h"
#include "Logger.h"
#include "MidiTiming.h"

#include <QHash>
#include <QStringList>

namespace {

const QString effectListName = QStringLiteral("FLST_SEQ.ZT2");

QString recordText(const QByteArray &list, int offset, int length)
{
    const QByteArray field = list.mid(offset, length);
    const int end = field.indexOf('\0');
    return QString::fromLatin1(end < 0 ? field : field.left(end));
}

quint32 littleEndian32(const QByteArray &data, int offset)
{
    quint32 value = 0;
    for (int i = 0; i < 4; ++i)
        value |= quint32(quint8(data.at(offset + i))) << (8 * i);
    return value;
}

}

bool Midi::versionIsOlder(const QString &a, const QString &b)
{
    bool aOk = false;
    bool bOk = false;
    const qlonglong first = QString(a).remove(QLatin1Char('.')).toLongLong(&aOk);
    const qlonglong second = QString(b).remove(QLatin1Char('.')).toLongLong(&bOk);
    return aOk && bOk && first < second;
}

QString Midi::importInstalledEffectsGen2()
{
    EffectManager *library = EffectManager::instance();
    EffectModel *model = library->effectModel();
    const EffectIndexHash &indexHash = *library->effectIndexHash();
    const EffectInDeviceFileNameHash &fileNameHash = *library->effectInDeviceFileNameHash();
    AppGlobalVaribles *globals = AppGlobalVaribles::instance();

    emit readInstalledEffectsProgress(tr("Parsing FLST_SEQ.ZT2"), 0);
    QByteArray list;
    const QString readResult = readFile(effectListName, list);
    if (readResult != ok)
        return readResult;

    // In-use records of library effects: file name on the pedal -> row.
    QHash<QString, int> installed;
    for (int offset = 0; offset + effectRecordSize <= list.size(); offset += effectRecordSize) {
        const QString name = recordText(list, offset, effectVersionOffset);
        if (list.at(offset + effectInUseOffset) != 1 || name.isEmpty() || name == QLatin1String("<<<")
            || name == QLatin1String(">>>"))
            continue;
        const quint32 id = littleEndian32(list, offset + effectIdOffset);
        if (!indexHash.contains(id))
            continue;
        const int row = indexHash.value(id);
        model->setData(model->index(row), recordText(list, offset + effectVersionOffset, effectVersionLength),
                       EffectModel::VersionInDeviceRole);
        installed.insert(name, row);
    }

    emit readInstalledEffectsProgress(tr("Reading file information"), 0);
    const QVariantMap files = getFileList();
    if (files.value(QStringLiteral("result")).toString() != ok)
        return files.value(QStringLiteral("result")).toString();
    const QStringList names = files.value(QStringLiteral("fileList")).toStringList();
    const QVariantList pages = files.value(QStringLiteral("pageSizeList")).toList();
    uint otherFiles = 0;
    quint32 otherPages = 0;

    // Removes a file from the pedal unless deleting is switched off for this run.
    auto remove = [&](const QString &name) {
        if (!m_deletesAllowed) {
            log(QStringLiteral("Left on the device: ") + name);
            return QString(ok);
        }
        return deleteFile(name);
    };

    for (int i = 0; i < names.size(); ++i) {
        emit readInstalledEffectsProgress(tr("Reading file information"), float(i) / float(names.size()));
        const QString &name = names.at(i);
        const quint32 pageCount = pages.value(i).toUInt();
        if (pageCount == 0) {
            const QString result = remove(name);
            if (result != ok)
                return result;
            // An empty file is gone (or left alone); there is nothing more to learn from it.
            continue;
        }
        const int dot = name.lastIndexOf(QLatin1Char('.'));
        const QString suffix = dot < 0 ? QString() : name.mid(dot + 1);
        if (suffix != QLatin1String("ZD2")) {
            otherFiles += 1;
            otherPages += pageCount;
            continue;
        }
        if (fileNameHash.contains(name) && installed.contains(name)) {
            const QModelIndex index = model->index(installed.value(name));
            model->setData(index, pageCount, EffectModel::PageSizeInDeviceRole);
            model->setData(index, name, EffectModel::FileNameInDeviceRole);
            model->setData(index, true, EffectModel::CheckedRole);
            const EffectFile *file = model->currentEffectFile(fileNameHash.value(name));
            const Effect *effect = model->effect(index.row());
            if (file && globals->checkForNewerVersionOfEffects())
                model->setData(index, versionIsOlder(effect->versionInDevice(), file->version()),
                               EffectModel::VersionUpdateAvailableRole);
            if (file && globals->checkForSmallerSizeEffects())
                model->setData(index, file->pageSize() < effect->pageSizeInDevice(),
                               EffectModel::SmallSizeUpdateAvailableRole);
            const bool versionUpdate = globals->checkForNewerVersionOfEffects() && effect->versionUpdateAvailable()
                                       && !effect->skipVersionUpdate();
            const bool sizeUpdate = globals->checkForSmallerSizeEffects() && effect->smallSizeUpdateAvailable()
                                    && !effect->skipSmallSizeUpdate();
            model->setData(index, int(versionUpdate || sizeUpdate ? Effect::UpdateAction : Effect::NoneAction),
                           EffectModel::ActionRole);
            continue;
        }
        const QString result = remove(name);
        if (result != ok)
            return result;
    }

    for (int row = 0; row < model->rowCount(); ++row) {
        if (!model->effect(row)->checked())
            model->setData(model->index(row), int(Effect::NoneAction), EffectModel::ActionRole);
    }

    const QVariantMap usage = getFsUsage();
    if (usage.value(QStringLiteral("result")).toString() != ok)
        return usage.value(QStringLiteral("result")).toString();
    const qint64 budget = qint64(usage.value(QStringLiteral("fsPageSize")).toLongLong()) - qint64(otherPages);
    DeviceManager::instance()->setCurrentFsPageSizeOnline(quint32(std::max<qint64>(budget, 0)));
    model->setData(model->index(0), otherFiles, EffectModel::OtherFilesInFsCountOnlineRole);
    emit readInstalledEffectsProgress(tr("Import installed effects completed"), 100);
    return ok;
}

QString Midi::readCurrentPatch(int &patchNumber, MidiMessage &savedPatch)
{
    setZoomMessage({0xF0, 0x52, 0x00, 0x00, 0x50, 0xF7});
    sendMessage();
    MidiTiming::sleep(100);

    // The pedal answers with bank select MSB, LSB and a program change.
    setZoomMessage({0xF0, 0x52, 0x00, 0x00, 0x33, 0xF7});
    sendMessage();
    for (int message = 0; message < 3; ++message) {
        if (!waitForReply())
            return tr("Error request current patch number");
    }
    patchNumber = m_inMessage.size() > 1 ? m_inMessage[1] : 0;

    MidiTiming::sleep(100);
    m_outMessage = {0xC0, 49}; // the 50th patch memory serves as scratch
    sendMessage();
    MidiTiming::sleep(100);

    setZoomMessage({0xF0, 0x52, 0x00, 0x00, 0x29, 0xF7});
    if (!exchange())
        return tr("The response time from the device has expired");
    savedPatch = m_inMessage;
    MidiTiming::sleep(100);
    return ok;
}

void Midi::restorePatch(int patchNumber, const MidiMessage &savedPatch)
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

void Midi::checkSlot(int row, int slot, const QByteArray &body)
{
    EffectManager *library = EffectManager::instance();
    EffectModel *model = library->effectModel();
    const EffectFile *file = model->currentEffectFile(row);
    const quint32 id = file ? file->effectIndex() : 0;
    const int offset = slot * 18;
    bool installed = false;
    if (offset + 4 <= body.size() && littleEndian32(body, offset) == quint32(id * 2u))
        installed = library->effectIndexHash()->value(id & 0x7FFFFFFFu, 0) == row;
    model->setData(model->index(row), installed, EffectModel::CheckedRole);
}

QString Midi::importInstalledEffectsGen1()
{
    emit readInstalledEffectsProgress(tr("Start importing installed effects"), 0);
    int patchNumber = -1;
    MidiMessage saved;
    const QString patchResult = readCurrentPatch(patchNumber, saved);
    if (patchResult != ok) {
        restorePatch(patchNumber, saved);
        return patchResult;
    }

    DeviceManager *devices = DeviceManager::instance();
    const Device *device = devices->currentDevice();
    EffectModel *model = EffectManager::instance()->effectModel();
    const int effects = model->rowCount();
    const int probeSlots = device ? int(device->numberEffectsInPatch()) - 1 : 0;
    const int batches = probeSlots > 0 ? (effects + probeSlots - 1) / probeSlots : 0;
    const bool msTail = device && devices->isMsDevice(DeviceManager::DeviceNumber(device->number()));

    auto slotRecord = [](quint32 value) {
        QByteArray record(18, '\0');
        for (int i = 0; i < 4; ++i)
            record[i] = char((value >> (8 * i)) & 0xFF);
        return record;
    };
    const QByteArray fixedSlot = slotRecord(1);
    const QByteArray tail = msTail ? QByteArray("\x00\x00\x0F", 3)
                                   : QByteArray("\x20\x64\x01\x00\x00\x00\x20\x03\x00\x00\x0F", 11);

    for (int batch = 0; batch < batches; ++batch) {
        QByteArray body = fixedSlot;
        for (int w = 0; w < probeSlots; ++w) {
            const int row = batch * probeSlots + w;
            const EffectFile *file = row < effects ? model->currentEffectFile(row) : nullptr;
            body += row < effects ? slotRecord(quint32((file ? file->effectIndex() : 0u) * 2u)) : fixedSlot;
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
        const QByteArray reply = m_inMessage.size() > 7
                                     ? MidiEncoding::unpack7(m_inMessage.data() + 5, m_inMessage.size() - 7)
                                     : QByteArray();
        for (int w = 0; w < probeSlots && batch * probeSlots + w < effects; ++w)
            checkSlot(batch * probeSlots + w, w + 1, reply);
        emit readInstalledEffectsProgress(tr("Import installed effects"), float(batch + 1) / float(batches));
    }

    emit readInstalledEffectsProgress(tr("Import installed effects completed"), 100);
    restorePatch(patchNumber, saved);
    return ok;
}

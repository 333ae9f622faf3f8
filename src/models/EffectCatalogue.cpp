#include "models/EffectCatalogue.h"

#include "device/DeviceManager.h"
#include "library/Effect.h"
#include "library/EffectDependencyFile.h"
#include "library/EffectFile.h"
#include "models/EffectLibrarySet.h"
#include "models/EffectModel.h"
#include "library/LibraryTables.h"

#include "models/CatalogueStream.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QThread>
#include <QVector>

#include <future>

namespace {

using CatalogueStream::Kind;
using CatalogueStream::Reader;

// The catalogue in its packed form: a built-in one is packed by the build, a JSON one
// is packed here. Empty when the file cannot be read.
QByteArray packedCatalogue(const QString &path, Kind kind)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return CatalogueStream::isPacked(bytes) ? bytes : CatalogueStream::pack(bytes, kind);
}

bool namesKnownModel(const QStringList &devices)
{
    const auto &gen1 = DeviceManager::gen1ModelNumberByName();
    const auto &gen2 = DeviceManager::gen2ModelNumberByName();
    for (const QString &name : devices) {
        if (gen1.contains(name) || gen2.contains(name))
            return true;
    }
    return false;
}

// Each element of a list takes at least its count or length (4 bytes) in the packed form.
const int smallestElement = 4;

QStringList readTexts(Reader &in)
{
    QStringList texts;
    for (quint32 i = 0, n = in.count(smallestElement); i < n && in.ok(); ++i)
        texts.append(in.text());
    return texts;
}

// Special values: a bit for each one present (the order the packing writes them).
enum SpecialBit : quint8 { TypeIndex = 1, TypeNumber = 2, DescriptionEng = 4, DescriptionRus = 8, DescriptionChs = 16 };

// Model numbers by the UTF-8 bytes of their names: each file names a dozen models, and
// their names are only looked up, never kept.
using ModelNumbers = QHash<QByteArray, int>;

ModelNumbers modelNumbersByUtf8Name()
{
    ModelNumbers numbers;
    const auto &byName = DeviceManager::modelNumberByName();
    for (auto it = byName.constBegin(); it != byName.constEnd(); ++it)
        numbers.insert(it.key().toUtf8(), it.value());
    return numbers;
}

EffectFile *readEffectFile(Reader &in, const ModelNumbers &modelNumbers)
{
    auto *file = new EffectFile();
    file->setInDeviceFileName(in.text());
    file->setEffectIndex(in.number());
    const bool hasHex = in.flag();
    const QString hex = in.text();
    file->setEffectIndexHex(hasHex ? hex : EffectFile::hexText(file->effectIndex()));
    file->setFileName(in.text());
    file->setIconFile(in.text());
    file->setVersion(in.text());
    file->setShrinked(in.flag());
    file->setByteSize(in.number());
    file->setPageSize(in.number());
    file->setZicFile(in.text());
    file->setZicByteSize(in.number());
    file->setZicPageSize(in.number());
    file->setNeedZir(in.flag());
    file->setZirFile(in.text());
    file->setZirByteSize(in.number());
    file->setZirPageSize(in.number());
    for (const QString &dependency : readTexts(in))
        file->addDependency(dependency);

    for (quint32 i = 0, n = in.count(smallestElement); i < n && in.ok(); ++i) {
        const QByteArray name = in.utf8Text();
        const quint8 value = in.byte();
        file->setSupportedDevice(modelNumbers.value(name, 0), value);
    }

    // "None" first, so a file without special values reports none.
    file->setTypeIndex(EffectFile::NoTypeIndex);
    file->setTypeNumber(EffectFile::NoTypeNumber);
    file->setDescriptionEng(QString());
    file->setDescriptionRus(QString());
    file->setDescriptionChs(QString());
    const quint8 special = in.byte();
    if (special & TypeIndex)
        file->setTypeIndex(in.signedNumber());
    if (special & TypeNumber)
        file->setTypeNumber(in.byte());
    if (special & DescriptionEng)
        file->setDescriptionEng(in.text());
    if (special & DescriptionRus)
        file->setDescriptionRus(in.text());
    if (special & DescriptionChs)
        file->setDescriptionChs(in.text());
    return file;
}

Effect *readEffect(Reader &in, const ModelNumbers &modelNumbers)
{
    auto *effect = new Effect();
    effect->setName(in.text());
    effect->setType(in.text());
    effect->setTypeNumber(in.byte());
    effect->setIconFile(in.text());
    effect->setDescriptionEng(in.text());
    effect->setDescriptionRus(in.text());
    effect->setDescriptionChs(in.text());
    effect->setVersionInDevice(QString());
    effect->setByteSizeInDevice(0);
    effect->setPageSizeInDevice(0);
    effect->setVersionUpdateAvailable(false);
    effect->setSmallSizeUpdateAvailable(false);
    effect->setSkipVersionUpdate(false);
    effect->setSkipSmallSizeUpdate(false);
    effect->setDefaultTypeNumber(effect->typeNumber());
    effect->setDefaultDescriptionEng(effect->descriptionEng());
    effect->setDefaultDescriptionRus(effect->descriptionRus());
    effect->setDefaultDescriptionChs(effect->descriptionChs());

    QStringList devices = readTexts(in);
    // Every library effect can be found through the device filter.
    if (!namesKnownModel(devices))
        devices.append(LibraryTables::otherDevicesName());
    effect->setDevicesContain(devices);
    effect->setIsFromResource(true);
    effect->setChecked(false);
    effect->setLocked(false);
    effect->setAvailable(false);
    effect->setCurrentEffectFileNumber(0);

    for (quint32 i = 0, n = in.count(smallestElement); i < n && in.ok(); ++i)
        effect->appendEffectFile(readEffectFile(in, modelNumbers));
    return effect;
}

void deleteEffects(const QVector<Effect *> &effects)
{
    for (Effect *effect : effects) {
        qDeleteAll(effect->effectFilesRef());
        delete effect;
    }
}

template <typename File>
void readFileTable(const QString &path, EffectModel *model,
                   void (EffectModel::*store)(const QString &, File *))
{
    Reader in(packedCatalogue(path, Kind::FileTable), Kind::FileTable);
    QVector<File *> files;
    for (quint32 i = 0, n = in.count(smallestElement); i < n && in.ok(); ++i) {
        auto *file = new File();
        file->setFileName(in.text());
        file->setInDeviceFileName(in.text());
        file->setByteSize(in.number());
        file->setPageSize(in.number());
        files.append(file);
    }
    // A table that cannot be read whole is not used at all.
    if (!in.finish()) {
        qDeleteAll(files);
        return;
    }
    for (File *file : qAsConst(files))
        (model->*store)(file->inDeviceFileName(), file);
}

// Reads started ahead, by catalogue path, until taken.
struct ReadsAhead
{
    QMutex mutex;
    QHash<QString, std::shared_future<QVector<Effect *>>> byPath;
};

ReadsAhead &readsAhead()
{
    static ReadsAhead reads;
    return reads;
}

// The effects read ahead for PATH, or false when no read of PATH was started.
bool takeReadAhead(const QString &path, QVector<Effect *> *effects)
{
    ReadsAhead &reads = readsAhead();
    std::shared_future<QVector<Effect *>> read;
    {
        QMutexLocker lock(&reads.mutex);
        if (!reads.byPath.contains(path))
            return false;
        read = reads.byPath.take(path);
    }
    *effects = read.get();
    return true;
}

}

namespace EffectCatalogue {

QVector<Effect *> readEffects(const QString &path)
{
    Reader in(packedCatalogue(path, Kind::Effects), Kind::Effects);
    const ModelNumbers modelNumbers = modelNumbersByUtf8Name();
    QVector<Effect *> effects;
    for (quint32 i = 0, n = in.count(smallestElement); i < n && in.ok(); ++i)
        effects.append(readEffect(in, modelNumbers));
    // A catalogue that cannot be read whole gives an empty table.
    if (!in.finish()) {
        deleteEffects(effects);
        effects.clear();
    }
    return effects;
}

void readAhead(const QString &path)
{
    QThread *receiver = QThread::currentThread();
    ReadsAhead &reads = readsAhead();
    QMutexLocker lock(&reads.mutex);
    if (reads.byPath.contains(path))
        return;
    reads.byPath.insert(path, std::async(std::launch::async, [path, receiver] {
        QVector<Effect *> effects = readEffects(path);
        // Objects are handed over by the thread they live in.
        for (Effect *effect : qAsConst(effects)) {
            for (EffectFile *file : effect->effectFilesRef())
                file->moveToThread(receiver);
            effect->moveToThread(receiver);
        }
        return effects;
    }).share());
}

void loadEffects(const QString &path, EffectLibrarySet &set)
{
    QVector<Effect *> effects;
    if (!takeReadAhead(path, &effects))
        effects = readEffects(path);
    for (int row = 0; row < effects.size(); ++row) {
        Effect *effect = effects.at(row);
        // The first effect that mentions an identifier or a name keeps it.
        for (const EffectFile *file : effect->effectFilesRef()) {
            if (!set.effectIndexHash.contains(file->effectIndex()))
                set.effectIndexHash.insert(file->effectIndex(), row);
            if (!set.effectInDeviceFileNameHash.contains(file->inDeviceFileName()))
                set.effectInDeviceFileNameHash.insert(file->inDeviceFileName(), row);
        }
        set.effectModel->appendEffect(effect);
    }
    set.effectModel->setAllEffectsCount(effects.size());
}

void loadDependencyFiles(const QString &path, EffectModel *model)
{
    readFileTable<EffectDependencyFile>(path, model, &EffectModel::setDependencyFile);
}

void loadCommonFiles(const QString &path, EffectModel *model)
{
    readFileTable<BaseFile>(path, model, &EffectModel::setCommonFile);
}

}

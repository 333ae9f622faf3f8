/*
 * Loads the drum-set catalogue from a JSON file once, at construction, into a hash of sets keyed
 * by name, and answers lookups of a set's page count and file count. Each set's sample files are
 * heap records made while loading and deleted by the destructor. The lookups give 0 or nullptr for
 * an unknown name.
 */
#include "device/DrumManager.h"

#include "library/BaseFile.h"
#include "base/Logger.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
quint32 unsignedValue(const QJsonObject &object, const char *key)
{
    // A missing or non-numeric key reads as 0, and a fraction is cut off, so 4096.9 gives 4096.
    return quint32(qint64(object.value(QLatin1String(key)).toDouble()));
}
}

DrumManager *DrumManager::instance()
{
    // Made on first call with the built-in catalogue and never deleted.
    static DrumManager *const object = new DrumManager();
    return object;
}

QString DrumManager::builtInPath()
{
    return QStringLiteral(":/drums/drums.json");
}

DrumManager::DrumManager(const QString &cataloguePath, QObject *parent) : QObject(parent)
{
    load(cataloguePath);
}

DrumManager::~DrumManager()
{
    for (const DrumSet &set : qAsConst(m_drumSets))
        deleteFiles(set);
}

void DrumManager::deleteFiles(const DrumSet &set)
{
    qDeleteAll(set.sampleFiles);
}

void DrumManager::load(const QString &cataloguePath)
{
    QFile file(cataloguePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        Logger::instance()->log(QStringLiteral("Drum catalogue %1 not opened: %2")
                                    .arg(cataloguePath, file.errorString()));
        return;
    }
    // Text that is not a JSON object yields an empty object, so nothing is loaded.
    const QJsonObject catalogue = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = catalogue.constBegin(); it != catalogue.constEnd(); ++it) {
        const QJsonObject entry = it.value().toObject();
        DrumSet set;
        set.drumSetPageSize = unsignedValue(entry, "drumSetPageSize");
        const QJsonArray samples = entry.value(QStringLiteral("sampleFiles")).toArray();
        // Counted from the listed samples, not read from a key.
        set.fileCount = quint32(samples.size());
        for (const QJsonValue &value : samples) {
            const QJsonObject sample = value.toObject();
            auto *sampleFile = new BaseFile();
            sampleFile->setFileName(sample.value(QStringLiteral("fileName")).toString());
            sampleFile->setInDeviceFileName(sample.value(QStringLiteral("inDeviceFileName")).toString());
            sampleFile->setByteSize(unsignedValue(sample, "byteSize"));
            sampleFile->setPageSize(unsignedValue(sample, "pageSize"));
            set.sampleFiles.append(sampleFile);
        }
        // A set that replaces one of the same name deletes the earlier files first, so no record
        // is left without an owner.
        const auto earlier = m_drumSets.constFind(it.key());
        if (earlier != m_drumSets.constEnd())
            deleteFiles(earlier.value());
        m_drumSets.insert(it.key(), set);
    }
}

quint32 DrumManager::drumsetPageSize(const QString &drumsetName) const
{
    const DrumSet *set = findDrumSet(drumsetName);
    return set ? set->drumSetPageSize : 0;
}

quint32 DrumManager::drumsetFileCount(const QString &drumsetName) const
{
    const DrumSet *set = findDrumSet(drumsetName);
    return set ? set->fileCount : 0;
}

const DrumSet *DrumManager::findDrumSet(const QString &name) const
{
    const auto it = m_drumSets.constFind(name);
    return it == m_drumSets.constEnd() ? nullptr : &it.value();
}

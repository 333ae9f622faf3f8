/*
 * Keeps a pedal's flash file system as an ordered list of named files with a page capacity, and
 * builds the effect list and factory contents a second-generation pedal starts with. Sizes count
 * in whole pages of pageDataBytes, so usedPages(), freePages() and fits() all round each file up.
 * Files are found by exact name through indexOf(), and put() keeps the position a name first took.
 * toJson() and fromJson() carry the capacity and the files, with file bytes in Base64.
 */
#include "PedalFileSystem.h"

#include "FactoryEffects.h"

#include <QJsonArray>

namespace {

// Flash pages of the file-system area per model number, from the device catalogue.
const quint32 capacityByModel[] = {711, 711, 711, 789, 789, 789, 789, 789, 789, 766, 766, 766,
                                    766, 766, 766, 1696, 1696, 1696, 1571, 766, 766, 766, 766};

// Each effect list entry takes 26 bytes, inside a list of a fixed 8502 bytes that starts all zero.
constexpr int recordBytes = 26;
constexpr int listBytes = 8502;

// Writes one entry at record * 26: a name of up to 12 bytes, a version of up to 4 bytes at offset
// 13, an in-use byte at 18 and a four-byte identifier at 19; record 3 starts at byte 78. A group
// key overwrites byte 4, which a three-byte name leaves zero.
void putRecord(QByteArray &list, int record, const QByteArray &name, const QByteArray &version, bool inUse,
               quint32 id, int groupKey = -1)
{
    char *r = list.data() + record * recordBytes;
    std::copy(name.begin(), name.begin() + std::min(name.size(), 12), r);
    if (groupKey >= 0)
        r[4] = char(groupKey);
    std::copy(version.begin(), version.begin() + std::min(version.size(), 4), r + 13);
    r[18] = inUse ? 1 : 0;
    // Low byte first: identifier 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        r[19 + i] = char((id >> (8 * i)) & 0xFF);
}

}

PedalFileSystem::PedalFileSystem(quint32 capacityPages) : m_capacityPages(capacityPages)
{
}

quint32 PedalFileSystem::capacityPagesOf(int modelNumber)
{
    // Numbers outside the table give 0 pages, so fits() refuses any new non-empty file.
    const int count = int(sizeof(capacityByModel) / sizeof(capacityByModel[0]));
    return modelNumber >= 0 && modelNumber < count ? capacityByModel[modelNumber] : 0;
}

quint32 PedalFileSystem::pagesOf(quint32 byteSize)
{
    // Rounds up: 4090 bytes take one page, 4091 take two, and an empty file takes none.
    return (byteSize + pageDataBytes - 1) / pageDataBytes;
}

QByteArray PedalFileSystem::effectList(const QVector<ListedEffect> &effects)
{
    QByteArray list(listBytes, '\0');
    int record = 0;
    // Every list opens with a group holding BYPASS.ZD2 marked in use, bracketed by ">>>" and "<<<"
    // entries with group key 0.
    putRecord(list, record++, ">>>", {}, false, 0, 0);
    putRecord(list, record++, "BYPASS.ZD2", {}, true, 0);
    putRecord(list, record++, "<<<", {}, false, 0, 0);
    // Each type number is collected once and sorted, so groups follow in ascending type number and
    // effects within a group keep the given order.
    QVector<quint8> groups;
    for (const ListedEffect &effect : effects)
        if (!groups.contains(effect.typeNumber))
            groups.append(effect.typeNumber);
    std::sort(groups.begin(), groups.end());
    for (quint8 group : groups) {
        putRecord(list, record++, ">>>", {}, false, 0, group);
        for (const ListedEffect &effect : effects)
            if (effect.typeNumber == group)
                putRecord(list, record++, effect.name.toLatin1(), effect.version.toLatin1(), effect.inUse, effect.id);
        putRecord(list, record++, "<<<", {}, false, 0, group);
    }
    return list;
}

PedalFileSystem PedalFileSystem::factory(const PedalModel &model)
{
    PedalFileSystem fs(capacityPagesOf(model.number));
    // First-generation models (numbers below 9) get only the capacity and no files.
    if (model.number < 9)
        return fs;
    const QVector<FactoryEffects::Effect> effects = FactoryEffects::of(model);
    QVector<ListedEffect> listed;
    for (const FactoryEffects::Effect &effect : effects)
        listed.append({effect.inDeviceFileName, effect.version, effect.id, effect.typeNumber, true});
    // The files are put in this order, so a listing shows the effect list first, then the guard
    // file when the library has one, then the effects' files.
    fs.put(QStringLiteral("FLST_SEQ.ZT2"), effectList(listed));
    const QString guard = QStringLiteral("GUARDZDL.ZT2");
    const QByteArray guardBytes = FactoryEffects::commonFile(guard);
    if (!guardBytes.isEmpty())
        fs.put(guard, guardBytes);
    for (const FactoryEffects::Effect &effect : effects)
        fs.put(effect.inDeviceFileName, effect.bytes);
    return fs;
}

int PedalFileSystem::indexOf(const QString &name) const
{
    for (int i = 0; i < m_files.size(); ++i)
        if (m_files.at(i).first == name)
            return i;
    return -1;
}

quint32 PedalFileSystem::usedPages() const
{
    quint32 pages = 0;
    for (const auto &file : m_files)
        pages += pagesOf(quint32(file.second.size()));
    return pages;
}

quint32 PedalFileSystem::freePages() const
{
    const quint32 used = usedPages();
    // Clamped at zero, so a file system loaded over its capacity reports no free pages instead of
    // wrapping around.
    return used < m_capacityPages ? m_capacityPages - used : 0;
}

QStringList PedalFileSystem::names() const
{
    QStringList list;
    for (const auto &file : m_files)
        list.append(file.first);
    return list;
}

QByteArray PedalFileSystem::file(const QString &name) const
{
    const int i = indexOf(name);
    return i >= 0 ? m_files.at(i).second : QByteArray();
}

void PedalFileSystem::put(const QString &name, const QByteArray &data)
{
    const int i = indexOf(name);
    // An existing name keeps its place in the listing; only its bytes change.
    if (i >= 0)
        m_files[i].second = data;
    else
        m_files.append({name, data});
}

bool PedalFileSystem::remove(const QString &name)
{
    const int i = indexOf(name);
    if (i < 0)
        return false;
    m_files.remove(i);
    return true;
}

bool PedalFileSystem::fits(const QString &name, quint32 newSize) const
{
    // Only growth needs free pages: a missing file counts as zero pages, and a file that shrinks
    // or keeps its page count always fits. A 5000-byte file (2 pages) growing to 9000 bytes (3
    // pages) needs 1 free page.
    const quint32 current = pagesOf(quint32(file(name).size()));
    const quint32 needed = pagesOf(newSize);
    return needed <= current || needed - current <= freePages();
}

QJsonObject PedalFileSystem::toJson() const
{
    QJsonArray files;
    for (const auto &file : m_files)
        files.append(QJsonObject{{QStringLiteral("name"), file.first},
                                 {QStringLiteral("data"), QString::fromLatin1(file.second.toBase64())}});
    return QJsonObject{{QStringLiteral("capacityPages"), qint64(m_capacityPages)}, {QStringLiteral("files"), files}};
}

PedalFileSystem PedalFileSystem::fromJson(const QJsonObject &json)
{
    // A missing capacity reads as 0 and a missing files array adds nothing; for a repeated name,
    // put() keeps the later data at the first name's place.
    PedalFileSystem fs(quint32(json.value(QStringLiteral("capacityPages")).toDouble()));
    for (const QJsonValue &value : json.value(QStringLiteral("files")).toArray()) {
        const QJsonObject file = value.toObject();
        fs.put(file.value(QStringLiteral("name")).toString(),
               QByteArray::fromBase64(file.value(QStringLiteral("data")).toString().toLatin1()));
    }
    return fs;
}
